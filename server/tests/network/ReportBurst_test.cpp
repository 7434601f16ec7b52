// The reports of a whole pass over a large cafe: every PC answers its poll at once, while the
// pass still runs on the desk's thread, and every report is read (invariant (5) of
// CDatagramReceiver.h): no datagram dropped, no answering PC left "not answering".
#include <gtest/gtest.h>

#include "LightTestAgents.h"
#include "NetworkFixture.h"

namespace {

// 127.x.y.z from a block of 4,096 addresses of this process's own, above the fixture's.
std::string BurstAddress(int index) {
    const unsigned value = (3u << 22) | ((static_cast<unsigned>(::getpid()) & 1023u) << 12) |
                           static_cast<unsigned>(index);
    return "127." + std::to_string(value >> 16) + "." + std::to_string((value >> 8) & 255) + "." +
           std::to_string(value & 255);
}

class ReportBurst : public EventLoopFixture, public NetworkServer {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(ReportBurst, EveryReportOfThreeThousandPcsAnsweringOnePassIsRead) {
    constexpr int kPcs = 3000;
    std::vector<std::string> addresses;
    for (int i = 0; i < kPcs; ++i) addresses.push_back(BurstAddress(i + 1));
    const std::string server = BurstAddress(4095);
    folder.SetCafeNetwork(server, addresses);
    ASSERT_TRUE(RunServer(server));
    LightTestAgents agents(addresses, server);
    ASSERT_EQ(agents.Bound(), static_cast<std::size_t>(kPcs));

    manager->RefreshMachines();
    ASSERT_TRUE(RunUntil([&] { return agents.Reports() == kPcs; }, 30000)) << agents.Reports();
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context->NetPub.GetMachines());
    const auto answering = [&] {
        int count = 0;
        for (LONG i = 1; i <= machines.GetCount(); ++i)
            count += InterfaceFrom<Ibus_MachineCPtr>(machines.GetItem(i)).GetState() == 2;
        return count;
    };
    EXPECT_TRUE(RunUntil([&] { return answering() == kPcs; }, 10000)) << answering();
    EXPECT_EQ(receiver->DroppedDatagrams(), 0u);
}

}  // namespace
