// The network service plugged into the real main frame offscreen: timer 2 polls the client
// PCs, their reports reach the frame's user list, and an automatic check-out goes through the
// frame's one-user check-out and locks the PC.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <array>
#include <cstring>

#include "CMainFrame.h"
#include "CNetSettingPage.h"
#include "CNetworkService.h"
#include "RegisterDialogs.h"
#include "TestAgent.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_net/IPAddress.h"
#include "common_settings/ClientSetting.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "shell/recording_shell.h"
#include "shell/recording_sound_player.h"
#include "shell/shell_runner.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

class NetworkInFrame : public ui_testing::UiTest {
protected:
    NetworkInFrame() {
        shell::SetSoundPlayer(sounds);
        ui::SetProgramTitle("Nestiva4 服务版");
        folder.SetCafeNetwork(LoopbackAddress(1), {LoopbackAddress(10)});
        WritePrivateProfileString("ServerSetting", "AutoPay", "1", folder.CfgPath().c_str());
    }
    ~NetworkInFrame() override { shell::SetSoundPlayer(nullptr); }

    static bool RunUntil(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(15000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            20);
        return condition();
    }

    // Account 0012 opened and logged on at machine 1, without user events.
    static Ibus_UserCPtr LogOnAtMachineOne(CServerContext& context) {
        const auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
        users.AddNormalUser("0012", context.NormalUserTypeName, timekeeping::NowDate(), 3, 1,
                            CY{100000}, 2, context.ConnControl.get());
        const auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"));
        user.Logon(nullptr, InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("1")).get(), "",
                   context.ConnControl.get());
        return user;
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{timekeeping::Now()};
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    CNetworkService network;
};

TEST_F(NetworkInFrame, TimerTwoPollsAndChecksOut) {
    timekeeping::FixClock(timekeeping::Now(), 0);
    TestAgent pc(LoopbackAddress(10));
    ASSERT_TRUE(pc.Bound());
    CMainFrame frame(folder.Path(), network.Services());
    network.Attach(frame);
    ASSERT_EQ(frame.OnCreate(), 0);
    // A running duty: the duty check at the start reminds of nothing.
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    ASSERT_TRUE(frame.HasReceiver());

    CServerContext& context = frame.Context();
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
    const Ibus_UserCPtr user = LogOnAtMachineOne(context);

    frame.SendMessage(WM_TIMER, 2);
    auto polls = pc.Of(CmdPollStatus);
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_EQ(polls[0].NetInt32(4), 0);
    pc.Report(LoopbackAddress(1), 2, 900, 0);
    ASSERT_TRUE(RunUntil([&] {
        return InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("1")).GetState() == 2;
    }));

    timekeeping::AdvanceClock(3 * 60);
    pc.Clear();
    frame.SendMessage(WM_TIMER, 2);
    EXPECT_FALSE(InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"))) << "checked out";
    // No lock-notice listener on the PC: the frame falls back to command 2.
    EXPECT_TRUE(RunUntil([&] { return pc.Of(CmdEndSession).size() == 1; })) << "the PC is locked";
    EXPECT_TRUE(pc.Of(CmdPollStatus).empty());
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_User"), 1);
}

TEST_F(NetworkInFrame, TheMachineViewsCommandsReachThePcOnlyWhenConfirmed) {
    TestAgent pc(LoopbackAddress(10));
    ASSERT_TRUE(pc.Bound());
    CMainFrame frame(folder.Path(), network.Services());
    network.Attach(frame);
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    ASSERT_TRUE(frame.ExecuteCommand(32787));
    ASSERT_EQ(frame.UserList()->GetItemCount(), 1);
    frame.UserList()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    driver.AnswerMessageBox(IDNO);
    frame.ExecuteCommand(32778);
    EXPECT_TRUE(pc.Of(CmdReboot).empty());
    driver.AnswerMessageBox(IDYES);
    frame.ExecuteCommand(32778);
    EXPECT_EQ(pc.Of(CmdReboot).size(), 1u);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "真的重新启动这些计算机吗？");
}

TEST_F(NetworkInFrame, TheSettingsNetworkPageReachesThePcsThroughTheRunningService) {
    TestAgent pc(LoopbackAddress(10));
    ASSERT_TRUE(pc.Bound());
    CMainFrame frame(folder.Path(), network.Services());
    network.Attach(frame);
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    bool pinged = false;
    driver.OnNextDialog([](DialogScript& password) { password.Click(IDOK); });
    driver.OnNextDialog([&](DialogScript& s) {
        auto& sheet = dynamic_cast<CPropertySheet&>(s.Dialog());
        ASSERT_TRUE(sheet.SetActivePage(1));
        DialogScript page(*sheet.GetActivePage());
        page.Click(IDC_TEST_CONNECTION);
        pinged = s.WaitUntil([&] { return pc.Collect(10), !pc.Of(CmdPing).empty(); });
        s.Click(IDCANCEL);
    });
    frame.ExecuteCommand(32801);
    EXPECT_TRUE(pinged) << "the alive test of the network page sent nothing";
}

TEST_F(NetworkInFrame, TheRegistrationReachesThePcAndTheMonitorOverTheNetwork) {
    TestAgent pc(LoopbackAddress(10));
    TestAgent monitor(LoopbackAddress(50));
    ASSERT_TRUE(pc.Bound());
    ASSERT_TRUE(monitor.Bound());
    WritePrivateProfileString("GASoft", "IPAddr", LoopbackAddress(50).c_str(),
                              folder.CfgPath().c_str());
    CMainFrame frame(folder.Path(), network.Services());
    network.Attach(frame);
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    CServerContext& context = frame.Context();
    ASSERT_EQ(context.GASoftIPAddr, LoopbackAddress(50));
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    const Ibus_UserCPtr user = LogOnAtMachineOne(context);
    frame.UserListModel().AddUser(user);
    ASSERT_EQ(frame.UserList()->GetItemCount(), 1);
    frame.UserList()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

    // The customer fills it in at the PC: command 5 to the machine's address.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDC_REG_CUSTOMER_FILL); });
    ASSERT_TRUE(frame.ExecuteCommand(32773));
    EXPECT_TRUE(RunUntil([&] { return pc.Collect(10), !pc.Of(CmdAskRegister).empty(); }));
    EXPECT_EQ(pc.Of(CmdAskRegister).size(), 1u);
    EXPECT_TRUE(monitor.Of(CmdGASoftRegisterInfo).empty());

    // Verified at the desk: one report with the 152-byte body to the monitor.
    driver.AnswerMessageBox(IDYES);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_REG_NAME, "李四");
        s.Type(IDC_REG_CERT_ID, "110101199001011234");
        s.Type(IDC_REG_COMPANY, "网吧");
        s.Click(IDC_REG_VERIFIED);
    });
    ASSERT_TRUE(frame.ExecuteCommand(32773));
    ASSERT_TRUE(
        RunUntil([&] { return monitor.Collect(10), !monitor.Of(CmdGASoftRegisterInfo).empty(); }));
    // Anything sent twice would have arrived by now.
    monitor.Collect(300);
    const auto reports = monitor.Of(CmdGASoftRegisterInfo);
    ASSERT_EQ(reports.size(), 1u) << "exactly one report";
    const NetPacket& report = reports[0];
    EXPECT_EQ(report.IntelInt32(0), static_cast<std::int32_t>(IPAddrToNum(LoopbackAddress(10))));
    EXPECT_EQ(report.Text(4, 11), "0012");
    EXPECT_EQ(report.Text(15, 3),
              context.GetCertificateTypeCode(CServerContext::CertificateTypeNames().front()));
    EXPECT_EQ(report.Text(18, 19), "110101199001011234");
    EXPECT_EQ(report.Text(37, 31), "李四");
    EXPECT_EQ(report.Text(68, 31), "网吧");
    EXPECT_EQ(report.Text(99, 21), "中国");
    EXPECT_EQ(InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012")).GetRegistered(), 2);
    EXPECT_EQ(pc.Of(CmdAskRegister).size(), 1u);
}

}  // namespace
