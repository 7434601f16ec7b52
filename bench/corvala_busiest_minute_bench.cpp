// A cafe's busiest minute against the real Corvala process, started from its installed program
// folder: 200 PCs, simulated by one light test agent (LightTestAgents: a UDP socket per PC on
// 127.<pid>.1.N, answering every poll with a status report, as the agent does) and 150
// customers logged on. Measured from outside the process: the refresh cycle (from the first
// poll of a pass to the last), the round trip of the next customer's log-on sent the moment a
// pass begins, the desk's user-interface latency (the longest time per second its thread
// processed no events, from the program's NESTIVA_EVENT_GAP_LOG seam), and the memory of
// Corvala holding 1,000 logged-on accounts.
//
// The server's clock runs 60 times real speed, so its minute pass comes every second (the
// window timers follow the clock's rate); the work of a pass is the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common_net/NetCommands.h"
#include "corvala_process.h"

namespace {

using namespace corvala_bench;
using namespace std::chrono_literals;

void BusiestMinute(benchmark::State& state) {
    CorvalaFolder folder;
    constexpr int kMachines = 200, kLoggedOn = 150, kWaiting = 50;
    Cafe cafe;
    cafe.machines = kMachines;
    cafe.accounts = kLoggedOn;
    cafe.waiting = kWaiting;
    Furnish(folder, cafe);
    CafeAgents agents(kMachines);
    const Corvala server = StartCorvala(folder, 60);
    std::vector<double> cycles, logons;
    int next = 0;
    for (auto _ : state) {
        std::vector<Clock::time_point> pass = BeginningOfNextPass(agents);
        // The next customer logs on at a free PC the moment the pass begins.
        std::optional<NetPacket> reply;
        double logonMs = 0;
        if (next < kWaiting) {
            ++next;
            const auto sent = Clock::now();
            reply = Ask(kLoggedOn + next, LogOnRequest("N" + std::to_string(next)));
            logonMs = MillisecondsBetween(sent, Clock::now());
            if (!reply) state.SkipWithError("no answer to the log-on");
        }
        RestOfPass(agents, pass);
        if (pass.empty()) {
            state.SkipWithError("no pass");
            break;
        }
        const double cycleMs = MillisecondsBetween(pass.front(), pass.back());
        state.SetIterationTime(cycleMs / 1000.0);
        cycles.push_back(cycleMs);
        if (reply) logons.push_back(logonMs);
        state.counters["polls_per_pass"] = static_cast<double>(pass.size());
    }
    state.counters["cycle_median_ms"] = Percentile(cycles, 0.5);
    state.counters["cycle_worst_ms"] = Percentile(cycles, 1.0);
    state.counters["logon_median_ms"] = Percentile(logons, 0.5);
    state.counters["logon_worst_ms"] = Percentile(logons, 1.0);
    if (server) server->Stop();
    // The seconds of the measured passes (the first ones load the cafe).
    const std::vector<double> gaps = EventGaps(folder.PathOf("event-gaps.log"), 5);
    state.counters["ui_stall_median_ms"] = Percentile(gaps, 0.5);
    state.counters["ui_stall_worst_ms"] = Percentile(gaps, 1.0);
}
BENCHMARK(BusiestMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void MemoryWithAThousandAccounts(benchmark::State& state) {
    CorvalaFolder folder;
    Cafe cafe;
    cafe.machines = 1000;
    cafe.accounts = 1000;
    Furnish(folder, cafe);
    CafeAgents agents(1000);
    const Corvala server = StartCorvala(folder, 60);
    for (auto _ : state) {
        // Loaded once the first whole pass polled every PC.
        std::vector<Clock::time_point> pass;
        for (int attempt = 0; attempt < 5 && pass.size() < 1000; ++attempt)
            pass = NextPass(agents, 300);
        state.counters["polls_per_pass"] = static_cast<double>(pass.size());
    }
    state.counters["rss_mb"] = StatusKb(server->Pid(), "VmRSS") / 1024.0;
    state.counters["peak_rss_mb"] = StatusKb(server->Pid(), "VmHWM") / 1024.0;
    if (server) server->Stop();
}
BENCHMARK(MemoryWithAThousandAccounts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
