// The desk's price settings: SavePriceGeneral of ten schemes with five items of each kind (time
// and rewrites of price.cfg per save), and the price test over ten use records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CPriceTestDlg.h"
#include "CServerContext.h"
#include "PriceSetting.h"
#include "common_testing/InstalledFolder.h"
#include "profile/profile_file.h"

namespace {

std::unique_ptr<CSchemeSetting> FullScheme(int index) {
    auto scheme = std::make_unique<CSchemeSetting>();
    scheme->General = {"方案" + std::to_string(index), CY{40000}, CY{10000}, CY{150000}, 3};
    for (std::int16_t i = 0; i < 5; ++i) {
        scheme->AddMatchItem({i, "普通用户", static_cast<std::int16_t>(1 + index % 2)});
        scheme->AddTmSectionDiscount(
            {127, static_cast<std::int16_t>(i * 4), static_cast<std::int16_t>(i * 4 + 3), 80});
        scheme->AddTmSumDiscount(
            {static_cast<std::int16_t>(i * 100), static_cast<std::int16_t>(i * 100 + 100), 90});
    }
    return scheme;
}

void SaveTenSchemes(benchmark::State& state) {
    process_testing::InstalledFolder folder;
    CServerContext context(folder.Path());
    context.Load();
    CPriceSetting setting(context);
    setting.LoadPriceGeneral();
    for (int i = 0; i < 10; ++i) setting.AddScheme(FullScheme(i));
    setting.SavePriceGeneral();
    const auto before = profile::FileReplacements();
    std::int64_t saves = 0;
    for (auto _ : state) {
        setting.Scheme(0)->General.UnitPrice = CY{40001 + saves % 100};  // a real change each time
        setting.SavePriceGeneral();
        ++saves;
    }
    state.counters["price_cfg_rewrites_per_save"] =
        static_cast<double>(profile::FileReplacements() - before) / static_cast<double>(saves);
}
BENCHMARK(SaveTenSchemes)->Unit(benchmark::kMillisecond);

void PriceTestOfTenRecords(benchmark::State& state) {
    process_testing::InstalledFolder folder;
    CServerContext context(folder.Path());
    context.Load();
    CPriceSetting setting(context);
    setting.LoadPriceGeneral();
    setting.AddScheme(FullScheme(1));  // the Internet scheme
    setting.SavePriceGeneral();
    std::vector<PriceTestRecord> records;
    for (int i = 0; i < 10; ++i) {
        const std::string day = "2026-12-" + std::to_string(11 + i);
        records.push_back({"普通机型", "互联网", day + " 09:00:00", day + " 13:30:00"});
    }
    CY result{0};
    for (auto _ : state)
        benchmark::DoNotOptimize(result = RunPriceTest(context, "普通用户", records));
    state.counters["charge_yuan"] = static_cast<double>(result.int64) / 10000.0;
}
BENCHMARK(PriceTestOfTenRecords)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
