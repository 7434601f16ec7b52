// The online audit's shift-data page in Ledgrane's frame: the upload server's list, the
// ticked-rows batches of import, download and deletion, on shift-data files that the server's
// hand-over wrote from its live databases.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDialog>

#include <cstdlib>
#include <filesystem>

#include "CServerContext.h"
#include "OnlineAuditFixture.h"
#include "base_testing/scratch_folder.h"
#include "common_shift/ShiftExport.h"
#include "ui/screenshot.h"

namespace {

using namespace ledgrane_testing;
namespace fs = std::filesystem;

// The words before the first colon are the box's caption, as in the other expected box texts here.
// The %d takes an int, so the long duty number must be cast when the text is formatted.
constexpr const char* kQuestion =
    "警告:“导入数据”中班次编号“%d”与已经存在的数据重复，如果导入将覆盖已有数据，是否继续？";

// Question(5) gives the replace question naming duty 5, ready to compare with an entry of Boxes().
// snprintf cuts the result at 511 bytes, so a much longer wording would need a larger buffer to
// compare equal.
std::string Question(long duty) {
    char text[512];
    std::snprintf(text, sizeof text, kQuestion, static_cast<int>(duty));
    return text;
}

// Adds to OnlineAudit a loaded server context that can export live duties, and a scratch folder
// for the exported files. The tests drive the page inside RunSheet or OnListed. Answers to boxes,
// menus and choosers are queued before the step that raises them, in the order in which they will
// be needed.
class DutyPage : public OnlineAudit {
protected:
    void SetUp() override {
        OnlineAudit::SetUp();
        // Upload exports through this context, so a load that leaves the databases closed ends the
        // set-up here and the test body does not run.
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    // The hand-over's export of a live duty, put on the server as "name@duty.mdb".
    std::string Upload(long duty, const std::string& name) {
        const std::string remote = name + "@" + std::to_string(duty) + ".mdb";
        const std::string path = scratch.Path() + "/" + std::to_string(duty) + ".mdb";
        // EXPECT and not ASSERT: gtest's fatal assertions need a function returning void, and this
        // one returns the remote name.
        EXPECT_EQ(context.ExportShift(duty, path), 1) << remote;
        Put(remote, FileBytes(path));
        return remote;
    }
    // Database names are taken relative to the Database folder, so the path steps out of it to
    // reach BackUp beside it.
    static std::string Local(const std::string& remote) { return "../BackUp/" + remote; }
    // Each table's rows stand at the position of its TableIndex, so two snapshots can be compared
    // whole or table by table with the same index.
    std::vector<std::vector<std::string>> Tables(const std::string& database) const {
        std::vector<std::vector<std::string>> tables;
        for (int index = 0; index < shift::kTableCount; ++index)
            tables.push_back(Rows(database, static_cast<shift::TableIndex>(index)));
        return tables;
    }
    static CRtDataDutyPage& Page(CRtDataSheet& sheet) { return sheet.m_DutyPage; }
    // The sheet on the shift-data page with its list fetched.
    void OnListed(const std::function<void(DialogScript&, CRtDataDutyPage&)>& script) {
        RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
            DialogScript s(Page(sheet));
            // The list must hold a row as well, so a test that starts with an empty server calls
            // RunSheet itself. On a time-out ASSERT leaves this lambda alone: the script is
            // skipped, the failure is recorded, and the test goes on after OnListed.
            ASSERT_TRUE(s.WaitUntil([&] {
                return s.Text(1008) != "正在从服务器读取数据..." &&
                       Page(sheet).RemoteList().GetItemCount() > 0;
            }));
            script(s, Page(sheet));
        });
    }
    static void Tick(CRtDataDutyPage& page, const std::vector<int>& rows) {
        for (int row : rows) page.RemoteList().SetCheck(row, TRUE);
    }

    // The folder comes from the base class, so it is already built when this member is initialised
    // from its path.
    CServerContext context{folder.Path()};
    base_testing::ScratchFolder scratch{"dutypage"};
};

TEST_F(DutyPage, TheListShowsTheUploadedShiftsAndOnlyTheOpenedPageFetches) {
    // The size column cuts down to whole units of 1024 bytes: 3000 bytes show as 2KB, and 1023
    // bytes as 0KB.
    Put("早班@1773380000.mdb", std::string(3000, 'x'));
    Put("晚班@1773420000.mdb", std::string(1023, 'y'));
    Put("notashift.mdb", "z");
    Put("other.txt", "z");
    Start();
    RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        EXPECT_EQ(sheet.GetWindowText(), "在线查帐");
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        ASSERT_TRUE(s.WaitUntil([&] { return s.Text(1008) == "读取数据完成！"; }));
        CListCtrl& list = Page(sheet).RemoteList();
        auto rows = ListRows(list);
        // The test does not rely on the order in which the server lists its files, so the rows are
        // sorted before they are compared.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (Texts{"早班|2KB", "晚班|0KB"}));
        // The number after the @ is kept as the row's item data. The expected value is chosen by
        // the row's name because the rows may stand in either order.
        for (int row = 0; row < list.GetItemCount(); ++row)
            EXPECT_EQ(list.GetItemData(row),
                      list.GetItemText(row, 0) == "早班" ? 1773380000u : 1773420000u);
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
        EXPECT_EQ(list.GetHeaderCtrl()->sectionSize(0), 315);
        EXPECT_EQ(list.GetHeaderCtrl()->sectionSize(1), 280);
        EXPECT_TRUE(ui::SaveWindowPng(sheet.Dialog(),
                                      ui_testing::UiTest::OutputFolder() + "/shift_data_page.png"));
    });
    // Opened for another page, the shift-data page stays empty until it is refreshed.
    RunSheet(1, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // The page gets its window when it is first shown, so opening the sheet on page 1 must not
        // have created it.
        EXPECT_FALSE(Page(sheet).IsCreated());
        EXPECT_TRUE(sheet.SetActivePage(0));
        // Gives an unwanted fetch time to show itself. Without the wait the empty list below would
        // prove nothing, as a fetch might still be under way.
        s.Wait(200);
        EXPECT_EQ(Page(sheet).RemoteList().GetItemCount(), 0);
        EXPECT_EQ(s.Text(1008), "没有新数据！");
        EXPECT_TRUE(s.Click(1017));
        EXPECT_TRUE(s.WaitUntil([&] { return Page(sheet).RemoteList().GetItemCount() == 2; }));
    });
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DutyPage, TheMenusOpenTheSheetAndSetTheUploadPassword) {
    Start();
    // The script is set before the command because the sheet runs inside ExecuteCommand, which
    // returns after the script has closed it.
    driver.OnNextDialog([&](DialogScript& s) {
        // A cast to a reference throws std::bad_cast when another dialog opens, so the checks
        // below cannot run on the wrong one.
        auto& sheet = dynamic_cast<CRtDataSheet&>(s.Dialog());
        EXPECT_EQ(sheet.OpenPage, 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.Dialog()->parentWidget(), nullptr);
        s.Click(IDCANCEL);
    });
    EXPECT_TRUE(Frame().ExecuteCommand(ID_ONLINE_DUTY));
    // The other entries open the sheet on their pages.
    for (const auto& [command, page] : {std::pair{ID_ONLINE_CURRENT, 1}, {ID_ONLINE_COUNT, 2}}) {
        // The page is copied into the lambda by name because C++17 does not let a lambda capture a
        // structured binding directly.
        driver.OnNextDialog([&, page = page](DialogScript& s) {
            auto& sheet = dynamic_cast<CRtDataSheet&>(s.Dialog());
            EXPECT_EQ(sheet.OpenPage, page);
            EXPECT_EQ(sheet.GetActiveIndex(), page);
            s.Click(IDCANCEL);
        });
        EXPECT_TRUE(Frame().ExecuteCommand(command));
    }
    // The toolbar's button drops the same menu down.
    driver.AnswerPopupMenu(ID_FTP_PASSWORD);
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "更改帐号密码");
        s.Type(1004, "abc123");
        s.Type(1005, "abc123");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    // One click uses up all that was queued above, in turn: the menu entry, the password dialog
    // with the same word in both fields, and the closing box.
    ui_testing::ClickToolBarArrow(*Frame().GetToolBar(), ID_ONLINE_MENU);
    EXPECT_EQ(Boxes(), (Texts{"Ledgrane:口令修改成功！"}));
    EXPECT_EQ(ReadUploadPassword(folder.CfgPath()), "abc123");
    // The sheets above were opened by command without a menu, so this one must be the single menu
    // recorded. ASSERT also protects the index [0] below.
    ASSERT_EQ(driver.PopupMenus().size(), 1u);
    Texts items;
    // A disabled entry would carry the suffix and fail the comparison, so the list checks the
    // state of the entries along with their texts. The separator reads as an empty text.
    for (const auto& item : driver.PopupMenus()[0].items)
        items.push_back(item.text + (item.enabled ? "" : " (off)"));
    EXPECT_EQ(items, (Texts{"交接班数据...", "当前营业数据...", "上座率曲线图...", "",
                            "设置在线查帐口令..."}));
}

TEST_F(DutyPage, ARefusedLoginSaysSoAndLeavesAnEmptyList) {
    Put("早班@1773380000.mdb", "x");
    // The server does hold a shift, so the empty list below comes from the refused login and not
    // from an empty server.
    ASSERT_TRUE(WriteUploadPassword(folder.CfgPath(), "wrong"));
    Start();
    driver.AnswerMessageBox(IDOK);
    RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        // The list is empty before the login as well as after it, so the box is what shows that
        // the attempt has ended.
        ASSERT_TRUE(s.WaitUntil([&] { return !driver.MessageBoxes().empty(); }));
        // The box came while the status line said the reading failed.
        EXPECT_EQ(s.Text(1008), "没有新数据！");
        EXPECT_EQ(Page(sheet).RemoteList().GetItemCount(), 0);
    });
    EXPECT_EQ(Boxes(), (Texts{"错误:连接服务器失败！"}));
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
}

TEST_F(DutyPage, UpdateWaitsAMinuteAndAutoUpdateRefreshesOnlyTheShownPage) {
    Start();
    // OnListed would time out here, as it waits for a first row and the server starts empty.
    RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
        DialogScript s(Page(sheet));
        CRtDataDutyPage& page = Page(sheet);
        ASSERT_TRUE(s.WaitUntil([&] { return s.Text(1008) == "没有新数据！"; }));
        Put("早班@1773380000.mdb", "x");
        EXPECT_TRUE(s.Click(1017));
        // The click locks the button at once, while the fetch it started may still be running. The
        // timer is what unlocks it.
        EXPECT_FALSE(s.IsEnabled(1017));
        EXPECT_TRUE(page.HasTimer(CRtDataDutyPage::kButtonTimer));
        EXPECT_TRUE(s.WaitUntil([&] { return page.RemoteList().GetItemCount() == 1; }));
        // The button comes back once the minute of the clock passed, with its timer gone.
        EXPECT_TRUE(s.WaitUntil([&] { return s.IsEnabled(1017); }));
        EXPECT_FALSE(page.HasTimer(CRtDataDutyPage::kButtonTimer));

        // The same control switches the automatic refresh on here and off again at the end,
        // starting and ending its timer.
        EXPECT_TRUE(s.Click(1016));
        EXPECT_TRUE(page.HasTimer(CRtDataDutyPage::kAutoTimer));
        Put("晚班@1773420000.mdb", "y");
        EXPECT_TRUE(s.WaitUntil([&] { return page.RemoteList().GetItemCount() == 2; }));
        // Behind another page the ticks leave the list as it is.
        EXPECT_TRUE(sheet.SetActivePage(1));
        Put("中班@1773400000.mdb", "z");
        // A tick would have had time to fetch the third file, so the count staying at 2 shows that
        // the hidden page does not refresh.
        s.Wait(400);
        EXPECT_EQ(page.RemoteList().GetItemCount(), 2);
        EXPECT_TRUE(sheet.SetActivePage(0));
        // No button is clicked here. Showing the page does not fetch by itself, as the first test
        // checks, so the third row must come from the automatic refresh.
        EXPECT_TRUE(s.WaitUntil([&] { return page.RemoteList().GetItemCount() == 3; }));
        // A batch stopped at once leaves the minute's refresh running.
        driver.AnswerMessageBox(IDOK);
        // Nothing is ticked, so the import stops at its box. The transfer flag must be back at 0
        // afterwards.
        EXPECT_TRUE(s.Click(1018));
        EXPECT_EQ(page.TransferFlag(), 0);
        // Removing a file on the server makes a later refresh visible: the count falls from 3 to 2
        // if the timer still does its work.
        fs::remove(OnServer("中班@1773400000.mdb"));
        EXPECT_TRUE(s.WaitUntil([&] { return page.RemoteList().GetItemCount() == 2; }));
        EXPECT_TRUE(s.Click(1016));
        EXPECT_FALSE(page.HasTimer(CRtDataDutyPage::kAutoTimer));
    });
    EXPECT_EQ(Boxes(), (Texts{"Ledgrane:请先选择导入的数据！"}));
}

// Each case: the archive before, the files uploaded (in list order), the answers, and what the
// archive then holds beside what it held.
TEST_F(DutyPage, ImportedShiftsComeIntoTheArchiveRenumberedAsTheyMust) {
    // The trailing underscore keeps the name apart from the fixture's Upload(), which a local type
    // called Upload would hide further down in this body.
    struct Upload_ {
        long duty;
        std::vector<long> checkOuts;
    };
    // A case that copies must have at least one entry in newCheckOuts, because the sales check
    // reads its front. The answers must not be empty either: the first one tells whether the
    // archive's old rows are expected to stay.
    const struct {
        const char* what;
        std::function<void()> archive;
        std::vector<Upload_> uploads;
        std::vector<int> answers;
        Texts boxes;
        std::vector<long> newDuties;  // the duties the files bring, as archived
        std::vector<long> newCheckOuts;
        bool copied;
    } cases[] = {
        {"another cafe holds the number, this cafe the next",
         [&] {
             // The uploaded duty 5 belongs to 一号店, so the 5 of 二号店 is another duty and no question
             // is asked. The file's duty must move: 5 and 6 are both taken, so it comes in as 7.
             AddWholeDuty(5, "二号店", "2026-03-12 08:00", {}, false);
             AddWholeDuty(6, "一号店", "2026-03-12 16:00", {}, false);
         },
         {{5, {100}}},
         {IDOK},
         {"成功:导入数据完成！"},
         {7},
         {100},
         true},
        {"check-out numbers held by the archive and repeated in the file",
         [&] {
             // The file brings check-outs 100 and 102. The archive holds 100, so that one must
             // change. 101 is taken in the archive and 102 in the file itself, so it becomes 103,
             // while 102 stays. Duty 5 is free and keeps its number.
             AddWholeDuty(900, "二号店", "2026-03-12 16:00", {100, 101}, false);
         },
         {{5, {100, 102}}},
         {IDOK},
         {"成功:导入数据完成！"},
         {5},
         {103, 102},
         true},
        {"the same duty again, replaced on Yes",
         [&] { AddWholeDuty(5, "一号店", "2026-03-13 08:00", {100}, false); },
         {{5, {100}}},
         {IDYES, IDOK},
         {Question(5), "成功:导入数据完成！"},
         {5},
         {100},
         true},
        {"the same duty again, kept on No",
         [&] { AddWholeDuty(5, "一号店", "2026-03-13 08:00", {100}, false); },
         {{5, {100}}},
         {IDNO, IDOK},
         {Question(5), "成功:导入数据完成！"},
         {},
         {},
         false},
        {"two files in one batch, each asking once",
         [&] {
             // Both numbers are held by the same cafe as the files, so each file raises its own
             // question. The two Yes answers and the closing OK make three answers in all.
             AddWholeDuty(5, "一号店", "2026-03-13 08:00", {}, false);
             AddWholeDuty(6, "一号店", "2026-03-13 16:00", {}, false);
         },
         {{5, {100}}, {6, {101}}},
         {IDYES, IDYES, IDOK},
         {Question(5), Question(6), "成功:导入数据完成！"},
         {5, 6},
         {100, 101},
         true},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one program folder and one running server. Rows left from the case
        // before would take numbers and change the renumbering expected here.
        for (const char* database : {"Stat.mdb", "Business.mdb", "Commodity.mdb", "Member.mdb"})
            for (const auto& table : shift::Tables())
                folder.Execute(database, std::string("DELETE FROM ") + table.name);
        for (const auto& entry : fs::directory_iterator(server.Home())) fs::remove(entry);
        // With BackUp gone, a file found there after the import must have been put there by this
        // case.
        fs::remove_all(folder.PathOf("BackUp"));
        c.archive();
        std::vector<std::string> remotes;
        for (const auto& upload : c.uploads) {
            // The last argument parts the two sides: true adds the duty to the live databases,
            // from which Upload exports, and false adds it to the archive.
            AddWholeDuty(upload.duty, "一号店", "2026-03-13 08:00", upload.checkOuts, true);
            remotes.push_back(Upload(upload.duty, "早班" + std::to_string(upload.duty)));
        }
        // Taken after the archive is filled and before the import, so it holds just the rows the
        // case planted.
        const auto before = Tables("Stat.mdb");
        driver.Clear();
        for (int answer : c.answers) driver.AnswerMessageBox(answer);
        OnListed([&](DialogScript& s, CRtDataDutyPage& page) {
            // OnListed is content with one row. The batch case needs both files listed before the
            // rows are ticked.
            ASSERT_TRUE(s.WaitUntil(
                [&] { return page.RemoteList().GetItemCount() == int(c.uploads.size()); }));
            for (int row = 0; row < page.RemoteList().GetItemCount(); ++row)
                page.RemoteList().SetCheck(row, TRUE);
            EXPECT_TRUE(s.Click(1018));
            EXPECT_EQ(page.RemoteList().GetItemCount(), 0);
            EXPECT_EQ(page.TransferFlag(), 0);
        });
        // The files come in the server's listing order; the closing box comes last.
        auto boxes = Boxes();
        auto expectedBoxes = c.boxes;
        std::sort(boxes.begin(), boxes.end() - 1);
        std::sort(expectedBoxes.begin(), expectedBoxes.end() - 1);
        EXPECT_EQ(boxes, expectedBoxes);
        for (const std::string& remote : remotes) {
            // This holds for a duty kept on No as well: the file leaves the server and stays in
            // BackUp, though nothing was copied from it.
            EXPECT_FALSE(Held(remote)) << remote;
            EXPECT_TRUE(fs::exists(folder.PathOf("BackUp/" + remote))) << remote;
        }
        // What the archive holds: what it held, less a replaced duty, plus the files as the
        // import left them in BackUp (renumbered).
        const auto after = Tables("Stat.mdb");
        // A refused replacement must leave all tables as they were, and there are no new duties or
        // check-outs to look up.
        if (!c.copied) {
            EXPECT_EQ(after, before);
            continue;
        }
        for (int index = 0; index < shift::kTableCount; ++index) {
            const auto table = static_cast<shift::TableIndex>(index);
            SCOPED_TRACE(shift::TableAt(table).name);
            // Yes replaced every duty the archive held.
            std::vector<std::string> expected;
            // When the first answer is IDOK no question was asked, and the old rows must still be
            // there beside the new ones. This works because no Yes case plants a duty that its
            // files do not replace.
            if (c.answers.front() != IDYES) expected = before[index];
            for (const std::string& remote : remotes) {
                const auto more = Rows(Local(remote), table);
                expected.insert(expected.end(), more.begin(), more.end());
            }
            // The expected rows are joined from several files, so they need sorting before they
            // can equal the archive's rows.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(after[index], expected);
        }
        for (long duty : c.newDuties) {
            const std::string id = std::to_string(duty);
            const auto names =
                folder.Query("Stat.mdb",
                             "SELECT DutyName FROM BusTab_Duty WHERE PubTitle = '一号店' AND "
                             "DutyID = " +
                                 id);
            ASSERT_EQ(names.size(), 1u) << id;
            // The tree was built again with the duty under its day.
            HTREEITEM node = Node({"一号店", "2026年03月", "13日", names[0][0]});
            ASSERT_NE(node, nullptr) << id;
            // The tree keeps the duty's number as the node's data, so a renumbered duty must show
            // its new number: 7 in the first case, not the file's 5.
            EXPECT_EQ(Tree().GetItemData(node), static_cast<DWORD_PTR>(duty));
        }
        // The cascades carried the check-outs' numbers to their machine use and sales.
        for (long checkOut : c.newCheckOuts) {
            const std::string number = std::to_string(checkOut);
            // A check-out renumbered without its dependent rows would find none here. In the
            // second case both machine-use rows must have followed from 100 to 103.
            EXPECT_EQ(Rows("Stat.mdb", shift::kUseHistory, "WHERE CheckOutID = " + number).size(),
                      2u)
                << number;
        }
        // The sale is looked up for the first check-out alone, which in the second case is the
        // renumbered 103.
        EXPECT_EQ(Rows("Stat.mdb", shift::kSell,
                       "WHERE CheckOutID = " + std::to_string(c.newCheckOuts.front()))
                      .size(),
                  1u);
        // Building the tree again must not select a node, since a selection would change the
        // caption.
        EXPECT_EQ(Frame().GetCaption(), kBannerStart);
    }
}

TEST_F(DutyPage, FilesThatCannotComeInLeaveTheArchiveExactlyAsItWas) {
    AddWholeDuty(1, "二号店", "2026-03-10 08:00", {10}, false);
    AddWholeDuty(5, "一号店", "2026-03-13 08:00", {100}, true);
    const std::string good = Upload(5, "good");
    // These bytes are the base for the damaged copies, so each copy differs from a file that can
    // be imported by one statement.
    const std::string goodBytes = FileBytes(scratch.Path() + "/5.mdb");
    // A file as another database changes it, uploaded under the name.
    auto changed = [&](const std::string& remote, const std::string& statement) {
        const std::string copy = scratch.Path() + "/" + remote;
        // The temporary stream is destroyed at the end of the statement, which writes and closes
        // the file before the database opens it on the next line.
        std::ofstream(copy, std::ios::binary) << goodBytes;
        ASSERT_TRUE(
            folder.Execute(fs::relative(copy, folder.PathOf("Database")).string(), statement));
        Put(remote, FileBytes(copy));
    };
    // No shift-data file, one without duties, one of another installation's password, one
    // whose records break off half-way.
    Put("text@1.mdb", "not a database");
    const std::string empty = scratch.Path() + "/empty.mdb";
    ASSERT_TRUE(shift::CopyTemplate(folder.Path(), empty));
    Put("empty@2.mdb", FileBytes(empty));
    // Random bytes in place of the hash make the stored password match no known one, while the
    // shift data stays whole.
    changed("locked@3.mdb", "UPDATE nestiva_password SET hash = randomblob(32)");
    changed("broken@5.mdb", "DROP TABLE BusTab_Event");
    Start();
    // One snapshot serves all cases: none of them may change the archive, so a row left by one
    // would also fail those after it.
    const auto before = Tables("Stat.mdb");
    const struct {
        const char* what;
        std::string remote;
        std::function<void()> plant;
        Texts boxes;
    } cases[] = {
        {"no database",
         "text@1.mdb",
         [] {},
         {"错误:数据库文件不存在或数据库密码不正确！", "成功:导入数据完成！"}},
        {"no duties", "empty@2.mdb", [] {}, {"错误:备份文件没有数据！", "成功:导入数据完成！"}},
        {"another password",
         "locked@3.mdb",
         [] {},
         {"错误:数据库文件不存在或数据库密码不正确！", "成功:导入数据完成！"}},
        {"a writer failing in the last table",
         good,
         [&] {
             // The abort comes after other tables have been written, so the unchanged archive
             // checked below shows that those writes were taken back too.
             Sql("CREATE TRIGGER Refuse BEFORE INSERT ON MemTab_RsvSale BEGIN SELECT "
                 "RAISE(ABORT, 'full'); END");
         },
         {"错误:导入数据异常中断！", "成功:导入数据完成！"}},
        {"a database error half-way",
         "broken@5.mdb",
         [&] { Sql("DROP TRIGGER Refuse"); },
         {"错误:导入数据异常中断！", "成功:导入数据完成！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order of the cases matters: the last one drops the trigger planted by the one before
        // it, so that its import fails on its own missing table.
        c.plant();
        driver.Clear();
        // Two boxes come per case, first the file's error and then the closing message, which
        // appears even when the single file failed.
        driver.AnswerMessageBox(IDOK);
        driver.AnswerMessageBox(IDOK);
        RunSheet(0, [&](DialogScript&, CRtDataSheet& sheet) {
            DialogScript s(Page(sheet));
            CListCtrl& list = Page(sheet).RemoteList();
            ASSERT_TRUE(s.WaitUntil([&] { return list.GetItemCount() > 0; }));
            for (int row = 0; row < list.GetItemCount(); ++row)
                if (list.GetItemText(row, 0) + "@" + std::to_string(list.GetItemData(row)) +
                        ".mdb" ==
                    c.remote)
                    list.SetCheck(row, TRUE);
            EXPECT_TRUE(s.Click(1018));
        });
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(driver.MessageBoxes().front().icon, ui::MessageIcon::Stop);
        EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::None);
        EXPECT_EQ(Tables("Stat.mdb"), before);
    }
}

TEST_F(DutyPage, DownloadsKeepEveryShiftAndDeletionAsksFirst) {
    // Two shifts of one name and day.
    AddWholeDuty(5, "一号店", "2026-03-13 08:00", {100}, true);
    AddWholeDuty(6, "一号店", "2026-03-13 16:00", {101}, true);
    // The two remote names differ in nothing but the number after the @, which keeps the second
    // download from overwriting the first.
    const std::string first = Upload(5, "_2026年03月13日_早班");
    const std::string second = Upload(6, "_2026年03月13日_早班");
    Put("other@7.mdb", "seven");
    Start();
    const std::string chosen = scratch.Path() + "/chosen";
    fs::create_directories(chosen);
    driver.AnswerChooser(chosen);
    // The answers in order: the download's closing box, No to the first deletion, Yes to the
    // second, and the deletion's closing box.
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDNO);
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    OnListed([&](DialogScript& s, CRtDataDutyPage& page) {
        CListCtrl& list = page.RemoteList();
        ASSERT_TRUE(s.WaitUntil([&] { return list.GetItemCount() == 3; }));
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetCheck(row, list.GetItemText(row, 0) != "other");
        EXPECT_TRUE(s.Click(1004));
        // Downloaded rows leave the list, and their files leave the server as checked below. The
        // unticked file of five bytes remains and shows as 0KB.
        EXPECT_EQ(ListRows(list), (Texts{"other|0KB"}));
        list.SetCheck(0, TRUE);
        // After No the row stays ticked, so the second click can delete it without another tick.
        EXPECT_TRUE(s.Click(1005));  // No
        EXPECT_EQ(list.GetItemCount(), 1);
        EXPECT_TRUE(s.Click(1005));  // Yes
        EXPECT_EQ(list.GetItemCount(), 0);
    });
    EXPECT_EQ(Boxes(), (Texts{"成功:下载数据完成！", "警告:真的删除这些远程数据吗？",
                              "警告:真的删除这些远程数据吗？", "成功:删除数据完成！"}));
    EXPECT_EQ(driver.FolderChoices().at(0).title, "选择目录");
    EXPECT_EQ(FileBytes(chosen + "/" + first), FileBytes(scratch.Path() + "/5.mdb"));
    EXPECT_EQ(FileBytes(chosen + "/" + second), FileBytes(scratch.Path() + "/6.mdb"));
    EXPECT_FALSE(Held(first));
    EXPECT_FALSE(Held("other@7.mdb"));
    EXPECT_EQ(Rows("Stat.mdb", shift::kDuty).size(), 0u);  // downloads import nothing
}

TEST_F(DutyPage, ARowWhoseRemoteFileStaysIsTakenAgainAndNothingTickedIsRefused) {
    Put("早班@5.mdb", "five");
    Put("晚班@6.mdb", "six");
    Start();
    const std::string chosen = scratch.Path() + "/chosen";
    fs::create_directories(chosen);
    // The two refusals come first and use one answer each. They reach neither the folder chooser
    // nor the deletion question, so those answers are still waiting for the real attempts.
    driver.AnswerMessageBox(IDOK);  // nothing ticked to download
    driver.AnswerMessageBox(IDOK);  // nor to delete
    driver.AnswerChooser(chosen);
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    OnListed([&](DialogScript& s, CRtDataDutyPage& page) {
        CListCtrl& list = page.RemoteList();
        ASSERT_TRUE(s.WaitUntil([&] { return list.GetItemCount() == 2; }));
        EXPECT_TRUE(s.Click(1004));
        EXPECT_TRUE(s.Click(1005));
        // The server keeps its files: each pass downloads the first ticked row again.
        ASSERT_EQ(chmod(server.Home().c_str(), 0555), 0);
        for (int row = 0; row < 2; ++row) list.SetCheck(row, TRUE);
        EXPECT_TRUE(s.Click(1004));
        // A row leaves the list when its remote file is gone, so both rows are still there after
        // the download.
        EXPECT_EQ(list.GetItemCount(), 2);
        EXPECT_TRUE(s.Click(1005));
        EXPECT_EQ(list.GetItemCount(), 2);
        // Write permission must come back before the server's folder can be emptied again.
        ASSERT_EQ(chmod(server.Home().c_str(), 0755), 0);
    });
    // The download reports success although the remote files stayed, while the deletion, whose
    // whole purpose is their removal, reports an error.
    EXPECT_EQ(Boxes(),
              (Texts{"Ledgrane:请先选择下载的数据！", "Ledgrane:请先选择要删除的数据！",
                     "成功:下载数据完成！", "警告:真的删除这些远程数据吗？", "错误:删除数据失败"}));
    std::vector<std::string> downloaded;
    for (const auto& entry : fs::directory_iterator(chosen))
        downloaded.push_back(entry.path().filename().string());
    EXPECT_EQ(downloaded.size(), 1u);  // the first ticked row, twice
    EXPECT_TRUE(Held("早班@5.mdb"));
    EXPECT_TRUE(Held("晚班@6.mdb"));
}

}  // namespace
