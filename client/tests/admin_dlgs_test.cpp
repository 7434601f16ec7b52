// The automatic log-on data and the About box through their real controls.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include "AgentFixture.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "selfservice/AdminDlgs.h"
#include "selfservice/SelfServiceParts.h"
#include "text/gbk.h"
#include "ui_testing/dialog_script.h"

namespace {

using ui_testing::DialogScript;

class AdminDlgs : public client_testing::AgentTest {};

TEST_F(AdminDlgs, AutoLogonKeepsNamesAndDeletesAnyStoredPassword) {
    const char* key = CAutoLogonDlg::kWinlogonKey;
    registry::WriteString(HKEY_LOCAL_MACHINE, key, "DefaultUserName", "kiosk");
    registry::WriteString(HKEY_LOCAL_MACHINE, key, "DefaultDomainName", "CAFE");
    registry::WriteString(HKEY_LOCAL_MACHINE, key, "DefaultPassword", "secret");
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "设置自动登录信息");
        EXPECT_EQ(s.Text(IDC_AUTOLOGON_USER), "kiosk");
        EXPECT_EQ(s.Text(IDC_AUTOLOGON_DOMAIN), "CAFE");
        EXPECT_EQ(s.Text(IDC_AUTOLOGON_PASSWORD), "");
        EXPECT_FALSE(s.IsEnabled(IDC_AUTOLOGON_PASSWORD));
        EXPECT_TRUE(s.IsShown(IDC_AUTOLOGON_NOTE));
        s.Retype(IDC_AUTOLOGON_USER, "guest");
        s.Click(IDOK);
    });
    CAutoLogonDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, key, "DefaultUserName"), "guest");
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, key, "DefaultDomainName"), "CAFE");
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, key, "DefaultPassword", "(none)"), "(none)");
}

TEST_F(AdminDlgs, AboutShowsTheMakerAndShiftBypassesTheKeys) {
    // Profile files are GBK text.
    folder.Put(
        "install.cfg",
        text::GbkFromUtf8("[Install]\r\nClientKeyText=abcdefghi1234xy\r\nMaker1=某某软件公司\r\n"
                          "Maker2=www.example.test\r\n"));
    driver.AnswerMessageBox(IDNO);
    driver.AnswerMessageBox(IDYES);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "关于 Nestiva");
        EXPECT_EQ(s.Text(IDC_ABOUT_VERSION), "Nestiva4客户版(版本号：4.3.0.1)");
        EXPECT_EQ(s.Text(IDC_ABOUT_MAKER), "某某软件公司\nwww.example.test");
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
            QApplication::sendEvent(s.Control(IDOK), &press);
            EXPECT_TRUE(s.IsOpen()) << key;
        }
        s.Click(IDC_ABOUT_POWEROFF);  // No
        s.Click(IDC_ABOUT_POWEROFF);  // Yes
        s.Click(IDOK);
    });
    CSelfServiceParts parts;
    parts.ShowAbout(utility);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "真的要关闭计算机吗？");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "询问");
    int powerOffs = 0;
    for (const auto& r : pc->Requests()) powerOffs += r == "PowerOff";
    EXPECT_EQ(powerOffs, 1);
}

}  // namespace
