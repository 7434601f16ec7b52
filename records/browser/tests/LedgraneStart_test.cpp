// Ledgrane's start, frame and archive tree on an installed program folder; and the program as a
// process from its folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "LedgraneFixture.h"
#include "common_controls/LabelControl.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_testing/ProgramProcess.h"
#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "ui/list_ctrl.h"
#include "ui/rebar.h"
#include "ui/screenshot.h"
#include "ui/tool_bar.h"

namespace {

using namespace ledgrane_testing;
using namespace std::chrono_literals;

// Adds to the installed-folder fixture one shared set of duties and four readers of frame state. A
// test that wants the duties in the tree calls AddYearEnd before Start, because the tree is filled
// while the program starts.
class LedgraneStart : public LedgraneProgram {
protected:
    // Two cafes across a year end, two duties on one day, an open duty.
    void AddYearEnd() {
        // One minute before midnight, this duty must still land under 2025年12月 and 31日. A date
        // rounded up would move it into January.
        AddDuty({11, "一号店", "2025-12-31 23:59", "夜班"});
        AddDuty({12, "二号店", "2025-12-31 10:00", "早班"});
        AddDuty({13, "一号店", "2026-01-01 08:00", "早班"});
        AddDuty({14, "一号店", "2026-01-01 16:00", "中班"});
        // The fifth field marks the open duty. It is the only one on 2 January, so a 02日 node in
        // the tree would show that it was not left out.
        AddDuty({15, "一号店", "2026-01-02 08:00", "早班", "-10000"});
        // Only duty 13 gets records. They later give the detail list, 普通用户消费收入 and 会员提取现金 one row
        // each, while 其他收入 stays at zero rows.
        AddUser(13, 501, "一号店");
        AddCashIncome(13, 1, "一号店");
        AddCashIncome(13, 8, "一号店");
    }
    // Reads the image of the last band, found as the band count less one, so adding a band behind
    // it would change what the tests read. The mask has to ask for the image, otherwise iImage is
    // not filled in.
    int BandImage() const {
        REBARBANDINFO band;
        band.fMask = RBBIM_IMAGE;
        Frame().GetReBar()->GetBandInfo(Frame().GetReBar()->GetBandCount() - 1, &band);
        return band.iImage;
    }
    // Height of row 0 of the inner splitter. GetRowInfo also hands back a minimum, which is
    // dropped here.
    int UpperRow() {
        int current = 0, minimum = 0;
        Frame().GetInnerSplitter().GetRowInfo(0, current, minimum);
        return current;
    }
    // Looks through the actions under the main window and takes the first with this command id.
    // Actions that open a submenu and those parented to the toolbar are passed over, so the answer
    // is about the menu item and not the button of the same id. An id that is not found fails the
    // test by itself, so an EXPECT_FALSE on it cannot pass unnoticed.
    bool MenuEnabled(UINT id) const {
        for (QAction* action : Frame().MainWindow()->findChildren<QAction*>())
            if (ui::ActionCommand(action) == id && action->menu() == nullptr &&
                action->parent() != Frame().GetToolBar())
                return action->isEnabled();
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }
    // The id must belong to a toolbar button, as the widget found for it is used directly.
    bool ButtonEnabled(UINT id) const {
        CToolBar* bar = Frame().GetToolBar();
        return bar->ButtonWidget(bar->CommandToIndex(id))->isEnabled();
    }
};

TEST_F(LedgraneStart, AMissingArchiveOrAWrongPasswordEndsWithTheOneMessageAndNoWindow) {
    const std::string settings = folder.Take("install.cfg");
    // The pattern stops before a carriage return or line feed, so only the password value changes
    // and the other settings keep their lines.
    const std::string wrong = std::regex_replace(settings, std::regex("DatabasePassword=[^\r\n]*"),
                                                 "DatabasePassword=wrong-password");
    const std::string archive = folder.Take("Database/Stat.mdb");
    // The wrong password goes first because it needs the archive in place; the second pass removes
    // the file. That pass also writes the good settings back, so each failure has a single cause.
    for (const bool wrongPassword : {true, false}) {
        SCOPED_TRACE(wrongPassword ? "wrong password" : "no archive");
        folder.Put("install.cfg", wrongPassword ? wrong : settings);
        if (!wrongPassword) std::filesystem::remove(folder.PathOf("Database/Stat.mdb"));
        // Queued before InitInstance, because the box comes up inside that call.
        driver.AnswerMessageBox(IDOK);
        g_DatabaseHolder.m_bOpen = 1;
        CLedgraneApp start(folder.Path());
        EXPECT_FALSE(start.InitInstance());
        EXPECT_EQ(start.Frame(), nullptr);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].text, kNoArchiveText);
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
        // Empties the recorded boxes, so that the count of one holds for each pass separately.
        driver.Clear();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("Database/Stat.mdb")));  // none made
    folder.Put("Database/Stat.mdb", archive);
}

TEST_F(LedgraneStart, TheTreeShowsTwoCafesAcrossAYearEndWithoutTheOpenDuty) {
    AddYearEnd();
    CMainFrame& frame = Start();
    EXPECT_EQ(frame.MainWindow()->windowTitle().toStdString(), "营业数据管理");
    EXPECT_EQ(frame.GetCaption(), kBannerStart);
    EXPECT_EQ(Status(), "帐目列表填写完成！");
    // Both must be back at zero once the fill is over; a flag left at 1 would make later
    // selections do nothing.
    EXPECT_EQ(frame.GetLeftView()->m_bFilling, 0);
    EXPECT_EQ(frame.WaitDepth(), 0);
    // Each line reads depth, text, image: cafes have image 12, months 11, days 10 and duties 9.
    // Duties 13 and 14 share one 01日 node, and the year end splits 一号店 into two months.
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"0:一号店:12", "1:2025年12月:11", "2:31日:10",
                                                     "3:夜班:9", "1:2026年01月:11", "2:01日:10",
                                                     "3:早班:9", "3:中班:9", "0:二号店:12",
                                                     "1:2025年12月:11", "2:31日:10", "3:早班:9"}));
    // Under every duty its fourteen kinds, the income types under the cash income.
    HTREEITEM duty = Node({"一号店", "2026年01月", "01日", "早班"});
    ASSERT_NE(duty, nullptr);
    CTreeCtrl& tree = Tree();
    // A duty node carries its DutyID as item data.
    EXPECT_EQ(tree.GetItemData(duty), 13u);
    // The tree opens down to the days and leaves the duties closed.
    EXPECT_FALSE(duty->isExpanded());
    EXPECT_TRUE(tree.GetParentItem(duty)->isExpanded());
    // Each entry is text, image and item data, with a leading space for an income type. Kinds
    // carry 0 to 6 and types 8 to 13 and 15, so the number alone tells the two apart. The order
    // shown is not numeric: 11 comes after 12 and 13.
    std::vector<std::string> kinds;
    for (HTREEITEM kind = tree.GetChildItem(duty); kind; kind = tree.GetNextSiblingItem(kind)) {
        kinds.push_back(tree.GetItemText(kind) + "/" + std::to_string(tree.GetItemImage(kind)) +
                        "/" + std::to_string(tree.GetItemData(kind)));
        for (HTREEITEM type = tree.GetChildItem(kind); type; type = tree.GetNextSiblingItem(type))
            kinds.push_back(" " + tree.GetItemText(type) + "/" +
                            std::to_string(tree.GetItemImage(type)) + "/" +
                            std::to_string(tree.GetItemData(type)));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "现金收入记录/0/0", " 普通用户消费收入/1/8", " 会员现金消费收入/1/9",
                         " 会员储值卡预收金收入/1/10", " 包时间卡销售收入/1/12",
                         " 小商品销售(现结)/1/13", " 其他收入/1/11", " 会员提取现金/1/15",
                         "储值卡消费记录/2/1", "小卖部销售记录/3/2", "事件记录/4/3", "坏帐记录/5/4",
                         "工作人员使用记录/6/5", "用户和机器使用详细记录/7/6"}));
    // The month's key is its first moment, the day's its midnight.
    HTREEITEM month = Node({"一号店", "2025年12月"});
    // The keys are local midnights at UTC+8: 1764518400 is 2025-11-30 16:00 UTC. In another time
    // zone the same duties would give other numbers. The two keys lie 30 days apart, 2592000
    // seconds.
    EXPECT_EQ(tree.GetItemData(month), 1764518400u);                     // 2025-12-01 00:00
    EXPECT_EQ(tree.GetItemData(tree.GetChildItem(month)), 1767110400u);  // 2025-12-31 00:00
    tree.SelectItem(duty);
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), OutputFolder() + "/ledgrane-main.png"));
}

TEST_F(LedgraneStart, ExportDeletionAndKeysFollowTheSelectedNodesImage) {
    AddYearEnd();
    CMainFrame& frame = Start();
    // Menu and button states are read after this refresh, here with no node chosen yet and below
    // after each selection.
    frame.UpdateCommandUI();
    for (UINT id : {ID_EXPORT_SHIFT, ID_DELETE_RECORDS, ID_RECORDS_REPORT}) {
        EXPECT_FALSE(MenuEnabled(id)) << id;
        EXPECT_FALSE(ButtonEnabled(id)) << id;
    }
    EXPECT_TRUE(MenuEnabled(ID_IMPORT_SHIFT));
    EXPECT_TRUE(MenuEnabled(ID_COMPACT_DATABASE));
    // The online audit's sheet, its password and its toolbar menu are there at any node, and
    // so are the queries.
    for (UINT id : {ID_ONLINE_DUTY, ID_ONLINE_CURRENT, ID_ONLINE_COUNT, ID_FTP_PASSWORD,
                    ID_QUERY_EXCHANGE_DUTY, ID_QUERY_USER_INFO, ID_QUERY_SELL})
        EXPECT_TRUE(MenuEnabled(id)) << id;
    EXPECT_TRUE(ButtonEnabled(ID_ONLINE_MENU));
    EXPECT_TRUE(ButtonEnabled(ID_QUERY_MENU));
    // The line runs between duties and what lies under them: images 9 to 12 enable the three
    // commands, the lower images of kinds and income types disable them.
    const struct {
        std::vector<std::string> node;
        bool enabled;
    } cases[] = {
        {{"一号店"}, true},
        {{"一号店", "2026年01月"}, true},
        {{"一号店", "2026年01月", "01日"}, true},
        {{"一号店", "2026年01月", "01日", "早班"}, true},
        {{"一号店", "2026年01月", "01日", "早班", "事件记录"}, false},
        {{"一号店", "2026年01月", "01日", "早班", "现金收入记录", "其他收入"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.back());
        Tree().SelectItem(Node(c.node));
        frame.UpdateCommandUI();
        for (UINT id : {ID_EXPORT_SHIFT, ID_DELETE_RECORDS, ID_RECORDS_REPORT}) {
            EXPECT_EQ(MenuEnabled(id), c.enabled) << id;
            EXPECT_EQ(ButtonEnabled(id), c.enabled) << id;
        }
        // The Delete key asks once where it may delete, and not at all elsewhere.
        if (c.enabled) driver.AnswerMessageBox(IDNO);
        Tree().setFocus();
        QTest::keyClick(&Tree(), Qt::Key_Delete);
        EXPECT_EQ(driver.MessageBoxes().size(), c.enabled ? 1u : 0u);
        driver.Clear();
    }
}

TEST_F(LedgraneStart, TheContextMenuComesOnCafeMonthDayAndDutyNodesOnly) {
    AddYearEnd();
    CMainFrame& frame = Start();
    const struct {
        std::vector<std::string> node;
        bool menu;
    } cases[] = {
        {{"二号店"}, true},
        {{"二号店", "2025年12月"}, true},
        {{"二号店", "2025年12月", "31日"}, true},
        {{"二号店", "2025年12月", "31日", "早班"}, true},
        {{"二号店", "2025年12月", "31日", "早班", "坏帐记录"}, false},
    };
    CTreeCtrl& tree = Tree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.back());
        HTREEITEM item = Node(c.node);
        // The node has to be scrolled into view and the events run before its rectangle is read,
        // otherwise the point could lie outside the viewport.
        tree.scrollToItem(item);
        Pump();
        const QRect rect = tree.visualItemRect(item);
        const QPoint point =
            tree.viewport()->mapToGlobal(QPoint(rect.left() + 24, rect.center().y()));
        if (c.menu) driver.AnswerPopupMenu(0);
        frame.OnContextMenu(frame.GetLeftView(), point);
        // The click selects the node under it even where no menu follows, so the menu commands act
        // on the node that was pointed at.
        EXPECT_EQ(tree.GetSelectedItem(), item);
        ASSERT_EQ(driver.PopupMenus().size(), c.menu ? 1u : 0u);
        if (c.menu) {
            std::vector<UINT> ids;
            for (const auto& shown : driver.PopupMenus()[0].items) ids.push_back(shown.id);
            EXPECT_EQ(ids,
                      (std::vector<UINT>{ID_EXPORT_SHIFT, ID_DELETE_RECORDS, ID_RECORDS_REPORT}));
        }
        driver.Clear();
    }
    // Below the last node: nothing.
    HTREEITEM selected = tree.GetSelectedItem();
    frame.OnContextMenu(frame.GetLeftView(),
                        tree.viewport()->mapToGlobal(QPoint(5, tree.viewport()->height() - 2)));
    EXPECT_TRUE(driver.PopupMenus().empty());
    EXPECT_EQ(tree.GetSelectedItem(), selected);
}

TEST_F(LedgraneStart, TheUpperPaneTakesItsShareOfTheHeightByListMode) {
    CMainFrame& frame = Start();
    const int h = frame.ClientHeight();
    // The division comes first and drops the remainder: a height of 503 gives 100 * 3 = 300 for
    // mode 1, not 301. The expected values must be worked out in the same order.
    const struct {
        SHORT mode;
        int upper;
    } cases[] = {{0, 0}, {1, h / 5 * 3}, {2, h / 5 * 2}, {3, h / 5 * 2}, {4, h / 5 * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        frame.SetListMode(c.mode);
        // The size handler is called with the unchanged size so that the split is laid out for the
        // new mode before it is read.
        frame.OnSize(frame.MainWindow()->width(), h);
        if (c.mode == 0) {
            int lower = 0, minimum = 0;
            frame.GetInnerSplitter().GetRowInfo(1, lower, minimum);
            EXPECT_EQ(lower, 0);  // the record list takes it all
        } else {
            EXPECT_EQ(UpperRow(), c.upper);
        }
    }
    // A screen 1024 wide gives the tree 185 pixels to start with.
    CLedgraneDoc document;
    // A second frame, given the screen size directly. The window is then made 1400 wide, which
    // shows that the 185 follows from the screen width passed in and not from the window.
    CMainFrame other(document);
    ASSERT_TRUE(other.OnCreateClient(1024, 768));
    other.MainWindow()->resize(1400, 900);
    other.MainWindow()->show();
    Pump();
    other.GetOuterSplitter().RecalcLayout();
    int width = 0, minimum = 0;
    other.GetOuterSplitter().GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 185);
}

TEST_F(LedgraneStart, TheCompactionStartsMabbercotWithTwoInTheProgramFolder) {
    CMainFrame& frame = Start();
    auto shell = std::make_shared<shell::RecordingShell>();
    // The recording shell stands in for as long as this object lives, so the command leaves a
    // request to inspect and starts no program.
    shell::ScopedShell scoped(shell);
    EXPECT_TRUE(frame.ExecuteCommand(ID_COMPACT_DATABASE));
    const auto requests = shell->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, "open");
    EXPECT_EQ(requests[0].file, "Mabbercot.exe");
    EXPECT_EQ(requests[0].parameters, "2");
    EXPECT_EQ(requests[0].folder, folder.Path());
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(LedgraneStart, EachSelectionSetsCaptionBandImageListModeSplitAndLists) {
    AddYearEnd();
    CMainFrame& frame = Start();
    const std::vector<std::string> duty = {"一号店", "2026年01月", "01日", "早班"};
    auto under = [&](std::vector<std::string> tail) {
        std::vector<std::string> path = duty;
        path.insert(path.end(), tail.begin(), tail.end());
        return path;
    };
    // The caption joins month and day without a space. For an income type it names the type alone
    // and skips 现金收入记录 above it.
    const std::string prefix = "一号店 2026年01月01日 早班 ";
    // The cases run in this order on one frame, so each also has to undo what the one before left
    // behind. A row count of -1 and a null heading mean not checked.
    const struct {
        std::vector<std::string> node;
        std::string caption;
        int bandImage;
        SHORT listMode;
        int fifths;           // of the upper pane; 0 closed
        const char* heading;  // of the upper list's first column; "" empty
        int rows;             // of the upper list
    } cases[] = {
        {duty, "一号店 2026年01月01日 早班", 9, 2, 2, "交接班数据项目", -1},
        {under({"现金收入记录"}), prefix + "现金收入记录", 0, 0, 5, "收入来源", -1},
        {under({"现金收入记录", "普通用户消费收入"}), prefix + "普通用户消费收入", 8, 0, 5,
         "收入来源", 1},
        {under({"现金收入记录", "会员提取现金"}), prefix + "会员提取现金", 8, 0, 5, "收入来源", 1},
        {under({"现金收入记录", "其他收入"}), prefix + "其他收入", 8, 0, 5, "收入来源", 0},
        {under({"储值卡消费记录"}), prefix + "储值卡消费记录", 1, 0, 5, "会员编号", 0},
        {under({"坏帐记录"}), prefix + "坏帐记录", 4, 0, 5, "用户编号", 0},
        {under({"用户和机器使用详细记录"}), prefix + "用户和机器使用详细记录", 6, 1, 3, nullptr, 1},
        {{"一号店", "2026年01月"}, "一号店 2026年01月", 11, 3, 0, "", 0},
        {{"一号店", "2026年01月", "01日"}, "一号店 2026年01月01日", 10, 4, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Tree().SelectItem(Node(c.node));
        Pump();
        EXPECT_EQ(frame.GetCaption(), c.caption);
        EXPECT_EQ(BandImage(), c.bandImage);
        EXPECT_EQ(frame.ListMode(), c.listMode);
        const int h = frame.ClientHeight();
        // Five fifths is tested on the lower row being closed, because h / 5 * 5 can fall short of
        // h: 503 gives 500.
        if (c.fifths == 5) {
            int lower = 0, minimum = 0;
            frame.GetInnerSplitter().GetRowInfo(1, lower, minimum);
            EXPECT_EQ(lower, 0);
        } else {
            EXPECT_EQ(UpperRow(), h / 5 * c.fifths);
        }
        CListCtrl& upper = frame.GetViewMain()->GetListCtrl();
        if (c.heading != nullptr && *c.heading != 0)
            EXPECT_EQ(upper.headerItem()->text(0).toStdString(), c.heading);
        // The month case follows the detail list, so its empty upper list proves that the old
        // columns were taken away.
        if (c.heading != nullptr && *c.heading == 0) EXPECT_EQ(upper.GetColumnCount(), 0);
        if (c.rows >= 0) EXPECT_EQ(upper.GetItemCount(), c.rows);
        if (c.listMode >= 2) EXPECT_GT(frame.GetViewSub()->GetListCtrl().GetItemCount(), 0);
        EXPECT_EQ(frame.WaitDepth(), 0);
    }
    // A cafe changes only the caption and the band image.
    Tree().SelectItem(Node({"二号店"}));
    EXPECT_EQ(frame.GetCaption(), "二号店");
    EXPECT_EQ(BandImage(), 12);
    // Mode 4 and the filled lower list are left over from the day, the last case above; a cafe
    // node sets neither.
    EXPECT_EQ(frame.ListMode(), 4);
    EXPECT_GT(frame.GetViewSub()->GetListCtrl().GetItemCount(), 0);
    // While the tree fills, a selection changes nothing.
    frame.GetLeftView()->m_bFilling = 1;
    Tree().SelectItem(Node(duty));
    EXPECT_EQ(frame.GetCaption(), "二号店");
    EXPECT_EQ(frame.ListMode(), 4);
}

TEST_F(LedgraneStart, AFailingFillIsRaisedOnceAndLeavesTheTreeAsFarAsItGot) {
    // The good duty is added first, so the fill has something to show before it reaches the bad
    // one. Its name is left to the default, which the tree shows as 早班.
    AddDuty({21, "一号店", "2026-01-01 08:00"});
    // A duty whose date cannot be read stops the fill there.
    Sql("INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, FactCashOnHand) "
        "VALUES(22, '一号店', NULL, '坏班', 0)");
    driver.AnswerMessageBox(IDOK);
    // Built here step by step, so that InitInstance is seen to succeed before the fill runs and
    // fails.
    app = std::make_unique<CLedgraneApp>(folder.Path());
    ASSERT_TRUE(app->InitInstance());
    Pump();  // the posted fill fails into the top-level handler
    EXPECT_EQ(EscapedErrors(), 1);
    // The error must not leave the flag or the wait depth raised, or the tree would ignore
    // selections from then on.
    EXPECT_EQ(Frame().GetLeftView()->m_bFilling, 0);
    EXPECT_EQ(Frame().WaitDepth(), 0);
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"0:一号店:12", "1:2026年01月:11", "2:01日:10",
                                                     "3:早班:9"}));
    EXPECT_NE(Status(), "帐目列表填写完成！");
}

// The real program from its installed folder, its message boxes written to a log.
class LedgraneProcess : public ::testing::Test {
protected:
    // Must stay declared before the program, which is constructed from it and, by member order,
    // destroyed first.
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "Ledgrane"};
};

TEST_F(LedgraneProcess, AMissingArchiveOrAWrongPasswordEndsWithTheOneMessage) {
    program.messageLog = folder.PathOf("messages.log");
    const std::string settings = folder.Take("install.cfg");
    folder.Put("install.cfg", std::regex_replace(settings, std::regex("DatabasePassword=[^\r\n]*"),
                                                 "DatabasePassword=wrong-password"));
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 1);
    // The good password returns before the archive is removed, so the second run can fail only for
    // the missing file.
    folder.Put("install.cfg", settings);
    std::filesystem::remove(folder.PathOf("Database/Stat.mdb"));
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 1);
    const std::string line = "错误\t数据库文件不存在或密码不正确，请重新安装服务版！\n";
    // Both runs write to the same log, which must therefore hold the line twice: one box per run
    // and nothing else.
    EXPECT_EQ(folder.Take("messages.log"), line + line);
}

TEST_F(LedgraneProcess, AGoodFolderRunsWithoutAMessageUntilItIsEnded) {
    ASSERT_TRUE(folder.Execute("Stat.mdb",
                               "INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, "
                               "FactCashOnHand) VALUES(1, '一号店', 46095.4, '早班', 0)"));
    program.messageLog = folder.PathOf("messages.log");
    // Like the log path, the environment is set before Start. The zone matters because dates are
    // turned into local times.
    program.environment = {"TZ=Asia/Shanghai"};
    ASSERT_TRUE(program.Start());
    // Gives the program time to open the archive and fill its tree; a start that failed would have
    // ended by itself with exit code 1, as in the test above.
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(program.Running());
    EXPECT_NE(program.Stop(), -1);
    // No log file means that no message box was shown during the whole run.
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("messages.log")));
}

}  // namespace
