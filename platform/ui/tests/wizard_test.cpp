#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/data_exchange.h"
#include "ui/property_sheet.h"
#include "ui_testing/ui_test.h"

namespace {

// The operator's view of the wizard's buttons: a word per button that is shown, capitalised
// when it may be pressed.
std::string Buttons(ui_testing::DialogScript& script) {
    std::string shown;
    const std::pair<UINT, std::string> buttons[] = {
        {ID_WIZBACK, "back"}, {ID_WIZNEXT, "next"}, {ID_WIZFINISH, "finish"}};
    for (const auto& [id, word] : buttons) {
        if (!script.IsShown(static_cast<int>(id))) continue;
        std::string w = word;
        if (script.IsEnabled(static_cast<int>(id))) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        shown += (shown.empty() ? "" : " ") + w;
    }
    return shown;
}

struct StepPage : CPropertyPage {
    StepPage(UINT templateId, const char* caption) : CPropertyPage(templateId, caption) {}
    int inits = 0;

protected:
    BOOL OnInitDialog() override {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    CPropertySheet* Sheet() const { return GetSheet(); }
};

// Step 1: a condition must be chosen; without any to choose only Cancel leaves.
struct ConditionPage : StepPage {
    ConditionPage() : StepPage(164, "第一步：选择匹配条件") {
        auto* box = new QCheckBox(QStringLiteral("普通用户 / 局域网"), Dialog());
        AttachButton(box, 1130);
    }
    bool candidates = true;
    int chosen = 0;

protected:
    BOOL OnSetActive() override {
        if (inits == 1 && !activated) {
            activated = true;
            if (!candidates) {
                MessageBox("所有的匹配条件都已经被使用，本价格方案无效！");
                Sheet()->SetWizardButtons(PSWIZB_DISABLEDFINISH);
            } else {
                Sheet()->SetWizardButtons(PSWIZB_NEXT);
            }
        }
        return StepPage::OnSetActive();
    }
    LRESULT OnWizardNext() override {
        UpdateData(TRUE);
        if (chosen == 0) {
            MessageBox("至少必须选择一个匹配条件！");
            return -1;
        }
        return 0;
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 1130, chosen); }

private:
    bool activated = false;
};

// Step 2: a name is needed.
struct NamePage : StepPage {
    NamePage() : StepPage(163, "第二步：设置价格方案名称及基本收费") {
        ui::SetControlId(new QLineEdit(Dialog()), 1093);
    }
    std::string name;

protected:
    BOOL OnSetActive() override {
        if (inits == 1 && !activated) {
            activated = true;
            Sheet()->SetWizardButtons(PSWIZB_NEXT);
        }
        return StepPage::OnSetActive();
    }
    LRESULT OnWizardNext() override {
        if (!UpdateData(TRUE)) return -1;
        if (name.empty()) {
            MessageBox("必须指定价格方案的名字！");
            return -1;
        }
        return 0;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1093, name);
        DDV_MaxChars(pDX, name, 16);
    }

private:
    bool activated = false;
};

// Step 3: leaving by Next offers Finish.
struct SectionPage : StepPage {
    SectionPage() : StepPage(166, "第三步：添加时段优惠项目") {}

protected:
    BOOL OnSetActive() override {
        if (inits == 1 && !activated) {
            activated = true;
            Sheet()->SetWizardButtons(PSWIZB_NEXT);
        }
        return StepPage::OnSetActive();
    }
    LRESULT OnWizardNext() override {
        Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return 0;
    }

private:
    bool activated = false;
};

// Step 4: a shown limit of 0 to 1,440; Back offers Next again; Finish takes the flag.
struct SumPage : StepPage {
    SumPage() : StepPage(167, "第四步：添加累计时间优惠项目") {
        ui::SetControlId(new QLineEdit(Dialog()), 1054);
    }
    int minutes = 0;
    int finishes = 0;

protected:
    BOOL OnSetActive() override {
        if (inits == 1 && !activated) {
            activated = true;
            Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        }
        return StepPage::OnSetActive();
    }
    LRESULT OnWizardBack() override {
        Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        return 0;
    }
    BOOL OnWizardFinish() override {
        ++finishes;
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1054, minutes);
        DDV_MinMaxInt(pDX, minutes, 0, 1440);
    }

private:
    bool activated = false;
};

class WizardTest : public ui_testing::UiTest {
protected:
    explicit WizardTest(CWnd* parent = nullptr) : wizard("添加价格方案", parent) {
        wizard.AddPage(&condition);
        wizard.AddPage(&name);
        wizard.AddPage(&section);
        wizard.AddPage(&sum);
        wizard.SetWizardMode();
    }
    ConditionPage condition;
    NamePage name;
    SectionPage section;
    SumPage sum;
    CPropertySheet wizard;
};

TEST_F(WizardTest, ButtonsFollowEachPageAndTransitionAndFinishEndsTheRun) {
    std::vector<std::string> seen;
    driver.AnswerMessageBox(IDOK);  // nothing chosen
    driver.AnswerMessageBox(IDOK);  // no name
    driver.AnswerMessageBox(IDOK);  // 2,000 minutes
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        seen.push_back(Buttons(script));
        EXPECT_FALSE(script.Click(ID_WIZFINISH));  // hidden: Next stands there
        script.Click(ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActiveIndex(), 0);
        script.Click(1130);
        script.Click(ID_WIZNEXT);
        seen.push_back(Buttons(script));
        script.Click(ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActiveIndex(), 1);
        script.Type(1093, "白天");
        script.PressKey(1093, Qt::Key_Return);  // Return is Next
        seen.push_back(Buttons(script));
        script.Click(ID_WIZNEXT);
        seen.push_back(Buttons(script));
        script.Retype(1054, "2000");
        script.Click(ID_WIZBACK);  // the handler set the buttons; the range kept the page
        EXPECT_EQ(wizard.GetActiveIndex(), 3);
        seen.push_back(Buttons(script));
        script.Retype(1054, "30");
        script.Click(ID_WIZBACK);
        EXPECT_EQ(wizard.GetActiveIndex(), 2);
        seen.push_back(Buttons(script));
        script.Click(ID_WIZBACK);
        script.Click(ID_WIZBACK);
        EXPECT_EQ(wizard.GetActiveIndex(), 0);
        seen.push_back(Buttons(script));
        script.Click(ID_WIZNEXT);
        script.Click(ID_WIZNEXT);
        script.Click(ID_WIZNEXT);
        seen.push_back(Buttons(script));
        script.Retype(1054, "2000");
        EXPECT_TRUE(script.Click(ID_WIZFINISH));  // Finish does not validate
    });
    EXPECT_EQ(wizard.DoModal(), static_cast<INT_PTR>(ID_WIZFINISH));
    // A page shown again keeps the buttons set last.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"back Next", "back Next", "back Next", "Back Finish",
                                        "Back Next", "Back Next", "Back Next", "Back Finish"}));
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "至少必须选择一个匹配条件！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "必须指定价格方案的名字！");
    EXPECT_EQ(driver.MessageBoxes()[2].text, "请输入一个在 0 和 1440 之间的整数。");
    EXPECT_EQ(name.name, "白天");
    EXPECT_EQ(sum.finishes, 1);
    for (const StepPage* page : {static_cast<StepPage*>(&condition), static_cast<StepPage*>(&name),
                                 static_cast<StepPage*>(&section), static_cast<StepPage*>(&sum)}) {
        EXPECT_EQ(page->inits, 1) << page->Caption();
    }
}

TEST_F(WizardTest, WithNothingToChooseOnlyCancelLeaves) {
    condition.candidates = false;
    driver.AnswerMessageBox(IDOK);
    std::string buttons;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        buttons = Buttons(script);
        EXPECT_FALSE(script.Click(ID_WIZFINISH));
        EXPECT_FALSE(script.Click(ID_WIZNEXT));
        script.PressKey(1130, Qt::Key_Return);
        EXPECT_TRUE(script.IsOpen());
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(buttons, "back finish");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "所有的匹配条件都已经被使用，本价格方案无效！");
}

// A settings page with a button that runs the wizard, as a price page would.
struct SchemesPage : CPropertyPage {
    SchemesPage() : CPropertyPage(139, "价格标准") {
        AttachButton(new QPushButton(QStringLiteral("添加"), Dialog()), 1200);
        OnCommandId(1200, [this] { results.push_back(static_cast<int>(onAdd())); });
    }
    std::function<INT_PTR()> onAdd;
    std::vector<int> results;
};

// A page that polls with a timer while it is up.
struct PollingPage : CPropertyPage {
    PollingPage() : CPropertyPage(150, "网络成员") {}
    int ticks = 0;
    int destroyed = 0;

protected:
    BOOL OnInitDialog() override {
        SetTimer(2, 10);
        return CPropertyPage::OnInitDialog();
    }
    void OnTimer(UINT_PTR) override { ++ticks; }
    void OnDestroy() override { ++destroyed; }
};

TEST(SheetEnd, ThePagesThatWereCreatedEndWithTheSheetAndTheirTimersStop) {
    ui_testing::ScriptedModalDriver driver;
    StepPage first(139, "价格标准");
    PollingPage polling;
    PollingPage never;
    CPropertySheet sheet("系统设置");
    sheet.AddPage(&first);
    sheet.AddPage(&polling);
    sheet.AddPage(&never);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        sheet.SetActivePage(1);
        EXPECT_TRUE(script.WaitUntil([&] { return polling.ticks >= 2; }));
        script.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(polling.destroyed, 1);
    EXPECT_EQ(never.destroyed, 0);  // never created
    const int ticks = polling.ticks;
    QTest::qWait(60);
    EXPECT_EQ(polling.ticks, ticks);
}

TEST(WizardInsideAPage, RunsModallyFromThePageAndCreatesItsPagesAgainEachRun) {
    ui_testing::ScriptedModalDriver driver;
    SchemesPage schemes;
    CPropertySheet settings("系统设置");
    settings.AddPage(&schemes);
    ConditionPage condition;
    NamePage name;
    int runs = 0;
    schemes.onAdd = [&] {
        CPropertySheet wizard("添加价格方案", &schemes);
        wizard.AddPage(&condition);
        wizard.AddPage(&name);
        wizard.SetWizardMode();
        ++runs;
        return wizard.DoModal();
    };
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Click(1200);
        EXPECT_TRUE(script.IsOpen());  // the sheet outlives the wizard
        script.Click(1200);
        script.Click(IDOK);
    });
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Click(1130);
        script.Click(ID_WIZNEXT);
        EXPECT_EQ(Buttons(script), "back Next");
        script.Click(IDCANCEL);
    });
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        EXPECT_EQ(script.Text(1093), "");
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(settings.DoModal(), IDOK);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(schemes.results, (std::vector<int>{IDCANCEL, IDCANCEL}));
    EXPECT_EQ(condition.inits, 2);  // once in each run
    EXPECT_EQ(name.inits, 1);
    EXPECT_EQ(driver.Dialogs(),
              (std::vector<std::string>{"系统设置", "添加价格方案", "添加价格方案"}));
}

}  // namespace
