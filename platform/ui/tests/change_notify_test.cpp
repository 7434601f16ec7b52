#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <map>

#include "sample_dialog.h"
#include "ui/data_exchange.h"
#include "ui/spin_button_ctrl.h"
#include "ui_testing/ui_test.h"

namespace {

constexpr int IDC_NOTE = 1010;

// The sample dialog with a note and change handlers that count their runs; the minutes handler
// writes a negative entry back as 0, as a cash field's clamp does.
class WatchedDlg : public CSampleDlg {
public:
    WatchedDlg() {
        ui::SetControlId(new QPlainTextEdit(Dialog()), IDC_NOTE);
        OnControlNotify(EN_CHANGE, IDC_MINUTES, [this] {
            ++runs["minutes"];
            if (GetDlgItemText(IDC_MINUTES).rfind('-', 0) == 0) SetDlgItemText(IDC_MINUTES, "0");
        });
        OnControlNotify(CBN_SELCHANGE, IDC_USER_TYPE, [this] { ++runs["type"]; });
        OnControlNotify(EN_CHANGE, IDC_NOTE, [this] { ++runs["note"]; });
        OnControlNotify(BN_CLICKED, IDC_PAY_STORED, [this] { ++runs["stored"]; });
    }
    std::map<std::string, int> runs;

protected:
    BOOL OnInitDialog() override {
        CSampleDlg::OnInitDialog();
        SetDlgItemText(IDC_NOTE, "备注");
        return TRUE;
    }
};

TEST(ChangeNotifications, RunForTheOperatorsEditsOnlyAndNeverForWhatTheProgramWrites) {
    ui_testing::ScriptedModalDriver driver;
    WatchedDlg dialog;
    dialog.m_strNumber = "8";
    driver.AnswerMessageBox(IDYES);
    std::map<std::string, int> afterInit;
    std::string clamped;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        afterInit = dialog.runs;  // the data exchange filled every control
        script.Retype(IDC_MINUTES, "-");
        clamped = script.Text(IDC_MINUTES);
        script.Type(IDC_MINUTES, "7");
        dialog.Spin()->SetPos(12);  // the program's: no run
        script.PressKey(IDC_MINUTES, Qt::Key_Up);
        script.SelectIndex(IDC_USER_TYPE, 2);
        dialog.SetDlgItemText(IDC_NOTE, "新备注");
        script.Type(IDC_NOTE, "!");
        script.Click(IDC_PAY_STORED);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(afterInit.empty());
    EXPECT_EQ(clamped, "0");  // written back once, without running again
    EXPECT_EQ(dialog.runs, (std::map<std::string, int>{
                               {"minutes", 3}, {"type", 1}, {"note", 1}, {"stored", 1}}));
    EXPECT_EQ(dialog.m_nMinutes, 13);
    EXPECT_EQ(dialog.m_nUserType, 2);
}

}  // namespace
