/*
 * Prepares a cafe's program folder, runs the desk program in it as a separate process and measures
 * it over loopback. Furnish, and AddEarlierSegments where a long history is wanted, fill the
 * folder's settings, price file and database before StartCorvala launches the program from it.
 * Machine numbers become loopback addresses in one place, so the machine table, the requests sent
 * by Ask and the test agents agree on who is who. The remaining functions turn collected polls,
 * /proc and log files into figures.
 */
#include "corvala_process.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "common_net/NetCommands.h"
#include "common_settings/ClientSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"
#include "profile/private_profile.h"

namespace corvala_bench {

using namespace std::chrono_literals;

std::string Address(int third, int fourth) {
    const unsigned pid = static_cast<unsigned>(::getpid());
    // The low byte of the process id picks the block, so benchmarks running side by side usually
    // get different addresses: pid 1000 gives 127.232.x.y. Pids a multiple of 256 apart share a
    // block.
    return "127." + std::to_string(pid & 255) + "." + std::to_string(third) + "." +
           std::to_string(fourth);
}

std::string PcAddress(int machine) {
    // Machines count from 1. Machine 250 is host 1.250, 251 is 2.1 and 3000 is 12.250, so the last
    // part stays within 1 to 250 and block 0 is left to the server.
    return Address(1 + (machine - 1) / 250, 1 + (machine - 1) % 250);
}

std::vector<std::string> PcAddresses(int count) {
    std::vector<std::string> addresses;
    for (int machine = 1; machine <= count; ++machine) addresses.push_back(PcAddress(machine));
    return addresses;
}

void Furnish(CorvalaFolder& folder, const Cafe& cafe) {
    folder.SetCafeNetwork(ServerAddress(), PcAddresses(cafe.machines));
    if (cafe.lestMoneyYuan != 0) {
        profile::ProfileBatch batch;
        batch.WriteString("ServerSetting", "MemberLestMoney",
                          std::to_string(cafe.lestMoneyYuan) + ".00");
        batch.Commit(folder.CfgPath().c_str(), true);
    }
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;
    PriceSchemeData scheme;
    scheme.SchemeName = "标准";
    // Money is stored in ten-thousandths of a yuan: 60000 is 6 yuan, and a prepayment of 500 yuan
    // becomes 5000000 below.
    scheme.UnitPrice = CY{60000};
    for (std::int16_t mode : {1, 2})
        scheme.MatchItems.push_back(PriceMatchItem{0, "普通用户", mode});
    tariff.Schemes.push_back(scheme);
    WritePriceFile(tariff, folder.PathOf("price.cfg"));

    // 2026-03-14 09:00, half an hour before the server starts.
    constexpr double kBegin = 46095.375;
    const long long prepayment = cafe.prepaymentYuan * 10000;
    std::ostringstream sql;
    // One transaction around all the inserts makes thousands of accounts cost a single commit.
    sql << "BEGIN;";
    for (int i = 1; i <= cafe.accounts; ++i) {
        const bool onMachine = i <= cafe.machines;
        const std::string machine = onMachine ? std::to_string(i) : std::string();
        // The test for 0 comes first because it also guards the modulo against a zero divisor.
        // With 2, accounts U2, U4, U6 and so on are marked.
        const int priceChanged = cafe.priceChangedEvery > 0 && i % cafe.priceChangedEvery == 0;
        sql << "INSERT INTO CurTab_UserProp VALUES ('U" << i << "', '普通用户', '', " << kBegin
            << ", 0, 2, " << prepayment << ", 0, 1, 0, '" << machine << "', " << priceChanged
            << ", 2);"
            << "INSERT INTO CurTab_UseHistory VALUES ('U" << i << "', '普通用户', " << kBegin
            << ", " << kBegin << ", 1, '" << machine << "', 0, '"
            << (onMachine ? PcAddress(i) : std::string()) << "', 1);";
    }
    for (int i = 1; i <= cafe.waiting; ++i)
        sql << "INSERT INTO CurTab_UserProp VALUES ('N" << i << "', '普通用户', '', " << kBegin
            << ", 0, " << cafe.waitingTimerType << ", " << cafe.waitingPrepaymentYuan * 10000
            << ", 0, 1, 0, '', 0, 2);";
    sql << "COMMIT;";
    if (!folder.Execute("Control.mdb", sql.str())) std::fprintf(stderr, "accounts not stored\n");
}

// SQLite generates the rows itself, so 100,000 segments need only one short statement. Row i = 1
// runs from 43832 to 43832.5. The count must be at least 1, since the first row of n exists before
// the limit is tested.
void AddEarlierSegments(CorvalaFolder& folder, const std::string& userID, int count) {
    // A day apart each, a day long, 2020 onwards.
    const std::string sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(count) + ") INSERT INTO CurTab_UseHistory SELECT '" + userID +
        "', '普通用户', 43831 + i, 43831.5 + i, 1, '1', 0, '', 0 FROM n;";
    if (!folder.Execute("Control.mdb", sql)) std::fprintf(stderr, "history not stored\n");
}

Corvala StartCorvala(CorvalaFolder& folder, double rate, const std::vector<std::string>& extra) {
    auto corvala = std::make_unique<process_testing::ProgramProcess>(folder, "Corvala");
    char clock[64];
    std::snprintf(clock, sizeof clock, "2026-03-14 09:30:00@%g", rate);
    corvala->clock = clock;
    // Message boxes and dialogs answer themselves: nobody sits at this desk.
    corvala->messageLog = folder.PathOf("messages.log");
    corvala->output = folder.PathOf("corvala.log");
    // The longest time per second the desk's user-interface thread processed no events.
    corvala->environment = {"TZ=Asia/Shanghai",
                            "NESTIVA_EVENT_GAP_LOG=" + folder.PathOf("event-gaps.log")};
    corvala->environment.insert(corvala->environment.end(), extra.begin(), extra.end());
    // A profiler to run the program under ("valgrind --tool=callgrind", say), words apart.
    if (const char* prefix = std::getenv("NESTIVA_BENCH_PREFIX")) {
        // Splits at whitespace only; quotes have no effect, so an argument containing a space
        // cannot be passed.
        std::istringstream words(prefix);
        for (std::string word; words >> word;) corvala->prefix.push_back(word);
    }
    if (!corvala->Start()) return nullptr;
    return corvala;
}

std::optional<NetPacket> Ask(int machine, const NetPacket& request) {
    return process_testing::AskServer(PcAddress(machine), ServerAddress(), request);
}

NetPacket LogOnRequest(const std::string& userID) {
    NetPacket request(CmdLogon);
    request.SetText(0, 17, userID);
    request.SetText(17, 17, "pw");
    return request;
}

// The colon is part of the match, so a key never matches a longer name. For "VmRSS:   5120 kB"
// atof skips the padding and stops at the unit, giving 5120. A missing process or key gives 0.
double StatusKb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return 0;
}

// Sorts its own copy, leaving the caller's order alone. The index is rounded down: of 40 values,
// 0.5 gives 19.5 and so the 20th smallest, while 1.0 gives the largest. The fraction must lie
// within 0 to 1.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<Clock::time_point> BeginningOfNextPass(LightTestAgents& agents) {
    std::vector<Clock::time_point> pass;
    // Both loops share this deadline, so waiting for quiet uses up time for the pass itself.
    const auto end = Clock::now() + 20s;
    agents.TakePolls();  // a pass already under way is not measured
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < 200ms && Clock::now() < end) {
        if (!agents.TakePolls().empty()) quietSince = Clock::now();
        std::this_thread::sleep_for(1ms);
    }
    while (pass.empty() && Clock::now() < end) {
        pass = agents.TakePolls();
        if (pass.empty()) std::this_thread::sleep_for(200us);
    }
    return pass;
}

void RestOfPass(LightTestAgents& agents, std::vector<Clock::time_point>& pass, int quietMs) {
    auto quietSince = Clock::now();
    // Each new poll restarts the wait, and there is no overall limit. quietMs has to exceed the
    // delay of the second polls: 3 s of cafe time is 150 ms at rate 20, but 500 ms at rate 6,
    // where 200 would end too early.
    while (Clock::now() - quietSince < std::chrono::milliseconds(quietMs)) {
        auto more = agents.TakePolls();
        if (!more.empty()) {
            pass.insert(pass.end(), more.begin(), more.end());
            quietSince = Clock::now();
        }
        std::this_thread::sleep_for(1ms);
    }
    // Callers take the front as the first poll, the back as the last, and index in between.
    std::sort(pass.begin(), pass.end());
}

std::vector<double> EventGaps(const std::string& path, std::size_t skip) {
    std::vector<double> gaps;
    std::ifstream log(path);
    // Logged values are divided by 1000 to give milliseconds: 12500 becomes 12.5.
    for (std::string line; std::getline(log, line);) gaps.push_back(std::atof(line.c_str()) / 1000);
    // The min keeps the erase within the vector: skipping 10 of 4 lines leaves it empty.
    gaps.erase(gaps.begin(), gaps.begin() + static_cast<long>(std::min(skip, gaps.size())));
    return gaps;
}

}  // namespace corvala_bench
