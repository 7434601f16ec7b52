// The real agent and the real helper in a network namespace of the test's own (veth "LAN",
// a default route), against a simulated server inside it: the machine state of the start-up
// exchange decides the lock and the route.
#include <fcntl.h>
#include <sched.h>

#include <functional>
#include <memory>

#include "AgentProcess.h"
#include "system_testing/helper_process.h"

namespace {

using client_testing::AgentProcess;
using client_testing::SimulatedServer;

// Runs work on a thread that has entered the namespace: the sockets it makes belong there and
// serve from any thread afterwards.
bool Inside(const std::string& name, const std::function<void()>& work) {
    bool entered = false;
    std::thread([&] {
        const int ns = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0) return;
        ::close(ns);
        entered = true;
        work();
    }).join();
    return entered;
}

TEST(AgentNamespace, MachineStatesDecideTheLockAndTheRoute) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
    system_testing::NetworkNamespace lan;
    if (!lan.Ok()) GTEST_SKIP() << "no network namespace here";
    ClientFolder folder;
    std::filesystem::create_directories(folder.Path("helper"));
    system_testing::HelperProcess::Options options;
    options.prefix = lan.Prefix();
    // The agent's auto-start is recorded, never handed to this machine's systemd.
    options.sections = "[Test]\nrecord_autostart = " + folder.Path("autostart.txt") + "\n";
    system_testing::HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path("helper"), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();
    const std::string serverAddress = "127.0.0.1", agentAddress = "127.0.0.2";
    std::unique_ptr<SimulatedServer> server;
    Inside(lan.Name(), [&] { server = std::make_unique<SimulatedServer>(serverAddress); });
    ASSERT_TRUE(server && server->Ok());
    server->AnswerWith(CmdGetPatch, [](NetPacket&) {});
    server->AnswerWith(CmdGetClientSetting, [](NetPacket&) {});
    server->AnswerWith(CmdGetAutoCloseTm, [](NetPacket&) {});

    const struct {
        std::int16_t state;
        bool locks;
        bool defaultRouteStays;
    } cases[] = {{1, false, false}, {2, false, true}, {5, true, false}};
    for (const auto& c : cases) {
        lan.Ip({"route", "replace", "default", "via", "10.77.0.1", "dev", "lan0"});
        server->ClearLog();
        server->AnswerWith(CmdRegisterClient, [state = c.state](NetPacket& p) {
            p.SetNetInt16(0, state);
            p.SetText(2, 18, "A0012");
        });
        std::filesystem::remove(folder.Path("nestout.txt"));
        AgentProcess agent(folder, agentAddress, serverAddress);
        agent.prefix = lan.Prefix();
        agent.environment = {{"NESTIVA_HELPER_SOCKET", helper.Socket()}};
        agent.Start();
        ASSERT_TRUE(server->WaitFor(CmdRegisterClient, 15000)) << c.state;
        // Once it answers a ping, the exchange is over.
        bool sent = false;
        Inside(lan.Name(), [&] { sent = server->Command(agentAddress, NetPacket(CmdPing)); });
        ASSERT_TRUE(sent);
        ASSERT_TRUE(server->WaitFor(CmdPingAck, 5000)) << c.state;
        if (c.locks) {
            EXPECT_TRUE(agent.WaitForLog("PC locked", 5000)) << c.state;
        } else {
            EXPECT_FALSE(agent.WaitForLog("PC locked", 300)) << c.state;
        }
        std::string routes;
        lan.Ip({"route", "show", "default"}, &routes);
        EXPECT_EQ(routes.find("default via 10.77.0.1") != std::string::npos, c.defaultRouteStays)
            << c.state << ": " << routes;
        agent.Stop();
    }
}

}  // namespace
