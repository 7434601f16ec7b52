// Findarr's condition queries over the server's live databases: the local flavour of the
// condition dialogs, its own stored-value consumption dialog and result kind, and each command's
// rows by conditions and by duty number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "CQueryResultDlg.h"
#include "CQueryRsvIncomeDlg.h"
#include "FindarrFixture.h"
#include "ListShown.h"
#include "QueryShown.h"
#include "RecordsFixture.h"
#include "common_records/CUserInfoResultDlg.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "profile/private_profile.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/date_time_ctrl.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui_testing/dialog_script.h"

namespace {

using namespace findarr_testing;
using records_testing::HeadingsOf;
using records_testing::Printed;
using records_testing::RowsOf;
using ui_testing::DialogScript;
using Column = std::vector<std::string>;

using Result = records_testing::QueryShown;

class FindarrQueries : public FindarrProgram {
protected:
    void SetUp() override {
        FindarrProgram::SetUp();
        RunMainScene();
    }
    Result Query(UINT command, const records_testing::Script& conditions,
                 const records_testing::Script& inResult = {}) {
        Result result;
        records_testing::ExpectQuery(driver, conditions, result, inResult);
        EXPECT_TRUE(Frame().ExecuteCommand(command));
        return result;
    }
    static records_testing::Script ByDuty(std::time_t duty) {
        return records_testing::ByDutyNumber(std::to_string(duty));
    }
    static void Dates(DialogScript& s, const char* from, const char* to) {
        s.Click(IDC_QUERY_IGNORE_DATE);
        static_cast<CDateTimeCtrl*>(s.Control(IDC_QUERY_BEGIN))
            ->SetTime(records_testing::Ole(from));
        static_cast<CDateTimeCtrl*>(s.Control(IDC_QUERY_END))->SetTime(records_testing::Ole(to));
    }
};

TEST_F(FindarrQueries, EachQueryListsTheLiveRecordsOfItsConditions) {
    Start();
    const std::string night = std::to_string(kNov20Night);
    const struct {
        const char* name;
        UINT command;
        std::function<void(DialogScript&)> conditions;
        Result expected;
    } cases[] = {
        {"hand-overs, the open duty left out",
         ID_QUERY_EXCHANGE_DUTY,
         nullptr,
         {"“班次记录”查询结果",
          13,
          {night, std::to_string(kNov21Small), std::to_string(kNov21Morning),
           std::to_string(kNov21Evening), std::to_string(kDec01Morning)},
          "5条"}},
        {"hand-overs of one day",
         ID_QUERY_EXCHANGE_DUTY,
         [](DialogScript& s) { Dates(s, "2026-11-21 12:00", "2026-11-21 12:00"); },
         {"“班次记录”查询结果",
          13,
          {std::to_string(kNov21Small), std::to_string(kNov21Morning),
           std::to_string(kNov21Evening)},
          "3条"}},
        {"cash income of a duty",
         ID_QUERY_CASH_INCOME,
         ByDuty(kNov21Small),
         {"“现金收入记录”查询结果",
          9,
          {"普通用户消费收入"},
          "1条     累计应收款：￥6.00     累计实收款：￥6.00"}},
        {"stored-value consumption",
         ID_QUERY_RSV_CONSUME,
         nullptr,
         {"“储值卡消费记录”查询结果", 7, {"M0001"}, "1条     累计金额：￥12.50"}},
        {"stored-value consumption of another type",
         ID_QUERY_RSV_CONSUME,
         [](DialogScript& s) {
             static_cast<QComboBox*>(s.Control(IDC_QUERY_USER_TYPE))->setEditText("普通用户");
         },
         {"“储值卡消费记录”查询结果", 7, {}, "0条     累计金额：￥0.00"}},
        {"events of a duty",
         ID_QUERY_EVENT,
         ByDuty(kNov20Night),
         {"“事件记录”查询结果", 8, {"停电"}, "1条"}},
        {"events of a quiet duty",
         ID_QUERY_EVENT,
         ByDuty(kNov21Morning),
         {"“事件记录”查询结果", 8, {}, "0条"}},
        {"bad debts", ID_QUERY_BAD_DEBTS, nullptr, {"“坏帐记录”查询结果", 10, {"007"}, "1条"}},
        {"staff use of another user",
         ID_QUERY_STAFFER_USE,
         [](DialogScript& s) { s.Type(IDC_QUERY_USER_ID, "S99"); },
         {"“工作人员使用记录”查询结果", 6, {}, "0条"}},
        {"user details without a report",
         ID_QUERY_USER_INFO,
         nullptr,
         {"用户详细记录查询结果", 22, {std::to_string(kNov20Night + 5400)}, "用户详细记录(1)条"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result shown = Query(c.command, c.conditions);
        EXPECT_EQ(shown.caption, c.expected.caption);
        EXPECT_EQ(shown.columns, c.expected.columns);
        EXPECT_EQ(shown.first, c.expected.first);
        EXPECT_EQ(shown.count, c.expected.count);
        EXPECT_FALSE(shown.reportButton);
        EXPECT_TRUE(driver.MessageBoxes().empty());
        EXPECT_EQ(EscapedErrors(), 0);
        driver.Clear();
    }
}

TEST_F(FindarrQueries, TheStoredValueResultShowsItsColumnsAndCells) {
    Start();
    records_testing::Headings headings;
    records_testing::Rows rows;
    Query(ID_QUERY_RSV_CONSUME, ByDuty(kNov20Night), [&](DialogScript& s) {
        auto& result = dynamic_cast<CQueryResultBase&>(s.Dialog());
        headings = HeadingsOf(result.GetList());
        rows = RowsOf(result.GetList());
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), OutputFolder() + "/findarr-134.png"));
    });
    EXPECT_EQ(headings, (records_testing::Headings{{"会员编号", 84},
                                                   {"会员类型", 91},
                                                   {"消费金额", 98},
                                                   {"结帐时间", 133},
                                                   {"班次标识", 91},
                                                   {"班次日期", 91},
                                                   {"网吧名称", 140}}));
    const std::string pub = g_DatabaseHolder.m_strPubTitle;
    EXPECT_EQ(rows, (records_testing::Rows{{"M0001", "会员", "￥12.50", "2026/11/20 23:00",
                                            std::to_string(kNov20Night), "2026/11/20", pub}}))
        << Printed(rows);
}

// The stored-value dialog's conditions, and the local flavour's lists from the settings file.
TEST_F(FindarrQueries, TheStoredValueDialogLeavesItsConditions) {
    profile::ProfileBatch batch;
    batch.WriteString("UserType", "Count", "2");
    UserTypeItem member;
    member.Name = "会员";
    WriteRecord(batch, "UserType", "UserType1", member);
    ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
    Start();
    const QueryDialogSource source{g_DatabaseHolder.GetCfgPath(), g_DatabaseHolder.m_strPubTitle};
    const std::string pub = g_DatabaseHolder.m_strPubTitle;
    const struct {
        const char* name;
        std::function<void(DialogScript&)> script;
        std::string expected;  // pub|type|user|begin|end|duty
        const char* screenshot = nullptr;
    } cases[] = {
        {"all", [](DialogScript&) {}, "|||0|0|0"},
        {"picked and typed",
         [](DialogScript& s) {
             s.SelectIndex(IDC_QUERY_PUB_TITLE, 1);
             s.SelectIndex(IDC_QUERY_USER_TYPE, 1);
             s.Type(IDC_QUERY_USER_ID, "M00012345678");
             Dates(s, "2026-11-20 10:00", "2026-11-21 10:00");
         },
         pub + "|会员|M00012345|2026-11-20 00:00:00|2026-11-21 23:59:59|0", "findarr-142.png"},
        {"duty number, the user number kept",
         [](DialogScript& s) {
             s.SelectIndex(IDC_QUERY_USER_TYPE, 1);
             s.Type(IDC_QUERY_USER_ID, "M0001");
             ByDuty(kNov20Night)(s);
         },
         "||M0001|0|0|" + std::to_string(kNov20Night)},
        {"an empty duty number", records_testing::ByDutyNumber(""), "|||0|0|0"},
    };
    auto date = [](DATE d) {
        return d == 0 ? std::string("0") : text::FormatDate(d, "%Y-%m-%d %H:%M:%S");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQueryRsvIncomeDlg dialog(source);
        std::vector<std::string> types;
        bool focus = false;
        driver.OnNextDialog([&](DialogScript& s) {
            auto* combo = static_cast<CComboBox*>(s.Control(IDC_QUERY_USER_TYPE));
            for (int i = 0; i < combo->GetCount(); ++i) types.push_back(combo->GetLBText(i));
            focus = s.Dialog().Dialog()->focusWidget() == s.Control(IDC_QUERY_PUB_TITLE);
            c.script(s);
            if (c.screenshot) {
                EXPECT_TRUE(
                    ui::SaveWindowPng(s.Dialog().Dialog(), OutputFolder() + "/" + c.screenshot));
            }
            s.Click(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.Dialog()->windowTitle().toStdString(), "按条件查询“储值卡消费记录”");
        EXPECT_EQ(dialog.TemplateId(), 142u);
        EXPECT_TRUE(focus);
        // An item without its record adds nothing.
        EXPECT_EQ(types, (std::vector<std::string>{"全部", "会员"}));
        EXPECT_EQ(dialog.m_strPubTitle + "|" + dialog.m_strUserType + "|" + dialog.m_strUserID +
                      "|" + date(dialog.m_BeginDate) + "|" + date(dialog.m_EndDate) + "|" +
                      std::to_string(dialog.m_nDutyID),
                  c.expected);
        driver.Clear();
    }
    // The shared dialogs on this program's templates, the cafe alone in the pub list.
    const struct {
        std::function<UINT()> templateOf;
        UINT expected;
    } templates[] = {
        {[&] { return CQueryExchangeDutyDlg(source).TemplateId(); }, 136},
        {[&] { return CQueryBadDebtsDlg(source).TemplateId(); }, 137},
        {[&] { return CQueryCashIncomeDlg(source).TemplateId(); }, 138},
        {[&] { return CQueryUserInfoDlg(source).TemplateId(); }, 140},
        {[&] { return CQueryEventDlg(source).TemplateId(); }, 141},
        {[&] { return CQueryStafferUseHistoryDlg(source).TemplateId(); }, 143},
    };
    for (const auto& t : templates) EXPECT_EQ(t.templateOf(), t.expected);
}

}  // namespace
