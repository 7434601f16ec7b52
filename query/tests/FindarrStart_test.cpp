// Findarr's start: its three databases, the owner's password, the maximised window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <filesystem>
#include <regex>

#include "FindarrFixture.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "ui/screenshot.h"

namespace {

using namespace findarr_testing;

// Drives CFindarrApp::InitInstance, and the password dialog by itself, through a scripted driver
// that stands in for the user. A start opens the databases first, then asks for the password, and
// builds the frame only after the right one, so each test stops the sequence at a different stage.
// Dialog scripts and message box answers have to be queued before the call that shows the window,
// because that call does not return until the window closes. The database holder is global and
// outlives each application object, so tests that start several times close it and clear the
// driver between rounds.
class FindarrStart : public FindarrProgram {};

TEST_F(FindarrStart, ADatabaseThatDoesNotOpenEndsBeforeThePassword) {
    // Read once and written back for each row, so the wrong password of one row cannot leak into
    // another.
    const std::string settings = folder.Take("install.cfg");
    const std::string wrong = std::regex_replace(settings, std::regex("DatabasePassword=[^\r\n]*"),
                                                 "DatabasePassword=wrong-password");
    // regex_replace returns its input unchanged when nothing matches; the last row would then
    // start with the right password and test nothing.
    ASSERT_NE(wrong, settings);
    const struct {
        const char* what;
        const char* removed;  // a database file taken away
        bool wrongPassword;
        // Business counts as open when Commodity or Member is missing, while Member stays closed
        // even when only Commodity is missing. That fits the order Business, Commodity, Member.
        bool businessOpen;  // left open by the start that failed after it
    } cases[] = {
        {"no Member.mdb, the other two there", "Database/Member.mdb", false, true},
        {"no Commodity.mdb", "Database/Commodity.mdb", false, true},
        {"no Business.mdb", "Database/Business.mdb", false, false},
        {"a wrong database password", nullptr, true, false},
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
        {
            // The inner scope destroys the application before the holder is examined, so the
            // checks below see what a failed start leaves behind in the global.
            CFindarrApp start(folder.Path());
            EXPECT_FALSE(start.InitInstance());
            EXPECT_EQ(start.ExitCode(), 1);
            EXPECT_EQ(start.Frame(), nullptr);
        }
        EXPECT_EQ(g_DatabaseHolder.m_bOpen, 0);
        // The connections opened before the failure stay open; the rest stays empty.
        EXPECT_EQ(static_cast<bool>(g_DatabaseHolder.m_pConnBusiness), c.businessOpen);
        EXPECT_FALSE(g_DatabaseHolder.m_pConnMember);
        EXPECT_FALSE(g_DatabaseHolder.m_pCurDuty);
        // No dialog was recorded, so the failure came before the password was asked for.
        EXPECT_TRUE(driver.Dialogs().empty());
        // ASSERT rather than EXPECT, because the next lines index the first box.
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].text, kNoDatabaseText);
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
        driver.Clear();
        // Closes what the failed start left open before the missing file is put back, so the next
        // row begins with no connection and a complete folder.
        g_DatabaseHolder.Close();
        if (c.removed) folder.Put(c.removed, kept);
    }
}

// Each row: the owner's stored password (nullptr: no corvala.cfg at all), what is typed,
// whether it opens.
TEST_F(FindarrStart, OnlyTheOwnersPasswordByteForByteOpens) {
    // Upper and lower case count as different, and a missing file behaves like an empty password:
    // typing nothing opens, typing "boss" does not. The last row has five characters, which take
    // 15 bytes in UTF-8 but 10 in a two-byte encoding such as GBK.
    const struct {
        const char* owner;
        const char* typed;
        bool opens;
    } cases[] = {
        {"Boss", "Boss", true},
        {"Boss", "boss", false},
        {"Boss", "BOSS", false},
        {"Boss", "admin", false},
        {"Boss", "", false},
        {"", "", true},
        {"", "x", false},
        {nullptr, "", true},
        {nullptr, "boss", false},
        {"0123456789", "0123456789", true},
        {"老板口令好", "老板口令好", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.owner ? c.owner : "(no corvala.cfg)") + " / " + c.typed);
        if (c.owner) {
            SetOwner(c.owner);
        } else {
            std::filesystem::remove(folder.CfgPath());
        }
        // The dialog runs here without CFindarrApp, so the holder is given the folder directly.
        g_DatabaseHolder.InitAppDir(folder.Path());
        CBossPasswordDlg dialog;
        // Only a refusal shows a box; an answer queued for an accepted row would have nothing to
        // answer.
        if (!c.opens) driver.AnswerMessageBox(IDOK);
        bool refocused = false, selected = false;
        // The script runs while DoModal is active below, hence the captured flags that are checked
        // after it returns.
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Type(IDC_VERIFY_PASSWORD, c.typed);
            script.Click(IDOK);
            auto* edit = static_cast<QLineEdit*>(script.Control(IDC_VERIFY_PASSWORD));
            // IsOpen is tested first, so the focus is looked up only while the dialog is still up.
            // An accepted password has closed it by then.
            refocused = script.IsOpen() && script.Dialog().Dialog()->focusWidget() == edit;
            selected = edit->selectedText() == edit->text();
            // A refused password leaves the dialog open, and DoModal would not return without this
            // cancel.
            if (script.IsOpen()) script.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal() == IDOK, c.opens);
        if (!c.opens) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u);
            EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起口令不正确，请重试！");
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "营业数据管理");
            EXPECT_TRUE(refocused);
            EXPECT_TRUE(selected);
        }
        driver.Clear();
    }
}

TEST_F(FindarrStart, TenBytesAndNoEleventhThenTheMaximisedWindow) {
    SetOwner("0123456789");
    std::string caption, prompt, held;
    int echo = 0;
    bool focused = false;
    // The texts and states are copied out here because the dialog is finished by the time
    // InitInstance returns.
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        caption = script.Dialog().Dialog()->windowTitle().toStdString();
        prompt = script.Text(IDC_VERIFY_PROMPT);
        auto* edit = static_cast<QLineEdit*>(script.Control(IDC_VERIFY_PASSWORD));
        focused = script.Dialog().Dialog()->focusWidget() == edit;
        echo = static_cast<int>(edit->echoMode());
        // Eleven characters are typed and ten are kept. The OK below then succeeds only because
        // the "A" was dropped: "0123456789A" would not match the stored password.
        script.Type(IDC_VERIFY_PASSWORD, "0123456789A");
        held = script.Text(IDC_VERIFY_PASSWORD);
        EXPECT_TRUE(
            ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/findarr-132.png"));
        script.Click(IDOK);
    });
    // Held in the fixture's member instead of a local, so the frame is still there for the checks
    // that follow.
    app = std::make_unique<CFindarrApp>(folder.Path());
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(caption, "验证老板口令");
    EXPECT_EQ(prompt, "请输入老板口令：");
    EXPECT_TRUE(focused);
    EXPECT_EQ(echo, static_cast<int>(QLineEdit::Password));
    EXPECT_EQ(held, "0123456789");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    QMainWindow* window = app->Frame()->MainWindow();
    EXPECT_TRUE(window->isMaximized() || window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->windowTitle().toStdString(), "本地营业数据查询");
    EXPECT_EQ(Status(), "就绪");
    // The holder as the rest of the program reads it: the current duty loaded, one opened
    // for this cafe when the database had none.
    EXPECT_EQ(g_DatabaseHolder.m_bOpen, 1);
    EXPECT_TRUE(g_DatabaseHolder.m_pCurrency);
    EXPECT_TRUE(g_DatabaseHolder.m_pConnMember);
    EXPECT_EQ(g_DatabaseHolder.m_pCurDuty.GetPubTitle().utf8(), g_DatabaseHolder.m_strPubTitle);
    // The number of a newly opened duty is its opening time, here the fixture's kNow.
    EXPECT_EQ(g_DatabaseHolder.m_pCurDuty.GetDutyID(), static_cast<LONG>(kNow));
    EXPECT_EQ(g_DatabaseHolder.GetUseModeName(1), "局域网");
    EXPECT_EQ(g_DatabaseHolder.GetUseModeName(2), "互联网");
    EXPECT_EQ(g_DatabaseHolder.GetUseModeName(3), "");
}

TEST_F(FindarrStart, RetriesWithoutLimitAndCancelEndsWithoutAWindow) {
    // Three refusals, then the right password.
    for (int i = 0; i < 3; ++i) driver.AnswerMessageBox(IDOK);
    // One script serves all four tries, since the dialog stays open after each refusal. SetOwner
    // is not called, so the fixture's own password "boss" applies.
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        for (const char* typed : {"a", "b", "c", "boss"}) {
            script.Type(IDC_VERIFY_PASSWORD, typed);
            script.Click(IDOK);
        }
    });
    {
        CFindarrApp start(folder.Path());
        EXPECT_TRUE(start.InitInstance());
        EXPECT_NE(start.Frame(), nullptr);
        EXPECT_EQ(driver.MessageBoxes().size(), 3u);
    }
    g_DatabaseHolder.Close();
    driver.Clear();
    // Cancel after a wrong try, and Escape.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        // Differs from the right password by one capital letter, so it is refused and uses up the
        // queued box answer.
        script.Type(IDC_VERIFY_PASSWORD, "Boss");
        script.Click(IDOK);
        script.Click(IDCANCEL);
    });
    {
        CFindarrApp start(folder.Path());
        EXPECT_FALSE(start.InitInstance());
        // Cancelling ends with code 0, unlike the 1 of a database that does not open.
        EXPECT_EQ(start.ExitCode(), 0);
        EXPECT_EQ(start.Frame(), nullptr);
    }
    g_DatabaseHolder.Close();
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        // No box answer is queued: Escape closes the dialog without a password being judged.
        QTest::keyClick(script.Control(IDC_VERIFY_PASSWORD), Qt::Key_Escape);
    });
    CFindarrApp escaped(folder.Path());
    EXPECT_FALSE(escaped.InitInstance());
    EXPECT_EQ(escaped.Frame(), nullptr);
}

}  // namespace
