// The lock, the lock bar and the log-on dialog, driven through their controls, with the log-on
// requests answered by a simulated server.
#include <QDialog>
#include <QKeyEvent>

#include "AgentFixture.h"
#include "agent/AgentMessages.h"
#include "agent/LockBarDlg.h"
#include "agent/LoginDlg.h"
#include "password/Des.h"
#include "res/Resource.h"
#include "ui_testing/dialog_script.h"

namespace {

using ui_testing::DialogScript;

class LockAndLogon : public client_testing::AgentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        CLockBarDlg::s_closeProgramsMs = 60000;
    }

    void AnswerLogon(std::int16_t status) {
        server.AnswerWith(CmdLogon, [status](NetPacket& p) {
            p.SetNetInt16(0, status);
            p.SetNetInt32(4, 1767225000);
        });
    }
    // A log-on through the bar's button: card and password typed, OK pressed.
    void LogOnThroughTheBar(const std::string& card = "A0012") {
        driver.OnNextDialog([card](DialogScript& login) {
            login.Type(IDC_LOGON_CARDNO, card);
            login.Type(IDC_LOGON_PSWD, "pw");
            login.Click(IDOK);
        });
    }
    std::vector<std::string> Requests(const char* prefix) {
        std::vector<std::string> found;
        for (const auto& r : pc->Requests())
            if (r.rfind(prefix, 0) == 0) found.push_back(r);
        return found;
    }
};

TEST_F(LockAndLogon, LogOnStatusesAsTheServerAnswers) {
    const struct {
        std::int16_t status;
        const char* line;
        const char* message;  // empty: none, the dialog ends with OK
        int focus;
        int useMode;
    } cases[] = {
        {1, "登录成功！", "", 0, 1},
        {2, "登录成功！", "", 0, 2},
        {3, "口令不正确！", "对不起，口令不正确!", IDC_LOGON_PSWD, 0},
        {4, "登录成功！", "", 0, 2},
        {5, "卡号不正确！", "对不起，用户不存在，请检查卡号是否输入正确！", IDC_LOGON_CARDNO, 0},
        {6, "不允许自助登录！", "对不起，“会员自助登录”不允许，请先到服务台开户！",
         IDC_LOGON_CARDNO, 0},
        {7, "储值金用完！", "对不起，你的会员卡储值金已经用完！", IDC_LOGON_CARDNO, 0},
        {8, "会员卡过期！", "对不起，你的会员卡已经过期！", IDC_LOGON_CARDNO, 0},
        {9, "时段无效！", "对不起，目前时段不允许“包时间会员”登录！", IDC_LOGON_CARDNO, 0},
        {10, "正在进行第1次登录...", "", -1, 0},
    };
    for (const auto& c : cases) {
        driver.Clear();
        frame.posted.clear();
        server.ClearLog();
        utility.m_nClientState = CSysUtility::kLocked;
        utility.m_nUseMode = 0;
        utility.m_strUserNo.clear();
        AnswerLogon(c.status);
        const bool refused = *c.message != '\0';
        if (refused) driver.AnswerMessageBox(IDOK);
        CLoginDlg login(utility);
        std::string line;
        bool open = false, focused = false;
        driver.OnNextDialog([&](DialogScript& s) {
            s.Type(IDC_LOGON_CARDNO, " A0012 ");
            s.Type(IDC_LOGON_PSWD, "pw");
            s.Click(IDC_LOGON_REMINDER);  // reminders off
            s.Click(IDOK);
            line = s.Text(IDC_LOGON_STATUS);
            open = s.IsOpen();
            focused = c.focus > 0 && s.Control(c.focus)->hasFocus();
        });
        const INT_PTR result = login.DoModal();
        EXPECT_EQ(line, c.line) << c.status;
        const bool success = c.useMode != 0;
        EXPECT_EQ(result == IDOK, success) << c.status;
        EXPECT_EQ(open, !success) << c.status;
        if (refused) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.status;
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.message);
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
            EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Information);
            EXPECT_TRUE(focused) << c.status;
        } else {
            EXPECT_TRUE(driver.MessageBoxes().empty()) << c.status;
        }
        // The card number as typed, trimmed, in its slot; the password behind it.
        const NetPacket request = server.Log().at(0).packet;
        EXPECT_EQ(request.Text(0, 17), "A0012");
        EXPECT_EQ(request.Text(17, 15), "pw");
        if (success) {
            EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
            EXPECT_EQ(utility.m_nUseMode, c.useMode);
            EXPECT_EQ(utility.m_strUserNo, "A0012");
            EXPECT_EQ(utility.m_StartTime, 1767225000);
            EXPECT_EQ(utility.m_bReminder, 0);
        } else {
            EXPECT_EQ(utility.m_nClientState, CSysUtility::kLocked) << c.status;
        }
        const auto posted = Posted();
        EXPECT_EQ(!posted.empty() && posted[0].first == WM_USER + 4098, c.status == 4) << c.status;
    }
}

TEST_F(LockAndLogon, FieldsAreCheckedBeforeAnyRequest) {
    const struct {
        std::string card, pswd;
        int rule;
        const char* message;  // empty: sent
    } cases[] = {
        {"AB", "pw", 2, "请正确填写卡号！"},
        {"  AB  ", "pw", 2, "请正确填写卡号！"},
        {"ABC", "", 1, "请填写登录口令！"},
        {"ABC", "", 2, ""},
    };
    for (const auto& c : cases) {
        driver.Clear();
        server.ClearLog();
        utility.m_ClientSetting.Server.LogonPswdRule = static_cast<std::int16_t>(c.rule);
        AnswerLogon(1);
        if (*c.message) driver.AnswerMessageBox(IDOK);
        CLoginDlg login(utility);
        driver.OnNextDialog([&](DialogScript& s) {
            s.Type(IDC_LOGON_CARDNO, c.card);
            if (!c.pswd.empty()) s.Type(IDC_LOGON_PSWD, c.pswd);
            s.Click(IDOK);
        });
        login.DoModal();
        if (*c.message) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.card;
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.message);
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "提醒");
            EXPECT_TRUE(server.Commands().empty());
        } else {
            ASSERT_EQ(server.Commands().size(), 1u);
            // An empty password is 15 zero bytes.
            const NetPacket request = server.Log().at(0).packet;
            for (int i = 17; i < 34; ++i) EXPECT_EQ(request.Body()[i], 0) << i;
        }
    }
}

TEST_F(LockAndLogon, AnUnreachableServerIsTriedTheConfiguredNumberOfTimes) {
    for (const std::int16_t retries : {3, 0}) {
        driver.Clear();
        server.ClearLog();
        server.Refuse(CmdLogon);
        utility.m_ClientSetting.Server.RetryCount = retries;
        driver.AnswerMessageBox(IDOK);
        CLoginDlg login(utility);
        std::string line;
        driver.OnNextDialog([&](DialogScript& s) {
            s.Type(IDC_LOGON_CARDNO, "A0012");
            s.Click(IDOK);
            line = s.Text(IDC_LOGON_STATUS);
        });
        EXPECT_EQ(login.DoModal(), IDCANCEL);
        EXPECT_EQ(server.Commands().size(), static_cast<std::size_t>(retries));
        EXPECT_EQ(line, "无法与服务器建立联系！");
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "无法与服务器建立联系，请管理员解决！");
    }
}

TEST_F(LockAndLogon, TheLockClosesOnlyTheCustomersProgramsAndTheBarRefusesToClose) {
    const DWORD own = 4100;
    utility.m_dwProcessId = own;
    pc->SetWindows({{100, 4000, true},
                    {101, own, true},
                    {102, 5000, true},
                    {103, 0, true},
                    {104, 5001, false}});
    utility.StartupWindowList = {100};
    utility.m_AutoCloseTm = 5;
    utility.m_ClientSetting.PubTitle = "星光网吧";
    CLockBarDlg::s_closeProgramsMs = 40;
    AnswerLogon(1);
    bool stillOpen = true, autoClose = false;
    std::string caption;
    driver.OnNextDialog([&](DialogScript& bar) {
        autoClose = frame.HasTimer(kPowerOffTimer);
        QWidget* window = bar.Dialog().Dialog();
        for (auto [key, modifiers] :
             {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_F4, Qt::AltModifier}}) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(window, &press);
        }
        window->close();  // the window manager's close
        bar.Dialog().SendMessage(WM_COMMAND, IDCANCEL);
        // A second lock while the bar is up does nothing, even a restart.
        utility.Lock(kLockRestart);
        stillOpen = bar.IsOpen();
        // A program started while locked goes at the bar's next tick.
        auto windows = pc->Windows();
        windows.push_back({105, 6000, true});
        pc->SetWindows(windows);
        bar.WaitUntil([&] { return !Requests("Terminate 6000").empty(); }, 15000);
        LogOnThroughTheBar();
        bar.Click(IDC_LOCKBAR_LOGON);
    });
    utility.Lock(kLockClosePrograms);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(autoClose);
    EXPECT_FALSE(frame.HasTimer(kPowerOffTimer));  // stopped with the bar
    EXPECT_EQ(Requests("Terminate"),
              (std::vector<std::string>{"Terminate 5000", "Terminate 6000"}));
    EXPECT_EQ(Requests("Close"), (std::vector<std::string>{"Close 103"}));
    EXPECT_TRUE(Requests("Reboot").empty());
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
    EXPECT_EQ(utility.m_bLockBar, 0);
    EXPECT_EQ(driver.Dialogs().size(), 2u);
}

TEST_F(LockAndLogon, TheActionsOfTheLock) {
    pc->SetWindows({{102, 5000, true}});
    const struct {
        int action;
        const char* request;
    } cases[] = {{0, "Terminate 5000"},
                 {kLockMinimize, "Minimize 102"},
                 {kLockRestart, "Reboot"},
                 {kLockPowerOff, "PowerOff"},
                 {kLockNothing, ""}};
    for (const auto& c : cases) {
        pc->SetWindows({{102, 5000, true}});
        const auto before = pc->Requests().size();
        AnswerLogon(1);
        driver.OnNextDialog([this](DialogScript& bar) {
            LogOnThroughTheBar();
            bar.Click(IDC_LOCKBAR_LOGON);
        });
        utility.Lock(c.action);
        auto requests = pc->Requests();
        requests.erase(requests.begin(), requests.begin() + static_cast<long>(before));
        const bool found = std::find(requests.begin(), requests.end(), c.request) != requests.end();
        EXPECT_EQ(found, *c.request != '\0') << c.action;
        for (const char* other : {"Terminate", "Minimize", "Reboot", "PowerOff"}) {
            if (std::string(c.request).rfind(other, 0) == 0) continue;
            for (const auto& r : requests) EXPECT_NE(r.rfind(other, 0), 0u) << c.action << " " << r;
        }
    }
}

TEST_F(LockAndLogon, AnInternetLogOnStartsTheWelcomeTimerAndCancelBringsTheBarBack) {
    AnswerLogon(2);
    driver.OnNextDialog([&](DialogScript& bar) {
        driver.OnNextDialog([](DialogScript& login) { login.Click(IDCANCEL); });
        bar.Click(IDC_LOCKBAR_LOGON);
        EXPECT_TRUE(bar.IsOpen());
        EXPECT_TRUE(bar.Dialog().Dialog()->isVisible());
        LogOnThroughTheBar();
        bar.Click(IDC_LOCKBAR_LOGON);
    });
    utility.Lock(kLockNothing);
    EXPECT_TRUE(frame.HasTimer(kWelcomeTimer));
    EXPECT_EQ(utility.m_nUseMode, 2);
}

TEST_F(LockAndLogon, TheAdministratorUnlocksOnTheLanOnlyAndGetsTheSettings) {
    CDes().EncryptText(utility.m_strAdminPswd, "boss", utility.KeyText());
    MIB_IPFORWARDROW row{};
    row.dwForwardNextHop = htonl(0x0A000001);
    pc->SetRoutes({row});
    driver.OnNextDialog([&](DialogScript& bar) {
        driver.OnNextDialog([](DialogScript& password) {
            password.Type(IDC_ADMINPSWD, "boss");
            password.Click(IDOK);
        });
        bar.Click(IDC_LOCKBAR_ADMIN);
    });
    utility.Lock(kLockNothing);
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kAdministratorUse);
    EXPECT_EQ(utility.m_StartTime, timekeeping::Now());
    EXPECT_EQ(pc->Routes().at(0).dwForwardMask, 0xFFFFFFFFu);
    EXPECT_EQ(parts.Calls().back(), "SettingsSheet 系统设置");
    EXPECT_EQ(utility.m_bLockBar, 0);
}

}  // namespace
