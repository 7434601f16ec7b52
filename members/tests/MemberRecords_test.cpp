// The record maintenance dialog through its real controls: the kinds and their conditions, the
// lists and totals, the statistics, the deletion of what is listed, the report pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CRecordMaintainDlg.h"
#include "MemberFixture.h"
#include "PageViewer.h"
#include "RecordQueryDlgs.h"
#include "common_controls/ColorButton.h"
#include "common_controls/ColorStatic.h"
#include "ui/combo_box.h"
#include "ui/date_time_ctrl.h"
#include "ui/screenshot.h"

namespace {

using namespace member_testing;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What the operator chooses in a condition dialog; the defaults select everything.
struct Conditions {
    std::string member;
    DATE from = 0, to = 0;  // both 0: "忽略日期条件" ticked
    int event = 0;
    int settlement = 0;  // the entry: 0 "全部", 1 "未结算", 2 "已结算"
    std::string duty = "0";
    std::string pub;
    bool statistics = false;
};

class MemberRecords : public MemberProgram {
protected:
    void SetUp() override {
        MemberProgram::SetUp();
        // Sales: member, time, yuan, income way, duty, pub, settled.
        Sale("100", "46095.416666666664", 50, 1, 41, "一号店", 0);  // 03-14 10:00
        Sale("100", "46094.99965277778", 20, 2, 42, "一号店", 1);   // 03-13 23:59:30
        Sale("200", "46093.375", 30, 9, 41, "二号店", 0);           // 03-12 09:00
        Consume("100", "46095.416666666664", 15, 41, 0);
        Consume("200", "46095.458333333336", 40, 41, 1);  // 03-14 11:00
        Consume("100", "46094.5", 10, 42, 0);             // 03-13 12:00
        AddHistory("100", "46095.395833333336", 1, "1000000", 41);
        AddHistory("100", "46094.77777777778", 2, "NULL", 42);  // 03-13 18:40
        AddHistory("200", "46093.375", 4, "-25000", 41, "二号店");
    }
    void Sale(const std::string& id, const std::string& at, int yuan, int event, int duty,
              const std::string& pub, int settled) const {
        ASSERT_TRUE(folder.Execute(
            "Member.mdb",
            "INSERT INTO MemTab_RsvSale(MemberID, EventTm, AddMoney, Event, DutyID, PubTitle, "
            "Settlement, Flag) VALUES('" +
                id + "', " + at + ", " + std::to_string(yuan * 10000) + ", " +
                std::to_string(event) + ", " + std::to_string(duty) + ", '" + pub + "', " +
                std::to_string(settled) + ", 0)"));
    }
    void Consume(const std::string& id, const std::string& at, int yuan, int duty,
                 int settled) const {
        ASSERT_TRUE(folder.Execute(
            "Member.mdb",
            "INSERT INTO MemTab_RsvConsume(MemberID, EventTm, AddMoney, DutyID, PubTitle, "
            "Settlement, Flag) VALUES('" +
                id + "', " + at + ", " + std::to_string(yuan * 10000) + ", " +
                std::to_string(duty) + ", '一号店', " + std::to_string(settled) + ", 0)"));
    }

    // The dialog run from the frame; the body acts inside it, then "退出".
    void Maintain(const std::function<void(CRecordMaintainDlg&, ui_testing::DialogScript&)>& body) {
        bool ran = false;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            body(static_cast<CRecordMaintainDlg&>(script.Dialog()), script);
            ran = true;
            script.Click(IDOK);
        });
        Frame().ExecuteCommand(ID_MEMBER_RECORDS);
        EXPECT_TRUE(ran);
    }
    static void ShowKind(CRecordMaintainDlg& dialog, int kind) {
        CTreeCtrl& tree = dialog.Tree();
        HTREEITEM item = tree.GetRootItem();
        for (int i = 0; i < kind; ++i) item = tree.GetNextSiblingItem(item);
        tree.SelectItem(item);
    }
    // The query of the kind shown, with the conditions chosen (none: cancelled).
    void Query(ui_testing::DialogScript& script, const std::optional<Conditions>& chosen,
               const std::string& screenshot = {}) {
        driver.OnNextDialog([chosen, screenshot](ui_testing::DialogScript& c) {
            if (!screenshot.empty())
                EXPECT_TRUE(
                    ui::SaveWindowPng(c.Dialog().Dialog(), OutputFolder() + "/" + screenshot));
            if (!chosen) {
                c.Click(IDCANCEL);
                return;
            }
            c.Type(IDC_RECORD_MEMBER_ID, chosen->member);
            if (chosen->from != 0) {
                static_cast<CDateTimeCtrl*>(c.Control(IDC_RECORD_BEGIN))->SetTime(chosen->from);
                static_cast<CDateTimeCtrl*>(c.Control(IDC_RECORD_END))->SetTime(chosen->to);
            } else {
                c.Click(IDC_RECORD_IGNORE_DATES);
            }
            if (c.Dialog().GetDlgItem(IDC_RECORD_EVENT))
                c.SelectIndex(IDC_RECORD_EVENT, chosen->event);
            if (c.Dialog().GetDlgItem(IDC_RECORD_SETTLEMENT))
                c.SelectIndex(IDC_RECORD_SETTLEMENT, chosen->settlement);
            if (chosen->statistics) c.Click(IDC_RECORD_STATISTICS);
            c.Retype(IDC_RECORD_DUTY_ID, chosen->duty);
            if (!chosen->pub.empty()) {
                const int pub =
                    c.Dialog().GetDlgItem(IDC_RECORD_PUB) ? IDC_RECORD_PUB : IDC_HISTORY_PUB;
                static_cast<CComboBox*>(c.Control(pub))
                    ->setEditText(QString::fromStdString(chosen->pub));
            }
            c.Click(IDOK);
        });
        script.Click(IDC_MAINTAIN_QUERY);
    }
    // Every row as its cells joined by "|".
    static std::vector<std::string> Rows(const CListCtrl& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            std::string row;
            for (int c = 0; c < list.GetColumnCount(); ++c)
                row += (c ? "|" : "") + list.GetItemText(i, c);
            rows.push_back(row);
        }
        return rows;
    }
    static std::string Label(ui_testing::DialogScript& script, int id) {
        return static_cast<CColorStatic*>(script.Control(id))->GetText();
    }
    static std::string Golden(const char* name) {
        return ReadFile(std::string(NESTIVA_MEMBERS_TESTS) + "/golden/" + name);
    }
};

TEST_F(MemberRecords, TheDialogOpensOnTheSalesKindWithNothingListed) {
    Start();
    Maintain([&](CRecordMaintainDlg& dialog, ui_testing::DialogScript& script) {
        EXPECT_EQ(dialog.Dialog()->windowTitle().toStdString(), "营业记录维护");
        EXPECT_EQ(dialog.Kind(), kSalesKind);
        EXPECT_EQ(Label(script, IDC_MAINTAIN_TITLE), "请使用“查询”功能查询数据！");
        EXPECT_EQ(Label(script, IDC_MAINTAIN_TOTALS), "统计数据：");
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
        EXPECT_EQ(dialog.List().GetColumnCount(), 7);
        EXPECT_FALSE(script.IsEnabled(IDC_MAINTAIN_DELETE));
        std::vector<std::string> kinds;
        for (HTREEITEM i = dialog.Tree().GetRootItem(); i; i = dialog.Tree().GetNextSiblingItem(i))
            kinds.push_back(dialog.Tree().GetItemText(i) + "/" +
                            std::to_string(dialog.Tree().GetItemImage(i)));
        EXPECT_EQ(kinds, (std::vector<std::string>{"会员卡销售记录/0", "储值卡消费记录/1",
                                                   "会员历史记录/2"}));
        auto* title = static_cast<CColorStatic*>(script.Control(IDC_MAINTAIN_TITLE));
        EXPECT_EQ(title->GetBkColor(), RGB(120, 120, 120));
        EXPECT_EQ(title->GetTextColor(), RGB(255, 255, 255));
        for (int id :
             {int{IDC_MAINTAIN_QUERY}, int{IDC_MAINTAIN_DELETE}, int{IDC_MAINTAIN_REPORT}, IDOK}) {
            auto* button = dynamic_cast<CColorButton*>(script.Control(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_EQ(button->IconSize(), QSize(32, 32)) << id;
            EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor)) << id;
        }
        // Another kind without a query: its columns, the hint, nothing queried.
        ShowKind(dialog, kHistoryKind);
        EXPECT_EQ(dialog.List().GetColumnCount(), 6);
        EXPECT_EQ(Label(script, IDC_MAINTAIN_TITLE), "请使用“查询”功能查询数据！");
    });
}

TEST_F(MemberRecords, EachKindListsWhatItsConditionsSelectWithItsTotals) {
    Start();
    struct Case {
        const char* what;
        int kind;
        Conditions chosen;
        std::vector<std::string> rows;
        std::string totals;
        bool deletable;
    };
    const std::string s1 = "100|2026/03/14 10:00|￥50.00|储值卡会员开户|41|一号店|未结算";
    const std::string s2 = "100|2026/03/13 23:59|￥20.00|储值卡会员增加金额|42|一号店|已结算";
    const std::string s3 = "200|2026/03/12 09:00|￥30.00||41|二号店|未结算";
    const std::string c1 = "100|2026/03/14 10:00|￥15.00|41|一号店|未结算";
    const std::string c2 = "200|2026/03/14 11:00|￥40.00|41|一号店|已结算";
    const std::string c3 = "100|2026/03/13 12:00|￥10.00|42|一号店|未结算";
    const std::string h1 = "100|2026/03/14 09:30|开户|￥100.00|41|一号店";
    const std::string h2 = "100|2026/03/13 18:40|增加储值金|￥0.00|42|一号店";
    const std::string h3 = "200|2026/03/12 09:00|" + GetEventName(4) + "|￥-2.50|41|二号店";
    const Case cases[] = {
        {"sales, all", kSalesKind, {}, {s1, s2, s3}, "销售总额：￥100.00\t\t\t记录总数：3", true},
        {"sales not settled",
         kSalesKind,
         {.settlement = 1},
         {s1, s3},
         "销售总额：￥80.00\t\t\t记录总数：2",
         true},
        {"sales settled",
         kSalesKind,
         {.settlement = 2},
         {s2},
         "销售总额：￥20.00\t\t\t记录总数：1",
         true},
        {"sales of one whole day",
         kSalesKind,
         {.from = 46094.2, .to = 46094.2},
         {s2},
         "销售总额：￥20.00\t\t\t记录总数：1",
         true},
        {"sales of a duty",
         kSalesKind,
         {.duty = "41"},
         {s1, s3},
         "销售总额：￥80.00\t\t\t记录总数：2",
         true},
        {"sales by income way",
         kSalesKind,
         {.event = 2},
         {s2},
         "销售总额：￥20.00\t\t\t记录总数：1",
         true},
        {"sales of a member and a pub",
         kSalesKind,
         {.member = "200", .pub = "二号店"},
         {s3},
         "销售总额：￥30.00\t\t\t记录总数：1",
         true},
        {"sales of nobody",
         kSalesKind,
         {.member = "999"},
         {},
         "销售总额：￥0.00\t\t\t记录总数：0",
         false},
        {"consumption, all",
         kConsumptionKind,
         {},
         {c1, c2, c3},
         "消费总额：￥65.00\t\t\t记录总数：3",
         true},
        {"consumption not settled of a duty",
         kConsumptionKind,
         {.settlement = 1, .duty = "41"},
         {c1},
         "消费总额：￥15.00\t\t\t记录总数：1",
         true},
        {"consumption statistics, larger first",
         kConsumptionKind,
         {.statistics = true},
         {"200|1|￥40.00", "100|2|￥25.00"},
         "共2条消费统计记录",
         false},
        {"history, all", kHistoryKind, {}, {h1, h2, h3}, "记录总数：3", true},
        {"history of one whole day",
         kHistoryKind,
         {.from = 46094.9, .to = 46094.9},
         {h2},
         "记录总数：1",
         true},
        {"history by event", kHistoryKind, {.event = 1}, {h1}, "记录总数：1", true},
    };
    Maintain([&](CRecordMaintainDlg& dialog, ui_testing::DialogScript& script) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ShowKind(dialog, c.kind);
            Query(script, c.chosen);
            EXPECT_EQ(Rows(dialog.List()), c.rows);
            EXPECT_EQ(Label(script, IDC_MAINTAIN_TOTALS), c.totals);
            EXPECT_EQ(script.IsEnabled(IDC_MAINTAIN_DELETE), c.deletable);
        }
        // The statistics come back with their kind; the sales keep their last result.
        ShowKind(dialog, kSalesKind);
        EXPECT_EQ(Rows(dialog.List()), std::vector<std::string>{});
        EXPECT_EQ(Label(script, IDC_MAINTAIN_TITLE), "会员卡销售记录");
        ShowKind(dialog, kConsumptionKind);
        EXPECT_TRUE(dialog.IsStatisticsLayout());
        EXPECT_EQ(Rows(dialog.List()).size(), 2u);
        EXPECT_FALSE(script.IsEnabled(IDC_MAINTAIN_DELETE));
        // A cancelled history query lists what the kind keeps.
        ShowKind(dialog, kHistoryKind);
        Query(script, std::nullopt);
        EXPECT_EQ(Rows(dialog.List()), std::vector<std::string>{h1});
    });
}

TEST_F(MemberRecords, ADeletionRemovesExactlyTheRowsListed) {
    Start();
    Maintain([&](CRecordMaintainDlg& dialog, ui_testing::DialogScript& script) {
        Query(script, Conditions{.settlement = 1});
        ASSERT_EQ(dialog.List().GetItemCount(), 2);
        driver.AnswerMessageBox(IDNO);
        script.Click(IDC_MAINTAIN_DELETE);
        EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_RsvSale"), 3);
        driver.AnswerMessageBox(IDYES);
        script.Click(IDC_MAINTAIN_DELETE);
        ASSERT_EQ(driver.MessageBoxes().size(), 2u);
        EXPECT_EQ(driver.MessageBoxes()[1].text, "是否真的删除列表中所有“储值卡销售记录”？");
        EXPECT_EQ(driver.MessageBoxes()[1].caption, "警告");
        EXPECT_EQ(driver.MessageBoxes()[1].icon, ui::MessageIcon::Exclamation);
        EXPECT_EQ(folder.Query("Member.mdb", "SELECT AddMoney FROM MemTab_RsvSale"),
                  (std::vector<std::vector<std::string>>{{"200000"}}));
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
        EXPECT_EQ(Label(script, IDC_MAINTAIN_TOTALS), "");
        EXPECT_FALSE(script.IsEnabled(IDC_MAINTAIN_DELETE));
        ShowKind(dialog, kHistoryKind);
        ShowKind(dialog, kSalesKind);
        EXPECT_EQ(Label(script, IDC_MAINTAIN_TITLE), "请使用“查询”功能查询数据！");

        ShowKind(dialog, kHistoryKind);
        Query(script, Conditions{.member = "200"});
        driver.AnswerMessageBox(IDYES);
        script.Click(IDC_MAINTAIN_DELETE);
        EXPECT_EQ(driver.MessageBoxes().back().text, "是否真的删除列表中所有“会员历史记录”？");
        EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_History"), 2);
        EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_RsvConsume"), 3);

        // Records that cannot be removed are counted; the list is cleared all the same.
        ShowKind(dialog, kConsumptionKind);
        Query(script, Conditions{});
        ASSERT_TRUE(folder.Execute("Member.mdb", "DROP TABLE MemTab_RsvConsume"));
        driver.AnswerMessageBox(IDYES);
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_MAINTAIN_DELETE);
        EXPECT_EQ(driver.MessageBoxes().back().text, "3条记录删除失败！");
        EXPECT_EQ(driver.MessageBoxes().back().caption, "错误");
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
    });
}

TEST_F(MemberRecords, EachKindsReportIsItsPageAndAnEmptyResultGivesNone) {
    Start();
    const struct {
        int kind;
        Conditions chosen;
        const char* name;  // proposed
        const char* golden;
        const char* title;
        std::vector<std::string> texts;
    } pages[] = {
        {kSalesKind,
         {},
         "储值卡销售记录",
         "record_sales.htm",
         "会员储值卡销售记录",
         {"储值卡会员增加金额", "累计金额"}},
        {kConsumptionKind,
         {},
         "储值卡消费记录",
         "record_consumption.htm",
         "会员储值卡消费记录",
         {"￥40.00"}},
        {kConsumptionKind,
         {.statistics = true},
         "会员消费统计",
         "record_statistics.htm",
         "会员消费统计报表",
         {"￥25.00"}},
        {kHistoryKind,
         {},
         "会员历史记录",
         "record_history.htm",
         "会员历史记录",
         {"增加储值金", "二号店"}},
    };
    Maintain([&](CRecordMaintainDlg& dialog, ui_testing::DialogScript& script) {
        // Nothing queried yet: no page.
        const std::string none = OutputFolder() + "/record-none.htm";
        fs::remove(none);
        driver.AnswerChooser(none);
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_MAINTAIN_REPORT);
        EXPECT_EQ(driver.MessageBoxes().back().text, "生成报表失败，可能因为没有记录或未知错误！");
        EXPECT_EQ(driver.MessageBoxes().back().caption, "错误");
        EXPECT_FALSE(fs::exists(none));
        for (const auto& p : pages) {
            SCOPED_TRACE(p.name);
            ShowKind(dialog, p.kind);
            Query(script, p.chosen);
            const std::string path = OutputFolder() + "/" + p.name + ".htm";
            driver.Clear();
            driver.AnswerChooser(path);
            driver.AnswerMessageBox(IDNO);
            script.Click(IDC_MAINTAIN_REPORT);
            ASSERT_EQ(driver.FileChoices().size(), 1u);
            EXPECT_EQ(driver.FileChoices()[0].fileName, p.name);
            EXPECT_EQ(driver.MessageBoxes().back().text, "生成报表完成，是否立即查看？");
            EXPECT_EQ(ReadFile(path), Golden(p.golden));
            const ShownPage shown = ShowPage(driver, path);
            EXPECT_EQ(shown.title, p.title);
            for (const std::string& t : p.texts)
                EXPECT_NE(shown.text.find(t), std::string::npos) << t;
        }
        // A result without rows: no page.
        ShowKind(dialog, kSalesKind);
        Query(script, Conditions{.member = "999"});
        driver.Clear();
        driver.AnswerChooser(none);
        driver.AnswerMessageBox(IDOK);
        script.Click(IDC_MAINTAIN_REPORT);
        EXPECT_EQ(driver.MessageBoxes().back().text, "生成报表失败，可能因为没有记录或未知错误！");
        EXPECT_FALSE(fs::exists(none));
    });
}

TEST_F(MemberRecords, TheDialogsAsTheOperatorSeesThem) {
    Start();
    Maintain([&](CRecordMaintainDlg& dialog, ui_testing::DialogScript& script) {
        const char* names[] = {"sales", "consumption", "history"};
        const char* conditions[] = {"member-161.png", "member-162.png", "member-160.png"};
        for (int kind = kSalesKind; kind <= kHistoryKind; ++kind) {
            ShowKind(dialog, kind);
            Query(script, Conditions{}, conditions[kind]);
            EXPECT_TRUE(ui::SaveWindowPng(dialog.Dialog(),
                                          OutputFolder() + "/member-154-" + names[kind] + ".png"));
        }
    });
}

}  // namespace
