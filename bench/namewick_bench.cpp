// The real-name bridge's round trip to a receiver in another process (the desk's thread waits
// for it), beside a bare 12-byte WM_COPYDATA through the window layer in the same run.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ipc/window_messenger.h"
#include "namewick/namewick.h"
#include "shell/program_folder.h"
#include "shell/spawn.h"

namespace {

constexpr const char* kTitle = "任子行实名登记管理系统";

struct Receiver {
    Receiver() {
        char pattern[] = "/tmp/namewick-bench-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("NESTIVA_RUNTIME", folder.c_str(), 1);
        setenv("NESTIVA_REGISTRY", (folder + "/registry.dat").c_str(), 1);
        pid = shell::Spawn(shell::ProgramFolder() + "/ipc_test_receiver", {kTitle, "TFormAdmin"});
        for (int i = 0; i < 1500 && (window = ipc::FindWindow(nullptr, kTitle)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Receiver() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    pid_t pid = 0;
    ipc::WindowHandle window = 0;
};

Receiver& Shared() {
    static Receiver receiver;
    return receiver;
}

void BM_RevTempIDRoundTrip(benchmark::State& state) {
    if (Shared().window == 0) state.SkipWithError("no receiver");
    for (auto _ : state) benchmark::DoNotOptimize(RevTempID("440200199001"));
}
BENCHMARK(BM_RevTempIDRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_BareCopyDataOf12Bytes(benchmark::State& state) {
    const ipc::WindowHandle window = Shared().window;
    if (window == 0) state.SkipWithError("no receiver");
    const char body[12] = "44020019900";
    for (auto _ : state)
        benchmark::DoNotOptimize(ipc::SendCopyData(window, window, 2034, body, 12));
}
BENCHMARK(BM_BareCopyDataOf12Bytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
