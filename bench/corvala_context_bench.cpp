// The server's start-up to a loaded context, and corvala.cfg: the load and each saver, with the
// number of times each saver rewrites the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "CServerContext.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "profile/profile_file.h"

namespace {

// One installed folder for the whole run, with 500 logged-on accounts in Control.mdb.
process_testing::InstalledFolder& Folder() {
    static process_testing::InstalledFolder* folder = [] {
        auto* f = new process_testing::InstalledFolder;
        CServerContext context(f->Path());
        context.Load();
        auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        const DATE now = timekeeping::NowDate();
        for (int i = 1; i <= 500; ++i) {
            char id[8];
            std::snprintf(id, sizeof id, "%03d", i);
            users.AddNormalUser(id, "普通用户", now, 60, 1, CY{50000}, 2,
                                context.ConnControl.get());
        }
        context.SaveServerSetting();
        context.SaveClientSetting();
        context.SaveAdvSetting();
        context.SaveBackInfo();
        return f;
    }();
    return *folder;
}

void StartUpWith500Accounts(benchmark::State& state) {
    const std::string path = Folder().Path();
    long users = 0;
    for (auto _ : state) {
        auto context = std::make_unique<CServerContext>(path);
        context->Load();
        users = InterfaceFrom<Ibus_UsersCPtr>(context->NetPub.GetUsers()).GetCount();
        context.reset();
    }
    state.counters["users"] = static_cast<double>(users);
}
BENCHMARK(StartUpWith500Accounts)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The real program from its folder until its context is loaded (the occupancy file it writes at
// the end of the load appears), 500 accounts rebuilt on the way.
void ProcessStartUpWith500Accounts(benchmark::State& state) {
    process_testing::InstalledFolder& folder = Folder();
    const std::string marker = folder.PathOf("UserCount.tmp");
    for (auto _ : state) {
        std::filesystem::remove(marker);
        process_testing::ProgramProcess corvala(folder, "Corvala");
        corvala.clock.clear();  // the accounts were opened by the system clock
        corvala.messageLog = folder.PathOf("bench.log");
        const auto start = std::chrono::steady_clock::now();
        if (!corvala.Start()) {
            state.SkipWithError("cannot start Corvala");
            break;
        }
        base_testing::WaitUntil([&] { return std::filesystem::exists(marker); },
                                std::chrono::seconds(30), std::chrono::microseconds(200));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        corvala.Kill();
    }
}
BENCHMARK(ProcessStartUpWith500Accounts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The savers on a loaded context; each reports its rewrites of corvala.cfg per call.
template <void (*Save)(CServerContext&)>
void Saver(benchmark::State& state) {
    static CServerContext* context = [] {
        auto* c = new CServerContext(Folder().Path());
        c->Load();
        return c;
    }();
    std::uint64_t rewrites = 0, calls = 0;
    for (auto _ : state) {
        const auto before = profile::FileReplacements();
        Save(*context);
        rewrites += profile::FileReplacements() - before;
        ++calls;
    }
    state.counters["rewrites"] = static_cast<double>(rewrites) / static_cast<double>(calls);
}

void SaveAdvSetting(CServerContext& c) {
    c.AutoPay ^= 1;  // a change, so the file really is rewritten
    c.SaveAdvSetting();
}
void SaveBackInfo(CServerContext& c) {
    c.BackInfo.BackupPeriod ^= 1;
    c.SaveBackInfo();
}
void SaveHoliday(CServerContext& c) {
    c.Holiday ^= 1;
    c.SaveHoliday(c.Holiday);
}
void SaveAllowLimitTm(CServerContext& c) {
    c.AllowLimitTm ^= 1;
    c.SaveAllowLimitTm(c.AllowLimitTm);
}
void SaveServerSettingChanged(CServerContext& c) {
    c.AutoAlert ^= 1;
    c.SaveServerSetting();
}
void SaveClientSettingChanged(CServerContext& c) {
    c.ClientSetting.ForbidShell ^= 1;
    c.SaveClientSetting();
}

BENCHMARK(Saver<SaveServerSettingChanged>)
    ->Name("SaveServerSetting")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveClientSettingChanged>)
    ->Name("SaveClientSetting")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveAdvSetting>)->Name("SaveAdvSetting")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveBackInfo>)->Name("SaveBackInfo")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveHoliday>)->Name("SaveHoliday")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveAllowLimitTm>)->Name("SaveAllowLimitTm")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
