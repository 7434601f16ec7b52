// The client manager's datagrams to simulated client PCs and its machine rows.
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "NetworkFixture.h"
#include "WakeOnLanPacket.h"
#include "common_net/IPAddress.h"
#include "common_net/MachineStateRec.h"
#include "ipc/window_endpoint.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

class ClientManagerTest : public NetworkFixture {
protected:
    void SetUp() override {
        TestMachine a{"2", 10}, b{"10", 11};
        const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
        std::memcpy(a.Mac, mac, 6);
        Start({a, b}, {20, 0, 21});
    }
};

TEST_F(ClientManagerTest, EachCommandReachesItsMachineWithItsBody) {
    const std::string longText(200, 'x');
    struct Case {
        std::function<int()> send;
        std::uint32_t cmd;
        std::function<void(const NetPacket&)> check;
    };
    const Case cases[] = {
        {[&] { return manager->SendUseMode("2", 1); }, CmdSetUseMode,
         [](const NetPacket& p) { EXPECT_EQ(p.NetInt16(0), 1); }},
        {[&] { return manager->ToRegister("2"); }, CmdAskRegister, nullptr},
        {[&] { return manager->SendShortMsg("2", longText); }, CmdShortMsg,
         [&](const NetPacket& p) { EXPECT_EQ(p.GbkText(0, 164), longText.substr(0, 126)); }},
        {[&] { return manager->CaptureScreen("2"); }, CmdCaptureScreen, nullptr},
        {[&] { return manager->RequestScreen("2"); }, CmdSendScreen, nullptr},
        {[&] { return manager->ShutdownClient("2"); }, CmdShutdown, nullptr},
        {[&] { return manager->CleanClient("2", 2); }, CmdCleanFiles,
         [](const NetPacket& p) { EXPECT_EQ(p.NetInt16(0), 2); }},
        {[&] { return manager->RunOnClient("2", longText); }, CmdRunProgram,
         [&](const NetPacket& p) { EXPECT_EQ(p.GbkText(0, 164), longText.substr(0, 63)); }},
        {[&] { return manager->CopyFileToClient("2", longText, "C:\\目标"); }, CmdCopyFile,
         [&](const NetPacket& p) {
             EXPECT_EQ(p.GbkText(0, 63), longText.substr(0, 62));
             EXPECT_EQ(p.Text(63, 63), "C:\\目标");
         }},
        {[&] { return manager->RebootClient("2"); }, CmdReboot, nullptr},
        {[&] { return manager->ProbeClient("2"); }, CmdPing, nullptr},
        {[&] { return manager->SendServerAddr(LoopbackAddress(10)); }, CmdServerAddr,
         [&](const NetPacket& p) { EXPECT_EQ(p.Text(0, 16), Server()); }},
    };
    for (const auto& c : cases) {
        Agent("2").Clear();
        EXPECT_EQ(c.send(), 0) << c.cmd;
        const auto& got = Agent("2").Collect(1000);
        ASSERT_EQ(got.size(), 1u) << c.cmd;
        EXPECT_EQ(got[0].bytes.size(), NetPacket::kSize);
        EXPECT_EQ(got[0].from, Server()) << "sent from the server's own address";
        const NetPacket packet = got[0].Packet();
        EXPECT_EQ(packet.Cmd(), c.cmd);
        if (c.check) c.check(packet);
    }
    EXPECT_TRUE(Agent("10").Collect(50).empty());
}

TEST_F(ClientManagerTest, AnUnknownMachineGetsNothing) {
    EXPECT_EQ(manager->ProbeClient("99"), -1);
    EXPECT_EQ(manager->SendShortMsg("99", "hi"), -1);
    EXPECT_EQ(manager->RefreshMachine("99"), -1);
    EXPECT_EQ(manager->WakeUpClient("99"), -1);
    EXPECT_TRUE(Agent("2").Collect(50).empty());
}

TEST_F(ClientManagerTest, TheMacQueryGoesToTheConfiguredBroadcastAddressOnly) {
    TestAgent everyone(LoopbackAddress(255));
    ASSERT_TRUE(everyone.Bound());
    EXPECT_EQ(manager->QueryMacAddr(), 0);
    const auto& got = everyone.Collect(1000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Packet().Cmd(), CmdGetMac);
    CAsyncSocket::SetBroadcastAddress("");
    EXPECT_EQ(manager->QueryMacAddr(), CClientManager::kSendFailed);
}

TEST_F(ClientManagerTest, AFailedSocketIsMadeAgainAndTheSendRetriedOnce) {
    // The socket's descriptor now names a file: every option on it fails.
    const int file = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(file, 0);
    ASSERT_GE(::dup2(file, manager->CommandSocket()->m_hSocket), 0);
    ::close(file);
    EXPECT_EQ(manager->ProbeClient("2"), 0);
    const auto& got = Agent("2").Collect(1000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Packet().Cmd(), CmdPing);
    EXPECT_EQ(frame.panes.count(0), 0u) << "a recovered failure is not shown";
    // An option that cannot be set is the same.
    const int again = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(::dup2(again, manager->CommandSocket()->m_hSocket), 0);
    ::close(again);
    TestAgent everyone(LoopbackAddress(255));
    EXPECT_EQ(manager->QueryMacAddr(), 0);
    EXPECT_EQ(everyone.Of(CmdGetMac).size(), 1u);
    // And the next poll uses the new socket as usual.
    EXPECT_EQ(manager->RefreshMachine("10"), 0);
    EXPECT_EQ(Agent("10").Of(CmdPollStatus).size(), 1u);
}

TEST_F(ClientManagerTest, WakeOnLanBytesMatchAnIndependentBuilder) {
    const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    const auto ours = WakeOnLanPacket(mac);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ours.data()), 4), "C6H*");

    TestAgent adapter(LoopbackAddress(255), netport::WakeOnLan);
    ASSERT_TRUE(adapter.Bound());
    EXPECT_EQ(manager->WakeUpClient("2"), 1);
    const auto sent = adapter.Collect(1000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, std::vector<unsigned char>(ours.begin(), ours.end()));

    if (std::system("command -v wakeonlan >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "wakeonlan is not installed";
    adapter.Clear();
    const std::string command =
        "wakeonlan -i " + LoopbackAddress(255) + " -p 9 00:1a:2b:3c:4d:5e" + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto oracle = adapter.Collect(2000);
    ASSERT_EQ(oracle.size(), 1u);
    EXPECT_EQ(oracle[0].bytes, std::vector<unsigned char>(ours.begin() + 4, ours.end()));
}

TEST_F(ClientManagerTest, MachineRowsAreGatedByTheViewAndPushedToTheLayoutMaps) {
    TestAgent map1(LoopbackAddress(20)), map2(LoopbackAddress(21));
    context->NetPub.PutActiveView(1);
    manager->UpdateUserOfMachine("2", "0012");
    manager->FillMachineList();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(map1.Collect(50).empty()) << "no push without the machine view";

    manager->ShowMachineView();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "2");
    EXPECT_EQ(list->GetItemText(1, 0), "10");
    EXPECT_EQ(list->GetItemText(0, 1), LoopbackAddress(10));
    EXPECT_EQ(list->GetItemText(0, 3), "断开");
    EXPECT_EQ(list->GetItemText(0, 4), "空闲");
    EXPECT_EQ(frame.panes[1], "机器数量：2");

    manager->UpdateMachineState("2", 2, 5, 1200);
    manager->UpdateMachineState("2", 2, 0, 0);  // keeps the counts
    EXPECT_EQ(list->GetItemText(0, 3), "正常");
    EXPECT_EQ(list->GetItemText(0, 5), "5");
    EXPECT_EQ(list->GetItemText(0, 6), "1200MB");

    Machine("2").PutUsedBy("0012");
    manager->UpdateUserOfMachine("2", "0012");
    EXPECT_EQ(list->GetItemText(0, 4), "0012正在使用");
    for (TestAgent* map : {&map1, &map2}) {
        const auto pushes = map->Of(CmdMachineChanged);
        ASSERT_EQ(pushes.size(), 1u);
        const auto record = MachineStateRec::Read(pushes[0], MachineStateRec::StateOrder::Intel);
        EXPECT_EQ(record.MachineID, "2");
        EXPECT_EQ(record.UsedBy, "0012");
        EXPECT_EQ(record.State, 3) << "in use and not answering";
    }

    manager->SortMachines(4);  // by occupant: the free machine first
    EXPECT_EQ(list->GetItemText(0, 0), "10");
    manager->UpdateMachineState("10", 2, 9, 0);
    EXPECT_EQ(list->GetItemText(0, 0), "10");
}

}  // namespace

namespace {

TEST_F(ClientManagerTest, VeddrinHearsOfAnUnreachablePc) {
    manager->NotifyVeddrin(LoopbackAddress(10));  // no such window: nothing happens
    std::vector<ipc::WindowMessage> heard;
    ipc::WindowEndpoint veddrin("Veddrin", "TVeddrin", [&](const ipc::WindowMessage& m) {
        heard.push_back(m);
        return std::intptr_t{0};
    });
    ASSERT_TRUE(veddrin.Open()) << veddrin.Error();
    manager->NotifyVeddrin(LoopbackAddress(10));
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].message, 5136u);
    EXPECT_EQ(heard[0].wParam, IPAddrToNum(LoopbackAddress(10)));
    EXPECT_EQ(heard[0].lParam, 0);
}

}  // namespace

namespace {

TEST_F(ClientManagerTest, ASocketThatCannotBeMadeShowsAndIsMadeOnceItCanBe) {
    // No socket can be bound to an address text that is none; nothing leaves the machine.
    context->ClientSetting.ServerIPAddr = "no address";
    {
        ui_testing::ScriptedModalDriver driver;
        driver.AnswerMessageBox(IDOK);
        CClientManager other(*context, frame);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "Socket创建失败！");
        EXPECT_EQ(other.ProbeClient("2"), CClientManager::kSendFailed);
    }
    const int file = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(::dup2(file, manager->CommandSocket()->m_hSocket), 0);
    ::close(file);
    EXPECT_EQ(manager->ProbeClient("2"), CClientManager::kSendFailed);
    EXPECT_EQ(frame.panes[0], "无法向客户机发送命令！");
    context->ClientSetting.ServerIPAddr = Server();
    EXPECT_EQ(manager->ProbeClient("2"), 0);
    EXPECT_EQ(Agent("2").Of(CmdPing).size(), 1u);
}

}  // namespace

namespace {

class MachineRowOrderTest : public NetworkFixture {};

TEST_F(MachineRowOrderTest, AChangedRowGoesWhereAStableSortPutsIt) {
    std::vector<TestMachine> machines;
    for (int i = 1; i <= 12; ++i) machines.push_back({std::to_string(i), 9 + i});
    Start(machines);
    manager->ShowMachineView();
    manager->SortMachines(3);  // by state: all 1 at first, in machine order

    std::vector<std::string> order;
    std::map<std::string, int> state;
    for (int i = 0; i < list->GetItemCount(); ++i) {
        order.push_back(list->GetItemText(i, 0));
        state[order.back()] = 1;
    }
    const std::pair<const char*, int> flips[] = {{"5", 2}, {"1", 2}, {"12", 2}, {"5", 1},
                                                 {"7", 2}, {"1", 1}, {"3", 2},  {"12", 1}};
    for (const auto& [id, to] : flips) {
        state[id] = to;
        manager->UpdateMachineState(id, static_cast<std::int16_t>(to), 0, 0);
        std::stable_sort(
            order.begin(), order.end(),
            [&](const std::string& a, const std::string& b) { return state[a] < state[b]; });
        std::vector<std::string> shown;
        for (int i = 0; i < list->GetItemCount(); ++i) shown.push_back(list->GetItemText(i, 0));
        ASSERT_EQ(shown, order) << "after " << id << " to " << to;
        for (int i = 0; i < list->GetItemCount(); ++i)
            EXPECT_EQ(list->GetItemText(i, 3), state[shown[i]] == 1 ? "断开" : "正常");
    }
    // Found where they now stand.
    manager->UpdateMachineState("7", 2, 4, 321);
    EXPECT_EQ(list->GetItemText(
                  static_cast<int>(std::find(order.begin(), order.end(), "7") - order.begin()), 6),
              "321MB");
}

}  // namespace
