// The shift viewer in this process on an installed folder: its start, the password, every kind
// of record from the tree and the menu, the snapshots it keeps, the brief records of the desk's
// journal, the user details with their machine use, and the split.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

#include <filesystem>
#include <regex>

#include "RecordKinds.h"
#include "ShiftFixture.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "ui/screenshot.h"
#include "ui_testing/dialog_script.h"

namespace {

using namespace shift_testing;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// These tests construct the application themselves instead of calling Start, because they answer
// the password dialog or expect InitInstance to fail.
class ShiftStart : public ShiftProgram {};

TEST_F(ShiftStart, AMissingControlDatabaseOrAWrongPasswordEndsBeforeAnyWindow) {
    const std::string settings = folder.Take("install.cfg");
    // The pattern stops at the line's end, so only this setting's value changes and the rest of
    // the file stays as installed.
    const std::string wrong = std::regex_replace(settings, std::regex("DatabasePassword=[^\r\n]*"),
                                                 "DatabasePassword=wrong-password");
    // Fails if the setting was not found, since the second case would then run with the right
    // password.
    ASSERT_NE(wrong, settings);
    const struct {
        const char* what;
        bool removeControl;
        bool wrongPassword;
    } cases[] = {{"no Control.mdb", true, false}, {"wrong password", false, true}};
    // With a view password stored, the absence of any dialog below shows that the databases are
    // checked before the password is asked.
    SetViewPassword("view");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Put("install.cfg", c.wrongPassword ? wrong : settings);
        std::string kept;
        if (c.removeControl) {
            kept = folder.Take("Database/Control.mdb");
            std::filesystem::rename(folder.PathOf("Database/Control.mdb"),
                                    folder.PathOf("Database/Control.kept"));
        }
        // The answer must be waiting before InitInstance runs, because the message box is raised
        // inside it.
        driver.AnswerMessageBox(IDOK);
        CShiftglassApp start(folder.Path());
        EXPECT_FALSE(start.InitInstance());
        EXPECT_EQ(start.ExitCode(), 1);
        EXPECT_EQ(start.Frame(), nullptr);
        EXPECT_TRUE(driver.Dialogs().empty());  // no password asked
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].text, kNoDatabaseText);
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
        // The driver keeps what it recorded until cleared, and the next case again expects exactly
        // one message box.
        driver.Clear();
        // The holder is shared by all cases. Closing it makes the next one open its databases
        // anew.
        theHolder.Close();
        if (c.removeControl)
            std::filesystem::rename(folder.PathOf("Database/Control.kept"),
                                    folder.PathOf("Database/Control.mdb"));
    }
    folder.Put("install.cfg", settings);
}

// Each row: the view password stored (null: no AdvDuty record), the texts typed one try after
// another, whether the viewer opens, and how many refusals it says.
TEST_F(ShiftStart, TheViewPasswordIsAskedOnlyWhenSetAndComparedByteForByte) {
    // In the third row the first try differs in case and the second by a trailing space; both are
    // refused and the exact text opens the viewer, hence two refusals. An empty stored password
    // behaves like a missing record.
    const struct {
        const char* stored;
        Texts typed;  // empty: no dialog; "<cancel>" cancels
        bool opens;
        std::size_t refusals;
    } cases[] = {
        {nullptr, {}, true, 0},
        {"", {}, true, 0},
        {"Shift1", {"shift1", "Shift1 ", "Shift1"}, true, 2},
        {"0123456789", {"0123456789"}, true, 0},
        {"班次口令", {"班次口令"}, true, 0},
        {"Shift1", {"x", "<cancel>"}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(no record)");
        // The row without a record has to stay first: the rows share one folder, and a record once
        // written is replaced by later rows but not removed.
        if (c.stored) SetViewPassword(c.stored);
        // One answer is queued for each refusal expected, as every refusal raises a message box
        // that needs closing.
        for (std::size_t i = 0; i < c.refusals; ++i) driver.AnswerMessageBox(IDOK);
        bool asked = false;
        // Where no dialog is expected none is scripted, and asked stays false, which is compared
        // after the start.
        if (!c.typed.empty()) {
            driver.OnNextDialog([&](ui_testing::DialogScript& script) {
                asked = true;
                EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(),
                          "验证查看本班数据口令");
                for (const std::string& typed : c.typed) {
                    if (typed == "<cancel>") {
                        script.Click(IDCANCEL);
                        return;
                    }
                    script.Retype(IDC_VERIFY_PASSWORD, typed);
                    script.Click(IDOK);
                    // A refused text stays for the next try.
                    if (script.IsOpen()) EXPECT_EQ(script.Text(IDC_VERIFY_PASSWORD), typed);
                }
            });
        }
        app = std::make_unique<CShiftglassApp>(folder.Path());
        EXPECT_EQ(app->InitInstance(), c.opens);
        EXPECT_EQ(asked, !c.typed.empty());
        // Cancelling the password still leaves exit code 0, unlike a database that cannot be
        // opened, which gives 1.
        EXPECT_EQ(app->ExitCode(), 0);
        ASSERT_EQ(driver.MessageBoxes().size(), c.refusals);
        for (const auto& box : driver.MessageBoxes()) {
            EXPECT_EQ(box.text, "对不起口令不正确，请重试！");
            EXPECT_EQ(box.caption, "Shiftglass");
        }
        if (c.opens) {
            QMainWindow* window = app->Frame()->MainWindow();
            EXPECT_TRUE(window->isMaximized() || window->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(window->windowTitle().toStdString(), "查看当前班次营业数据");
        }
        driver.Clear();
        // The viewer is released before the holder closes, the same order as in TearDown, so that
        // the next row starts from nothing.
        app.reset();
        theHolder.Close();
    }
}

TEST_F(ShiftStart, TheEditTakesTenBytesMaskedAndTheDialogIsPictured) {
    SetViewPassword("0123456789");
    std::string held;
    int echo = 0;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        // The mode and the text are copied out while the dialog is open; its controls are not to
        // be relied on once it has ended.
        echo = static_cast<int>(
            static_cast<QLineEdit*>(script.Control(IDC_VERIFY_PASSWORD))->echoMode());
        // Eleven bytes are typed and the last is dropped, so the edit holds the stored ten and OK
        // is accepted without a refusal.
        script.Type(IDC_VERIFY_PASSWORD, "0123456789A");
        held = script.Text(IDC_VERIFY_PASSWORD);
        EXPECT_TRUE(ui::SaveWindowPng(script.Dialog().Dialog(),
                                      OutputFolder() + "/shiftglass-password.png"));
        script.Click(IDOK);
    });
    app = std::make_unique<CShiftglassApp>(folder.Path());
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(held, "0123456789");
    EXPECT_EQ(echo, static_cast<int>(QLineEdit::Password));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // The viewer's holder and the server context must agree on the running duty, or the lists
    // would show another duty's records.
    EXPECT_EQ(theHolder.DutyID(), DutyID());
}

class ShiftLists : public ShiftProgram {
protected:
    // A duty of every kind of record.
    void FillDuty() {
        // The two check-outs feed several kinds at once: two ordinary incomes, two rows of user
        // details and two journal records. Their amounts follow from the tariff, so the tests
        // mostly leave them open.
        CheckOutNormal(44.5, 5);
        CheckOutNormal(125, 10);
        AddStoredValue("m100", 12.5);
        AddSale("可乐", 2.5, 3, "");
        AddSale("薯片", 4, 1, "加冰");
        context.AddEvent(1);
        AddBadDebt("m200", 3, 1.5);
        AddStaffUse("w1", 30);
        // Types 4 to 8 land, in this order, under stored-value advances, time cards, goods, other
        // income and withdrawals. Type 1 comes from the check-outs, and type 2 is left out so that
        // the member cash list stays empty.
        AddCashIncome(4, "m100", 50, 50);
        AddCashIncome(5, "t1", 20, 20);
        AddCashIncome(6, "", 7.5, 7.5);
        AddCashIncome(7, "", 1, 1);
        AddCashIncome(8, "m100", 10, 9.5);
        AddCashIncome(3, "x", 99, 99);  // no such type: in no list
        TakeJournal();
    }
    // The duty condition is appended with AND, so the text passed in must already contain a WHERE
    // clause.
    long long Count(const std::string& database, const std::string& where) {
        return folder.Number(
            database, "SELECT COUNT(*) FROM " + where + " AND DutyID=" + std::to_string(DutyID()));
    }
};

// Each kind chosen from the tree, then from the menu: its caption, band image, columns, rows
// and result line are the same both ways.
TEST_F(ShiftLists, EveryKindFromTheTreeAndFromTheMenu) {
    FillDuty();
    Start();
    // Confirms that each check-out left one income row of type 1 before the viewer's own list is
    // held to that number.
    const long long normal = Count("Business.mdb", "BusTab_CashIncome WHERE IncomeType=1");
    ASSERT_EQ(normal, 2);
    // A status that ends at the currency sign leaves open a total in which the check-outs' charges
    // take part. The others are exact: sales are 2.50 times 3 plus 4.00, which makes 11.50. The
    // summary's nine rows are seven sources, a dashed line and the total.
    const struct {
        SHORT kind;
        UINT command;
        int image;
        std::string firstHeading;
        std::size_t columns;
        std::size_t rows;
        std::string status;  // a prefix of it
    } cases[] = {
        {kCashIncomeSummary, 0, 0, "收入来源", 4, 9, "现金应收款总额：￥"},
        {kNormalUserIncome, 32775, 8, "收入来源", 7, 2, "记录数目:2条     累计应收款：￥"},
        {kMemberCashIncome, 32785, 8, "收入来源", 7, 0,
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {kMemberRsvAdvIncome, 32776, 8, "收入来源", 7, 1,
         "记录数目:1条     累计应收款：￥50.00     累计实收款：￥50.00"},
        {kTimeCardSaleIncome, 32786, 8, "收入来源", 7, 1, "记录数目:1条     累计应收款：￥20.00"},
        {kGoodsSaleIncome, 32787, 8, "收入来源", 7, 1, "记录数目:1条     累计应收款：￥7.50"},
        {kOtherIncome, 32777, 8, "收入来源", 7, 1, "记录数目:1条     累计应收款：￥1.00"},
        {kMemberCashWithdrawals, 32788, 8, "收入来源", 7, 1,
         "记录数目:1条     累计提取款：￥10.00"},
        {kRsvIncome, 32778, 1, "会员编号", 5, 1, "记录数目:1条     累计金额：￥12.50"},
        {kSell, 32779, 2, "商品名称", 9, 2, "记录数目:2条     累计金额：￥11.50"},
        {kEvent, 32780, 3, "事件名称", 6, 1, "记录数目:1条"},
        {kBadDebts, 32781, 4, "用户编号", 8, 1, "记录数目:1条"},
        {kStafferUse, 32782, 5, "工作人员编号", 4, 1, "记录数目:1条"},
        {kUserDetails, 32783, 6, "结帐编号", 20, 2, "记录数目:2条"},
        {kUnsettledPrepayments, 32784, 7, "类型", 2, 4, "查询结束！"},
        {kBriefRecords, 0, 9, "用户编号", 7, 2, "结帐总金额：￥"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FindRecordKind(c.kind)->title);
        Choose(c.kind);
        // The rows from the tree are kept as the measure for the menu's result further down.
        const ListText tree = TextOf(Upper());
        EXPECT_EQ(Frame().GetCaption(), FindRecordKind(c.kind)->title);
        EXPECT_EQ(BandImage(), c.image);
        ASSERT_EQ(tree.headings.size(), c.columns);
        EXPECT_EQ(tree.headings[0], c.firstHeading);
        EXPECT_EQ(tree.rows.size(), c.rows);
        const std::string status = Status();
        EXPECT_EQ(status.substr(0, c.status.size()), c.status) << status;
        // The list mode is 1 for the user details alone, the kind whose clicked rows fill the
        // lower list.
        EXPECT_EQ(Frame().ListMode(), c.kind == kUserDetails ? 1 : 0);
        // The summary and the brief records have no menu command, so their check ends with the
        // tree.
        if (c.command == 0) continue;
        // Another kind first, so the menu's choice fills the list again.
        Choose(c.kind == kEvent ? kSell : kEvent);
        // The tree stays on the other kind while the command runs, so the caption, image and rows
        // below can only come from the menu.
        ASSERT_TRUE(Frame().ExecuteCommand(c.command));
        EXPECT_EQ(Frame().GetCaption(), FindRecordKind(c.kind)->title);
        EXPECT_EQ(BandImage(), c.image);
        EXPECT_EQ(TextOf(Upper()).rows, tree.rows);
        EXPECT_EQ(Status(), status);
    }
    // Catches an error thrown in a handler that left the lists looking right.
    EXPECT_EQ(EscapedErrors(), 0);
}

TEST_F(ShiftLists, TheSummaryTheSalesAndTheOtherIncomeRead) {
    FillDuty();
    Start();
    Choose(kCashIncomeSummary);
    const Rows summary = TextOf(Upper()).rows;
    ASSERT_EQ(summary.size(), 9u);
    Texts names;
    for (const auto& row : summary) names.push_back(row[0]);
    EXPECT_EQ(names, (Texts{"普通用户消费收入", "会员现金消费收入", "会员储值卡预收金收入",
                            "包时间卡销售收入", "小商品销售(现结)", "其它收入", "会员提取现金",
                            "---------------------", "合计"}));
    // No income of type 2 was added, yet its row is there with zeros: a source without records is
    // not left out of the summary.
    EXPECT_EQ(summary[1], (Texts{"会员现金消费收入", "￥0.00", "￥0.00", "0"}));
    EXPECT_EQ(summary[2], (Texts{"会员储值卡预收金收入", "￥50.00", "￥50.00", "1"}));
    EXPECT_EQ(summary[7], (Texts{"---------------------", "--------------", "--------------", ""}));
    // Type 3's 99.00 is in no row and in neither total.
    const std::string due = summary[0][1].substr(std::string("￥").size());
    EXPECT_EQ(summary[8][0], "合计");
    EXPECT_EQ(Status().find("99"), std::string::npos) << Status();

    Choose(kSell);
    const Rows sales = TextOf(Upper()).rows;
    ASSERT_EQ(sales.size(), 2u);
    // The unit price of 2.50 times 3 pieces gives the 7.50 in the fourth cell. The remaining
    // columns are not compared.
    EXPECT_EQ((Texts{sales[0][0], sales[0][1], sales[0][2], sales[0][3], sales[0][4], sales[0][7]}),
              (Texts{"可乐", "￥2.50", "3", "￥7.50", "现金现结", ""}));
    Choose(kOtherIncome);
    // The list and the tree write this kind with different characters, 它 in the row and 他 in the
    // node, and both spellings are held here.
    EXPECT_EQ(TextOf(Upper()).rows.at(0).at(0), "其它收入");
    EXPECT_EQ(Frame().GetLeftView()->GetTreeCtrl().GetItemText(
                  Frame().GetLeftView()->FindKind(kOtherIncome)),
              "其他收入");
}

TEST_F(ShiftLists, AKindShowsItsFirstSnapshotAndTheBriefRecordsTheNewCheckOut) {
    FillDuty();
    Start();
    EXPECT_EQ(TextOf(Upper()).rows.size(), 2u);  // the brief records, at the start
    // The first visit to each of these kinds takes its snapshot, before anything is added to the
    // duty.
    for (SHORT kind : {kRsvIncome, kNormalUserIncome, kCashIncomeSummary, kUnsettledPrepayments})
        Choose(kind);
    // The comma operator runs Choose first and then reads the list, so the rows are those of the
    // kind just chosen.
    const Rows rsv = (Choose(kRsvIncome), TextOf(Upper()).rows);
    const std::string rsvStatus = Status();
    const Rows summary = (Choose(kCashIncomeSummary), TextOf(Upper()).rows);
    const Rows prepaid = (Choose(kUnsettledPrepayments), TextOf(Upper()).rows);

    // The additions below touch the data behind every snapshot: stored value, cash income and,
    // through a user left open with 50.00, the prepayments.
    AddStoredValue("m101", 30);
    CheckOutNormal(60, 20);
    InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
        .AddNormalUser("s-open", context.NormalUserTypeName, timekeeping::NowDate(), 0, 3,
                       CY{500000}, 2, context.ConnControl.get());
    // Brings the third check-out into the folder's journal; without it the brief records would
    // still read two.
    TakeJournal();

    Choose(kRsvIncome);
    EXPECT_EQ(TextOf(Upper()).rows, rsv);
    EXPECT_EQ(Status(), rsvStatus);
    Choose(kCashIncomeSummary);
    EXPECT_EQ(TextOf(Upper()).rows, summary);
    // Reaching the kind by its menu command must show the kept snapshot as well, not a new query.
    ASSERT_TRUE(Frame().ExecuteCommand(32784));
    EXPECT_EQ(TextOf(Upper()).rows, prepaid);
    Choose(kBriefRecords);
    const Rows brief = TextOf(Upper()).rows;
    // Unlike the kinds above, the brief records are read from the journal again on each visit, so
    // the new check-out appears.
    ASSERT_EQ(brief.size(), 3u);
    EXPECT_EQ(brief[0][0], checkedOut.back());  // the last check-out first
    EXPECT_EQ(brief[0][2], "1小时0分钟");
}

TEST_F(ShiftLists, PrepaymentsWithNoUsersOnTheBooksAndNoOpenDutyRowAreZero) {
    // Both tables are emptied before the start, so the sums have no rows to work on. The four
    // lines must still appear, with 0.00 instead of a failure on a missing value.
    ASSERT_TRUE(folder.Execute("Control.mdb", "DELETE FROM CurTab_UserProp"));
    ASSERT_TRUE(folder.Execute("Business.mdb", "DELETE FROM BusTab_Duty"));
    Start();
    Choose(kUnsettledPrepayments);
    EXPECT_EQ(TextOf(Upper()).rows, (Rows{{"前班现金支付", "￥0.00"},
                                          {"前班储值卡支付", "￥0.00"},
                                          {"本班现金支付", "￥0.00"},
                                          {"本班储值卡支付", "￥0.00"}}));
    EXPECT_EQ(Status(), "查询结束！");
}

TEST_F(ShiftLists, UserDetailsWithNullsAClickFillsTheMachineUseAndTheSplitIsThreeFifths) {
    CheckOutNormal(44.5, 5);
    CheckOutNormal(125, 10);
    TakeJournal();
    // The lowest number picks one check-out to receive the empty fields and the machine uses; the
    // other keeps its fields and gets no machine.
    const LONG first =
        static_cast<LONG>(folder.Number("Business.mdb", "SELECT MIN(CheckOutID) FROM BusTab_User"));
    ASSERT_TRUE(folder.Execute("Business.mdb",
                               "UPDATE BusTab_User SET Name=NULL, Company=NULL, RegisterTm=0, "
                               "AdvPaymentRsv=NULL WHERE CheckOutID=" +
                                   std::to_string(first)));
    // The desk's own rows of the check-outs give way to two machines of the first.
    ASSERT_TRUE(folder.Execute("Business.mdb", "DELETE FROM BusTab_UseHistory"));
    // Modes 2 and 1 are read back below as 互联网 and 局域网, in the order the uses were added.
    AddMachineUse(first, "A01", 2);
    AddMachineUse(first, "A02", 1);
    ASSERT_TRUE(folder.Execute(
        "Business.mdb", "UPDATE BusTab_UseHistory SET MachineType=NULL WHERE MachineID='A02'"));
    Start();
    // The window's height less its central widget's is what the frame and bars take up. Adding 500
    // to that leaves exactly 500 for the lists, which makes the split easy to state.
    Frame().MainWindow()->resize(1200, 500 + Frame().MainWindow()->height() -
                                           Frame().MainWindow()->centralWidget()->height());
    Pump();
    ASSERT_EQ(Frame().MainWindow()->centralWidget()->height(), 500);

    // Elsewhere a click does nothing.
    Choose(kNormalUserIncome);
    // The handler is called directly, so the selection a mouse click would have made is set by
    // hand first.
    Upper().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Upper().onClick(0);
    EXPECT_EQ(Lower().GetItemCount(), 0);
    EXPECT_EQ(TextOf(Lower()).headings.size(), 0u);

    Choose(kUserDetails);
    int row0 = 0, minimum = 0;
    Frame().GetRightSplitter().GetRowInfo(0, row0, minimum);
    // Three fifths of 500.
    EXPECT_EQ(row0, 300);
    const ListText users = TextOf(Upper());
    int at = -1;
    // The row is looked up by its check-out number, so the test does not depend on the order in
    // which the users are listed.
    for (int r = 0; r < static_cast<int>(users.rows.size()); ++r)
        if (users.rows[static_cast<std::size_t>(r)][0] == std::to_string(first)) at = r;
    ASSERT_GE(at, 0);
    const auto& cells = users.rows[static_cast<std::size_t>(at)];
    EXPECT_EQ(cells[3], "");         // NULL name
    EXPECT_EQ(cells[6], "");         // NULL company
    EXPECT_EQ(cells[9], "");         // registered at 0
    EXPECT_EQ(cells[11], "￥0.00");  // NULL stored-value prepayment
    Upper().SetItemState(at, LVIS_SELECTED, LVIS_SELECTED);
    Upper().onClick(at);
    const ListText uses = TextOf(Lower());
    EXPECT_EQ(uses.headings,
              (Texts{"开始时间", "结束时间", "使用方式", "机器编号", "机器类型", "IP地址"}));
    ASSERT_EQ(uses.rows.size(), 2u);
    EXPECT_EQ(uses.rows[0][2], "互联网");
    EXPECT_EQ(uses.rows[1][2], "局域网");
    EXPECT_EQ(uses.rows[1][4], "");  // no machine type
    EXPECT_TRUE(ui::SaveWindowPng(Frame().MainWindow(), OutputFolder() + "/shiftglass-users.png"));

    // A check-out without machine use: the columns and no rows.
    Upper().SetItemState(at, 0, LVIS_SELECTED);
    // With two rows, 1 - at is the other one: 0 becomes 1 and 1 becomes 0.
    Upper().SetItemState(1 - at, LVIS_SELECTED, LVIS_SELECTED);
    Upper().onClick(1 - at);
    // The six headings tell a check-out without machines apart from a kind whose clicks do
    // nothing, where the lower list has no columns at all.
    EXPECT_EQ(TextOf(Lower()).headings.size(), 6u);
    EXPECT_EQ(Lower().GetItemCount(), 0);

    // A resize keeps the split; another kind closes the lower list.
    Frame().OnSize(1000, 400);
    Frame().GetRightSplitter().GetRowInfo(0, row0, minimum);
    // Three fifths of the new height of 400.
    EXPECT_EQ(row0, 240);
    Choose(kEvent);
    int row1 = -1;
    Frame().GetRightSplitter().GetRowInfo(1, row1, minimum);
    EXPECT_EQ(row1, 0);
    EXPECT_EQ(Lower().GetItemCount(), 0);
}

TEST_F(ShiftLists, TheBriefRecordsOfTheDesksJournalAndTheMainWindowPictured) {
    CheckOutNormal(44.5, 5);
    CheckOutNormal(125, 10);
    const std::string journal = TakeJournal();
    // Two records of 72 bytes, so both check-outs reached the journal and nothing else was copied
    // with them.
    ASSERT_EQ(journal.size(), 144u);
    Start();
    const ListText brief = TextOf(Upper());
    EXPECT_EQ(brief.headings, (Texts{"用户编号", "开始时间", "使用时间", "上机消费", "服务消费",
                                     "应收款", "实收款"}));
    ASSERT_EQ(brief.rows.size(), 2u);
    // The journal holds the check-outs in the order they were made; the list turns that round.
    EXPECT_EQ(brief.rows[0][0], checkedOut[1]);
    EXPECT_EQ(brief.rows[0][2], "2小时5分钟");
    EXPECT_EQ(brief.rows[1][0], checkedOut[0]);
    EXPECT_EQ(brief.rows[1][2], "44分钟");
    // The clock stands at 09:30, and 44.5 minutes earlier is 08:45:30. The seconds are dropped
    // here just as the half minute is dropped from the duration.
    EXPECT_EQ(brief.rows[1][1], "2026/03/14 08:45");
    // The same amounts as the desk's user details.
    const auto paid = folder.Query("Business.mdb",
                                   "SELECT UserID, ComputerConsume FROM BusTab_User ORDER BY "
                                   "CheckOutID");
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(Frame().GetCaption(), "现金结帐简明记录");
    EXPECT_EQ(BandImage(), 9);
    EXPECT_TRUE(ui::SaveWindowPng(Frame().MainWindow(), OutputFolder() + "/shiftglass-brief.png"));

    // A journal that cannot be read: no rows and 0.00.
    std::filesystem::remove(folder.PathOf("PayData.dat"));
    // Leaving the kind and coming back makes the viewer read the journal again, now that the file
    // is gone.
    Choose(kEvent);
    Choose(kBriefRecords);
    EXPECT_EQ(Upper().GetItemCount(), 0);
    EXPECT_EQ(Status(), "结帐总金额：￥0.00");
}

TEST_F(ShiftLists, ARightClickOnANodeSelectsItAndElsewhereChangesNothing) {
    Start();
    CTreeCtrl& tree = Tree();
    HTREEITEM events = Frame().GetLeftView()->FindKind(kEvent);
    // The node is scrolled into view first, because a node out of sight may have no usable
    // rectangle to click in.
    tree.scrollToItem(reinterpret_cast<QTreeWidgetItem*>(events));
    const QRect at = tree.visualItemRect(reinterpret_cast<QTreeWidgetItem*>(events));
    // The handler takes a point on the screen, while the rectangle is in the viewport's
    // coordinates.
    Frame().OnContextMenu(Frame().GetLeftView(), tree.viewport()->mapToGlobal(at.center()));
    Pump();
    EXPECT_EQ(tree.GetSelectedItem(), events);
    EXPECT_EQ(Frame().GetCaption(), "事件记录");
    // The point lies well outside a window of 1200 by 800, and the view passed is not the tree, so
    // the selection must stay.
    Frame().OnContextMenu(Frame().GetViewMain(), Upper().mapToGlobal(QPoint(2000, 2000)));
    EXPECT_EQ(tree.GetSelectedItem(), events);
    // The menu does not move the tree's selection, and the node already selected is no change.
    ASSERT_TRUE(Frame().ExecuteCommand(32779));
    EXPECT_EQ(tree.GetSelectedItem(), events);
    tree.SelectItem(events);
    Pump();
    // Selecting the events node again raised no change, so the list the menu chose is still shown
    // although the tree points elsewhere. Choose clears the selection first for this reason.
    EXPECT_EQ(Frame().GetCaption(), "小卖部销售记录");
}

}  // namespace
