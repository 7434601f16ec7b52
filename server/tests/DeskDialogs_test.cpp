// The password check and the business-hours reminder through their real controls.
#include <gtest/gtest.h>
#include <QDialog>
#include <QLineEdit>

#include "CBusinessTmTipDlg.h"
#include "CVerifyPswdDlg.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

class DeskDialogs : public ui_testing::UiTest {};

// The lambda runs inside DoModal, so it stores what it sees and the checks follow once the dialog
// has closed. "Admin" against "admin" shows that case counts: the first OK uses up the one queued
// message box answer, the second closes the dialog.
TEST_F(DeskDialogs, VerifyPswdKeepsAskingUntilTheEntryMatches) {
    CVerifyPswdDlg dialog(1, "admin");
    std::string prompt, selected;
    bool focusKept = false;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        prompt = script.Text(IDC_PSWD_PROMPT);
        script.Type(IDC_PSWD, "Admin");
        script.Click(IDOK);
        // The refused text must be selected with the focus still on the edit, so that the next
        // keystroke replaces it.
        auto* edit = static_cast<QLineEdit*>(script.Control(IDC_PSWD));
        selected = edit->selectedText().toStdString();
        focusKept = script.Dialog().Dialog()->focusWidget() == edit;
        script.Type(IDC_PSWD, "admin");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(prompt, "请输入管理员口令：");
    EXPECT_EQ(dialog.GetWindowText(), "验证口令");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "口令错误，请重新输入！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "失败");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(selected, "Admin");
    EXPECT_TRUE(focusKept);
}

TEST_F(DeskDialogs, VerifyPswdPromptsByKindLimitsTheEntryAndCancels) {
    // Indexed by the kind passed to the constructor. Kinds 0 and 7 lie just outside the known 1 to
    // 6 and must give an empty prompt, not a neighbour's text.
    const char* prompts[] = {"",
                             "请输入管理员口令：",
                             "请输入老板口令：",
                             "请输入会员口令：",
                             "请输入服务员口令：",
                             "请输入交接班口令：",
                             "请输入查看班次数据口令：",
                             ""};
    for (int kind = 0; kind <= 7; ++kind) {
        CVerifyPswdDlg dialog(kind, "x");
        std::string prompt, typed;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            prompt = script.Text(IDC_PSWD_PROMPT);
            // Eleven characters are typed and ten must remain: the edit drops the last one.
            script.Type(IDC_PSWD, "12345678901");
            typed = script.Text(IDC_PSWD);
            script.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(prompt, prompts[kind]) << kind;
        EXPECT_EQ(typed, "1234567890");
    }
    // Cancel closes without comparing the entry, so eight wrong entries raise no box.
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DeskDialogs, VerifyPswdWithNoPasswordSetAcceptsAnEmptyEntry) {
    CVerifyPswdDlg dialog(4, "");
    // No message box answer is queued, because OK on the untouched field has to succeed at the
    // first click.
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(DeskDialogs, BusinessTmTipShowsItsTextUntilOk) {
    CBusinessTmTipDlg dialog(
        "按照国家规定，还有2分钟停止营业，请作好下机准备，并在24：00准时下机！");
    // The text is read while the dialog is open; the caption can still be asked for after DoModal.
    std::string shown;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        shown = script.Text(IDC_BUSINESS_TM_TEXT);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetWindowText(), "营业时间提示");
    EXPECT_EQ(shown, "按照国家规定，还有2分钟停止营业，请作好下机准备，并在24：00准时下机！");
}

}  // namespace
