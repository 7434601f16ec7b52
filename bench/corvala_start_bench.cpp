// A test's start of the real Corvala: from the test's program folder made (a copy of the
// installed template) to the first request the program answers (a PC of its machine table
// asking for the closing time), through the test-support library.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/Loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ThroughTheTestSupportLibrary(benchmark::State& state) {
    const std::string server = process_testing::LoopbackAddress(1);
    const std::string pc = process_testing::LoopbackAddress(10);
    for (auto _ : state) {
        const auto start = Clock::now();
        process_testing::InstalledFolder folder(process_testing::InstalledFolder::Use::ByProcesses);
        process_testing::CorvalaProcess corvala(folder, server, {{"1", pc}});
        if (!corvala.Start() || !corvala.Ask(pc, NetPacket(CmdGetAutoCloseTm))) {
            state.SkipWithError("Corvala did not answer");
            break;
        }
        state.SetIterationTime(Since(start));
    }
}

}  // namespace

BENCHMARK(ThroughTheTestSupportLibrary)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
