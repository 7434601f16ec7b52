// The agent's frame: its menus by state and user number, log-off, exit, the close it refuses,
// its timers and the outside programs' check-out lock.
#include <QKeyEvent>
#include <QMainWindow>

#include "AgentFixture.h"
#include "agent/AgentMessages.h"
#include "agent/MainFrame.h"
#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"
#include "res/Resource.h"
#include "system/recorded_calls.h"
#include "ui_testing/dialog_script.h"

namespace {

using ui_testing::DialogScript;

class MainFrame : public client_testing::AgentTest {
protected:
    MainFrame() {
        runtime = folder.Path("run");
        ::setenv("NESTIVA_RUNTIME", runtime.c_str(), 1);
    }
    ~MainFrame() override { ::unsetenv("NESTIVA_RUNTIME"); }

    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        mainFrame = std::make_unique<CMainFrame>(utility, parts);
        ASSERT_TRUE(mainFrame->OnCreate());
        utility.m_nClientState = CSysUtility::kNormalUse;
        utility.m_ClientSetting.Server.CheckOutAction = kLockNothing;
    }
    void TearDown() override { mainFrame.reset(); }

    // The lock that a posted WM_LOCKPC runs: the bar is left by a log-on.
    void ExpectLockBar() {
        server.AnswerWith(CmdLogon, [](NetPacket& p) { p.SetNetInt16(0, 1); });
        driver.OnNextDialog([this](DialogScript& bar) {
            barShown = true;
            driver.OnNextDialog([](DialogScript& login) {
                login.Type(IDC_LOGON_CARDNO, "A0012");
                login.Click(IDOK);
            });
            bar.Click(IDC_LOCKBAR_LOGON);
        });
    }

    std::string runtime;
    std::unique_ptr<CMainFrame> mainFrame;
    bool barShown = false;
};

TEST_F(MainFrame, SelfServiceItemsFollowTheUserNumber) {
    const struct {
        const char* user;
        bool consume, password, checkOut;
    } cases[] = {{"A0012", true, true, true},
                 {"9990001", false, false, false},
                 {"9980001", false, true, true}};
    for (const auto& c : cases) {
        utility.m_strUserNo = c.user;
        EXPECT_EQ(mainFrame->IsCommandEnabled(CMainFrame::ID_CONSUME_INFO), c.consume) << c.user;
        EXPECT_EQ(mainFrame->IsCommandEnabled(CMainFrame::ID_CHANGE_MEMBER_PSWD), c.password)
            << c.user;
        EXPECT_EQ(mainFrame->IsCommandEnabled(CMainFrame::ID_SELF_CHECKOUT), c.checkOut) << c.user;
    }
}

TEST_F(MainFrame, NoMenuAndNoCommandWhileLocked) {
    utility.m_nClientState = CSysUtility::kLocked;
    mainFrame->ShowCustomerMenu({10, 10});
    mainFrame->ShowAdminMenu({10, 10});
    EXPECT_TRUE(driver.PopupMenus().empty());
    for (UINT id : {CMainFrame::ID_VIEW_STATE, CMainFrame::ID_SEND_SHORTMSG, CMainFrame::ID_RESTART,
                    CMainFrame::ID_SETTINGS, CMainFrame::ID_EXIT_SYSTEM,
                    CMainFrame::ID_LOCK_DESKTOP, CMainFrame::ID_CONSUME_INFO})
        mainFrame->ExecuteCommand(id);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(driver.Dialogs().empty());
    EXPECT_TRUE(server.Commands().empty());

    // Unlocked, the menu shows with the reminder switch checked.
    utility.m_nClientState = CSysUtility::kNormalUse;
    driver.AnswerPopupMenu(CMainFrame::ID_REMINDER);
    mainFrame->ShowCustomerMenu({10, 10});
    ASSERT_EQ(driver.PopupMenus().size(), 1u);
    bool checked = false;
    for (const auto& item : driver.PopupMenus()[0].items)
        if (item.id == CMainFrame::ID_REMINDER) checked = item.checked;
    EXPECT_TRUE(checked);
    EXPECT_EQ(utility.m_bReminder, 0);
}

TEST_F(MainFrame, LogOffKeepsTheAccountAndLocks) {
    utility.m_nClientState = CSysUtility::kAdministratorUse;
    driver.AnswerMessageBox(IDOK);
    mainFrame->OnLogoff();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "管理员使用状态不能被注销！");
    EXPECT_TRUE(server.Commands().empty());

    utility.m_nClientState = CSysUtility::kNormalUse;
    driver.AnswerMessageBox(IDYES);
    ExpectLockBar();
    mainFrame->OnLogoff();
    EXPECT_TRUE(server.WaitFor(CmdLogoff));
    EXPECT_TRUE(client_testing::Spin([&] { return barShown; }));
}

TEST_F(MainFrame, SelfCheckOutWithCashToPayIsRefusedWithoutAsking) {
    server.AnswerWith(CmdGetConsumeInfo, [](NetPacket& p) {
        p.SetNetInt16(0, 1);
        p.SetCurrency(32, 100);  // 0.01
    });
    driver.AnswerMessageBox(IDOK);
    mainFrame->OnSelfCheckOut();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起，你需要支付现金，请到服务台结帐！");
    EXPECT_EQ(server.Commands(), (std::vector<std::uint32_t>{CmdGetConsumeInfo}));
}

TEST_F(MainFrame, ExitNeedsTheFlagAndTellsTheServer) {
    // Alt+F4 and the window manager's close do nothing.
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QApplication::sendEvent(mainFrame->MainWindow(), &altF4);
    mainFrame->MainWindow()->close();
    mainFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(mainFrame->AllowsClose());

    utility.m_nClientState = CSysUtility::kAdministratorUse;
    driver.AnswerMessageBox(IDCANCEL);
    mainFrame->OnExitSystem();
    EXPECT_EQ(utility.m_bExit, 0);

    driver.AnswerMessageBox(IDNO);
    mainFrame->OnExitSystem();
    EXPECT_EQ(utility.m_bExit, 1);
    EXPECT_TRUE(server.WaitFor(CmdClientExit));
    EXPECT_EQ(parts.Calls().back(), "AutoRun 0");
    EXPECT_TRUE(client_testing::Spin([&] { return mainFrame->AllowsClose(); }));
}

TEST_F(MainFrame, TimerFiveTakesTheKeyLockAgain) {
    pcsystem::ClearRecordedCalls();
    mainFrame->SetTimer(kKeyLockTimer, 20);
    ASSERT_TRUE(client_testing::Spin([&] { return mainFrame->KeyLockTicks() >= 3; }));
    int reasserted = 0;
    for (const auto& call : pcsystem::RecordedCalls())
        if (call == "SystemParametersInfo 97 1") ++reasserted;
    EXPECT_GE(reasserted, 3);
    EXPECT_TRUE(pc->Grabbed());
}

TEST_F(MainFrame, AnOutsideProgramsCheckOutLockArrivesThroughTheNamedWindow) {
    const ipc::WindowHandle window = ipc::FindWindow(nullptr, "nestiva", runtime);
    ASSERT_NE(window, 0u);
    ExpectLockBar();
    // Anything but the check-out lock is ignored.
    ASSERT_TRUE(ipc::PostWindowMessage(window, WM_LOCKPC, 3, 0, runtime));
    client_testing::SpinFor(100);
    EXPECT_FALSE(barShown);
    ASSERT_TRUE(ipc::PostWindowMessage(window, WM_CHECKOUTLOCK, 0, 0, runtime));
    EXPECT_TRUE(client_testing::Spin([&] { return barShown; }));
}

TEST_F(MainFrame, TheServersPollLocksThroughTheFrame) {
    ExpectLockBar();
    NetPacket poll(CmdPollStatus);
    poll.SetNetInt16(0, 5);
    ASSERT_TRUE(server.Command(agent, poll));
    // The report goes out before the lock that the poll causes.
    EXPECT_TRUE(client_testing::Spin([&] { return barShown; }));
    EXPECT_TRUE(server.WaitFor(CmdStatusReport));
    EXPECT_EQ(server.Commands(netport::ServerDatagram).at(0), CmdStatusReport);
}

}  // namespace

namespace {

TEST_F(MainFrame, WithoutTheVirtualDesktopTheFrameHidesAndItsMenusStay) {
    mainFrame->ShowWindow(true);
    utility.SetVirtualDesk(FALSE);
    EXPECT_FALSE(mainFrame->IsWindowVisible());
    driver.AnswerPopupMenu(0);
    mainFrame->SendMessage(WM_TRAYNOTIFY, 118, 0x0205);  // the tray icon's right button
    ASSERT_EQ(driver.PopupMenus().size(), 1u);
    utility.SetVirtualDesk(TRUE);
    EXPECT_TRUE(mainFrame->IsWindowVisible());
}

TEST_F(MainFrame, TheOutsideProgramsWindowsAreClosedWithTheFrame) {
    std::vector<std::string> closed;
    std::vector<std::unique_ptr<ipc::WindowEndpoint>> outside;
    for (const char* title : {"Pawlatch", "Lumacli"}) {
        outside.push_back(std::make_unique<ipc::WindowEndpoint>(
            title, "",
            [&closed, title](const ipc::WindowMessage& m) -> std::intptr_t {
                if (m.message == WM_CLOSE) closed.push_back(title);
                return 0;
            },
            runtime));
        ASSERT_TRUE(outside.back()->Open());
    }
    mainFrame.reset();
    EXPECT_TRUE(client_testing::Spin([&] { return closed.size() == 2; }));
    // The policy steps of the destructor ran to their last one, then the pages went.
    const auto& calls = parts.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "KeyboardVxD 0");
    EXPECT_EQ(calls.back(), "FreeShortcutPages");
}

}  // namespace
