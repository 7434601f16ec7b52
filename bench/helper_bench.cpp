// The privileged helper: a no-op round trip over its socket, and the LAN-only switch of a
// table of 32 routes in a network namespace of the benchmark's own (needs root).
#include <benchmark/benchmark.h>

#include "system/helper_client.h"
#include "system/helper_system.h"
#include "system_testing/helper_process.h"
#include "system_testing/route_switch.h"

namespace {

using system_testing::HelperProcess;

// The helper is started and the client made once, before the loop, so only the calls are timed.
void HelperNoOpRoundTrip(benchmark::State& state) {
    system_testing::TestFolder folder;
    HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path(), HelperProcess::Options{});
    if (!helper.Start()) {
        state.SkipWithError("the helper did not start");
        return;
    }
    pcsystem::helper::HelperClient client(helper.Socket());
    for (auto _ : state) {
        auto answer = client.Call(pcsystem::helper::Verb::NoOp);
        // The answer is tested before its status is read, because a failed call leaves no status
        // to look at.
        if (!answer || answer->status != 0) {
            state.SkipWithError("the helper did not answer");
            break;
        }
    }
}
BENCHMARK(HelperNoOpRoundTrip)->Unit(benchmark::kMicrosecond);

// Checks what it needs in order, root, then the namespace, then the helper, and leaves before the
// loop at the first that is lacking.
void RouteSwitchInNamespace(benchmark::State& state) {
    if (!system_testing::IsRoot()) {
        state.SkipWithError("needs root for a network namespace");
        return;
    }
    system_testing::NetworkNamespace space;
    if (!space.Ok()) {
        state.SkipWithError("network namespaces are not available");
        return;
    }
    space.Ip({"route", "add", "default", "via", "10.77.0.1", "dev", "lan0"});
    for (int i = 0; i < 30; ++i)
        space.Ip({"route", "add", "10.80." + std::to_string(i) + ".0/24", "via", "10.77.0.1"});
    system_testing::TestFolder folder;
    // Filled in before the helper is constructed, since the constructor takes them.
    HelperProcess::Options options;
    options.kioskUser = "65534";
    options.prefix = space.Prefix();
    HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path(), options);
    if (!helper.Start()) {
        state.SkipWithError("the helper did not start");
        return;
    }
    pcsystem::ScopedHelperSystem system(helper.Socket());
    bool on = false;
    for (auto _ : state) {
        if (system_testing::SwitchRoutes(on) != 0) {
            state.SkipWithError("the switch failed");
            break;
        }
        // Turned after each success, so the 200 iterations are 100 switches with false and 100
        // with true, and the figure is the mean of both directions.
        on = !on;
    }
    if (!on) system_testing::SwitchRoutes(true);
}
BENCHMARK(RouteSwitchInNamespace)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
