// CalcComputerConsumeInMem of a day of use (a 24-hour segment, 25 slices) over a scheme with two
// time sections and an accumulated-time discount, through the price standard's interface as
// the server calls it for every logged-on user every minute: one call, and 1,000 users. Each in
// three time-zone set-ups (argument `zone`) of the machine's own zone: 0 TZ set to its name,
// 1 TZ unset as on a cafe PC and settled once as the clock library does at load, 2 TZ unset and
// left so (glibc then reads /etc/localtime again at every conversion). 0 and 1 should match.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "Sappeta.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "price/PriceFile.h"
#include "registry/registry.h"
#include "text/ole_date.h"

namespace {

struct Setup {
    std::filesystem::path folder;
    Ibus_PriceStandardC* standard = nullptr;
    com::Bstr userType{"普通"};
    DATE begin = 0;
    DATE end = 0;
};

DATE LocalDate(int year, int month, int day, int hour, int minute) {
    text::DateParts parts{year, month, day, hour, minute, 0, 0, 0};
    DATE value = 0;
    text::PartsToDate(parts, &value);
    return value;
}

// Registers the module in a registry of the program's own and loads a one-scheme price file.
bool Prepare(Setup& setup) {
    setup.folder = std::filesystem::temp_directory_path() /
                   ("nestiva-price-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(setup.folder);
    registry::SetPath((setup.folder / "registry.dat").string());
    void* module = dlopen(SAPPETA_MODULE_PATH, RTLD_NOW);
    if (!module) return false;
    using Register = HRESULT (*)();
    auto registerServer = reinterpret_cast<Register>(dlsym(module, "DllRegisterServer"));
    if (!registerServer || FAILED(registerServer())) return false;

    PriceTariff tariff;
    tariff.NightBegin = 22;
    tariff.NightEnd = 8;
    PriceSchemeData scheme;
    scheme.SchemeName = "普通";
    scheme.UnitPrice = CY{30000};
    scheme.MinCharge = CY{10000};
    scheme.NightMaxCharge = CY{150000};
    scheme.TmSumDiscountFlag = kTmSumCountsNightHours | kTmSumCountsChangedHours;
    scheme.MatchItems.push_back(PriceMatchItem{0, "普通", 2});
    scheme.TmSectionDiscounts.push_back(TmSectionDiscountItem{0x7F, 12, 14, 80});
    scheme.TmSectionDiscounts.push_back(TmSectionDiscountItem{0x3E, 18, 2, 90});
    scheme.TmSumDiscounts.push_back(TmSumDiscountItem{60, 600, 90});
    scheme.TmSumDiscounts.push_back(TmSumDiscountItem{600, 2000, 80});
    tariff.Schemes.push_back(scheme);
    const std::string pricePath = (setup.folder / "price.cfg").string();
    if (!WritePriceFile(tariff, pricePath)) return false;

    if (FAILED(CoCreateInstance(CLSID_bus_PriceStandardC, nullptr, CLSCTX_INPROC_SERVER,
                                IID_Ibus_PriceStandardC,
                                reinterpret_cast<void**>(&setup.standard))))
        return false;
    setup.standard->Load(com::Bstr(pricePath));
    // Monday 9:30 to Tuesday 9:30.
    setup.begin = LocalDate(2024, 1, 8, 9, 30);
    setup.end = LocalDate(2024, 1, 9, 9, 30);
    return true;
}

void Finish(Setup& setup) {
    if (setup.standard) setup.standard->Release();
    registry::SetPath("");
    std::filesystem::remove_all(setup.folder);
}

enum Zone { kZoneSet, kZoneUnsetSettled, kZoneUnset };

// Puts the process into the asked time-zone set-up for one benchmark and back afterwards.
class ZoneSetup {
public:
    explicit ZoneSetup(const benchmark::State& state) {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        ::unsetenv("TZ");
        if (state.range(0) == kZoneSet)
            ::setenv("TZ", timekeeping::ZoneOfLocaltime("/etc/localtime").c_str(), 1);
        if (state.range(0) == kZoneUnsetSettled) timekeeping::SettleTimeZone();
        ::tzset();
    }
    ~ZoneSetup() {
        ::unsetenv("TZ");
        if (!saved_.empty()) ::setenv("TZ", saved_.c_str(), 1);
        ::tzset();
    }

private:
    std::string saved_;
};

bool Start(benchmark::State& state, Setup& setup) {
    if (Prepare(setup)) return true;
    state.SkipWithError("the module could not be registered or loaded");
    Finish(setup);
    return false;
}

void ChargeOneDay(benchmark::State& state) {
    Setup setup;
    if (!Start(state, setup)) return;
    ZoneSetup zone(state);
    for (auto _ : state) {
        CY charge{0};
        setup.standard->CalcComputerConsumeInMem(setup.userType, 0, 2, setup.begin, setup.end,
                                                 &charge);
        benchmark::DoNotOptimize(charge);
    }
    Finish(setup);
}
BENCHMARK(ChargeOneDay)
    ->ArgName("zone")
    ->DenseRange(kZoneSet, kZoneUnset)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10);

// One refresh cycle of 1,000 users, each a day of use starting a minute later than the last.
void ChargeThousandUsers(benchmark::State& state) {
    Setup setup;
    if (!Start(state, setup)) return;
    ZoneSetup zone(state);
    constexpr int kUsers = 1000;
    constexpr DATE kMinute = 1.0 / 1440;
    for (auto _ : state) {
        for (int user = 0; user < kUsers; ++user) {
            CY charge{0};
            setup.standard->CalcComputerConsumeInMem(setup.userType, 0, 2,
                                                     setup.begin + user * kMinute,
                                                     setup.end + user * kMinute, &charge);
            benchmark::DoNotOptimize(charge);
        }
    }
    Finish(setup);
}
BENCHMARK(ChargeThousandUsers)
    ->ArgName("zone")
    ->DenseRange(kZoneSet, kZoneUnset)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10);

}  // namespace

BENCHMARK_MAIN();
