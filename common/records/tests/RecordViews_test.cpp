// The record lists in a frame as the records programs have it: every filler's columns, widths,
// cells and closing text for a duty with records and for one without, the lower list's machine
// use and money summary, the click, and what a failing fill leaves.
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ListShown.h"
#include "RecordsFixture.h"
#include "RecordsTestFrame.h"
#include "YarrickPtr.h"
#include "com/ptr.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace records_testing {
namespace {

// The status text that stays when a fill throws before its end; a fill that completes replaces it
// with its closing text.
constexpr const char* kQuerying = "正在查询数据，请等待...";

// Each test gets a fresh folder holding the fixture's records and a shown frame over it. The tests
// call the fillers on the frame's two views directly or by a click, then read back the list
// controls and the status line.
class RecordViews : public ui_testing::UiTest {
protected:
    // The same connection serves for the business tables and for the goods sales; the test over
    // two databases builds a second holder with one connection for each.
    RecordViews()
        : holder(data.archive.get(), data.archive.get(), data.currency, data.Folder().Path()),
          frame(holder) {
        data.WriteMachineTypes();
        data.AddDayOfRecords();
        frame.MainWindow()->show();
        // ClickRow aims at positions inside the window, so the window has to be on the screen
        // before a test starts. EXPECT and not ASSERT, because a constructor cannot use a macro
        // that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.MainWindow()));
    }
    CListCtrl& Upper() { return frame.upper->GetListCtrl(); }
    CListCtrl& Lower() { return frame.lower->GetListCtrl(); }
    // The lower list holds something, so that a fill must empty it.
    void FillLower() {
        frame.lower->FillUseHistoryList(kCheckOutA);
        // The fixture books three uses under kCheckOutA. ASSERT leaves only this helper, so after
        // a failure here the calling test still goes on.
        ASSERT_EQ(Lower().GetItemCount(), 3);
    }
    // Clicks the middle of a row as the operator's mouse would. visualItemRect answers in the
    // viewport's coordinates, so the click goes to the viewport and not to the list itself. The
    // row must exist.
    void ClickRow(int row) {
        CListCtrl& list = Upper();
        const QRect cell = list.visualItemRect(list.topLevelItem(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        // Lets whatever the click posted run before the caller looks at the lists.
        QApplication::processEvents();
    }

    // The order of these three members matters: holder is built from data's connection and
    // currency object, and frame from holder. They are destroyed in reverse, so the frame goes
    // while what it reads from is still there.
    RecordsFolder data;
    TestHolder holder;
    RecordsTestFrame frame;
};

// One filler of the upper list: what it shows for the morning's duty and for the quiet one.
struct ListCase {
    const char* name;
    // A member pointer, so that one loop can run every filler; it is also compared to pick out the
    // cash income list.
    void (CViewMain::*fill)(LONG);
    Headings headings;
    // Expected rows for kMorning. The quiet duty needs none of its own: its lists are empty,
    // except for the cash income list, whose fixed rows are derived from these.
    Rows morning;
    std::string morningClosing;
    std::string quietClosing;
};

// Runs each filler on the same frame for kMorning and then for kQuiet, a duty that no record
// belongs to, and checks both lists, the status text and the wait cursor's counters.
TEST_F(RecordViews, EveryRecordListShowsItsColumnsCellsAndClosingTextAndEmptiesTheLowerList) {
    // The amounts follow from AddDayOfRecords. Normal users owe 12.50 + 10.00 = 22.50 and pay
    // 12.50 + 9.90 = 22.40. The cash total is 22.50 + 20 + 100 + 30 + 8 + 10 - 10 = 180.50, the
    // withdrawal being stored as a negative amount, and the received total is 0.10 lower. In the
    // goods sales 3 x 1.50 + 1 x 2.00 gives 6.50. A changed record there needs its rows and its
    // closing text changed here.
    const std::vector<ListCase> cases = {
        {"bad debts",
         &CViewMain::FillBadDebtsList,
         {{"用户编号", 70},
          {"用户类型", 84},
          {"坏帐原因", 126},
          {"开始时间", 126},
          {"结束时间", 126},
          {"上机消费金额", 112},
          {"小卖部消费金额", 112},
          {"班次标识", 84}},
         {{"007", "普通用户", "跑单", "2004/05/01 08:40", "2004/05/01 09:15", "￥3.50", "￥0.00",
           "1083371400"},
          // NULL reason, end and amount: empty cells and ￥0.00.
          {"008", "普通用户", "", "2004/05/01 10:00", "", "￥0.00", "￥0.45", "1083371400"}},
         "记录数目:2条",
         "记录数目:0条"},
        {"cash income by type",
         &CViewMain::FillCashIncomeList,
         {{"收入来源", 140}, {"应收款总额", 98}, {"实收款总额", 98}, {"记录数目", 133}},
         {{"普通用户消费收入", "￥22.50", "￥22.40", "2"},
          {"会员现金消费收入", "￥20.00", "￥20.00", "1"},
          {"会员储值卡预收金收入", "￥100.00", "￥100.00", "1"},
          {"包时间卡销售收入", "￥30.00", "￥30.00", "1"},
          {"其它收入", "￥8.00", "￥8.00", "1"},
          {"小商品销售(现结)", "￥10.00", "￥10.00", "1"},
          {"会员提取现金", "￥-10.00", "￥-10.00", "1"},
          {"---------------------", "--------------", "--------------", ""},
          // The type-3 income is in no row and not in the total.
          {"合计", "￥180.50", "￥180.40", ""}},
         "现金应收款总额：￥180.50     现金实收款总额：￥180.40",
         "现金应收款总额：￥0.00     现金实收款总额：￥0.00"},
        {"normal users",
         &CViewMain::FillNormalUserIncomeList,
         {{"收入来源", 105},
          {"应收款", 91},
          {"实收款", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         {{"普通用户消费收入", "￥12.50", "￥12.50", "2004/05/01 09:15", "001", "普通用户",
           "1083371400"},
          {"普通用户消费收入", "￥10.00", "￥9.90", "2004/05/01 10:05", "002", "普通用户",
           "1083371400"}},
         "记录数目:2条     累计应收款：￥22.50     累计实收款：￥22.40",
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {"member cash",
         &CViewMain::FillMemberCashIncomeList,
         {{"收入来源", 105},
          {"应收款", 91},
          {"实收款", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         {{"会员现金消费收入", "￥20.00", "￥20.00", "2004/05/01 10:30", "M0001", "会员",
           "1083371400"}},
         "记录数目:1条     累计应收款：￥20.00     累计实收款：￥20.00",
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {"stored-value advance",
         &CViewMain::FillMemberRsvAdvIncomeList,
         {{"收入来源", 140},
          {"应收款", 91},
          {"实收款", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         {{"会员储值卡预收金收入", "￥100.00", "￥100.00", "2004/05/01 11:00", "M0001", "会员",
           "1083371400"}},
         "记录数目:1条     累计应收款：￥100.00     累计实收款：￥100.00",
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {"time cards",
         &CViewMain::FillTimeCardSaleIncomeList,
         {{"收入来源", 105},
          {"应收款", 91},
          {"实收款", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         {{"包时间卡销售收入", "￥30.00", "￥30.00", "2004/05/01 11:20", "T0001", "包时间会员",
           "1083371400"}},
         "记录数目:1条     累计应收款：￥30.00     累计实收款：￥30.00",
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {"goods for cash",
         &CViewMain::FillGoodsSaleIncomeList,
         {{"收入来源", 105},
          {"应收款", 91},
          {"实收款", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         // No user: empty cells.
         {{"小商品销售(现结)", "￥10.00", "￥10.00", "2004/05/01 12:00", "", "", "1083371400"}},
         "记录数目:1条     累计应收款：￥10.00     累计实收款：￥10.00",
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {"other income",
         &CViewMain::FillOtherIncomeList,
         {{"收入来源", 105},
          {"应收款", 91},
          {"实收款", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         {{"其它收入", "￥8.00", "￥8.00", "2004/05/01 12:10", "", "", "1083371400"}},
         "记录数目:1条     累计应收款：￥8.00     累计实收款：￥8.00",
         "记录数目:0条     累计应收款：￥0.00     累计实收款：￥0.00"},
        {"withdrawals",
         &CViewMain::FillMemberCashWithdrawals,
         {{"收入来源", 105},
          {"提取金额", 91},
          {"实际提取金额", 98},
          {"结算时间", 133},
          {"用户编号", 91},
          {"用户类型", 91},
          {"班次标识", 91}},
         {{"会员提取现金", "￥-10.00", "￥-10.00", "2004/05/01 11:40", "M0002", "会员",
           "1083371400"}},
         "记录数目:1条     累计提取金额：￥-10.00",
         "记录数目:0条     累计提取金额：￥0.00"},
        {"stored-value consumption",
         &CViewMain::FillRsvIncomeList,
         {{"会员编号", 84},
          {"会员类型", 91},
          {"消费金额", 98},
          {"结帐时间", 133},
          {"班次标识", 91}},
         {{"M0001", "会员", "￥12.50", "2004/05/01 10:05", "1083371400"},
          {"M0001", "会员", "￥2.00", "2004/05/01 10:06", "1083371400"}},
         "记录数目:2条     累计金额：￥14.50",
         "记录数目:0条     累计金额：￥0.00"},
        {"staff use",
         &CViewMain::FillStafferUseHistoryList,
         {{"工作人员编号", 84}, {"开始时间", 126}, {"结束时间", 126}, {"班次标识", 84}},
         {{"S01", "2004/05/01 08:45", "2004/05/01 09:15", "1083371400"}},
         "记录数目:1条",
         "记录数目:0条"},
        {"events",
         &CViewMain::FillEventList,
         {{"事件名称", 126},
          {"关注级别", 70},
          {"时间", 126},
          {"负责人", 84},
          {"备注", 126},
          {"班次标识", 84}},
         {{"停电", "2", "2004/05/01 09:00", "张三", "", "1083371400"},
          {"打架", "3", "2004/05/01 09:30", "张三", "已报警", "1083371400"}},
         "记录数目:2条",
         "记录数目:0条"},
        {"user details",
         &CViewMain::FillUserInfoList,
         {{"结帐编号", 84},
          {"用户编号", 91},
          {"用户类型", 84},
          {"姓名", 105},
          {"证件类型", 84},
          {"证件编号", 84},
          {"单位名称", 84},
          {"国家名", 84},
          {"详细描述", 105},
          {"登记时间", 126},
          {"现金预付款", 70},
          {"储值卡预付款", 70},
          {"储值卡剩余金额(消费前)", 70},
          {"上机消费金额", 70},
          {"小卖部商品消费金额", 70},
          {"结帐时储值卡扣去(退还)金额", 70},
          {"结帐时现金找零(支付)金额", 70},
          {"结帐时实际现金找零(支付)金额", 70},
          {"结帐时间", 126},
          {"班次标识", 84}},
         {{"1083373200",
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
           "1083371400"},
          // NULL texts, registration time and amounts.
          {"1083377100",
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
           "1083371400"}},
         "记录数目:2条",
         "记录数目:0条"},
        {"goods sales",
         &CViewMain::FillSellList,
         {{"商品名称", 105},
          {"单价", 70},
          {"数量", 70},
          {"总金额", 84},
          {"结算方式", 105},
          {"结算时间", 126},
          {"结帐编号", 70},
          {"备注", 175},
          {"班次标识", 84}},
         {{"可乐", "￥1.50", "3", "￥4.50", "现金现结", "2004/05/01 09:15", "1083373200", "冰的",
           "1083371400"},
          {"矿泉水", "￥2.00", "1", "￥2.00", "会员储值卡现结", "2004/05/01 10:05", "1083377100",
           "", "1083371400"}},
         "记录数目:2条     累计金额：￥6.50",
         "记录数目:0条     累计金额：￥0.00"},
    };
    for (const ListCase& c : cases) {
        // Names the list in every failure message, since all cases fail at the same lines below.
        SCOPED_TRACE(c.name);
        FillLower();
        // Read after FillLower, so that only the filler under test counts towards the difference.
        const int shownBefore = frame.waitShown;
        // std::invoke, not (frame.upper->*c.fill)(...): GCC 12's vptr check miscompiles a
        // member pointer called on a pointer read from a polymorphic object (a wild this).
        std::invoke(c.fill, frame.upper, kMorning);
        EXPECT_EQ(HeadingsOf(Upper()), c.headings);
        EXPECT_EQ(RowsOf(Upper()), c.morning) << Printed(RowsOf(Upper()));
        EXPECT_EQ(frame.Status(), c.morningClosing);
        // The old rows and also their headings must be gone, so that no machine use of another
        // user stays below a new list.
        EXPECT_EQ(Lower().GetItemCount(), 0);
        EXPECT_EQ(Lower().GetColumnCount(), 0);
        // One fill shows the wait cursor exactly once, and the depth back at 0 means that each
        // start was matched by an end.
        EXPECT_EQ(frame.waitShown, shownBefore + 1);
        EXPECT_EQ(frame.waitDepth, 0);

        // The list still holds the morning's rows at this point, so the empty result also proves
        // that a fill clears the rows before it.
        std::invoke(c.fill, frame.upper, kQuiet);
        EXPECT_EQ(HeadingsOf(Upper()), c.headings);
        const Rows quiet = RowsOf(Upper());
        // The cash income list is a table of income types, not of records, so a duty without
        // income still has its nine rows.
        if (c.fill == &CViewMain::FillCashIncomeList) {
            // Guards the indexing up to row 8. A failure here ends the whole test, with the cases
            // after this one not run.
            ASSERT_EQ(quiet.size(), 9u);
            // The seven income types keep their names and show zero amounts and the count 0. Row 7
            // is the dashed line and is not compared.
            for (int r : {0, 1, 2, 3, 4, 5, 6})
                EXPECT_EQ(quiet[r],
                          (std::vector<std::string>{c.morning[r][0], "￥0.00", "￥0.00", "0"}));
            EXPECT_EQ(quiet[8], (std::vector<std::string>{"合计", "￥0.00", "￥0.00", ""}));
        } else {
            EXPECT_TRUE(quiet.empty()) << Printed(quiet);
        }
        EXPECT_EQ(frame.Status(), c.quietClosing);
    }
}

// A hand-over fill writes both lists: the duty's own data above and the money summary of that one
// duty below.
TEST_F(RecordViews, TheHandOverListShowsThirteenRowsAndTheDutysSummaryBelow) {
    frame.listMode = 2;
    // kMorning is 1083371400, seconds since 1970 in UTC. That is 00:30 UTC on 1 May 2004 and 08:30
    // eight hours east, the time expected in the second row.
    frame.upper->FillExchangeDutyList(kMorning);
    EXPECT_EQ(HeadingsOf(Upper()), (Headings{{"交接班数据项目", 154}, {"数据内容", 210}}));
    // The cash paid in is what was counted less what is left for the next duty: 480.00 - 200.00 =
    // 280.00. The 500.00 that should have been there plays no part in it.
    const Rows expected = {
        {"班次标识", "1083371400"},
        // The duty's number as the moment it was taken over, in the cafe's time.
        {"交接班时间", "2004/05/01 08:30"},
        {"班次所在日期", "2004/05/01"},
        {"班次名称", "早班"},
        {"应留存现金", "￥500.00"},
        {"实际点得现金", "￥480.00"},
        {"留给下一班现金", "￥200.00"},
        {"进帐现金", "￥280.00"},
        {"前班未结帐预付款(现金)", "￥100.00"},
        {"前班未结帐预付款(储值卡)", "￥20.00"},
        {"本班未结帐预收款(现金)", "￥30.00"},
        {"本班未结帐预收款(储值卡)", "￥4.00"},
        {"本班负责人", "张三"},
    };
    EXPECT_EQ(RowsOf(Upper()), expected) << Printed(RowsOf(Upper()));
    // This filler closes with a fixed text and no record count; the same text is expected further
    // down for a number that no duty has.
    EXPECT_EQ(frame.Status(), "查询结束！");
    // The summary below agrees with the rows above.
    const Rows summary = RowsOf(Lower());
    // Rows 16 to 19 are read next, so a shorter list has to stop the test here.
    ASSERT_EQ(summary.size(), 20u);
    // Summary rows 16 to 19 hold the same four amounts as rows 4 to 7 above: due, counted, left
    // for the next duty and paid in.
    EXPECT_EQ(summary[16][1], "￥500.00");
    EXPECT_EQ(summary[17][1], "￥480.00");
    EXPECT_EQ(summary[18][1], "￥200.00");
    EXPECT_EQ(summary[19][1], "￥280.00");

    // Counted below what it left: nothing paid in, never a negative amount.
    frame.upper->FillExchangeDutyList(kEvening);
    // The evening counted 500.00 and left 600.00. The difference of -100.00 is shown as ￥0.00,
    // here and in the last row of the summary.
    EXPECT_EQ(RowsOf(Upper())[7], (std::vector<std::string>{"进帐现金", "￥0.00"}));
    EXPECT_EQ(RowsOf(Lower())[19][1], "￥0.00");

    // A number no duty has: the columns, no rows, no summary.
    frame.upper->FillExchangeDutyList(4711);
    EXPECT_EQ(Upper().GetColumnCount(), 2);
    EXPECT_EQ(Upper().GetItemCount(), 0);
    // The evening's summary stood here before this call, so these zeros show that it was removed
    // and not just left unfilled.
    EXPECT_EQ(Lower().GetItemCount(), 0);
    EXPECT_EQ(Lower().GetColumnCount(), 0);
    EXPECT_EQ(frame.Status(), "查询结束！");

    // A record kind chosen afterwards empties the lower list.
    frame.upper->FillExchangeDutyList(kMorning);
    // Makes sure there is a summary to remove; without it the check after the event list would
    // prove nothing.
    ASSERT_EQ(Lower().GetItemCount(), 20);
    frame.listMode = 0;
    frame.upper->FillEventList(kMorning);
    EXPECT_EQ(Lower().GetItemCount(), 0);
}

// Follows a click from the upper list to the machine use below, then repeats it under conditions
// in which it must do nothing.
TEST_F(RecordViews, AClickListsTheMachineUseOnlyWithTheUserDetailsShown) {
    frame.listMode = 1;
    frame.ShowUpper(3);
    frame.upper->FillUserInfoList(kMorning);
    // Row 0 is the check-out kCheckOutA of user 001, with three uses in the fixture; row 1 is
    // kCheckOutB of user 002, with one.
    ClickRow(0);
    EXPECT_EQ(HeadingsOf(Lower()), (Headings{{"开始时间", 126},
                                             {"结束时间", 126},
                                             {"使用方式", 70},
                                             {"机器编号", 70},
                                             {"机器类型", 84},
                                             {"IP地址", 105}}));
    // Use modes 1 and 2 show as 局域网 and 互联网. The machine type is stored as a code and shown by the
    // name WriteMachineTypes gives it: 0 is 普通机器 and 7 is 包间.
    const Rows uses = {
        {"2004/05/01 08:40", "2004/05/01 08:55", "局域网", "11", "普通机器", "192.168.0.11"},
        // A NULL machine type is the code -1, which no machine type has; a NULL address.
        {"2004/05/01 08:55", "2004/05/01 09:05", "互联网", "12", "", ""},
        // Use mode 3 has no name.
        {"2004/05/01 09:05", "2004/05/01 09:15", "", "13", "包间", "192.168.0.13"},
    };
    EXPECT_EQ(RowsOf(Lower()), uses) << Printed(RowsOf(Lower()));
    EXPECT_EQ(frame.Status(), "记录数目:2条");  // the machine use leaves the status alone

    // A second click replaces the rows.
    ClickRow(1);
    // One row, not four: the second click does not add to the three rows of the first.
    EXPECT_EQ(
        RowsOf(Lower()),
        (Rows{{"2004/05/01 09:30", "2004/05/01 10:05", "互联网", "14", "包间", "192.168.0.14"}}));

    // Another list kind: a click changes nothing.
    frame.listMode = 0;
    // The user details still stand above and only the mode differs. Had the click been followed,
    // the three uses of row 0 would replace the single one.
    ClickRow(0);
    EXPECT_EQ(Lower().GetItemCount(), 1);
    // The fill empties the lower list, and the click on a bad debt must then leave it without rows
    // and without headings.
    frame.upper->FillBadDebtsList(kMorning);
    ClickRow(0);
    EXPECT_EQ(Lower().GetItemCount(), 0);
    EXPECT_EQ(Lower().GetColumnCount(), 0);

    // A click on a heading does not reorder the rows.
    const Rows before = RowsOf(Upper());
    CListCtrl& list = Upper();
    // Ten pixels into the first heading, clear of its edge, where a press could be taken for
    // resizing the column.
    const int x = list.header()->sectionViewportPosition(0) + 10;
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    // Clicked a second time because the rows already stand in ascending order, 007 before 008.
    // Sorting upwards would change nothing visible; only a reversed sort would show.
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(RowsOf(Upper()), before);
    EXPECT_EQ(EscapedErrors(), 0);
}

// Covers the empty ends: clearing a list that was never filled, and a check-out number without any
// use, which still gets its six headings but no rows.
TEST_F(RecordViews, ACheckOutWithoutMachineUseAndClearingAnEmptyListLeaveNothing) {
    frame.lower->ClearListCtrl();
    EXPECT_EQ(Lower().GetColumnCount(), 0);
    frame.lower->FillUseHistoryList(4711);
    EXPECT_EQ(Lower().GetColumnCount(), 6);
    EXPECT_EQ(Lower().GetItemCount(), 0);
    frame.upper->ClearList();
    EXPECT_EQ(Upper().GetColumnCount(), 0);
}

// Sums of rows 0-8, 10, 11, 13, 14, 16-19 of the summary, as shown.
std::vector<std::string> SummaryValues(const CListCtrl& list) {
    // Takes the second cell of each row, the dashed lines included as empty texts, so that an
    // index here is also the row's index in the list.
    std::vector<std::string> values;
    for (int r = 0; r < list.GetItemCount(); ++r) values.push_back(list.GetItemText(r, 1));
    return values;
}

// The same summary over three sets of duties: none at all, the two of 1 May, and all four
// including the open one. Each fill replaces the values of the one before.
TEST_F(RecordViews, TheSummaryAddsUpTheDutiesOfADayAndAMonth) {
    // Lists the duties between two moments for FillSummaryList, which takes the list of duties and
    // not the dates.
    const auto duties = [&](DATE from, DATE to) {
        Ibus_ExchangeDutyBPtr object;
        EXPECT_EQ(com::CreateInstance(CLSID_bus_ExchangeDutyB, object), S_OK);
        return object.ListByQuery("", from, to, "", "", 2, data.archive.get());
    };
    // An empty day: the items, ￥0.00 in every value row.
    frame.lower->FillSummaryList(duties(Ole("2004-06-01 00:00"), Ole("2004-06-01 23:59")));
    EXPECT_EQ(HeadingsOf(Lower()), (Headings{{"统计数据项目", 154}, {"统计数据内容", 210}}));
    const std::vector<std::string> items = {
        "普通用户消费应收款",       "普通用户消费实收款",     "会员现金消费应收款",
        "会员现金消费实收款",       "会员储值卡预收金实收款", "包时间卡销售实收款",
        "小商品销售(现结)实收款",   "其他收入实收款",         "会员提取现金",
        "----------------------",   "应收现金总额",           "实收现金总额",
        "----------------------",   "储值卡消费总额",         "小卖部销售总额",
        "----------------------",   "交接班应留现金总额",     "交接班实际点得现金总额",
        "交接班留给下一班现金总额", "交接班入帐现金总额"};
    // The loops below read rows 0 to 19, so the count must hold first.
    ASSERT_EQ(Lower().GetItemCount(), 20);
    for (int r = 0; r < 20; ++r) EXPECT_EQ(Lower().GetItemText(r, 0), items[r]);
    // The three row tests are joined before the ?: applies, so rows 9, 12 and 15, the dashed
    // lines, expect an empty cell and the other rows ￥0.00. The row number is printed because the
    // line is the same for each.
    for (int r = 0; r < 20; ++r)
        EXPECT_EQ(Lower().GetItemText(r, 1), r == 9 || r == 12 || r == 15 ? "" : "￥0.00") << r;

    // The day of the morning and the evening duty.
    frame.lower->FillSummaryList(duties(Ole("2004-05-01 00:00"), Ole("2004-05-01 23:59")));
    // Due cash is 22.50 + 20 + 100 + 60 + 20 + 8 - 10 = 220.50, plus the 5.00 of type 3 = 225.50.
    // Goods come to 4.50 + 2.00 + 5.00 = 11.50. The cash paid in is worked out for each duty and
    // then added: 280.00 + 0.00 = 280.00. Taking it from the totals, 980.00 - 800.00, would give
    // 180.00.
    const std::vector<std::string> day = {
        "￥22.50",  "￥22.40",   "￥20.00",
        "￥20.00",  "￥100.00",
        "￥60.00",  // 30.00 of time cards in each duty
        "￥20.00",  // 10.00 of goods for cash in each duty
        "￥8.00",   "￥-10.00",  "",
        "￥225.50", "￥225.40",  // the type-3 income counts here only
        "",         "￥14.50",
        "￥11.50",  // goods paid from stored value and of an unknown mode too
        "",         "￥1100.00", "￥980.00",
        "￥800.00", "￥280.00"};  // the evening counted 500.00 of 600.00 left: nothing paid in
    EXPECT_EQ(SummaryValues(Lower()), day);

    // The month takes the open duty in: its income, sales and consumption, but its counted
    // cash is the open marker, which is no cash.
    frame.lower->FillSummaryList(duties(0, 0));
    // The open duty adds 5.00 of income, 1.00 of consumption, 3.00 of goods and 50.00 of cash that
    // should be there: 1100.00 becomes 1150.00. Its counted cash is stored as -1, which would turn
    // 980.00 into 979.00 if it were added. The quiet duty adds nothing.
    const std::vector<std::string> month = {
        "￥27.50", "￥27.40",  "￥20.00",   "￥20.00",  "￥100.00", "￥60.00", "￥20.00",
        "￥8.00",  "￥-10.00", "",          "￥230.50", "￥230.40", "",        "￥15.50",
        "￥14.50", "",         "￥1150.00", "￥980.00", "￥800.00", "￥280.00"};
    EXPECT_EQ(SummaryValues(Lower()), month);
    EXPECT_EQ(frame.waitDepth, 0);
}

// Makes three fills fail halfway, two called directly and one through a click, and checks what
// stays on the screen and that the wait cursor ends each time.
TEST_F(RecordViews, AFailingFillKeepsItsRowsAndProgressTextAndEndsTheWaitCursor) {
    // A stored-value consumption without a member type: the value does not convert.
    data.Sql("UPDATE BusTab_RsvIncome SET UserType = NULL WHERE SubMoney = 2");
    EXPECT_THROW(frame.upper->FillRsvIncomeList(kMorning), com::ComError);
    EXPECT_EQ(Upper().GetItemCount(), 1);
    // The closing text is set only after the rows, so the progress text is still there.
    EXPECT_EQ(frame.Status(), kQuerying);
    // The exception passes through the filler, and the wait cursor must end on that way out as
    // well.
    EXPECT_EQ(frame.waitDepth, 0);

    // A summary whose money texts cannot be made: the items without values.
    holder.currency_.Reset();
    EXPECT_THROW(frame.lower->FillSummaryList([&] {
        Ibus_ExchangeDutyBPtr object;
        EXPECT_EQ(com::CreateInstance(CLSID_bus_ExchangeDutyB, object), S_OK);
        return object.ListByDutyID(kMorning, data.archive.get());
    }()),
                 com::ComError);
    // The item names are all written before the first amount is turned into text, hence twenty
    // names and an empty first value.
    EXPECT_EQ(Lower().GetItemCount(), 20);
    EXPECT_EQ(Lower().GetItemText(0, 1), "");
    EXPECT_EQ(frame.waitDepth, 0);
    // Needed again at once: the user details filled below show money.
    holder.currency_ = data.currency;

    // Through the operator's click: shown once at the event loop's boundary, the program runs on.
    data.Sql("UPDATE BusTab_UseHistory SET UseMode = NULL WHERE MachineID = '13'");
    frame.listMode = 1;
    frame.upper->FillUserInfoList(kMorning);
    // Queued before the click, because the message box opens while the click is being handled and
    // ClickRow does not return until it is answered.
    driver.AnswerMessageBox(IDOK);
    ClickRow(0);
    EXPECT_EQ(EscapedErrors(), 1);
    EXPECT_EQ(Lower().GetItemCount(), 2);
    EXPECT_EQ(frame.waitDepth, 0);
    // The next click works as usual: it replaces the two leftover rows with the one use of
    // kCheckOutB, and the error count stays at 1.
    ClickRow(1);
    EXPECT_EQ(Lower().GetItemCount(), 1);
    EXPECT_EQ(EscapedErrors(), 1);
}

// Writes the same day into two separate databases and compares a second frame over them with the
// first. The first frame's lists are the expectation, so no cells are repeated here.
TEST_F(RecordViews, OverABusinessAndAGoodsConnectionTheListsShowWhatTheyShowOverOne) {
    // The local query program's databases: the business tables in Business.mdb, the goods
    // sales in Commodity.mdb, each written through the business objects.
    testing_support::ProgramFolder& folder = data.Folder();
    folder.CreateDatabase(database::DatabaseKind::Business);
    folder.CreateDatabase(database::DatabaseKind::Commodity);
    const com::ComPtr<_Connection> business = folder.Open(database::DatabaseKind::Business);
    const com::ComPtr<_Connection> commodity = folder.Open(database::DatabaseKind::Commodity);
    // The fixture's constructor has already written this day into the archive; this second run
    // puts the business records and the goods sales into their own databases.
    data.AddDayOfRecords(business.get(), commodity.get());

    // Declared after the two connections and before the frame that uses it, so that the frame is
    // destroyed first and the connections last.
    TestHolder apart(business.get(), commodity.get(), data.currency, data.Folder().Path());
    RecordsTestFrame other(apart);
    struct Fill {
        const char* name;
        void (CViewMain::*fill)(LONG);
    } fills[] = {{"bad debts", &CViewMain::FillBadDebtsList},
                 {"cash income", &CViewMain::FillCashIncomeList},
                 {"normal users", &CViewMain::FillNormalUserIncomeList},
                 {"withdrawals", &CViewMain::FillMemberCashWithdrawals},
                 {"consumption", &CViewMain::FillRsvIncomeList},
                 {"staff", &CViewMain::FillStafferUseHistoryList},
                 {"events", &CViewMain::FillEventList},
                 {"users", &CViewMain::FillUserInfoList},
                 {"sales", &CViewMain::FillSellList},
                 {"hand-over", &CViewMain::FillExchangeDutyList}};
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.name);
        std::invoke(f.fill, frame.upper, kMorning);  // as above
        std::invoke(f.fill, other.upper, kMorning);
        EXPECT_EQ(RowsOf(other.upper->GetListCtrl()), RowsOf(Upper()));
        // Two empty lists would be equal as well, so the comparison counts only when there are
        // rows.
        EXPECT_FALSE(RowsOf(Upper()).empty());
        EXPECT_EQ(other.Status(), frame.Status());
        // Both are empty after a record list. After the hand-over list they hold the summary,
        // which adds up income from one database and goods from the other.
        EXPECT_EQ(RowsOf(other.lower->GetListCtrl()), RowsOf(Lower()));
    }
    // Replaces the summary that the hand-over list left in both frames.
    frame.lower->FillUseHistoryList(kCheckOutA);
    other.lower->FillUseHistoryList(kCheckOutA);
    EXPECT_EQ(RowsOf(other.lower->GetListCtrl()), RowsOf(Lower()));
    EXPECT_EQ(Lower().GetItemCount(), 3);
}

// Checks only that each picture could be saved; nothing compares its contents, which are for a
// person to look at.
TEST_F(RecordViews, EachListKindInTheFrameIsKeptAsAPicture) {
    // The tree is filled by hand, one branch from the cafe down to the record kinds of a single
    // duty. The lists do not depend on it, as every fill below names its duty itself.
    CTreeCtrl& tree = frame.tree->GetTreeCtrl();
    HTREEITEM pub = tree.InsertItem(kCafe);
    HTREEITEM month = tree.InsertItem("2004年05月", pub);
    HTREEITEM day = tree.InsertItem("2004年05月01日", month);
    HTREEITEM duty = tree.InsertItem("早班", day);
    for (const char* kind : {"现金收入记录", "储值卡消费记录", "小卖部销售记录", "事件记录",
                             "坏帐记录", "工作人员使用记录", "用户和机器使用详细记录"})
        tree.InsertItem(kind, duty);
    // Each level is expanded by itself, from the top down, so that the record kinds are visible in
    // the pictures.
    tree.Expand(pub, TVE_EXPAND);
    tree.Expand(month, TVE_EXPAND);
    tree.Expand(day, TVE_EXPAND);
    tree.Expand(duty, TVE_EXPAND);
    const std::string folder = OutputFolder();

    frame.listMode = 0;
    frame.ShowUpper(5);
    frame.upper->FillCashIncomeList(kMorning);
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), folder + "/records_kind0_cash_income.png"));

    frame.listMode = 1;
    frame.ShowUpper(3);
    frame.upper->FillUserInfoList(kMorning);
    // Puts the machine use of user 001 into the lower list, so that the picture shows both lists
    // filled.
    ClickRow(0);
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), folder + "/records_kind1_user_details.png"));

    frame.listMode = 2;
    frame.ShowUpper(2);
    frame.upper->FillExchangeDutyList(kMorning);
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), folder + "/records_kind2_hand_over.png"));

    // Kind 3 is the summary of a month and kind 4 that of a day. Both start on 1 May and differ
    // only in their end, so the month also takes in the two duties of 2 May.
    for (SHORT kind : {3, 4}) {
        frame.listMode = kind;
        frame.ShowUpper(0);
        Ibus_ExchangeDutyBPtr object;
        ASSERT_EQ(com::CreateInstance(CLSID_bus_ExchangeDutyB, object), S_OK);
        const DATE to = kind == 3 ? Ole("2004-05-31 23:59") : Ole("2004-05-01 23:59");
        frame.lower->FillSummaryList(
            object.ListByQuery("", Ole("2004-05-01 00:00"), to, "", "", 2, data.archive.get()));
        // The hand-over rows of the picture before would otherwise still stand above the summary.
        frame.upper->ClearList();
        EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(),
                                      folder + (kind == 3 ? "/records_kind3_month_summary.png"
                                                          : "/records_kind4_day_summary.png")));
    }
}

}  // namespace
}  // namespace records_testing
