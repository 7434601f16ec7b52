// The real Corvala as a process for the benchmarks that measure it from outside: its program
// folder furnished as a cafe's (machine table, price, open accounts), the program started
// offscreen with its own registry, runtime folder and clock, a request to port 18020 from a
// PC's address, and the cafe's PCs as light test agents.
//
// Addresses: 127.<pid>.<third>.<fourth>; the server is host 1 of 127.<pid>.0.x, the PCs fill
// 127.<pid>.1.1 onwards, 250 to a block.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "LightTestAgents.h"
#include "common_net/NetPacket.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"

namespace corvala_bench {

using Clock = std::chrono::steady_clock;
// A folder whose programs run as processes of their own.
struct CorvalaFolder : process_testing::InstalledFolder {
    CorvalaFolder() : InstalledFolder(Use::ByProcesses) {}
};
using Corvala = std::unique_ptr<process_testing::ProgramProcess>;

std::string Address(int third, int fourth);
inline std::string ServerAddress() { return Address(0, 1); }
std::string PcAddress(int machine);
std::vector<std::string> PcAddresses(int count);

// The PCs of the cafe, machines 1 to count.
struct CafeAgents : LightTestAgents {
    explicit CafeAgents(int count) : LightTestAgents(PcAddresses(count), ServerAddress()) {}
};

// What the folder holds before the start.
struct Cafe {
    int machines = 0;
    // Ordinary accounts "U1"... logged on at machines 1...; those past the machine table are
    // open at the desk without a machine.
    int accounts = 0;
    // "N1"... opened at the desk, not logged on, waiting for a PC, with their timer type and
    // prepayment in yuan.
    int waiting = 0;
    int waitingTimerType = 3;
    long long waitingPrepaymentYuan = 10;
    // Of the logged-on accounts, every n-th is priced over its use history (0: none).
    int priceChangedEvery = 0;
    // Prepayment of each account, in yuan.
    long long prepaymentYuan = 500;
    // What is left when the desk starts computing charges afresh (ServerSetting), in yuan.
    long long lestMoneyYuan = 0;
};
void Furnish(CorvalaFolder& folder, const Cafe& cafe);
// Earlier, closed use segments of an account (CurFlag 0), as a long-standing account has.
void AddEarlierSegments(CorvalaFolder& folder, const std::string& userID, int count);

// Started from its folder, offscreen, at 2026-03-14 09:30:00 with the clock's rate (1 real
// time, 60 a minute a second); extra holds more environment entries ("NAME=value").
// Its output goes to corvala.log in the folder. Null when it could not be started.
Corvala StartCorvala(CorvalaFolder& folder, double rate,
                     const std::vector<std::string>& extra = {});

// One request on the request port from a machine's address: the reply, or nothing.
std::optional<NetPacket> Ask(int machine, const NetPacket& request);
// A log-on (22) of the account.
NetPacket LogOnRequest(const std::string& userID);

// Kilobytes of a /proc/PID/status line ("VmRSS", "VmHWM").
double StatusKb(pid_t pid, const std::string& key);
double Percentile(std::vector<double> values, double fraction);
double MillisecondsBetween(Clock::time_point from, Clock::time_point to);

// The first polls of the next pass: a burst after a quiet gap (a pass already under way is
// not taken); empty when none came within 20 s.
std::vector<Clock::time_point> BeginningOfNextPass(LightTestAgents& agents);
// Adds the polls that follow until a quiet gap of quietMs (the second poll of unanswered PCs,
// 3 s of cafe time later, falls inside it at a clock rate of 60), sorted.
void RestOfPass(LightTestAgents& agents, std::vector<Clock::time_point>& pass, int quietMs = 200);
inline std::vector<Clock::time_point> NextPass(LightTestAgents& agents, int quietMs = 200) {
    auto pass = BeginningOfNextPass(agents);
    if (!pass.empty()) RestOfPass(agents, pass, quietMs);
    return pass;
}

// The longest time per second the desk's thread processed no events, in milliseconds, from the
// program's NESTIVA_EVENT_GAP_LOG file; the first `skip` seconds left out.
std::vector<double> EventGaps(const std::string& path, std::size_t skip);

}  // namespace corvala_bench
