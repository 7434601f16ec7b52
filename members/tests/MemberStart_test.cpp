// The member program's start: its two databases, the owner's password, the main window; and
// the program as a process from its installed folder.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <regex>

#include "MemberFixture.h"
#include "common_testing/ProgramProcess.h"
#include "ui/screenshot.h"

namespace {

using namespace member_testing;
using namespace std::chrono_literals;

class MemberStart : public MemberProgram {};

TEST_F(MemberStart, AMissingOrWronglyProtectedDatabaseEndsBeforeThePassword) {
    const std::string settings = folder.Take("install.cfg");
    const std::string wrong = std::regex_replace(settings, std::regex("DatabasePassword=[^\r\n]*"),
                                                 "DatabasePassword=wrong-password");
    ASSERT_NE(wrong, settings);
    const struct {
        const char* what;
        const char* removed;  // a database file taken away
        bool wrongPassword;
    } cases[] = {
        {"wrong password", nullptr, true},
        {"no Member.mdb", "Database/Member.mdb", false},
        {"no Business.mdb", "Database/Business.mdb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Put("install.cfg", c.wrongPassword ? wrong : settings);
        std::string kept;
        if (c.removed) {
            kept = folder.Take(c.removed);
            std::filesystem::remove(folder.PathOf(c.removed));
        }
        driver.AnswerMessageBox(IDOK);
        CMemberApp start(folder.Path());
        EXPECT_FALSE(start.InitInstance());
        EXPECT_EQ(start.ExitCode(), 1);
        EXPECT_EQ(theHolder.m_nOpened, 0);
        EXPECT_TRUE(driver.Dialogs().empty());
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].text, kNoDatabaseText);
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
        driver.Clear();
        if (c.removed) folder.Put(c.removed, kept);
    }
}

// Each row: the owner's stored password, what is typed, whether it opens.
TEST_F(MemberStart, OnlyTheOwnersPasswordByteForByteOpens) {
    const struct {
        const char* owner;
        const char* typed;
        bool opens;
    } cases[] = {
        {"Boss", "Boss", true},
        {"Boss", "boss", false},
        {"Boss", "admin", false},
        {"Boss", "", false},
        {"", "", true},
        {"", "x", false},
        {"0123456789", "0123456789", true},
        {"老板口令好", "老板口令好", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + " / " + c.typed);
        SetOwner(c.owner);
        theHolder.InitAppDir(folder.Path());
        CVerifyPasswordDlg dialog(kVerifyOwnerDlgId, "验证会员管理口令", "请输入老板口令：",
                                  IsOwnerPassword);
        if (!c.opens) driver.AnswerMessageBox(IDOK);
        bool refocused = false;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Type(IDC_VERIFY_PASSWORD, c.typed);
            script.Click(IDOK);
            refocused = script.IsOpen() && script.Dialog().Dialog()->focusWidget() ==
                                               script.Control(IDC_VERIFY_PASSWORD);
        });
        EXPECT_EQ(dialog.DoModal() == IDOK, c.opens);
        if (!c.opens) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u);
            EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起口令不正确，请重试！");
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "会员管理");
            EXPECT_TRUE(refocused);
        }
        driver.Clear();
    }
}

TEST_F(MemberStart, TheOwnersPasswordOpensTheMaximisedWindowAndAnEleventhByteIsRefused) {
    SetOwner("0123456789");
    std::string caption, prompt, held;
    int echo = 0;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        caption = script.Dialog().Dialog()->windowTitle().toStdString();
        prompt = script.Text(IDC_VERIFY_PROMPT);
        echo = static_cast<int>(
            static_cast<QLineEdit*>(script.Control(IDC_VERIFY_PASSWORD))->echoMode());
        script.Type(IDC_VERIFY_PASSWORD, "0123456789A");
        held = script.Text(IDC_VERIFY_PASSWORD);
        EXPECT_TRUE(script.IsShown(IDC_VERIFY_ICON));
        EXPECT_TRUE(
            ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/member-167.png"));
        script.Click(IDOK);
    });
    app = std::make_unique<CMemberApp>(folder.Path());
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(caption, "验证会员管理口令");
    EXPECT_EQ(prompt, "请输入老板口令：");
    EXPECT_EQ(echo, static_cast<int>(QLineEdit::Password));
    EXPECT_EQ(held, "0123456789");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    QMainWindow* window = app->Frame()->MainWindow();
    EXPECT_TRUE(window->isMaximized() || window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->windowTitle().toStdString(), "会员管理");
    // The holder as the rest of the program reads it.
    EXPECT_EQ(theHolder.m_nOpened, 1);
    EXPECT_EQ(theHolder.m_nCheckMemberKey, 1);
    EXPECT_TRUE(theHolder.m_pCurrency);
    EXPECT_EQ(theHolder.m_pCurDuty.GetPubTitle().utf8(), theHolder.m_strPubTitle);
    EXPECT_GT(theHolder.m_pCurDuty.GetDutyID(), 0);
    EXPECT_EQ(theHolder.m_strLimitTmUser, "包时间会员");
    EXPECT_TRUE(theHolder.IsLimitTmMember("包时间会员"));
    EXPECT_FALSE(theHolder.IsLimitTmMember("包时间会员 "));
}

TEST_F(MemberStart, CancelEndsTheStartWithoutAWindow) {
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        script.Type(IDC_VERIFY_PASSWORD, "Boss");
        script.Click(IDOK);
        script.Click(IDCANCEL);
    });
    CMemberApp start(folder.Path());
    EXPECT_FALSE(start.InitInstance());
    EXPECT_EQ(start.ExitCode(), 0);
    EXPECT_EQ(start.Frame(), nullptr);
}

TEST_F(MemberStart, ADutyThatCannotBeLoadedEndsTheStartNamingTheCall) {
    // No duty table: the server's open duty cannot be read, and no record could be booked.
    ASSERT_TRUE(folder.Execute("Business.mdb", "DROP TABLE BusTab_Duty"));
    CMemberApp start(folder.Path());
    try {
        start.InitInstance();
        ADD_FAILURE() << "the start went on";
    } catch (const com::ComError& error) {
        EXPECT_TRUE(FAILED(error.Error()));
    }
    EXPECT_TRUE(driver.Dialogs().empty());
}

TEST(MemberCodes, CertificatesBothWaysAndTheHistoryEvents) {
    const std::pair<const char*, const char*> certificates[] = {
        {"身份证", "11"}, {"回乡证", "96"}, {"护照", "94"}, {"其他证件", "99"}, {"驾照", "00"}};
    for (const auto& [name, code] : certificates) EXPECT_EQ(GetCertificateTypeCode(name), code);
    EXPECT_EQ(GetCertificateTypeName("96"), "回乡证");
    EXPECT_EQ(GetCertificateTypeName("00"), "");
    EXPECT_EQ(GetCertificateTypeName("88"), "");  // the one-card card is no member's certificate
    EXPECT_EQ(GetEventName(1), "开户");
    EXPECT_EQ(GetEventName(11), "挂失");
    EXPECT_EQ(GetEventName(0), "");
    EXPECT_EQ(GetEventName(12), "");
}

// The real program from its installed folder, its message boxes written to a log.
class MemberProcess : public ::testing::Test {
protected:
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "member"};
};

TEST_F(MemberProcess, AMissingDatabaseIsLoggedAndEndsWithAFailure) {
    std::filesystem::remove(folder.PathOf("Database/Member.mdb"));
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 1);
    EXPECT_EQ(folder.Take("messages.log"),
              "错误\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
}

TEST_F(MemberProcess, ADutyThatCannotBeLoadedIsShownAndEndsWithAFailure) {
    ASSERT_TRUE(folder.Execute("Business.mdb", "DROP TABLE BusTab_Duty"));
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 1);
    const std::string log = folder.Take("messages.log");
    EXPECT_EQ(log.rfind("错误\t会员管理启动失败：", 0), 0u) << log;
}

TEST_F(MemberProcess, AGoodFolderReachesThePasswordWithoutAMessage) {
    // The unattended driver cancels the password dialog: the start got that far with both
    // connections, the control objects and the duty, and says nothing.
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("messages.log")));
}

}  // namespace
