// The query results both records programs show: each shared kind's caption, columns, cells and
// count line over a day of records, the hand-over of running duties, empty results, and the
// user details with their machine use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ListShown.h"
#include "RecordsFixture.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/CQueryResultBase.h"
#include "common_records/CUserInfoResultDlg.h"
#include "common_reports/CHtmlReport.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace records_testing {
namespace {

using ui_testing::DialogScript;

// The shared kinds alone, as a program's dialog shows them.
class SharedResultDlg : public CQueryResultBase {
public:
    // The recordset handle is taken by value and moved on to the base, so the caller's own handle
    // stays valid.
    SharedResultDlg(SHORT kind, _RecordsetPtr records, const IRecordsHolder& holder)
        : CQueryResultBase(kind, std::move(records), holder, false, nullptr) {}

protected:
    // Returning nullopt adds no kind of its own, so the captions, columns and cells the tests see
    // come from CQueryResultBase.
    std::optional<records::ResultText> ListOwnKind(CListCtrl&) override { return std::nullopt; }
};

// What one dialog displayed, copied into plain values so that it can be compared once the dialog
// is gone. The expected side of the table of kinds uses the same type, so both sides match field
// by field.
struct Shown {
    std::string caption;
    Headings headings;
    Rows rows;
    std::string count;
};

// Googletest builds a new fixture object for each test, so the constructor writes the day of
// records anew and duties added by one test go through that test's own fixture.
class QueryResults : public ui_testing::UiTest {
protected:
    // The holder is built from the archive, currency and folder of data, which therefore has to
    // exist first. The body runs after both are built and fills the archive the holder already
    // points to.
    QueryResults()
        : holder(data.archive.get(), data.archive.get(), data.currency, data.Folder().Path()) {
        data.WriteMachineTypes();
        data.AddDayOfRecords();
    }
    // Runs one result dialog from opening to closing and returns what it displayed. The lists
    // belong to the dialog, so they are read by the script while it is open; a null screenshot
    // name means no picture is saved.
    Shown Show(SHORT kind, const _RecordsetPtr& records, const char* screenshot = nullptr) {
        SharedResultDlg dialog(kind, records, holder);
        Shown shown;
        // The script has to be registered before DoModal, which does not return until the dialog
        // has ended. Capturing the locals by reference is sound for the same reason: the script
        // runs inside that call.
        driver.OnNextDialog([&](DialogScript& s) {
            shown.caption = s.Dialog().Dialog()->windowTitle().toStdString();
            shown.headings = HeadingsOf(dialog.GetList());
            shown.rows = RowsOf(dialog.GetList());
            shown.count = s.Text(IDC_RESULT_COUNT);
            // The shared kinds get no report button here. Being an EXPECT, a failure is recorded
            // and the script still runs to its end.
            EXPECT_FALSE(s.Dialog().GetDlgItem(IDC_RESULT_REPORT));
            if (screenshot) {
                EXPECT_TRUE(
                    ui::SaveWindowPng(s.Dialog().Dialog(), OutputFolder() + "/" + screenshot));
            }
        });
        dialog.DoModal();
        return shown;
    }
    // The class id does not carry the interface type, so callers must name the Reference
    // themselves and pair it with the matching CLSID.
    template <class Reference>
    static Reference Object(REFCLSID clsid) {
        return CreateForCall<Reference>(clsid);
    }
    // A borrowed pointer: data keeps the connection, so it must not be released or kept beyond the
    // fixture.
    _Connection* Archive() const { return data.archive.get(); }

    // Must stay declared before holder. Members are built in declaration order and destroyed in
    // reverse, so the holder never outlives the archive and folder it was given.
    RecordsFolder data;
    TestHolder holder;
};

// One table row per kind, each with a query and the complete expected display. A change to a
// heading, a width in pixels or the order of columns in the dialog has to be repeated here.
TEST_F(QueryResults, EachSharedKindShowsItsCaptionColumnsCellsAndCount) {
    const std::string day = "2004/05/01";
    // Duty numbers appear in the cells as plain decimal text, so the expected cells are made from
    // the same constants the records were written with.
    const std::string morning = std::to_string(kMorning);
    const struct {
        const char* name;
        SHORT kind;
        // A function instead of a recordset, so that each query runs only when the loop reaches
        // its case and a failure there falls under that case's trace.
        std::function<_RecordsetPtr()> records;
        Shown expected;
    } cases[] = {
        {"hand-over",
         kResultExchangeDuty,
         [&] {
             // Cash booked in is the counted cash less what is left to the next duty: 480.00 -
             // 200.00 = 280.00 in the first row. In the second, 500.00 - 600.00 would be -100.00
             // and is shown as 0.00.
             return Object<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                 .ListByQuery("", 0, 0, "", "", 2, Archive());
         },
         {"“班次记录”查询结果",
          {{"班次标识", 84},
           {"交接班时间", 119},
           {"班次所在日期", 84},
           {"班次名称", 70},
           {"应留存现金", 84},
           {"实际点得现金", 84},
           {"留给下一班现金", 98},
           {"进帐现金", 84},
           {"前班未结帐预付款(现金)", 147},
           {"前班未结帐预付款(储值卡)", 161},
           {"本班未结帐预收款(现金)", 147},
           {"本班未结帐预收款(储值卡)", 161},
           {"本班负责人", 84}},
          {{morning, "2004/05/01 08:30", day, "早班", "￥500.00", "￥480.00", "￥200.00",
            "￥280.00", "￥100.00", "￥20.00", "￥30.00", "￥4.00", "张三"},
           // More left to the next duty than counted: nothing booked in, never less.
           {std::to_string(kEvening), "2004/05/01 16:30", day, "中班", "￥600.00", "￥500.00",
            "￥600.00", "￥0.00", "￥0.00", "￥0.00", "￥0.00", "￥0.00", "李四"},
           {std::to_string(kQuiet), "2004/05/02 08:30", "2004/05/02", "早班", "￥0.00", "￥0.00",
            "￥0.00", "￥0.00", "￥0.00", "￥0.00", "￥0.00", "￥0.00", "赵六"}},
          "3条"}},
        {"cash income",
         kResultCashIncome,
         [&] {
             // The count line adds up both money columns. The amounts due come to 185.50, with the
             // withdrawal of -10.00 lowering the sum and the unnamed type still adding its 5.00.
             // The amounts received come to 185.40, because one row took 9.90 for 10.00.
             return Object<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB)
                 .ListByDutyID(kMorning, Archive());
         },
         {"“现金收入记录”查询结果",
          {{"收入来源", 105},
           {"应收款", 91},
           {"实收款", 98},
           {"结算时间", 133},
           {"用户编号", 91},
           {"用户类型", 91},
           {"班次标识", 91},
           {"班次日期", 91},
           {"网吧名称", 140}},
          {{"普通用户消费收入", "￥12.50", "￥12.50", "2004/05/01 09:15", "001", "普通用户",
            morning, day, kCafe},
           {"普通用户消费收入", "￥10.00", "￥9.90", "2004/05/01 10:05", "002", "普通用户", morning,
            day, kCafe},
           {"会员现金消费收入", "￥20.00", "￥20.00", "2004/05/01 10:30", "M0001", "会员", morning,
            day, kCafe},
           // Type 3 has no name here.
           {"", "￥5.00", "￥5.00", "2004/05/01 10:40", "M0001", "会员", morning, day, kCafe},
           {"会员储值卡预收金收入", "￥100.00", "￥100.00", "2004/05/01 11:00", "M0001", "会员",
            morning, day, kCafe},
           {"包时间卡销售收入", "￥30.00", "￥30.00", "2004/05/01 11:20", "T0001", "包时间会员",
            morning, day, kCafe},
           {"会员提取现金", "￥-10.00", "￥-10.00", "2004/05/01 11:40", "M0002", "会员", morning,
            day, kCafe},
           // NULL user and type: empty cells.
           {"小商品销售(现结)", "￥10.00", "￥10.00", "2004/05/01 12:00", "", "", morning, day,
            kCafe},
           {"其它收入", "￥8.00", "￥8.00", "2004/05/01 12:10", "", "", morning, day, kCafe}},
          "9条     累计应收款：￥185.50     累计实收款：￥185.40"}},
        {"events",
         kResultEvent,
         [&] { return Object<Ibus_EventBPtr>(CLSID_bus_EventB).ListByDutyID(kMorning, Archive()); },
         {"“事件记录”查询结果",
          {{"事件名称", 126},
           {"关注级别", 70},
           {"时间", 126},
           {"负责人", 84},
           {"备注", 126},
           {"班次标识", 84},
           {"班次日期", 91},
           {"网吧名称", 140}},
          {{"停电", "2", "2004/05/01 09:00", "张三", "", morning, day, kCafe},
           {"打架", "3", "2004/05/01 09:30", "张三", "已报警", morning, day, kCafe}},
          "2条"}},
        {"bad debts",
         kResultBadDebts,
         [&] {
             // The second debt has neither a reason nor an end time. Those cells stay blank while
             // its amounts are still written out, and the count line carries no totals for this
             // kind.
             return Object<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB)
                 .ListByDutyID(kMorning, Archive());
         },
         {"“坏帐记录”查询结果",
          {{"用户编号", 70},
           {"用户类型", 84},
           {"坏帐原因", 126},
           {"开始时间", 126},
           {"结束时间", 126},
           {"上机消费金额", 112},
           {"小卖部消费金额", 112},
           {"班次标识", 84},
           {"班次日期", 91},
           {"网吧名称", 140}},
          {{"007", "普通用户", "跑单", "2004/05/01 08:40", "2004/05/01 09:15", "￥3.50", "￥0.00",
            morning, day, kCafe},
           {"008", "普通用户", "", "2004/05/01 10:00", "", "￥0.00", "￥0.45", morning, day,
            kCafe}},
          "2条"}},
        {"staff use",
         kResultStafferUse,
         [&] {
             return Object<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB)
                 .ListByDutyID(kMorning, Archive());
         },
         {"“工作人员使用记录”查询结果",
          {{"工作人员编号", 84},
           {"开始时间", 126},
           {"结束时间", 126},
           {"班次标识", 84},
           {"班次日期", 91},
           {"网吧名称", 140}},
          {{"S01", "2004/05/01 08:45", "2004/05/01 09:15", morning, day, kCafe}},
          "1条"}},
    };
    // The trace puts the kind's name into each failure message, and the EXPECT checks let the
    // remaining kinds run after one has failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown =
            Show(c.kind, c.records(),
                 c.kind == kResultCashIncome ? "query-result-cash-income.png" : nullptr);
        EXPECT_EQ(shown.caption, c.expected.caption);
        EXPECT_EQ(shown.headings, c.expected.headings);
        EXPECT_EQ(shown.rows, c.expected.rows) << Printed(shown.rows);
        EXPECT_EQ(shown.count, c.expected.count);
    }
}

// A running duty must be left out of both the rows and the count, so the count has to follow the
// rows listed and not the records received.
TEST_F(QueryResults, RunningDutiesGetNoRowAndNoCount) {
    const auto duties = Object<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    // A second cafe's running duty, and a duty whose number reads as 2001/09/09 09:46.
    duties.Add(kOpen + 60, "二号店", Ole("2004-05-02 00:00"), "晚班", Money("0"), Money("0"),
               Money("0"), Money("0"), Money("0"), Money("0"), "", Money("-1"), Archive());
    // The last amount is 0 here and -1 for the running duty above. This one counts as finished and
    // must be listed, although its other amounts are just as empty.
    duties.Add(1000000000, "二号店", Ole("2001-09-09 00:00"), "早班", Money("0"), Money("0"),
               Money("0"), Money("0"), Money("0"), Money("0"), "", Money("0"), Archive());
    // Three finished duties from the fixture and the added 1000000000 make four rows. The
    // fixture's running duty and the added kOpen + 60 are missing from them.
    Shown shown = Show(kResultExchangeDuty, duties.ListByQuery("", 0, 0, "", "", 2, Archive()));
    EXPECT_EQ(shown.rows.size(), 4u);
    EXPECT_EQ(shown.count, "4条");
    // Cell 5 is the counted cash. The -1 stored with a running duty must not surface there as an
    // amount.
    for (const auto& row : shown.rows) EXPECT_NE(row[5], "￥-1.00");
    shown = Show(kResultExchangeDuty, duties.ListByDutyID(1000000000, Archive()));
    // An ASSERT, because the next check indexes the first row and must not run on an empty list.
    ASSERT_EQ(shown.rows.size(), 1u);
    // The hand-over time is worked out from the duty number, read as seconds since the start of
    // 1970. 1000000000 seconds is 01:46:40 UTC on 9 September 2001; the expected 09:46 is that
    // moment eight hours ahead of UTC, with the seconds dropped.
    EXPECT_EQ(shown.rows[0][1], "2001/09/09 09:46");
    // Only the running duty: no row, 0.
    shown = Show(kResultExchangeDuty, duties.ListByDutyID(kOpen, Archive()));
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_EQ(shown.count, "0条");
}

TEST_F(QueryResults, AnEmptyResultHasItsColumnsAndZeroTotals) {
    // No duty has the number 12345, so the dialog receives a recordset without records. It must
    // still set up the nine columns and write both totals as zero amounts instead of leaving them
    // off.
    const Shown shown =
        Show(kResultCashIncome,
             Object<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB).ListByDutyID(12345, Archive()));
    EXPECT_EQ(shown.caption, "“现金收入记录”查询结果");
    EXPECT_EQ(shown.headings.size(), 9u);
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_EQ(shown.count, "0条     累计应收款：￥0.00     累计实收款：￥0.00");
}

// Reuses the records and the holder, but drives CUserInfoResultDlg directly: it has two lists and
// needs clicks between the readings, which Show does not offer.
class UserDetails : public QueryResults {
protected:
    // Each call runs the query again, so the report writer and each dialog get a result of their
    // own and none depends on how far another has read.
    _RecordsetPtr Users(LONG duty) {
        return Object<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB).ListByDutyID(duty, Archive());
    }
    // Clicks as a user would, so the list's own mouse handling runs. The row counts from 0, must
    // exist, and must be scrolled into view for the click to land on it.
    static void ClickRow(CListCtrl& list, int row) {
        QTreeWidgetItem* item = list.topLevelItem(row);
        // The rectangle is in viewport coordinates, which is why the click is sent to the viewport
        // and not to the list itself.
        const QRect cell = list.visualItemRect(item);
        // The row is wider than the list: its first cell.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, cell.center().y()));
    }
};

TEST_F(UserDetails, TheUsersWithTheirMachineUseOnAClick) {
    // The last argument decides on the report button: with true the dialog has one, with false it
    // has none, as the report test checks.
    CUserInfoResultDlg dialog(Users(kMorning), holder, true);
    Headings users;
    // Filled by the script and compared after DoModal returns, when the dialog has closed.
    Rows rows, firstUse, secondUse, afterKeys;
    // The caption over the machine use at three moments: before a click, after the first user is
    // clicked, and after the second.
    std::string caption, usersCaption, usesCaption[3];
    driver.OnNextDialog([&](DialogScript& s) {
        caption = s.Dialog().Dialog()->windowTitle().toStdString();
        users = HeadingsOf(dialog.GetUserList());
        rows = RowsOf(dialog.GetUserList());
        usersCaption = s.Text(IDC_USER_INFO_USERS_CAPTION);
        usesCaption[0] = s.Text(IDC_USER_INFO_USES_CAPTION);
        ClickRow(dialog.GetUserList(), 0);
        // The simulated click is delivered before mouseClick returns, so the machine use can be
        // read at once without waiting.
        firstUse = RowsOf(dialog.GetUseList());
        usesCaption[1] = s.Text(IDC_USER_INFO_USES_CAPTION);
        ClickRow(dialog.GetUserList(), 1);
        secondUse = RowsOf(dialog.GetUseList());
        usesCaption[2] = s.Text(IDC_USER_INFO_USES_CAPTION);
        // The keyboard moves the selection and leaves the machine use alone.
        dialog.GetUserList().setFocus();
        // The second user is selected at this point, so Up moves to the first. The two users have
        // one and three rows of machine use, so a reload caused by the key would show in
        // afterKeys.
        QTest::keyClick(dialog.GetUserList().viewport(), Qt::Key_Up);
        afterKeys = RowsOf(dialog.GetUseList());
        // Proves that the key reached the list. Without this, unchanged machine use could simply
        // mean that nothing had happened.
        EXPECT_EQ(dialog.GetUserList().GetNextItem(-1, LVNI_SELECTED), 0);
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Dialog(), OutputFolder() + "/user-info-result.png"));
    });
    dialog.DoModal();
    EXPECT_EQ(caption, "用户详细记录查询结果");
    // The checks below index up to column 21, so a wrong number of columns has to stop the test
    // here.
    ASSERT_EQ(users.size(), 22u);
    EXPECT_EQ(users[12], (Heading{"储值卡剩余金额(消费前)", 126}));
    EXPECT_EQ(users[20], (Heading{"班次日期", 91}));
    EXPECT_EQ(users[21], (Heading{"网吧名称", 140}));
    EXPECT_EQ(usersCaption, "用户详细记录(2)条");
    const std::string morning = std::to_string(kMorning);
    ASSERT_EQ(rows.size(), 2u);
    // The amounts fit together: costs of 12.50 and 4.50 against 20.00 paid in leave -3.00 in cell
    // 16. In the second row 9.90 against 10.00 leaves -0.10.
    EXPECT_EQ(rows[0], (std::vector<std::string>{std::to_string(kCheckOutA),
                                                 "001",
                                                 "普通用户",
                                                 "李四",
                                                 "身份证",
                                                 "110101198001010011",
                                                 "某公司",
                                                 "中国",
                                                 "常客",
                                                 "2004/05/01 08:40",
                                                 "￥20.00",
                                                 "￥0.00",
                                                 "￥0.00",
                                                 "￥12.50",
                                                 "￥4.50",
                                                 "￥0.00",
                                                 "￥-3.00",
                                                 "￥-3.00",
                                                 "2004/05/01 09:15",
                                                 morning,
                                                 "2004/05/01",
                                                 kCafe}));
    // NULL texts empty, NULL amounts zero, no registration time.
    EXPECT_EQ(rows[1], (std::vector<std::string>{std::to_string(kCheckOutB),
                                                 "002",
                                                 "普通用户",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "",
                                                 "￥10.00",
                                                 "￥0.00",
                                                 "￥0.00",
                                                 "￥9.90",
                                                 "￥0.00",
                                                 "￥0.00",
                                                 "￥-0.10",
                                                 "￥0.00",
                                                 "2004/05/01 10:05",
                                                 morning,
                                                 "2004/05/01",
                                                 kCafe}))
        << Printed(rows);
    // Before a click the caption names nobody. Afterwards it starts with the clicked row's first
    // cell, the check-out number, in quotation marks.
    EXPECT_EQ(usesCaption[0], "用户使用机器历史记录");
    EXPECT_EQ(usesCaption[1], "“" + std::to_string(kCheckOutA) + "”用户使用机器历史记录");
    EXPECT_EQ(firstUse.size(), 3u);
    // The second click replaces the rows.
    EXPECT_EQ(usesCaption[2], "“" + std::to_string(kCheckOutB) + "”用户使用机器历史记录");
    ASSERT_EQ(secondUse.size(), 1u);
    EXPECT_EQ(secondUse[0][3], "14");
    // Still the second user's single row, although the selection has moved back to the first user.
    EXPECT_EQ(afterKeys, secondUse);
}

// Compares the page saved through the dialog with one written directly by CHtmlReport, then covers
// a cancelled file choice, an empty result and the dialog without the button.
TEST_F(UserDetails, TheReportIsTheWritersPageOfTheSameRecordsAndTheLocalDialogHasNone) {
    const std::string path = data.Folder().PathOf("users.htm");
    const std::string own = data.Folder().PathOf("own.htm");
    // Built from the holder's currency and folder and the same archive, since any difference in
    // these inputs could change the bytes compared below.
    CHtmlReport writer(holder.Currency(), Archive(), holder.ProgramFolder());
    // The temporary recordset handle lives until the end of this full expression, so the raw
    // pointer stays valid throughout the call. Without this page there is nothing to compare with,
    // hence the ASSERT.
    ASSERT_EQ(writer.WriteUserInfo(Users(kMorning).get(), own), 1);
    CUserInfoResultDlg dialog(Users(kMorning), holder, true);
    driver.OnNextDialog([&](DialogScript& s) {
        // The first click has its file choice cancelled and the second gets a path. Each answer is
        // set before its click, because the chooser opens and is answered while the click is being
        // handled.
        driver.AnswerChooser(std::nullopt);
        s.Click(IDC_USER_INFO_REPORT);
        driver.AnswerChooser(path);
        // Answers No to the offer to view the finished report, so the test does not go on to open
        // it.
        driver.AnswerMessageBox(IDNO);
        s.Click(IDC_USER_INFO_REPORT);
    });
    dialog.DoModal();
    // Two clicks but one message box: the cancelled choice must end quietly, without a success or
    // failure message.
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表完成，是否立即查看？");
    // Binary mode keeps line ends as they were written. A file that cannot be opened yields an
    // empty string, so two missing files would compare equal; the check for a non-empty page rules
    // that out.
    auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    EXPECT_FALSE(bytes(path).empty());
    EXPECT_EQ(bytes(path), bytes(own));
    // Drops the message boxes recorded so far, so that the next count of one refers to the empty
    // result alone.
    driver.Clear();

    // No records: the writer refuses, under the result dialogs' caption.
    CUserInfoResultDlg none(Users(12345), holder, true);
    std::string usersCaption;
    driver.OnNextDialog([&](DialogScript& s) {
        usersCaption = s.Text(IDC_USER_INFO_USERS_CAPTION);
        driver.AnswerChooser(data.Folder().PathOf("none.htm"));
        driver.AnswerMessageBox(IDOK);
        s.Click(IDC_USER_INFO_REPORT);
    });
    none.DoModal();
    EXPECT_EQ(usersCaption, "用户详细记录(0)条");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "失败");
    // A refused report must not leave even an empty file at the chosen path.
    EXPECT_FALSE(std::filesystem::exists(data.Folder().PathOf("none.htm")));
    driver.Clear();

    CUserInfoResultDlg local(Users(kMorning), holder, false);
    // Starts as true, the failing value, so the test cannot pass if the script never runs.
    bool button = true;
    driver.OnNextDialog(
        [&](DialogScript& s) { button = s.Dialog().GetDlgItem(IDC_USER_INFO_REPORT) != nullptr; });
    local.DoModal();
    EXPECT_FALSE(button);
}

}  // namespace
}  // namespace records_testing
