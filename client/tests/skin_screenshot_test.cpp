// Screenshots of the skinned dialog in each drawing mode and of the password dialog, on a real
// X server (an Xvfb of the test's own); kept in the test's build folder.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstring>
#include <filesystem>

#include "ClientFolder.h"
#include "agent/LockBarDlg.h"
#include "agent/LoginDlg.h"
#include "common_controls/ColorButton.h"
#include "common_controls/ColorStatic.h"
#include "password/AdminPswdDlg.h"
#include "policy/SecurityPage.h"
#include "res/Resource.h"
#include "selfservice/SelfServiceDlgs.h"
#include "settings/ConfigSheet.h"
#include "shell/shell_link.h"
#include "skin/BitmapDialog.h"
#include "system/recording_system.h"
#include "system_testing/x_server.h"
#include "ui/list_ctrl.h"
#include "ui/property_sheet.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"
#include "utility/SysUtility.h"

namespace {

class SkinScreenshots : public ui_testing::UiTest {
protected:
    std::string Shot(const std::string& name) { return OutputFolder() + "/" + name + ".png"; }
};

// The lock bar's picture with three picture buttons and the cafe's name over it.
class CLockBarPicture : public CBitmapDialog {
public:
    explicit CLockBarPicture(int mode) : CBitmapDialog(187) {
        SetWindowText("网吧");
        Dialog()->resize(mode == kTile ? 480 : 620, mode == kTile ? 72 : 150);
        caption_ = new CColorStatic(Dialog());
        caption_->SetText("星光网吧").SetTextColor(RGB(255, 255, 0)).SetFontSize(25).SetFontBold(1);
        caption_->setGeometry(12, 18, 220, 36);
        const int left[] = {262, 336, 410};
        for (int i = 0; i < 3; ++i) {
            auto* button = new CColorButton(Dialog());
            AttachButton(button, static_cast<UINT>(1057 + i));
            button->setGeometry(left[i], 8, 68, 56);
            button->SetAlign(CColorButton::kAlignLeft);
            button->SetBtnCursor(IDC_HANDCURSOR);
            button->SetInactiveBgColor(RGB(255, 255, 255), 0);
            button->SetActiveBgColor(RGB(255, 255, 255), 0);
            button->SetShowText(FALSE);
            button->SetTransparent();
        }
        SetBackground(IDB_LOCKBAR, mode);
    }

private:
    CColorStatic* caption_;
};

TEST_F(SkinScreenshots, EachDrawingModeOnTheXServer) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const struct {
        int mode;
        const char* name;
    } modes[] = {{CBitmapDialog::kTile, "lock_bar_tiled"},
                 {CBitmapDialog::kStretch, "lock_bar_stretched"},
                 {CBitmapDialog::kCentre, "lock_bar_centred"}};
    CDib picture;
    ASSERT_TRUE(picture.LoadResource(IDB_LOCKBAR));
    QImage reference(picture.Width(), picture.Height(), QImage::Format_RGB32);
    QPainter painter(&reference);
    picture.Draw(painter, 0, 0);
    painter.end();

    for (const auto& m : modes) {
        CLockBarPicture dialog(m.mode);
        dialog.Dialog()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Dialog()));
        ASSERT_TRUE(ui::SaveWindowPng(dialog.Dialog(), Shot(m.name))) << m.name;
        const QImage shot =
            QImage(QString::fromStdString(Shot(m.name))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        if (m.mode == CBitmapDialog::kTile) {
            // Under a transparent button the picture's plate shows.
            EXPECT_EQ(shot.pixel(300, 40), reference.pixel(300, 40)) << m.name;
            EXPECT_EQ(shot.pixel(100, 60), reference.pixel(100, 60)) << m.name;
        } else if (m.mode == CBitmapDialog::kCentre) {
            EXPECT_EQ(shot.pixel(70 + 240, 39 + 40), reference.pixel(240, 40)) << m.name;
        } else {
            EXPECT_EQ(shot.pixel(619, 149), reference.pixel(479, 71)) << m.name;
        }
    }
}

TEST_F(SkinScreenshots, ThePasswordDialog) {
    const std::string shot = Shot("admin_pswd_dialog");
    ClientFolder folder;
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    ASSERT_TRUE(utility.LoadSettings());
    CAdminPswdDlg dialog(utility);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        s.Type(IDC_ADMINPSWD, "secret");
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), shot));
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SkinScreenshots, TheSecurityPage) {
    const std::string shot = Shot("security_page");
    ClientFolder folder;
    pcsystem::ScopedRecordingSystem pc;
    CSecurityPolicy policy;
    CSecurityPage page(policy, folder.Path("nestiva.cfg"));
    CPropertySheet sheet("系统设置");
    sheet.AddPage(&page);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), shot));
        s.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(SkinScreenshots, TheLockBarAndTheLogOnDialog) {
    // Before the agent makes its program folder the current one.
    const std::string barShot = Shot("lock_bar");
    const std::string loginShot = Shot("logon_dialog");
    ClientFolder folder;
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    ASSERT_TRUE(utility.LoadSettings());
    utility.m_ClientSetting.PubTitle = "星光网吧";
    CLockBarDlg bar(utility);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.Dialog().Dialog()));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), barShot));
    });
    bar.DoModal();
    const QImage shot(QString::fromStdString(barShot));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(387, 240));

    CLoginDlg login(utility);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        s.Type(IDC_LOGON_CARDNO, "A0012");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.Dialog().Dialog()));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), loginShot));
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_FALSE(QImage(QString::fromStdString(loginShot)).isNull());
}

TEST_F(SkinScreenshots, TheSystemParametersPageAndTheConsumptionDialog) {
    const std::string sheetShot = Shot("settings_sheet");
    const std::string consumeShot = Shot("consume_info");
    const std::string shortcutShot = Shot("shortcut_page");
    ClientFolder folder;
    CSysUtility utility;
    utility.SetProgramFolder(folder.folder);
    ASSERT_TRUE(utility.LoadSettings());
    utility.m_ClientSetting.Server.ServerIPAddr = "192.168.0.2";
    utility.m_ClientSetting.PubTitle = "星光网吧";
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        static_cast<CPropertySheet&>(s.Dialog()).SetActivePage(3);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.Dialog().Dialog()));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), sheetShot));
        s.Click(IDCANCEL);
    });
    CConfigSheet sheet(utility, "系统设置");
    sheet.DoModal();
    EXPECT_FALSE(QImage(QString::fromStdString(sheetShot)).isNull());

    unsigned char reply[136] = {};
    reply[0] = 1;
    const double start = 46023.25;  // 2026-01-01 06:00
    std::memcpy(reply + 8, &start, 8);
    const std::int64_t amounts[] = {51234, 1000000, 0};
    std::memcpy(reply + 16, amounts, sizeof amounts);
    std::memcpy(reply + 40, "120", 3);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.Dialog().Dialog()));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), consumeShot));
        s.Click(IDCANCEL);
    });
    CConsumeInfoDlg consume(utility, reply, CConsumeInfoDlg::kCheckOut);
    consume.DoModal();
    EXPECT_FALSE(QImage(QString::fromStdString(consumeShot)).isNull());

    // The shortcut page over two pages of links, one of them an address.
    for (const char* page : {"Internet", "Games"})
        std::filesystem::create_directories(folder.Path(page));
    for (const char* name : {"浏览器", "聊天", "邮件"}) {
        shell::ShellLink link;
        link.SetPath("/usr/bin/true");
        ASSERT_TRUE(link.Save(folder.Path(std::string("Internet/") + name + ".lnk")));
    }
    folder.Put("Internet/网站.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
    folder.Put("Internet/更新.bat", "@echo off");
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        auto& shown = static_cast<CConfigSheet&>(s.Dialog());
        shown.SetActivePage(2);
        ASSERT_TRUE(s.WaitUntil([&] { return shown.ShortcutPage().List().GetItemCount() == 5; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.Dialog().Dialog()));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), shortcutShot));
        s.Click(IDCANCEL);
    });
    CConfigSheet shortcuts(utility, "系统设置");
    shortcuts.DoModal();
    EXPECT_FALSE(QImage(QString::fromStdString(shortcutShot)).isNull());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "nestiva-xvfb-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    int result = 1;
    {
        system_testing::XServer server(system_testing::XServer::Kind::Xvfb, folder);
        if (!server.Ok()) {
            std::fprintf(stderr, "no X server for the screenshots: %s\n", server.Reason().c_str());
        } else {
            ::setenv("DISPLAY", server.Display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            QApplication application(argc, argv);
            result = RUN_ALL_TESTS();
        }
    }
    std::filesystem::remove_all(folder);
    return result;
}
