// The real agent as a process: it starts, asks the server, locks when the PC is free, obeys
// only the server and stays the only instance.
#include <filesystem>

#include "AgentProcess.h"
#include "shell/named_event.h"

namespace {

using client_testing::AgentProcess;
using client_testing::LoopbackAddress;
using client_testing::SimulatedServer;

TEST(AgentProcess, StartsLocksWhenFreeAndObeysOnlyTheServer) {
    ClientFolder folder;
    SimulatedServer server;
    SimulatedServer stranger(LoopbackAddress(3));
    ASSERT_TRUE(server.Ok() && stranger.Ok());
    server.AnswerWith(CmdGetPatch, [](NetPacket&) {});
    server.AnswerWith(CmdGetClientSetting, [](NetPacket&) {});
    server.AnswerWith(CmdGetAutoCloseTm, [](NetPacket&) {});
    server.AnswerWith(CmdRegisterClient, [](NetPacket& p) { p.SetNetInt16(0, 5); });
    const std::string agent = LoopbackAddress(2);
    AgentProcess process(folder, agent, server.Address());
    const pid_t first = process.Start();
    ASSERT_TRUE(process.WaitForLog("PC locked", 15000));
    EXPECT_EQ(server.Commands(netport::Request),
              (std::vector<std::uint32_t>{CmdGetPatch, CmdGetClientSetting, CmdGetAutoCloseTm,
                                          CmdRegisterClient}));
    for (const auto& r : server.Log()) EXPECT_EQ(r.from, agent);

    // While locked it answers the server's poll, and a stranger's not.
    NetPacket poll(CmdPollStatus);
    poll.SetNetInt16(0, 5);
    ASSERT_TRUE(SimulatedServer::SendTo(agent, stranger.Address(), poll.Bytes(), NetPacket::kSize));
    ASSERT_TRUE(server.Command(agent, poll));
    EXPECT_TRUE(server.WaitFor(CmdStatusReport));
    EXPECT_TRUE(stranger.Commands().empty());

    // A second copy started by hand ends at once, asking nobody anything.
    server.ClearLog();
    const pid_t second = process.Start();
    EXPECT_EQ(AgentProcess::WaitExit(second, 5000), 0);
    EXPECT_TRUE(server.Commands(netport::Request).empty());
    EXPECT_EQ(AgentProcess::WaitExit(first, 0), -1);  // the first still runs

    // Every folder of the program folder would be a shortcut page: the agent made none.
    for (const auto& entry : std::filesystem::directory_iterator(folder.folder))
        EXPECT_FALSE(entry.is_directory()) << entry.path();
}

TEST(AgentProcess, TheBootInstanceWaitsForTheAgentsEvent) {
    ClientFolder folder;
    AgentProcess boot(folder, LoopbackAddress(2), LoopbackAddress(1));
    boot.options = {"-o"};
    const pid_t waiting = boot.Start();
    EXPECT_EQ(AgentProcess::WaitExit(waiting, 500), -1);  // still holding the screen
    shell::NamedEvent event("NestivaLockCursorEvent", boot.Runtime());
    ASSERT_TRUE(event.Set());
    EXPECT_EQ(AgentProcess::WaitExit(waiting, 5000), 0);
    // An event left set (the agent runs, or crashed) ends the next splash at once.
    const pid_t next = boot.Start();
    EXPECT_EQ(AgentProcess::WaitExit(next, 5000), 0);
}

}  // namespace
