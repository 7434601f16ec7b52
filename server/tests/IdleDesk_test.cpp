// The real program at rest: once the desk is loaded with a duty and accounts, an idle desk must
// not keep a core busy (updates that repaint what did not change feed the idle loop again).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "CServerContext.h"
#include "DeskAccounts.h"
#include "DeskAtNight.h"
#include "UserListFixture.h"
#include "base_testing/wait_until.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "network/TestAgent.h"

namespace {

using namespace std::chrono_literals;

// User and system time of a process so far, in clock ticks (fields 14 and 15 of its stat).
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The name in parentheses may hold spaces: count the fields after its closing one.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoll(field);
        if (i == 15) system = std::stoll(field);
    }
    return user + system;
}

// `accounts` walk-in customers on the list of a desk left at night.
void PrepareDesk(const process_testing::InstalledFolder& folder, int accounts) {
    WriteHourlyPrice(folder);
    folder.SetCafeNetwork(LoopbackAddress(1), std::vector<process_testing::Machine>{});
    timekeeping::ClockGuard clock(LocalTime(2026, 3, 14, 9, 30));
    CServerContext context(folder.Path());
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
    SetCurrentDuty(context, "早班", "张三");
    for (int i = 0; i < accounts; ++i)
        OpenNormal(context, "U" + std::to_string(100 + i),
                   timekeeping::NowDate() - (i % 50) / 1440.0, 0, 2, 20);
}

TEST(IdleDesk, WithADutyAndFiftyAccountsUsesUnderTwoPercentOfACore) {
    process_testing::InstalledFolder folder;
    PrepareDesk(folder, 50);
    process_testing::ProgramProcess desk(folder, "Corvala");
    desk.clock = "2026-03-14 09:30:00";
    desk.messageLog = folder.PathOf("server.log");
    ASSERT_TRUE(desk.Start());
    ASSERT_TRUE(base_testing::WaitUntil(
        [&] { return std::filesystem::exists(folder.PathOf("UserCount.tmp")); }, 30s))
        << "the server did not load";
    // The start-up's own work (list, first polls, first paint) is over by then.
    std::this_thread::sleep_for(3s);
    const long long before = CpuTicks(desk.Pid());
    std::this_thread::sleep_for(10s);
    const long long used = CpuTicks(desk.Pid()) - before;
    ASSERT_TRUE(desk.Running()) << "the server ended";
    // 2% of one core over 10 s.
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) * 10 / 50) << used << " ticks in 10 s";
    EXPECT_EQ(folder.Take("server.log"), "");
}

}  // namespace
