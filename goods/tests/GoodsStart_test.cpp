// The goods program's start: its database, the administrator's password, the main window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "CCommodityApp.h"
#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "common_admin/AdminSettings.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "ui/modal_driver.h"
#include "ui/screenshot.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using namespace std::chrono_literals;

// Starts the goods program and checks what must hold before its window appears: the database opens
// first, then the administrator's password is asked for, and a failure or a cancel at either step
// ends InitInstance with false. Some tests run CCommodityApp, some the password dialog or the
// reading of the settings alone, each in an installed folder whose corvala.cfg, install.cfg or
// database they alter first. Scripts and answers are queued before the start, since dialogs and
// boxes are modal. At the end the real program is run as a process for the one failure that needs
// no operator.
class GoodsStart : public ui_testing::UiTest {
protected:
    // Two tests open the password dialog without a CCommodityApp, and the refusal box is expected
    // to carry the program's title, so the title is set here.
    void SetUp() override { ui::SetProgramTitle(kCommodityTitle); }
    // theHolder is global and outlives the app of a test. It is closed here, while the folder
    // member still exists, so that no open database is carried into the next test.
    void TearDown() override { theHolder.Close(); }

    // corvala.cfg's ServerSetting with these passwords.
    void SetPasswords(const std::string& admin, const std::string& owner) const {
        ServerSettingRecord setting;
        setting.AdminPswd = admin;
        setting.OwnerPswd = owner;
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
    }
    // The next password dialog is given each wrong text with OK, each refusal answered, and is
    // then cancelled.
    void TypeAndCancel(const std::vector<std::string>& tries) {
        for (std::size_t i = 0; i < tries.size(); ++i) driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([tries](ui_testing::DialogScript& script) {
            for (const std::string& typed : tries) {
                script.Retype(IDC_VERIFY_PASSWORD, typed);
                script.Click(IDOK);
            }
            script.Click(IDCANCEL);
        });
    }

    process_testing::InstalledFolder folder;
};

TEST_F(GoodsStart, TheAdministratorsPasswordOpensTheMaximisedWindow) {
    SetPasswords("Ab3", "owner");
    std::string caption, prompt;
    bool focused = false;
    int echo = 0;
    // The dialog exists only while InitInstance runs, so the script copies what it sees into
    // locals that are compared afterwards. The captures by reference hold because the dialog opens
    // and closes within this test.
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        caption = script.Dialog().Dialog()->windowTitle().toStdString();
        prompt = script.Text(IDC_VERIFY_PROMPT);
        auto* edit = static_cast<QLineEdit*>(script.Control(IDC_VERIFY_PASSWORD));
        // Read before anything is typed: the focus must be in the password edit from the opening
        // on.
        focused = script.Dialog().Dialog()->focusWidget() == edit;
        echo = static_cast<int>(edit->echoMode());
        script.Type(IDC_VERIFY_PASSWORD, "Ab3");
        script.Click(IDOK);
    });
    CCommodityApp app(folder.Path());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(caption, "验证管理员口令");
    EXPECT_EQ(prompt, "请输入管理员口令：");
    EXPECT_TRUE(focused);
    EXPECT_EQ(echo, static_cast<int>(QLineEdit::Password));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    QMainWindow* window = app.Frame()->MainWindow();
    EXPECT_TRUE(window->isMaximized() || window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->windowTitle().toStdString(), "小卖部管理");
    // The first display lists the goods.
    EXPECT_EQ(app.Frame()->StatusBar()->GetPaneText(0), "商品数目:0条");
    // The one database was opened once, and TearDown has it to close.
    EXPECT_EQ(theHolder.m_nOpened, 1);
    EXPECT_TRUE(theHolder.m_pCurrency);
    // A fixed size makes the picture independent of the screen on which the window was maximised.
    window->resize(1024, 700);
    EXPECT_TRUE(ui::SaveWindowPng(window, OutputFolder() + "/commodity-main.png"));
}

// Each row: the stored administrator's password, the owner's, what is typed, whether it opens.
TEST_F(GoodsStart, OnlyTheAdministratorsPasswordExactlyAsStoredPasses) {
    struct Case {
        const char* admin;
        const char* owner;
        const char* typed;
        bool opens;
    };
    // Covers letter case, the owner's password, an empty text, a trailing blank and a mere
    // beginning (吧 of 吧台), none of which may pass. An empty stored password is matched by an empty
    // text and by nothing else. 一二三四五 is ten bytes of GBK, the most that the edit takes.
    const Case cases[] = {
        {"Ab3", "own", "Ab3", true},
        {"Ab3", "own", "ab3", false},
        {"Ab3", "own", "AB3", false},
        {"Ab3", "own", "own", false},
        {"Ab3", "own", "", false},
        {"Ab3", "own", "Ab3 ", false},
        {"", "own", "", true},
        {"", "own", "own", false},
        {"一二三四五", "", "一二三四五", true},
        {"吧台", "", "吧", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.admin) + " / " + c.typed);
        SetPasswords(c.admin, c.owner);
        // The dialog gets its rule as a function and does not know where the password is kept.
        // This one reads corvala.cfg at each check, so it sees what SetPasswords has just written.
        CVerifyPasswordDlg dialog(
            kVerifyAdminDlgId, "验证管理员口令", "请输入管理员口令：",
            [&](const std::string& typed) { return typed == AdminPasswordOf(folder.CfgPath()); });
        if (!c.opens) driver.AnswerMessageBox(IDOK);
        bool refocused = false;
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Type(IDC_VERIFY_PASSWORD, c.typed);
            // The focus is moved to OK first; otherwise the edit would still have it from the
            // typing, and the check below would prove nothing.
            script.Control(IDOK)->setFocus();
            script.Click(IDOK);
            // IsOpen() is asked first because a right password has closed the dialog by then.
            // After a wrong one the dialog stays open with the focus back in the edit.
            refocused = script.IsOpen() && script.Dialog().Dialog()->focusWidget() ==
                                               script.Control(IDC_VERIFY_PASSWORD);
        });
        // After a refusal the script ends with the dialog still open, and DoModal then returns
        // something other than IDOK.
        EXPECT_EQ(dialog.DoModal() == IDOK, c.opens);
        if (!c.opens) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u);
            EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起口令不正确，请重试！");
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "小卖部管理");
            EXPECT_TRUE(refocused);
        }
        driver.Clear();
    }
}

// The limit counts bytes, not characters: six Chinese characters are twelve bytes and are cut to
// five, twelve letters are cut to ten. The script presses no button, so the function that accepts
// everything is not what decides, and the dialog ends with IDCANCEL.
TEST_F(GoodsStart, TheEditTakesTenGbkBytes) {
    std::string held;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Type(IDC_VERIFY_PASSWORD, "一二三四五六");
        held = script.Text(IDC_VERIFY_PASSWORD);
        script.Retype(IDC_VERIFY_PASSWORD, "abcdefghijkl");
        held += "|" + script.Text(IDC_VERIFY_PASSWORD);
    });
    CVerifyPasswordDlg dialog(kVerifyAdminDlgId, "验证管理员口令", "请输入管理员口令：",
                              [](const std::string&) { return true; });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(held, "一二三四五|abcdefghij");
}

TEST_F(GoodsStart, AMissingOrDamagedSettingsFileLetsOnlyTheEmptyPasswordIn) {
    struct Case {
        const char* what;
        std::string file;  // corvala.cfg's whole text; empty: no file
    };
    // A record of another length, and one whose slot holds no GBK text.
    ServerSettingRecord::Bytes damaged = ServerSettingRecord{.AdminPswd = "Ab3"}.Encode();
    damaged[10] = 0xFF;
    damaged[11] = 0x20;
    profile::ProfileBatch batch;
    batch.WriteStruct("ServerSetting", "ServerSetting", damaged.data(), damaged.size());
    const std::string cfgPath = folder.CfgPath();
    ASSERT_TRUE(batch.Commit(cfgPath.c_str(), true));
    // The profile writer produced the text of the file; it is kept for the third case, and the
    // file is removed so that the cases start without it.
    const std::string notGbk = folder.Take("corvala.cfg");
    std::filesystem::remove(cfgPath);
    const Case cases[] = {
        {"absent", ""},
        {"short", "[ServerSetting]\r\nServerSetting=0102030405\r\n"},
        {"not GBK", notGbk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.empty()) {
            std::filesystem::remove(cfgPath);
        } else {
            folder.Put("corvala.cfg", c.file);
        }
        // With "" as the stored password, the comparison typed == stored lets the empty text in
        // and refuses the rest. "Ab3" from the damaged record must not come through.
        EXPECT_EQ(AdminPasswordOf(cfgPath), "");
        EXPECT_EQ(OwnerPasswordOf(cfgPath), "");
    }
}

// Two wrong texts give two refusals, the dialog stays for another try after each, and cancel then
// ends the start before a frame exists.
TEST_F(GoodsStart, CancelEndsTheStartWithoutAWindow) {
    SetPasswords("Ab3", "");
    TypeAndCancel({"ab3", "x"});
    CCommodityApp app(folder.Path());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.Frame(), nullptr);
    EXPECT_EQ(driver.MessageBoxes().size(), 2u);
}

TEST_F(GoodsStart, AMissingDatabaseOrAWrongDatabasePasswordEndsBeforeThePassword) {
    const std::string settings = folder.Take("install.cfg");
    // The pattern stops before the line end, so the other lines of install.cfg stay as they are.
    const std::string wrong = std::regex_replace(settings, std::regex("DatabasePassword=[^\r\n]*"),
                                                 "DatabasePassword=wrong-password");
    // Without this, a file lacking the key would pass through unchanged, and the first case would
    // run with the right password.
    ASSERT_NE(wrong, settings);
    for (int damage = 0; damage < 2; ++damage) {
        SCOPED_TRACE(damage == 0 ? "wrong password" : "missing file");
        if (damage == 0) {
            folder.Put("install.cfg", wrong);
        } else {
            // The right settings are put back first, so that the missing file is the sole cause in
            // the second case.
            folder.Put("install.cfg", settings);
            std::filesystem::remove(folder.PathOf("Database/Commodity.mdb"));
        }
        driver.AnswerMessageBox(IDOK);
        CCommodityApp app(folder.Path());
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(theHolder.m_nOpened, 0);
        // No password dialog was opened: the database is tried before the operator is asked for
        // anything.
        EXPECT_TRUE(driver.Dialogs().empty());
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].text,
                  "数据库文件不存在或密码不正确，请重新安装服务版！");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
        driver.Clear();
    }
}

// The real program from its installed folder, its message boxes written to a log.
class CommodityProgram : public ::testing::Test {
protected:
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    // Built from folder, so it has to stay below it.
    process_testing::ProgramProcess program{folder, "commodity"};
};

TEST_F(CommodityProgram, AMissingDatabaseEndsTheProgramWithTheOneMessage) {
    std::filesystem::remove(folder.PathOf("Database/Commodity.mdb"));
    // Set before Start(), since the box comes up during the start and nobody is there to answer
    // it.
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 0) << "the goods program did not end";
    // The whole log is compared, caption, tab and text on one line, so a second message would fail
    // the test too.
    EXPECT_EQ(folder.Take("messages.log"),
              "错误\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
}

}  // namespace
