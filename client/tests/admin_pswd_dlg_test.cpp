// The administrator password dialog through its real controls, offscreen.
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <chrono>

#include "ClientFolder.h"
#include "password/AdminPswdDlg.h"
#include "password/Des.h"
#include "res/Resource.h"
#include "ui/wnd.h"
#include "ui_testing/ui_test.h"
#include "utility/SysUtility.h"

namespace {

class AdminPswdDlgTest : public ui_testing::UiTest {
protected:
    ClientFolder folder;
    CSysUtility utility;

    void SetUp() override {
        folder.Put("install.cfg", "[Install]\r\nClientKeyText=abcdefghi1234jk\r\n");
        utility.SetProgramFolder(folder.folder);
        ASSERT_TRUE(utility.LoadSettings());
        CDes().EncryptText(utility.m_strAdminPswd, "Admin9", utility.KeyText());
    }
};

TEST_F(AdminPswdDlgTest, TheRightPasswordIsAccepted) {
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "验证口令");
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), s.Control(IDC_ADMINPSWD));
        s.Type(IDC_ADMINPSWD, "Admin9");
        s.Click(IDOK);
    });
    CAdminPswdDlg dialog(utility);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(AdminPswdDlgTest, AWrongPasswordIsRefusedWithTheBoxAndTheTextSelected) {
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        s.Type(IDC_ADMINPSWD, "admin9");  // passwords differ by case
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        auto* edit = static_cast<QLineEdit*>(s.Control(IDC_ADMINPSWD));
        EXPECT_EQ(edit->selectedText(), "admin9");
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), edit);
        s.Click(IDCANCEL);
    });
    CAdminPswdDlg dialog(utility);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "失败");
    EXPECT_EQ(driver.MessageBoxes()[0].text, "口令错误，请重新输入！");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
}

TEST_F(AdminPswdDlgTest, WithNoStoredTextOnlyTheEmptyPasswordIsAccepted) {
    utility.m_strAdminPswd.clear();
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& s) {
        s.Type(IDC_ADMINPSWD, "x");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Retype(IDC_ADMINPSWD, "");
        s.Click(IDOK);  // checked once the wait is over
        EXPECT_TRUE(s.WaitUntil([&] { return !s.IsOpen(); }, 15000));
    });
    CAdminPswdDlg dialog(utility);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(AdminPswdDlgTest, EachRefusalDoublesTheWaitWhileOtherTimersGoOn) {
    // A window of the agent whose timer must keep ticking during the waits.
    struct Ticking : CWnd {
        Ticking() : CWnd(new QWidget) {}
        int ticks = 0;
        void OnTimer(UINT_PTR) override { ++ticks; }
    } other;
    other.SetTimer(7, 50);
    const int& ticks = other.ticks;

    using Clock = std::chrono::steady_clock;
    Clock::time_point secondRefusal{}, accepted{};
    int delayAfterTwo = 0;
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    CAdminPswdDlg dialog(utility);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        s.Type(IDC_ADMINPSWD, "wrong1");
        s.Click(IDOK);
        EXPECT_EQ(dialog.CurrentDelayMs(), 1000);
        s.Retype(IDC_ADMINPSWD, "wrong2");
        s.Click(IDOK);  // waits 1 s before it is checked
        EXPECT_TRUE(s.WaitUntil([&] { return driver.MessageBoxes().size() == 2; }, 15000));
        secondRefusal = Clock::now();
        delayAfterTwo = dialog.CurrentDelayMs();
        const int ticksBefore = ticks;
        s.Retype(IDC_ADMINPSWD, "Admin9");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        EXPECT_TRUE(s.WaitUntil([&] { return !s.IsOpen(); }, 15000));
        accepted = Clock::now();
        EXPECT_GT(ticks, ticksBefore + 5);  // the event loop ran throughout
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(delayAfterTwo, 2000);
    EXPECT_GE(accepted - secondRefusal, std::chrono::milliseconds(1900));
    other.KillTimer(7);
}

}  // namespace
