// The server's start-up to a loaded context, and corvala.cfg: the load and each saver, with the
// number of times each saver rewrites the file.
#include <benchmark/benchmark.h>

#include <memory>

#include "CServerContext.h"
#include "CorvalaFolder.h"
#include "clock/clock.h"
#include "profile/profile_file.h"

namespace {

// One installed folder for the whole run, with 500 logged-on accounts in Control.mdb.
CorvalaFolder& Folder() {
    static CorvalaFolder* folder = [] {
        auto* f = new CorvalaFolder;
        CServerContext context(f->Path());
        context.Load();
        auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        const DATE now = nestiva::NowDate();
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
BENCHMARK(StartUpWith500Accounts)->Unit(benchmark::kMillisecond)->Repetitions(5)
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

void SaveServerSetting(CServerContext& c) { c.SaveServerSetting(); }
void SaveClientSetting(CServerContext& c) { c.SaveClientSetting(); }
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

BENCHMARK(Saver<SaveServerSettingChanged>)->Name("SaveServerSetting")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveClientSettingChanged>)->Name("SaveClientSetting")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveAdvSetting>)->Name("SaveAdvSetting")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveBackInfo>)->Name("SaveBackInfo")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveHoliday>)->Name("SaveHoliday")->Unit(benchmark::kMicrosecond);
BENCHMARK(Saver<SaveAllowLimitTm>)->Name("SaveAllowLimitTm")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
