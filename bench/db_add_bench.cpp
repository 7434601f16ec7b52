// One cash-income entry written as the desk writes it: a db_CashIncomeB made by CoCreateInstance,
// its Add called through the interface (which builds the command and its nine parameters and
// executes it), the object released; against the same INSERT through sqlite3 itself, prepared,
// bound, stepped and finalised for every row. Argument: the synchronous level (2 FULL, as the
// money databases run; 0 OFF, which leaves only the CPU cost of each path).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <string>

#include "ADODBPtr.h"
#include "Ravelline.h"
#include "ado_bench_support.h"
#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "com/bstr.h"

namespace {

const char* SynchronousPragma(const benchmark::State& state) {
    return bench::SynchronousPragma(state.range(0) != 0);
}

void RawInsert(benchmark::State& state) {
    const base_testing::ScratchFolder scratch("nestiva-bench");
    const std::string& folder = scratch.Path();
    bench::CreateBusinessDatabase(folder + "/Business.mdb");
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder + "/Business.mdb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, SynchronousPragma(state), nullptr, nullptr, nullptr);
    const std::string texts[] = {"网吧一号", "A0001", "普通用户"};
    int row = 0;
    for (auto _ : state) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &insert, nullptr);
        sqlite3_bind_text(insert, 1, texts[0].data(), -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 2, 45292.5 + ++row * 1e-5);
        sqlite3_bind_double(insert, 3, 45292.0);
        sqlite3_bind_int(insert, 4, 17);
        sqlite3_bind_int(insert, 5, 1);
        sqlite3_bind_text(insert, 6, texts[1].data(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, texts[2].data(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 8, 50000);
        sqlite3_bind_int64(insert, 9, 50000);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

bool RegisterRavelline() {
    void* module = dlopen(RAVELLINE_MODULE_PATH, RTLD_NOW);
    if (!module) return false;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllRegisterServer"));
    return registerServer && registerServer() == S_OK;
}

void CashIncomeAdd(benchmark::State& state) {
    const base_testing::ScratchFolder scratch("nestiva-bench");
    const std::string& folder = scratch.Path();
    std::string path = folder + "/Business.mdb";
    bench::CreateBusinessDatabase(path);
    if (!bench::RegisterAdoModule(folder) || !RegisterRavelline()) {
        state.SkipWithError("the nestiva_ado or Ravelline module is not built");
        return;
    }
    _ConnectionPtr connection = bench::OpenConnection(path, state.range(0) != 0);

    const com::Bstr title("网吧一号"), user("A0001"), type("普通用户");
    const CY money{50000};
    int row = 0;
    for (auto _ : state) {
        Idb_CashIncomeB* cash = nullptr;
        if (FAILED(CoCreateInstance(CLSID_db_CashIncomeB, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_Idb_CashIncomeB, reinterpret_cast<void**>(&cash)))) {
            state.SkipWithError("db_CashIncomeB is not registered");
            break;
        }
        if (FAILED(cash->Add(title, 45292.5 + ++row * 1e-5, 45292.0, 17, 1, user, type, money,
                             money, connection.get())))
            state.SkipWithError("Add failed");
        cash->Release();
    }
    connection.Close();
}

// Both insert the same number of rows into a new file, so that they meet the same table sizes.
template <class Function>
void RegisterBoth(const char* name, Function function) {
    benchmark::RegisterBenchmark(name, function)->ArgName("synchronous")->Arg(2)->Iterations(3000);
    benchmark::RegisterBenchmark(name, function)->ArgName("synchronous")->Arg(0)->Iterations(20000);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterBoth("RawInsert", RawInsert);
    RegisterBoth("CashIncomeAdd", CashIncomeAdd);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
