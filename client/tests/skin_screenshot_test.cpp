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

// The lock bar's picture in a window of the given size, with three transparent picture
// buttons and the cafe's name over it.
class CLockBarPicture : public CBitmapDialog {
public:
    CLockBarPicture(int mode, QSize size) : CBitmapDialog(187) {
        SetWindowText("网吧");
        Dialog()->resize(size);
        caption_ = new CColorStatic(Dialog());
        caption_->SetText("星光网吧").SetTextColor(RGB(255, 255, 0)).SetFontSize(25).SetFontBold(1);
        caption_->setGeometry(16, 24, 355, 40);
        const int left[] = {30, 145, 260};
        for (int i = 0; i < 3; ++i) {
            auto* button = new CColorButton(Dialog());
            AttachButton(button, static_cast<UINT>(1057 + i));
            button->setGeometry(left[i], 150, 96, 64);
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

// The lock bar's picture drawn as it is.
QImage LockBarPicture() {
    CDib picture;
    if (!picture.LoadResource(IDB_LOCKBAR)) return {};
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    QPainter painter(&image);
    picture.Draw(painter, 0, 0);
    return image;
}

TEST_F(SkinScreenshots, EachDrawingModeOnTheXServer) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const QImage reference = LockBarPicture();
    ASSERT_FALSE(reference.isNull());
    const QSize picture = reference.size();
    const struct {
        int mode;
        const char* name;
        QSize window;
    } modes[] = {{CBitmapDialog::kTile, "lock_bar_tiled", picture},
                 {CBitmapDialog::kStretch, "lock_bar_stretched", picture + QSize(233, 60)},
                 {CBitmapDialog::kCentre, "lock_bar_centred", picture + QSize(133, 60)}};
    for (const auto& m : modes) {
        CLockBarPicture dialog(m.mode, m.window);
        dialog.Dialog()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Dialog()));
        ASSERT_TRUE(ui::SaveWindowPng(dialog.Dialog(), Shot(m.name))) << m.name;
        const QImage shot =
            QImage(QString::fromStdString(Shot(m.name))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        if (m.mode == CBitmapDialog::kTile) {
            // Under a transparent button the picture's plate shows.
            EXPECT_EQ(shot.pixel(78, 182), reference.pixel(78, 182)) << m.name;
            EXPECT_EQ(shot.pixel(100, 130), reference.pixel(100, 130)) << m.name;
        } else if (m.mode == CBitmapDialog::kCentre) {
            const QPoint offset((m.window.width() - picture.width()) / 2,
                                (m.window.height() - picture.height()) / 2);
            EXPECT_EQ(shot.pixel(offset + QPoint(5, 130)), reference.pixel(5, 130)) << m.name;
        } else {
            EXPECT_EQ(shot.pixel(m.window.width() - 1, m.window.height() - 1),
                      reference.pixel(picture.width() - 1, picture.height() - 1))
                << m.name;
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
    std::vector<QRect> buttons;
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.Dialog().Dialog()));
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Dialog(), barShot));
        for (int id : {IDC_LOCKBAR_LOGON, IDC_LOCKBAR_ADMIN, IDC_LOCKBAR_ABOUT})
            buttons.push_back(s.Control(id)->geometry());
    });
    bar.DoModal();
    const QImage shot =
        QImage(QString::fromStdString(barShot)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(387, 240));

    // The picture is one bar (it tiles once), and each button sits on its plate: light just
    // inside the button's edges, the dark ground just outside them; through the transparent
    // button the plate itself shows.
    const QImage picture = LockBarPicture();
    ASSERT_EQ(picture.size(), shot.size());
    const auto light = [&](QPoint p) { return qGray(picture.pixel(p)) > 150; };
    ASSERT_EQ(buttons.size(), 3u);
    for (const QRect& button : buttons) {
        for (int i = 0; i <= 4; ++i) {
            const int x = button.left() + (button.width() - 1) * i / 4;
            const int y = button.top() + (button.height() - 1) * i / 4;
            EXPECT_TRUE(light({x, button.top() + 2}) && light({x, button.bottom() - 2}) &&
                        light({button.left() + 2, y}) && light({button.right() - 2, y}))
                << "no plate along the edges of the button at " << button.x() << "," << button.y();
            EXPECT_FALSE(light({x, button.top() - 3}) || light({x, button.bottom() + 3}) ||
                         light({button.left() - 3, y}) || light({button.right() + 3, y}))
                << "the plate reaches past the button at " << button.x() << "," << button.y();
        }
        const QPoint inside = button.topLeft() + QPoint(6, button.height() / 2);
        EXPECT_EQ(shot.pixel(inside), picture.pixel(inside));
    }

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

    requestbody::ConsumeInfo reply;
    reply.Status = 1;
    reply.BeginTm = 46023.25;  // 2026-01-01 06:00
    reply.UsageFee = Money::FromUnits(51234);
    reply.RsvLeft = Money::FromUnits(1000000);
    reply.Points = "120";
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
