// Payment of a normal user (two segments, two goods rows) end to end on real files, beside the
// durable commit of a raw SQLite WAL transaction on the same disk; and Init rebuilding 500
// accounts, with and without 50 settlements a kill interrupted to finish first.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Feldspin.h"
#include "ProgramFolderTest.h"
#include "Sappeta.h"
#include "Tessaly.h"
#include "UserTestSupport.h"
#include "ado/commit_kill.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

namespace {

using database::DatabaseKind;

// Members are destroyed in reverse order, so the users object and the four connections are
// released before the folder holding their files goes. Keep `folder` first when adding members.
struct Cafe {
    testing_support::ProgramFolder folder;
    com::ComPtr<_Connection> control, business, commodity, member;
    com::ComPtr<Ibus_UsersC> users;
    Cafe() {
        // Objects are created by class identifier from here on, so the modules have to be
        // registered before the first CreateInstance below.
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
    // Adds an account through the users object, then fetches it back by its identifier. The lookup
    // answers with a VARIANT, whose IDispatch pointer is queried for the user interface. CY counts
    // ten-thousandths, so 100000 is 10.0000.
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

// The returned pointer needs a reference of its own, because the local one is released on return.
com::ComPtr<IDispatch> Machine() {
    com::ComPtr<Ibus_MachineC> machine;
    com::CreateInstance(CLSID_bus_MachineC, machine);
    machine->put_MachineID(com::Bstr("M01"));
    machine->put_MachineType(1);
    machine->put_IPAddr(com::Bstr("192.168.0.1"));
    return com::ComPtr<IDispatch>(machine.get());
}

// Setup and cleanup run with the timer paused, so that the measured work is the Payment call. Each
// repetition calls this function again and so starts with a new folder, new databases and `n` at
// 0.
void PaymentOfANormalUser(benchmark::State& state) {
    timekeeping::FixClock(1704679200);
    Cafe cafe;
    com::ComPtr<Ibus_StorageO> storage;
    com::CreateInstance(CLSID_bus_StorageO, storage);
    // At two Colas a payment, 50 iterations ask for 100, far below the 10000 put in here. Tea gets
    // no storage row.
    storage->Add(com::Bstr("Cola"), 10000, cafe.commodity.get());
    com::ComPtr<Idb_ServiceConsumeC> goods;
    com::CreateInstance(CLSID_db_ServiceConsumeC, goods);
    com::ComPtr<DutyDouble> duty(new DutyDouble());
    com::ComPtr<IDispatch> pc = Machine();
    long writes = 0, iterations = 0, commits = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new identifier each round keeps one payment's rows apart from those of the accounts
        // before it.
        const std::string id = std::to_string(++n);
        com::ComPtr<Ibus_UserC> user = cafe.Open(id);
        SHORT result = 0;
        user->Logon(nullptr, pc.get(), com::Bstr(""), cafe.control.get(), &result);
        goods->Add(com::Bstr(id), com::Bstr("Cola"), CY{25000}, 2, VARIANT_TRUE,
                   cafe.control.get());
        goods->Add(com::Bstr(id), com::Bstr("Tea"), CY{10000}, 1, VARIANT_FALSE,
                   cafe.control.get());
        // The clock is fixed and does not move by itself; without this step logon and payment
        // would fall on the same moment.
        timekeeping::AdvanceClock(2);
        testing_support::StatementLog log;
        // Taken after the setup, so that the commits of adding the account, logging on and adding
        // goods are left out of the difference.
        const long commitsBefore = ado::CommitCount();
        state.ResumeTiming();
        // The goods come to 2 x 25000 + 1 x 10000 = 60000; with the 20000 passed before it this
        // makes the 80000 of the first amount, 8.0000 in currency.
        HRESULT hr = user->Payment(duty.get(), cafe.control.get(), cafe.business.get(),
                                   cafe.commodity.get(), cafe.member.get(), CY{80000}, CY{0}, CY{0},
                                   CY{20000}, CY{60000}, CY{0}, CY{-20000}, CY{-20000});
        state.PauseTiming();
        commits += ado::CommitCount() - commitsBefore;
        if (FAILED(hr)) state.SkipWithError("Payment failed");
        for (const auto& statement : log.Statements()) {
            const std::string& t = statement.text;
            // rfind with position 0 can match only at the start, so this is a prefix test. It is
            // case-sensitive, and reads and transaction statements are not counted.
            if (t.rfind("INSERT", 0) == 0 || t.rfind("UPDATE", 0) == 0 || t.rfind("DELETE", 0) == 0)
                ++writes;
            // The first payment's statements go to stderr, which shows what the write counter is
            // made of without mixing into the results on stdout.
            if (n == 1) std::fprintf(stderr, "%s\n", t.c_str());
        }
        ++iterations;
        // Accounts are removed again so that the users object does not grow from round to round
        // and slow the later ones.
        cafe.users->Remove(com::Bstr(id));
        state.ResumeTiming();
    }
    state.counters["writes_per_payment"] = iterations ? double(writes) / iterations : 0;
    state.counters["commits_per_payment"] = iterations ? double(commits) / iterations : 0;
    timekeeping::ResetClock();
}
// The fixed count keeps the library from choosing its own number of iterations, each of which
// needs costly setup.
BENCHMARK(PaymentOfANormalUser)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// What one durable commit costs on this disk: one row in a WAL transaction, synchronous=FULL,
// as the ADO stand-in opens every database.
void RawWalCommit(benchmark::State& state) {
    testing_support::ProgramFolder folder;
    const std::string path = folder.Path() + "/raw.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // In WAL mode it is synchronous=FULL that syncs the log at every commit; with NORMAL the loop
    // would time commits that are not yet durable.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE t(id INTEGER PRIMARY KEY, money INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Prepared once, so that parsing the SQL stays out of the measured loop.
    sqlite3_prepare_v2(db, "INSERT INTO t(money) VALUES(?)", -1, &insert, nullptr);
    long n = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(insert, 1, ++n);
        sqlite3_step(insert);
        // SQLite refuses to bind to a statement that was stepped and not reset, so the next
        // round's bind depends on this.
        sqlite3_reset(insert);
        // A BEGIN that failed shows up here too, since COMMIT without an open transaction is an
        // error.
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, hence
    // this order.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(RawWalCommit)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Init of 500 accounts, of which state.range(0) were being settled when the server was killed
// (their records committed, nothing else): Init books those first, then rebuilds the rest.
void InitOf500Users(benchmark::State& state) {
    timekeeping::FixClock(1704679200);
    Cafe cafe;
    const int pending = static_cast<int>(state.range(0));
    // With 50 pending this opens U50 to U499, 450 accounts that stay for all iterations; P0 to P49
    // bring the total to 500.
    for (int i = pending; i < 500; ++i) cafe.Open("U" + std::to_string(i));
    // Runs on across iterations so that no settlement reuses an earlier identifier.
    LONG nextCheckOutID = 1704679200;
    for (auto _ : state) {
        state.PauseTiming();
        // Init finishes the pending settlements, so they have to be made anew for every iteration.
        for (int i = 0; i < pending; ++i) {
            const std::string id = "P" + std::to_string(i);
            cafe.Open(id);
            const std::string record =
                "INSERT INTO CurTab_Settlement(CheckOutID,UserID,Kind,SettleTm,DutyID,DutyDate,"
                "PubTitle,CashIncome,RsvIncome,RsvRemain,ComputerConsume,ServiceConsume,"
                "ChangeOfRsv,PaymentByCash,FactPaymentByCash,CashCharge,RsvCharge,Timer,EndTm,"
                "Reason) VALUES(" +
                std::to_string(nextCheckOutID++) + ",'" + id + "',1,45299.4,1704672000,45299," +
                "'Nestiva One',80000,0,0,20000,60000,0,0,0,0,0,0,0,'')";
            com::ComPtr<_Recordset> none;
            // The record is inserted directly, past the users object, so none of the settlement's
            // other effects take place.
            cafe.control->Execute(com::Bstr(record), nullptr, 1, none.Out());
        }
        // A new object each time, so that Init fills an empty table instead of the one that opened
        // the accounts.
        com::ComPtr<Ibus_UsersC> table;
        com::CreateInstance(CLSID_bus_UsersC, table);
        state.ResumeTiming();
        table->Init(cafe.control.get(), cafe.member.get());
        state.PauseTiming();
        LONG count = 0;
        table->get_Count(&count);
        // Settled accounts must be gone from the table: 450 are expected with 50 pending, 500 with
        // none.
        if (count != 500 - pending) state.SkipWithError("pending settlements were not finished");
        state.ResumeTiming();
    }
    state.counters["finished"] = pending;
    timekeeping::ResetClock();
}
BENCHMARK(InitOf500Users)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// Expands to main, which has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
