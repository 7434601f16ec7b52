// The desk's side reaching the real agent: the server's main frame with its network service in
// this process (driven through its dialogs and commands), the agent as a process of its own on
// machine 1's address. A short message from the desk lands in the agent's Msg.txt; the desk's
// check-out, and the server's own of a used-up account, lock the PC.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "AgentProcess.h"
#include "CMainFrame.h"
#include "CNetworkService.h"
#include "CShortMsgDlg.h"
#include "ContextServices.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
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
        folder.SetCafeNetwork(LoopbackAddress(1),
                              std::vector<process_testing::Machine>{{"1", LoopbackAddress(10)}});
        // The used-up account of a customer is checked out without the desk.
        WritePrivateProfileString("ServerSetting", "AutoPay", "1", folder.CfgPath().c_str());
    }
    ~DeskToAgent() override {
        frame.reset();
        shell::SetSoundPlayer(nullptr);
    }

    // The frame up with a running duty, account 0012 on the internet at machine 1 with three
    // minutes paid, and the agent started there: it registers (the machine's state goes from 1
    // to 2; its command port is open by then) and stays unlocked.
    void StartWithTheAgentInUse() {
        timekeeping::FixClock(timekeeping::Now(), 0);
        frame = std::make_unique<CMainFrame>(folder.Path(), network.Services());
        network.Attach(*frame);
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->Context().CurDuty.PutDutyName("早班");
        frame->Context().CurDuty.PutPrincipal("张三");
        CServerContext& context = frame->Context();
        users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
        users.AddNormalUser("0012", context.NormalUserTypeName, timekeeping::NowDate(), 3, 1,
                            CY{100000}, 2, context.ConnControl.get());
        const auto user = InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"));
        const auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("1"));
        user.Logon(nullptr, machine.get(), "", context.ConnControl.get());
        frame->UserListModel().AddUser(user);

        const pid_t pc = agent.process.Start();
        ASSERT_TRUE(RunUntil([&] { return machine.GetState() == 2; }))
            << "the agent never registered: " << AgentProcess::WaitExit(pc, 0);
    }
    bool Locked() const {
        return agent.folder.Take("nestout.txt").find("PC locked") != std::string::npos;
    }

    AgentSide agent;
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{timekeeping::Now()};
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    CNetworkService network;
    std::unique_ptr<CMainFrame> frame;
    Ibus_UsersCPtr users;
};

TEST_F(DeskToAgent, TheDesksShortMessageAndCheckOutReachTheAgent) {
    StartWithTheAgentInUse();
    driver.AnswerMessageBox(IDOK);  // "消息已经发出！"
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_MSG_TO, "0012");
        s.Type(IDC_MSG_TEXT, "欢迎光临");
        s.Click(IDC_MSG_SEND);
    });
    frame->OnShortMsgPane();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "消息已经发出！");
    std::string messages;
    EXPECT_TRUE(RunUntil([&] {
        messages = agent.folder.Take("Msg.txt");
        return messages.find(text::GbkFromUtf8("\t欢迎光临\n")) != std::string::npos;
    })) << messages;
    EXPECT_FALSE(Locked());

    // "所有用户结帐" at the desk: the account is paid and the PC locks.
    driver.AnswerMessageBox(IDYES);
    ASSERT_TRUE(frame->ExecuteCommand(ID_CHECKOUT_ALL));
    EXPECT_FALSE(InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"))) << "checked out";
    EXPECT_TRUE(RunUntil([&] { return Locked(); })) << "the PC was not locked";
}

TEST_F(DeskToAgent, TheServersOwnCheckOutOfAUsedUpAccountLocksThePc) {
    StartWithTheAgentInUse();
    timekeeping::AdvanceClock(3 * 60);
    frame->SendMessage(WM_TIMER, 2);
    EXPECT_FALSE(InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID("0012"))) << "checked out";
    EXPECT_TRUE(RunUntil([&] { return Locked(); })) << "the PC was not locked";
}

}  // namespace
