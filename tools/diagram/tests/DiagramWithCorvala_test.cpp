// The layout map against the real Corvala as a process: its machine table of two PCs answered
// by test agents on loopback, the map's address in the server's [DGIPAddrs], an account logged
// on and off through the server's requests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

#include "CDiagramApp.h"
#include "CMainFrame.h"
#include "DiagramConfig.h"
#include "MachineLayoutRecord.h"
#include "ServerQuery.h"
#include "base_testing/scratch_folder.h"
#include "clock/clock.h"
#include "common_net/NetCommands.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "network/TestAgent.h"
#include "profile/private_profile.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using process_testing::LoopbackAddress;

class DiagramWithCorvala : public ui_testing::UiTest {
protected:
    void SetUp() override {
        ui::SetProgramTitle(kDiagramTitle);
        // An open account without a machine or a password.
        std::tm opened{};
        const std::time_t at = std::time(nullptr);
        ::localtime_r(&at, &opened);
        const std::string begin = std::to_string(timekeeping::OleDateFromLocal(opened));
        ASSERT_TRUE(folder.Execute(
            "Control.mdb",
            "INSERT INTO CurTab_UserProp (UserID, UserType, Pswd, BeginTm, Timer, TimerType, "
            "AdvPaymentCash, AdvPaymentRsv, UseMode, UseModeChangedNum, MachineID, PriceChanged, "
            "Registered) VALUES ('0031', '普通用户', '', " +
                begin + ", 0, 2, 100000, 0, 2, 0, '', 0, 2)"));
        WritePrivateProfileString("DGIPAddrs", "Num", "1", folder.CfgPath().c_str());
        WritePrivateProfileString("DGIPAddrs", "IP0", LoopbackAddress(20).c_str(),
                                  folder.CfgPath().c_str());
        for (int host : {10, 11}) {
            agents[host] = std::make_unique<TestAgent>(LoopbackAddress(host));
            ASSERT_TRUE(agents[host]->Bound()) << host;
        }
        // The map's own folder: the two machines, the server, its own receiving address.
        const std::string cfg = map.Path() + "/Diagram.cfg";
        WritePrivateProfileString("IPAddr", "IPAddr", LoopbackAddress(1).c_str(), cfg.c_str());
        WritePrivateProfileString("IPAddr", "LocalIPAddr", LoopbackAddress(20).c_str(),
                                  cfg.c_str());
        std::vector<MachineLayoutRecord> machines;
        for (const char* number : {"1", "2"}) {
            MachineLayoutRecord record;
            record.MachineID = number;
            record.X = number[0] == '1' ? 10 : 80;
            record.Y = 10;
            record.Width = 40;
            record.Height = 30;
            machines.push_back(record);
        }
        std::string error;
        ASSERT_TRUE(WriteClientsFile(map.Path() + "/Clients.dat", machines, &error)) << error;

        // A minute of the desk's every two seconds: its passes poll the PCs that often.
        corvala.Program().clock = "2026-03-14 09:30:00@30";
        corvala.Program().messageLog = folder.PathOf("server.log");
        ASSERT_TRUE(corvala.Start()) << folder.Take("server.log");
        frame = std::make_unique<CMainFrame>(map.Path());
        ASSERT_EQ(frame->OnCreate(), 0);
        ASSERT_TRUE(frame->HasStateReceiver());
    }
    void TearDown() override {
        frame.reset();
        g_strServerIPAddr.clear();
    }

    // Each PC answers the server's polls, as its agent does, for as long as the test lets it.
    void AnswerPolls(int host) {
        for (const auto& received : agents.at(host)->Collect(0))
            if (received.Packet().Cmd() == CmdPollStatus)
                agents.at(host)->Report(LoopbackAddress(1), 3, 2000, 0);
        agents.at(host)->Clear();
    }
    bool WaitFor(const std::function<bool()>& condition, std::vector<int> answering = {10, 11}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            for (int host : answering) AnswerPolls(host);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    int StateOf(const char* number) { return frame->Layout().Find(number)->m_nState; }
    std::string Pane(int pane) { return frame->StatusBar()->GetPaneText(pane); }
    static NetPacket Logon(const std::string& number) {
        NetPacket request(CmdLogon);
        request.SetText(0, 17, number);
        return request;
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::CorvalaProcess corvala{
        folder, LoopbackAddress(1), {{"1", LoopbackAddress(10)}, {"2", LoopbackAddress(11)}}};
    std::map<int, std::unique_ptr<TestAgent>> agents;
    base_testing::ScratchFolder map;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DiagramWithCorvala, TheMapFollowsTheServersMachinesByPollAndPush) {
    // Both PCs answer the server's polls: "刷新" shows them idle and connected.
    ASSERT_TRUE(WaitFor([&] {
        frame->ExecuteCommand(ID_REFRESH);
        return StateOf("1") == 2 && StateOf("2") == 2;
    }));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(StateOf("1"), 2);
    EXPECT_EQ(Pane(2), "空闲机器数量：2");

    // A log-on and a log-off at PC 1 through the server's requests. The desk pushes a change of
    // user only while it shows its machine view (it starts in the user view), so "刷新" brings
    // them.
    ASSERT_TRUE(corvala.Ask(LoopbackAddress(10), Logon("0031")));
    frame->ExecuteCommand(ID_REFRESH);
    EXPECT_EQ(StateOf("1"), 1);
    EXPECT_EQ(frame->Layout().Find("1")->m_strUser, "0031");
    EXPECT_EQ(Pane(2), "空闲机器数量：1");
    corvala.Ask(LoopbackAddress(10), NetPacket(CmdLogoff));
    ASSERT_TRUE(WaitFor([&] {
        frame->ExecuteCommand(ID_REFRESH);
        return StateOf("1") == 2;
    }));
    EXPECT_EQ(frame->Layout().Find("1")->m_strUser, "");
    EXPECT_EQ(Pane(2), "空闲机器数量：2");

    // PC 2's agent ends: the server pushes it as not answering, and the map shows it cut off at
    // once, without a poll.
    agents.at(11)->Send(LoopbackAddress(1), NetPacket(CmdClientExit));
    ASSERT_TRUE(WaitFor([&] { return StateOf("2") == 4; }, {10}));
    EXPECT_EQ(Pane(2), "空闲机器数量：2");

    // The server stopped: the timer's polls fail silently, "刷新" says it.
    corvala.Stop();
    ASSERT_FALSE(corvala.Running());
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_REFRESH);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "无法与服务器连接！");
    EXPECT_EQ(StateOf("1"), 2);
}

}  // namespace
