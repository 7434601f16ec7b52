// Ledgrane's condition queries from its menu and toolbar, their result dialogs with the report
// button, the per-member stored-value totals, and the report command on each node of the tree.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "CQueryResultDlg.h"
#include "GatherReportData.h"
#include "LedgraneFixture.h"
#include "ListShown.h"
#include "QueryShown.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/CUserInfoResultDlg.h"
#include "common_records/QueryConditionDlgs.h"
#include "common_reports/CHtmlReport.h"
#include "shell/recording_shell.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui/tool_bar.h"
#include "ui_testing/dialog_script.h"

namespace {

using namespace ledgrane_testing;
using ui_testing::DialogScript;
using Column = std::vector<std::string>;

// Read in binary so that pages are compared byte for byte. A file that cannot be opened reads as
// empty text.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

using Result = records_testing::QueryShown;

// Puts a small archive in place before each test: two cafes, four duties and a few records,
// numbered after their duty so that a result shows where its rows came from. The shell is replaced
// by a recorder, which lets a test see whether a report would have been opened.
class LedgraneQueries : public LedgraneProgram {
protected:
    void SetUp() override {
        LedgraneProgram::SetUp();
        // The first cafe has duties on three days and the second has one, so queries by cafe,
        // month and day each select a different set. Duty 4 is the running one, by its cash of
        // -10000.
        AddDuty({1, "一号店", "2026-03-10 08:00", "早班"});
        AddDuty({2, "一号店", "2026-03-12 08:00", "中班"});
        AddDuty({3, "二号店", "2026-03-12 09:00", "早班"});
        AddDuty({4, "一号店", "2026-03-13 08:00", "晚班", "-10000"});
        AddUser(1, 101, "一号店");
        AddUser(2, 201, "一号店");
        // Types 1, 5 and 1 in duties 1, 2 and 3: a query by type finds two records over both
        // cafes, a query by duty finds one.
        AddCashIncome(1, 1, "一号店");
        AddCashIncome(2, 5, "一号店");
        AddCashIncome(3, 1, "二号店");
        // No cafe is given for these rows, so AddRow fills in 'P'. They are found by duty number
        // or by their own fields, not by one of the two cafes.
        for (long duty : {1, 2}) {
            const std::string id = std::to_string(duty);
            AddRow(shift::kEvent, {{"DutyID", id}, {"EventName", "'事件" + id + "'"}}, "Stat.mdb");
            AddRow(shift::kBadDebts, {{"DutyID", id}, {"UserID", "'B" + id + "'"}}, "Stat.mdb");
            AddRow(shift::kStafferUse, {{"DutyID", id}, {"UserID", "'S" + id + "'"}}, "Stat.mdb");
            // The payment mode equals the duty's number, so choosing mode 2 must find only the
            // goods of duty 2.
            AddRow(shift::kSell,
                   {{"DutyID", id}, {"CommodityName", "'货" + id + "'"}, {"PaymentMode", id}},
                   "Stat.mdb");
            AddRow(shift::kRsvSale, {{"DutyID", id}, {"MemberID", "'M" + id + "'"}, {"Event", id}},
                   "Stat.mdb");
        }
    }
    // Stored-value consumption of members in duty 1.
    void AddConsume(const char* member, const char* amount) const {
        // The amount is SQL text in ten-thousandths, so "100000" is 10.00. The moment is left to
        // AddRow, noon on 2026-03-14.
        AddRow(
            shift::kRsvConsume,
            {{"DutyID", "1"}, {"MemberID", std::string("'") + member + "'"}, {"AddMoney", amount}},
            "Stat.mdb");
    }

    // The command run with the conditions the script sets; what its result dialog showed.
    Result Query(UINT command, const records_testing::Script& conditions,
                 const records_testing::Script& inResult = {}) {
        Result result;
        // The scripts are queued before the command, because its modal dialogs run inside
        // ExecuteCommand and the result is filled by the time it returns. The inResult script runs
        // while the result dialog is still open.
        records_testing::ExpectQuery(driver, conditions, result, inResult);
        EXPECT_TRUE(Frame().ExecuteCommand(command));
        return result;
    }
    static records_testing::Script ByDuty(const char* number) {
        return records_testing::ByDutyNumber(number);
    }

    // Declared before the scoped shell, which is initialised from it. Members are constructed in
    // the order of their declaration.
    std::shared_ptr<shell::RecordingShell> recorder = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{recorder};
};

// Runs each query command of the table against the same started program. The expected values are
// the caption, the number of columns, the texts of the first column and the count text.
TEST_F(LedgraneQueries, EachQueryListsTheArchivesRecordsOfItsConditions) {
    Start();
    // Makes a script that types the cafe's title into the combo box instead of picking an entry.
    // The pointer is captured by value and outlives the call because the arguments are literals.
    auto retypePub = [](const char* pub) {
        return [pub](DialogScript& s) {
            auto* combo = static_cast<QComboBox*>(s.Control(IDC_QUERY_PUB_TITLE));
            combo->setEditText(QString::fromUtf8(pub));
        };
    };
    const struct {
        const char* name;
        UINT command;
        std::function<void(DialogScript&)> conditions;
        Result expected;
    } cases[] = {
        {"hand-overs, all but the running duty",
         ID_QUERY_EXCHANGE_DUTY,
         nullptr,
         {"“班次记录”查询结果", 13, {"1", "2", "3"}, "3条"}},
        {"hand-overs of a cafe",
         ID_QUERY_EXCHANGE_DUTY,
         retypePub("二号店"),
         {"“班次记录”查询结果", 13, {"3"}, "1条"}},
        {"hand-overs of a duty not archived",
         ID_QUERY_EXCHANGE_DUTY,
         ByDuty("99"),
         {"“班次记录”查询结果", 13, {}, "0条"}},
        {"cash income of a duty",
         ID_QUERY_CASH_INCOME,
         ByDuty("2"),
         {"“现金收入记录”查询结果",
          9,
          {"包时间卡销售收入"},
          "1条     累计应收款：￥5.00     累计实收款：￥5.00"}},
        {"cash income of a type",
         ID_QUERY_CASH_INCOME,
         [](DialogScript& s) { s.SelectIndex(IDC_QUERY_INCOME_TYPE, 1); },
         {"“现金收入记录”查询结果",
          9,
          {"普通用户消费收入", "普通用户消费收入"},
          "2条     累计应收款：￥10.00     累计实收款：￥10.00"}},
        {"events of a duty",
         ID_QUERY_EVENT,
         ByDuty("2"),
         {"“事件记录”查询结果", 8, {"事件2"}, "1条"}},
        {"bad debts", ID_QUERY_BAD_DEBTS, nullptr, {"“坏帐记录”查询结果", 10, {"B1", "B2"}, "2条"}},
        {"staff use of a user",
         ID_QUERY_STAFFER_USE,
         [](DialogScript& s) { s.Type(IDC_QUERY_USER_ID, "S2"); },
         {"“工作人员使用记录”查询结果", 6, {"S2"}, "1条"}},
        {"user details of a duty",
         ID_QUERY_USER_INFO,
         ByDuty("1"),
         {"用户详细记录查询结果", 22, {"101"}, "用户详细记录(1)条"}},
        {"stored-value sales of a duty",
         ID_QUERY_RSV_SALE,
         ByDuty("2"),
         {"“会员储值卡销售记录”查询结果", 6, {"M2"}, "销售总额：￥1.00\t记录总数：1"}},
        {"stored-value sales, a member typed before the duty number",
         ID_QUERY_RSV_SALE,
         [](DialogScript& s) {
             // Duty 2 has one sale, that of M2. With 7 left in the member box the result is empty,
             // which shows that the member still counts beside the duty number.
             s.Type(IDC_QUERY_MEMBER_ID, "7");
             ByDuty("2")(s);
         },
         {"“会员储值卡销售记录”查询结果", 6, {}, "销售总额：￥0.00\t记录总数：0"}},
        {"goods sales by payment mode",
         ID_QUERY_SELL,
         [](DialogScript& s) { s.SelectIndex(IDC_QUERY_PAYMENT_MODE, 2); },
         {"“小卖部销售记录”查询结果", 11, {"货2"}, "1条     累计金额：￥1.00"}},
        {"goods sales of a duty not archived",
         ID_QUERY_SELL,
         ByDuty("99"),
         {"“小卖部销售记录”查询结果", 11, {}, "0条     累计金额：￥0.00"}},
    };
    // The cases share one program, so the driver's log is cleared after each. Otherwise the
    // dialogs of one case would count in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result shown = Query(c.command, c.conditions);
        EXPECT_EQ(shown.caption, c.expected.caption);
        EXPECT_EQ(shown.columns, c.expected.columns);
        EXPECT_EQ(shown.first, c.expected.first);
        EXPECT_EQ(shown.count, c.expected.count);
        // A result without records still opens its list, with a count of zero and no message box.
        EXPECT_TRUE(driver.MessageBoxes().empty());
        driver.Clear();
    }
    // Cancelled conditions: no query, no result.
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDCANCEL); });
    EXPECT_TRUE(Frame().ExecuteCommand(ID_QUERY_EVENT));
    // The one dialog is the conditions' own; a result dialog would have been the second.
    EXPECT_EQ(driver.Dialogs().size(), 1u);
}

// Totals the consumption per member and checks both the amounts and the whole-yuan item data they
// are sorted by. The values are chosen so that two members tie in whole yuan and the cash changes
// who comes first.
TEST_F(LedgraneQueries, ConsumptionByMemberIsSortedByTotalWithOrWithoutCash) {
    // A has two records, which shows that they are added up: 10.00 and 2.30 make 12.30.
    AddConsume("A", "100000");
    AddConsume("A", "23000");   // A 12.30
    AddConsume("B", "128000");  // B 12.80
    AddConsume("C", "50000");   // C 5.00
    // C's cash consumption of type 2, and income of another type that does not count.
    Sql("INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
        "UserType, ResultMoney, FactMoney) VALUES('一号店', 46095.45, 46095, 1, 2, 'C', '会员', "
        "200000, 200000), ('一号店', 46095.45, 46095, 1, 1, 'A', '', 900000, 900000)");
    Start();
    struct Shown {
        Column members, amounts;
        std::vector<LPARAM> data;
        std::string count, caption;
    };
    // Runs the query by member with or without cash and copies the rows out of the dialog. Both
    // scripts are queued first, in the order in which the dialogs open.
    auto byMember = [&](bool cash) {
        Shown shown;
        driver.OnNextDialog([&](DialogScript& s) {
            s.Click(IDC_QUERY_BY_MEMBER);
            if (cash) s.Click(IDC_QUERY_INCLUDE_CASH);
            s.Click(IDOK);
        });
        driver.OnNextDialog([&](DialogScript& s) {
            // The cast throws if another dialog has opened. The cells are copied here because the
            // list belongs to the dialog and is gone after the command.
            CListCtrl& list = dynamic_cast<CQueryResultDlg&>(s.Dialog()).GetList();
            for (int r = 0; r < list.GetItemCount(); ++r) {
                shown.members.push_back(list.GetItemText(r, 0));
                shown.amounts.push_back(list.GetItemText(r, 2));
                shown.data.push_back(static_cast<LPARAM>(list.GetItemData(r)));
            }
            shown.count = s.Text(IDC_RESULT_COUNT);
            shown.caption = s.Dialog().Dialog()->windowTitle().toStdString();
            if (cash) {
                EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(),
                                              OutputFolder() + "/query-result-by-member.png"));
            }
        });
        EXPECT_TRUE(Frame().ExecuteCommand(ID_QUERY_RSV_CONSUME));
        return shown;
    };
    // Without cash C stands last with 5.00. The 20.00 of type 2 in the archive must not show yet.
    Shown without = byMember(false);
    EXPECT_EQ(without.caption, "查询结果");
    EXPECT_EQ(without.count, "共3条消费统计记录");
    ASSERT_EQ(without.members.size(), 3u);
    // 12.30 and 12.80 both count as 12: either order.
    EXPECT_EQ(without.data, (std::vector<LPARAM>{12, 12, 5}));
    EXPECT_EQ(without.members[2], "C");
    // The first two amounts are compared as a set, since their order is open. The last one, that
    // of C, is left out.
    EXPECT_EQ(std::set<std::string>(without.amounts.begin(), without.amounts.end() - 1),
              (std::set<std::string>{"￥12.30", "￥12.80"}));
    const Shown with = byMember(true);
    // The cash moves C from last to first: 5.00 and 20.00 make 25.00.
    EXPECT_EQ(with.members[0], "C");
    EXPECT_EQ(with.amounts[0], "￥25.00");
    // A stays at 12. Its 90.00 is of type 1, and had it been counted, A would lead with 102.
    EXPECT_EQ(with.data, (std::vector<LPARAM>{25, 12, 12}));
    // The single records when not by member.
    const Result single = Query(ID_QUERY_RSV_CONSUME, nullptr);
    EXPECT_EQ(single.caption, "查询结果");
    // Here A appears once for each of its records, and the rows are not sorted by amount.
    EXPECT_EQ(single.first, (Column{"A", "A", "B", "C"}));
    // 10.00, 2.30, 12.80 and 5.00 make 30.10. The cash income is not part of it.
    EXPECT_EQ(single.count, "消费总额：￥30.10\t记录总数：4");
}

// Compares the page saved by the button with one written directly by the same report class. Covers
// a kind with its own page, the totals per member, and a result without records.
TEST_F(LedgraneQueries, TheReportButtonWritesTheKindsPageOrTheListAsShown) {
    AddConsume("A", "100000");
    AddConsume("B", "200000");
    Start();
    const std::string out = folder.Path();
    const std::string cash = out + "/cash.htm", own = out + "/own.htm";
    const std::string members = out + "/members.htm", list = out + "/list.htm";
    // Presses the button twice in one open dialog, which must survive both a cancelled and a
    // completed report.
    Query(ID_QUERY_CASH_INCOME, ByDuty("1"), [&](DialogScript& s) {
        driver.AnswerChooser(std::nullopt);
        s.Click(IDC_RESULT_REPORT);  // cancelled: nothing
        driver.AnswerChooser(cash);
        // Yes to the question whether to view the page, which is what brings the request to the
        // shell below.
        driver.AnswerMessageBox(IDYES);
        s.Click(IDC_RESULT_REPORT);
        EXPECT_TRUE(s.IsOpen());
    });
    // One box for two presses: the cancelled one asked nothing.
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "询问");
    ASSERT_EQ(recorder->Requests().size(), 1u);
    EXPECT_EQ(recorder->Requests()[0].file, cash);
    // A second writer with the same currency, connection and folder, so that a difference in the
    // pages can only come from the records or the path through the dialog.
    CHtmlReport writer(g_DatabaseHolder.m_pCurrency, g_DatabaseHolder.m_pConn.get(),
                       g_DatabaseHolder.m_szAppDir);
    const auto income = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    // The records come from a fresh query, while the dialog's recordset had already been listed.
    // Equal bytes show that listing first does not change the page.
    ASSERT_EQ(
        writer.WriteCashIncome(income.ListByDutyID(1, g_DatabaseHolder.m_pConn.get()).get(), own),
        1);
    EXPECT_EQ(Bytes(cash), Bytes(own));
    driver.Clear();

    // The totals per member have no page from the records, so this part compares against the list
    // itself.
    driver.OnNextDialog([](DialogScript& s) {
        s.Click(IDC_QUERY_BY_MEMBER);
        s.Click(IDOK);
    });
    driver.OnNextDialog([&](DialogScript& s) {
        auto& result = dynamic_cast<CQueryResultDlg&>(s.Dialog());
        driver.AnswerChooser(members);
        driver.AnswerMessageBox(IDNO);
        s.Click(IDC_RESULT_REPORT);
        // Written while the dialog is open, because its list is the source. A failed assertion
        // here leaves only the script.
        ASSERT_EQ(writer.WriteListCtrl(&result.GetList(), list), 1);
        // B with 20.00 stands above A with 10.00, so the compared page is that of the sorted list.
        EXPECT_EQ(result.GetList().GetItemText(0, 0), "B");
    });
    EXPECT_TRUE(Frame().ExecuteCommand(ID_QUERY_RSV_CONSUME));
    EXPECT_EQ(Bytes(members), Bytes(list));
    // Still the one request from before: answering No opens nothing. Clearing the driver does not
    // touch the recorder.
    EXPECT_EQ(recorder->Requests().size(), 1u);
    driver.Clear();

    // A result without records: the writer refuses under "失败", the dialog stays.
    Query(ID_QUERY_EVENT, ByDuty("99"), [&](DialogScript& s) {
        // The path is chosen before the writer finds that there are no records, so the check for
        // the missing file below means something.
        driver.AnswerChooser(out + "/none.htm");
        driver.AnswerMessageBox(IDOK);
        s.Click(IDC_RESULT_REPORT);
        EXPECT_TRUE(s.IsOpen());
    });
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "失败");
    EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表失败，可能因为没有记录或未知错误！");
    EXPECT_FALSE(std::filesystem::exists(out + "/none.htm"));
}

// Opens both menus through the arrows of their buttons and checks where they appear, what they
// hold and that a picked entry runs its command.
TEST_F(LedgraneQueries, TheToolbarDropsItsMenusOnePixelBelowTheButtons) {
    Start();
    CToolBar& bar = *Frame().GetToolBar();
    // Worked out from the top and the height, because the bottom of a QRect is its last row
    // inside. A button at top 2 with height 22 ends at row 23, and the menu starts at 25, with row
    // 24 left free.
    auto below = [&](UINT id) {
        QRect button;
        bar.GetItemRect(bar.CommandToIndex(id), &button);
        return bar.mapToGlobal(QPoint(button.left(), button.top() + button.height() + 1));
    };
    // The picked entry runs the cash income query at once, so the scripts for its two dialogs must
    // be queued before the click as well.
    driver.AnswerPopupMenu(ID_QUERY_CASH_INCOME);
    driver.OnNextDialog([](DialogScript& s) {
        s.Click(IDC_QUERY_BY_DUTY_ID);
        s.Type(IDC_QUERY_DUTY_ID, "1");
        s.Click(IDOK);
    });
    std::string count;
    driver.OnNextDialog([&](DialogScript& s) { count = s.Text(IDC_RESULT_COUNT); });
    // Returns after the menu, the conditions and the result have all been gone through, so the
    // count is already filled.
    ui_testing::ClickToolBarArrow(bar, ID_QUERY_MENU);
    EXPECT_EQ(count, "1条     累计应收款：￥5.00     累计实收款：￥5.00");
    // Nothing is picked in the online menu, so no dialog follows.
    driver.AnswerPopupMenu(0);
    ui_testing::ClickToolBarArrow(bar, ID_ONLINE_MENU);
    ASSERT_EQ(driver.PopupMenus().size(), 2u);
    EXPECT_EQ(driver.PopupMenus()[0].position, below(ID_QUERY_MENU));
    EXPECT_EQ(driver.PopupMenus()[1].position, below(ID_ONLINE_MENU));
    std::vector<UINT> queries, online;
    for (const auto& item : driver.PopupMenus()[0].items) queries.push_back(item.id);
    for (const auto& item : driver.PopupMenus()[1].items) online.push_back(item.id);
    // The ids in the order shown. The zeros are the entries without a command that divide the
    // groups.
    EXPECT_EQ(queries, (std::vector<UINT>{32775, 0, 32776, 32778, 32779, 32780, 32781, 0, 32786,
                                          32785, 0, 32788}));
    EXPECT_EQ(online, (std::vector<UINT>{32791, 32792, 32793, 0, 32794}));
    // Entry 8, counted from zero with the dividers, is 32786, the stored-value sales.
    EXPECT_EQ(driver.PopupMenus()[0].items[8].text, "会员卡消售记录...");
    // The button's own command drops the same menu.
    driver.AnswerPopupMenu(0);
    // Run as a command and not by a click, the menu must still find its place from the button.
    EXPECT_TRUE(Frame().ExecuteCommand(ID_QUERY_MENU));
    EXPECT_EQ(driver.PopupMenus().back().position, below(ID_QUERY_MENU));
}

// Selects a cafe, a month, a day and a duty in turn and compares the report of each with one made
// directly from the duties it should cover.
TEST_F(LedgraneQueries, TheReportOfEachNodeIsTheSummaryOfItsDuties) {
    Start();
    const auto exchange = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    _Connection* archive = g_DatabaseHolder.m_pConn.get();
    const std::string out = folder.Path();
    // The name serves twice: as the file name suggested in the chooser and as the title passed to
    // the report. The day is joined to the month without an underscore. The lambdas fetch the
    // duties anew in each round.
    const struct {
        std::vector<std::string> node;
        const char* name;
        std::function<_RecordsetPtr()> duties;
    } cases[] = {
        {{"一号店"},
         "一号店",
         [&] { return exchange.ListByQuery("一号店", 0, 0, "", "", 2, archive); }},
        {{"一号店", "2026年03月"},
         "一号店_2026年03月",
         [&] {
             // 1772294400 is 13 days and 9.5 hours before kNow, which is 2026-03-01 00:00 in
             // Asia/Shanghai. The month's end is derived from the same value.
             return exchange.ListByQuery("一号店", KeyDate(1772294400),
                                         g_DatabaseHolder.GetMonthEnd(KeyDate(1772294400)), "", "",
                                         2, archive);
         }},
        {{"一号店", "2026年03月", "12日"},
         "一号店_2026年03月12日",
         [&] { return exchange.ListByDutyID(2, archive); }},
        {{"一号店", "2026年03月", "10日", "早班"},
         "一号店_2026年03月10日_早班",
         [&] { return exchange.ListByDutyID(1, archive); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The report command works on the selected node, so the selection comes before it.
        Tree().SelectItem(Node(c.node));
        const std::string path = out + "/report.htm", own = out + "/own.htm";
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDNO);
        EXPECT_TRUE(Frame().ExecuteCommand(ID_RECORDS_REPORT));
        ASSERT_EQ(driver.FileChoices().size(), 1u);
        EXPECT_EQ(driver.FileChoices()[0].fileName, c.name);
        EXPECT_EQ(driver.FileChoices()[0].initialFolder, g_DatabaseHolder.m_szAppDir + "/BackUp");
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表完成，是否立即查看？");
        ASSERT_EQ(GatherReportData(g_DatabaseHolder, c.name, c.duties().get(), own), 1);
        EXPECT_EQ(Bytes(path), Bytes(own));
        // The answer was No in each round, so the shell has had no request at all.
        EXPECT_TRUE(recorder->Requests().empty());
        // Without this the next round could compare against the page left by the one before.
        std::filesystem::remove(path);
        driver.Clear();
    }
    // A duty gone from the archive since the tree was built: refused, no file.
    Sql("DELETE FROM BusTab_Duty WHERE DutyID = 1");
    // The tree was filled before the deletion and still holds the node, so it can be selected
    // though its duty is gone.
    Tree().SelectItem(Node({"一号店", "2026年03月", "10日", "早班"}));
    driver.AnswerChooser(out + "/gone.htm");
    driver.AnswerMessageBox(IDOK);
    EXPECT_TRUE(Frame().ExecuteCommand(ID_RECORDS_REPORT));
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    // The caption differs from the 失败 of the result dialog, while the text is the same.
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表失败，可能因为没有记录或未知错误！");
    EXPECT_FALSE(std::filesystem::exists(out + "/gone.htm"));
}

// Checks headings with their widths, the cells and the item data of the kinds listed by
// CQueryResultDlg itself. Each query is by a duty with one such record, so there is one row to
// compare.
TEST_F(LedgraneQueries, LedgranesOwnKindsShowTheirColumnsAndCells) {
    AddConsume("A", "100000");
    Start();
    using records_testing::Headings;
    using records_testing::Rows;
    // The cells follow from the fill-in values of AddRow: 1.00 for money, noon on 2026-03-14 for
    // dates, a single letter for texts. The payment mode and the event, both 2, are shown as their
    // names.
    const struct {
        const char* name;
        UINT command;
        const char* duty;
        Headings headings;
        Rows rows;
        std::vector<DWORD_PTR> data;  // empty: not checked
    } cases[] = {
        {"goods sales",
         ID_QUERY_SELL,
         "2",
         {{"商品名称", 105},
          {"单价", 70},
          {"数量", 70},
          {"总金额", 84},
          {"结算方式", 105},
          {"结算时间", 126},
          {"结帐编号", 70},
          {"备注", 175},
          {"班次标识", 84},
          {"班次日期", 91},
          {"网吧名称", 140}},
         {{"货2", "￥1.00", "1", "￥1.00", "会员储值卡现结", "2026/03/14 12:00", "1", "R", "2",
           "2026/03/14", "P"}},
         {}},
        {"stored-value sales",
         ID_QUERY_RSV_SALE,
         "2",
         {{"会员编号", 84},
          {"时间", 112},
          {"金额", 70},
          {"收入方式", 70},
          {"班次编号", 98},
          {"网吧名称", 140}},
         {{"M2", "2026/03/14 12:00", "￥1.00", "储值卡会员增加金额", "2", "P"}},
         {2}},
        {"stored-value consumption",
         ID_QUERY_RSV_CONSUME,
         "1",
         {{"会员编号", 84}, {"时间", 112}, {"金额", 70}, {"班次编号", 98}, {"网吧名称", 140}},
         {{"A", "2026/03/14 12:00", "￥10.00", "1", "P"}},
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headings headings;
        Rows rows;
        std::vector<DWORD_PTR> data;
        // Everything is copied while the dialog is open and compared after it has closed. The
        // script captures by reference, which works because the query finishes before the
        // variables go out of scope.
        Query(c.command, ByDuty(c.duty), [&](DialogScript& s) {
            CListCtrl& list = dynamic_cast<CQueryResultDlg&>(s.Dialog()).GetList();
            headings = records_testing::HeadingsOf(list);
            rows = records_testing::RowsOf(list);
            for (int r = 0; r < list.GetItemCount(); ++r) data.push_back(list.GetItemData(r));
        });
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(rows, c.rows) << records_testing::Printed(rows);
        // The item data is the record's ID and not the duty's: 2 is the second stored-value sale
        // put in by SetUp, and 1 is the only consumption.
        if (!c.data.empty()) {
            EXPECT_EQ(data, c.data);
        }
        driver.Clear();
    }
}

}  // namespace
