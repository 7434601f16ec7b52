// The disk guard applying a filter of 40 rules (16 read-only folders, 12 writable ones inside
// them, 6 hidden drives, 6 folders kept visible on them) in a mount namespace of the
// benchmark's own (needs root): the time of one filter and the mounts it makes.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disk_guard.h"
#include "system_testing/helper_process.h"

namespace {

int MountLines() {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    int count = 0;
    while (std::getline(table, line)) ++count;
    return count;
}

void DiskGuardFilterOf40Rules(benchmark::State& state) {
    if (!system_testing::IsRoot()) {
        state.SkipWithError("needs root for a mount namespace");
        return;
    }
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        state.SkipWithError("mount namespaces are not available");
        return;
    }
    system_testing::TestFolder folder;
    std::vector<pcsystem::Drive> drives{{'C', folder.Path() + "/c", DRIVE_FIXED}};
    std::string readOnly, writable, hidden, visible = "C:*";
    for (int i = 10; i < 26; ++i) {
        const std::string name = "R" + std::to_string(i);
        std::filesystem::create_directories(folder.Path() + "/c/" + name + "/W");
        readOnly += (readOnly.empty() ? "" : ";") + std::string("C:\\") + name + "*";
        if (i < 22) writable += (writable.empty() ? "" : ";") + std::string("C:\\") + name + "\\W*";
    }
    for (char letter = 'D'; letter <= 'I'; ++letter) {
        const std::string root = folder.Path() + "/" + std::string(1, letter);
        std::filesystem::create_directories(root + "/K");
        drives.push_back({letter, root, DRIVE_FIXED});
        hidden += (hidden.empty() ? "" : ";") + std::string(1, letter) + ":*";
        visible += ";" + std::string(1, letter) + ":\\K*";
    }
    std::vector<std::uint8_t> filter(514, 0);
    for (auto [at, text] : {std::pair{0, hidden}, {128, visible}, {256, readOnly}, {384, writable}})
        std::memcpy(filter.data() + at, text.data(), std::min<std::size_t>(text.size(), 128));
    filter[512] = 2;
    filter[513] = 4;
    nestiva_helper::DiskGuard guard(pcsystem::DriveTable(drives), folder.Path());
    const int before = MountLines();
    int made = 0;
    for (auto _ : state) {
        if (guard.Control(nestiva_helper::kGuardFilter, filter) != 0) {
            state.SkipWithError("the filter was not applied");
            break;
        }
        made = MountLines() - before;
    }
    guard.Control(nestiva_helper::kGuardClose, {});
    state.counters["mounts"] = made;
    state.counters["rules"] = 40;
}
BENCHMARK(DiskGuardFilterOf40Rules)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
