// The client agent's SaveSettings: nestiva.cfg (record, three switches and the archive keys),
// the registry values and win.ini, in a program folder of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base_testing/scratch_folder.h"
#include "profile/profile_file.h"
#include "registry/registry.h"
#include "utility/SysUtility.h"

namespace {

void SaveSettings(benchmark::State& state) {
    const base_testing::ScratchFolder scratch("nestiva-bench");
    const std::string& pattern = scratch.Path();
    registry::SetPath(pattern + "/registry.dat");
    CSysUtility utility;
    utility.SetProgramFolder(pattern);
    utility.LoadSettings();
    utility.m_ClientSetting.Server.ArchivePath = "\\\\SERVER\\backup";
    utility.m_strAdminPswd = "0123456789ABCDEF";
    utility.SaveSettings();  // the files exist from here on

    const auto before = profile::FileReplacements();
    std::int64_t saves = 0;
    for (auto _ : state) {
        utility.m_AutoCloseTm = static_cast<std::uint16_t>(saves % 60);  // a real change each time
        benchmark::DoNotOptimize(utility.SaveSettings());
        ++saves;
    }
    // nestiva.cfg is replaced once per save; win.ini only when its text changed (not here).
    state.counters["file_rewrites_per_save"] =
        static_cast<double>(profile::FileReplacements() - before) / static_cast<double>(saves);
    registry::SetPath("");
}
BENCHMARK(SaveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
