// The settings files a start reads and the price page writes: a damaged price.cfg (counts far
// above what it holds) loaded by the price standard, a damaged machine list of corvala.cfg
// (Num=2147483647) loaded by the machine table, and a tariff of 13,000 items written.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "ProgramFolderTest.h"
#include "Sappeta.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"

namespace {

// The messages of the damaged files, out of the figures' way.
class Quiet {
public:
    Quiet() : saved_(::dup(2)) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~Quiet() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }

private:
    int saved_;
};

struct Folder {
    testing_support::ProgramFolder folder;
    Folder() { folder.Register("Sappeta.so"); }
    std::string Path(const char* name) const { return folder.Path() + "/" + name; }
};

PriceTariff TariffOf(int schemes, int itemsPerList) {
    PriceTariff tariff;
    for (int s = 0; s < schemes; ++s) {
        PriceSchemeData scheme;
        scheme.SchemeName = "Scheme " + std::to_string(s);
        scheme.UnitPrice = CY{30000};
        for (int i = 0; i < itemsPerList; ++i) {
            scheme.MatchItems.push_back(PriceMatchItem{1, "普通", 2});
            scheme.TmSectionDiscounts.push_back(TmSectionDiscountItem{127, 8, 12, 90});
            scheme.TmSumDiscounts.push_back(TmSumDiscountItem{1, 2, 95});
        }
        tariff.Schemes.push_back(std::move(scheme));
    }
    return tariff;
}

// About 9 KB: two schemes whose counts and the scheme count claim the most a list may hold.
void DamagedPriceFileLoad(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.Path("price.cfg");
    WritePriceFile(TariffOf(2, 20), path);
    WritePrivateProfileString("SchemeCount", "SchemeCount", "32767", path.c_str());
    WritePrivateProfileString("Scheme0", "MatchItemCount", "32767", path.c_str());
    WritePrivateProfileString("Scheme1", "TmSumDiscountCount", "32767", path.c_str());
    Quiet quiet;
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        com::ComPtr<Ibus_PriceStandardC> standard;
        com::CreateInstance(CLSID_bus_PriceStandardC, standard);
        // A file rewritten since: read again, as at a start.
        WritePrivateProfileString("General", "Touched", std::to_string(++n).c_str(), path.c_str());
        state.ResumeTiming();
        standard->Load(com::Bstr(path));
    }
}
BENCHMARK(DamagedPriceFileLoad)->Unit(benchmark::kMillisecond);

void DamagedMachineListInit(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.Path("corvala.cfg");
    unsigned char record[42] = {'1', 0};
    std::memcpy(record + 17, "10.0.0.1", 8);
    WritePrivateProfileStruct("IPAddr", "IP0", record, sizeof record, path.c_str());
    WritePrivateProfileString("IPAddr", "Num", "2147483647", path.c_str());
    Quiet quiet;
    for (auto _ : state) {
        com::ComPtr<Ibus_MachinesC> machines;
        com::CreateInstance(CLSID_bus_MachinesC, machines);
        machines->Init(com::Bstr(path), nullptr);
    }
}
BENCHMARK(DamagedMachineListInit)->Unit(benchmark::kMillisecond);

// 13,002 items: 2 schemes of three lists of 2,167.
void WriteTariffOf13000Items(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.Path("price.cfg");
    const PriceTariff tariff = TariffOf(2, 2167);
    for (auto _ : state)
        if (!WritePriceFile(tariff, path)) state.SkipWithError("not written");
}
BENCHMARK(WriteTariffOf13000Items)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
