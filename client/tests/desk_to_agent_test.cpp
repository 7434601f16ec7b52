// The desk's side reaching the real agent: the server's main frame with its network service in
// this process (driven through its dialogs), the agent as a process of its own on machine 1's
// address. A short message from the desk lands in the agent's Msg.txt; the server's check-out
// of the used-up account locks the PC.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "AgentProcess.h"
#include "CMainFrame.h"
#include "CNetworkService.h"
#include "CShortMsgDlg.h"
#include "ContextServices.h"
#include "CorvalaServer.h"
#include "clock/clock.h"
#include "profile/private_profile.h"
#include "shell/recording_shell.h"
#include "shell/recording_sound_player.h"
#include "shell/shell_runner.h"
#include "text/gbk.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using client_testing::AgentProcess;
using client_testing::LoopbackAddress;
using ui_testing::DialogScript;

bool RunUntil(const std::function<bool()>& condition, int limitMs = 15000) {
    QDeadlineTimer deadline(limitMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

// The agent's program folder and settings, made before the server's folder takes this
// process's registry.
struct AgentSide {
    ClientFolder folder;
    AgentProcess process{folder, LoopbackAddress(10), LoopbackAddress(1)};
};

class DeskToAgent : public ui_testing::UiTest {
protected:
    DeskToAgent() {
        shell::SetSoundPlayer(sounds);
        ui::SetProgramTitle("Nestiva4 服务版");
        client_testing::WriteNetwork(folder, LoopbackAddress(1), {{"1", LoopbackAddress(10)}});
        // The used-up account of a customer is checked out without the desk.
        WritePrivateProfileString("ServerSetting", "AutoPay", "1", folder.CfgPath().c_str());
    }
    ~DeskToAgent() override { shell::SetSoundPlayer(nullptr); }

    AgentSide agent;
    CorvalaFolder folder;
    timekeeping::ClockGuard clock{timekeeping::Now()};
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    CNetworkService network;
};

TEST_F(DeskToAgent, AShortMessageFromTheDeskAndTheServersCheckOutReachTheAgent) {
    timekeeping::FixClock(timekeeping::Now(), 0);
    CMainFrame frame(folder.Path(), network.Services());
    network.Attach(frame);
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    CServerContext& context = frame.Context();

    // Account 0012 on the internet at machine 1, with three minutes paid.
    const auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
    users.AddNormalUser("0012", context.NormalUserTypeName, timekeeping::NowDate(), 3, 1,
                        CY{100000}, 2, context.ConnControl.get());
    const auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"));
    user.Logon(nullptr, InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("1")).get(), "",
               context.ConnControl.get());
    frame.UserListModel().AddUser(user);

    // The agent starts on the PC in use: it registers (the machine's state goes from 1 to 2;
    // its command port is open by then) and stays unlocked.
    const pid_t pc = agent.process.Start();
    ASSERT_TRUE(RunUntil([&] {
        return InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("1")).GetState() == 2;
    })) << "the agent never registered: "
        << AgentProcess::WaitExit(pc, 0);

    driver.AnswerMessageBox(IDOK);  // "消息已经发出！"
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_MSG_TO, "0012");
        s.Type(IDC_MSG_TEXT, "欢迎光临");
        s.Click(IDC_MSG_SEND);
    });
    frame.OnShortMsgPane();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "消息已经发出！");
    std::string messages;
    EXPECT_TRUE(RunUntil([&] {
        messages = agent.folder.Take("Msg.txt");
        return messages.find(text::GbkFromUtf8("\t欢迎光临\n")) != std::string::npos;
    })) << messages;
    EXPECT_EQ(agent.folder.Take("nestout.txt").find("PC locked"), std::string::npos);

    // The paid minutes are up: timer 2 checks the account out and the PC locks.
    timekeeping::AdvanceClock(3 * 60);
    frame.SendMessage(WM_TIMER, 2);
    EXPECT_FALSE(InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"))) << "checked out";
    EXPECT_TRUE(RunUntil([&] {
        return agent.folder.Take("nestout.txt").find("PC locked") != std::string::npos;
    })) << "the PC was not locked";
}

}  // namespace
