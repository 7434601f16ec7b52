// Payment of a normal user (two segments, two goods rows) end to end on real files, and Init
// rebuilding 500 accounts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Feldspin.h"
#include "ProgramFolderTest.h"
#include "Sappeta.h"
#include "Tessaly.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "UserTestSupport.h"

namespace {

using database::DatabaseKind;

struct Cafe {
    testing_support::ProgramFolder folder;
    com::ComPtr<_Connection> control, business, commodity, member;
    com::ComPtr<Ibus_UsersC> users;
    Cafe() {
        for (const char* module : {"Tessaly.so", "Ravelline.so", "Wharfel.so", "Yarrick.so",
                                   "Feldspin.so", "Sappeta.so"})
            folder.Register(module);
        for (DatabaseKind kind : {DatabaseKind::Control, DatabaseKind::Business,
                                  DatabaseKind::Commodity, DatabaseKind::Member})
            folder.CreateDatabase(kind);
        control = folder.Open(DatabaseKind::Control);
        business = folder.Open(DatabaseKind::Business);
        commodity = folder.Open(DatabaseKind::Commodity);
        member = folder.Open(DatabaseKind::Member);
        com::CreateInstance(CLSID_bus_UsersC, users);
    }
    com::ComPtr<Ibus_UserC> Open(const std::string& id) {
        users->AddNormalUser(com::Bstr(id), com::Bstr("普通用户"), timekeeping::NowDate(), 0, 0,
                             CY{100000}, 1, control.get());
        com::Variant found;
        users->GetByUserID(com::Bstr(id), found.Out());
        com::ComPtr<Ibus_UserC> user;
        com::ComPtr<IDispatch>(found.pdispVal).As(user);
        return user;
    }
};

com::ComPtr<IDispatch> Machine() {
    com::ComPtr<Ibus_MachineC> machine;
    com::CreateInstance(CLSID_bus_MachineC, machine);
    machine->put_MachineID(com::Bstr("M01"));
    machine->put_MachineType(1);
    machine->put_IPAddr(com::Bstr("192.168.0.1"));
    return com::ComPtr<IDispatch>(machine.get());
}

void PaymentOfANormalUser(benchmark::State& state) {
    timekeeping::FixClock(1704679200);
    Cafe cafe;
    com::ComPtr<Ibus_StorageO> storage;
    com::CreateInstance(CLSID_bus_StorageO, storage);
    storage->Add(com::Bstr("Cola"), 10000, cafe.commodity.get());
    com::ComPtr<Idb_ServiceConsumeC> goods;
    com::CreateInstance(CLSID_db_ServiceConsumeC, goods);
    com::ComPtr<DutyDouble> duty(new DutyDouble());
    com::ComPtr<IDispatch> pc = Machine();
    long writes = 0, iterations = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string id = std::to_string(++n);
        com::ComPtr<Ibus_UserC> user = cafe.Open(id);
        SHORT result = 0;
        user->Logon(nullptr, pc.get(), com::Bstr(""), cafe.control.get(), &result);
        goods->Add(com::Bstr(id), com::Bstr("Cola"), CY{25000}, 2, VARIANT_TRUE,
                   cafe.control.get());
        goods->Add(com::Bstr(id), com::Bstr("Tea"), CY{10000}, 1, VARIANT_FALSE,
                   cafe.control.get());
        timekeeping::AdvanceClock(2);
        testing_support::StatementLog log;
        state.ResumeTiming();
        HRESULT hr = user->Payment(duty.get(), cafe.control.get(), cafe.business.get(),
                                   cafe.commodity.get(), cafe.member.get(), CY{80000}, CY{0},
                                   CY{0}, CY{20000}, CY{60000}, CY{0}, CY{-20000}, CY{-20000});
        state.PauseTiming();
        if (FAILED(hr)) state.SkipWithError("Payment failed");
        for (const auto& statement : log.Statements()) {
            const std::string& t = statement.text;
            if (t.rfind("INSERT", 0) == 0 || t.rfind("UPDATE", 0) == 0 || t.rfind("DELETE", 0) == 0)
                ++writes;
            if (n == 1) std::fprintf(stderr, "%s\n", t.c_str());
        }
        ++iterations;
        cafe.users->Remove(com::Bstr(id));
        state.ResumeTiming();
    }
    state.counters["writes_per_payment"] = iterations ? double(writes) / iterations : 0;
    timekeeping::ResetClock();
}
BENCHMARK(PaymentOfANormalUser)->Unit(benchmark::kMillisecond)->Iterations(50);

void InitOf500Users(benchmark::State& state) {
    Cafe cafe;
    for (int i = 0; i < 500; ++i) cafe.Open("U" + std::to_string(i));
    for (auto _ : state) {
        com::ComPtr<Ibus_UsersC> table;
        com::CreateInstance(CLSID_bus_UsersC, table);
        table->Init(cafe.control.get(), cafe.member.get());
        LONG count = 0;
        table->get_Count(&count);
        if (count != 500) state.SkipWithError("not 500");
    }
}
BENCHMARK(InitOf500Users)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
