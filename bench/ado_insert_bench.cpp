// One parameterised INSERT into the cash-income table, as a data method runs it (a new command,
// nine new parameters, Execute, release), against the same INSERT through sqlite3's own
// prepare/bind/step. Argument: the synchronous level (2 FULL, as the money databases run; 0 OFF,
// which leaves only the CPU cost of each path).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "ADODBPtr.h"
#include "ado_bench_support.h"
#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

namespace {

const char* SynchronousPragma(const benchmark::State& state) {
    return bench::SynchronousPragma(state.range(0) != 0);
}

// The settings the data-access layer gives its connections, so that only the paths differ.
sqlite3* OpenRaw(const std::string& path, benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, SynchronousPragma(state), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    return db;
}

void BindRow(sqlite3_stmt* stmt, int row) {
    static const std::string title = "网吧一号", user = "A0001", type = "普通用户";
    sqlite3_bind_text(stmt, 1, title.data(), static_cast<int>(title.size()), SQLITE_STATIC);
    sqlite3_bind_double(stmt, 2, 45292.5 + row * 1e-5);
    sqlite3_bind_double(stmt, 3, 45292.0);
    sqlite3_bind_int64(stmt, 4, 17);
    sqlite3_bind_int64(stmt, 5, 1);
    sqlite3_bind_text(stmt, 6, user.data(), static_cast<int>(user.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 7, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 8, 50000);
    sqlite3_bind_int64(stmt, 9, 50000);
}

// preparedOnce false: prepared for every call, as the data methods build every statement anew;
// true: the floor, one statement prepared once and reset, which no data method does.
void RawSqliteInsert(benchmark::State& state, bool preparedOnce) {
    const base_testing::ScratchFolder scratch("nestiva-bench");
    const std::string& folder = scratch.Path();
    bench::CreateBusinessDatabase(folder + "/Business.mdb");
    sqlite3* db = OpenRaw(folder + "/Business.mdb", state);
    sqlite3_stmt* stmt = nullptr;
    if (preparedOnce) sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &stmt, nullptr);
    int row = 0;
    for (auto _ : state) {
        if (!preparedOnce) sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &stmt, nullptr);
        BindRow(stmt, ++row);
        if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        if (preparedOnce) {
            sqlite3_reset(stmt);
        } else {
            sqlite3_finalize(stmt);
        }
    }
    if (preparedOnce) sqlite3_finalize(stmt);
    sqlite3_close(db);
}
void AdoCommandInsert(benchmark::State& state) {
    const base_testing::ScratchFolder scratch("nestiva-bench");
    const std::string& folder = scratch.Path();
    std::string path = folder + "/Business.mdb";
    bench::CreateBusinessDatabase(path);
    if (!bench::RegisterAdoModule(folder)) {
        state.SkipWithError("the nestiva_ado module is not built");
        return;
    }
    _ConnectionPtr connection = bench::OpenConnection(path, state.range(0) != 0);

    const com::Variant title = com::Variant::FromUtf8("网吧一号");
    const com::Variant user = com::Variant::FromUtf8("A0001");
    const com::Variant type = com::Variant::FromUtf8("普通用户");
    const com::Variant dutyDate = com::Variant::FromDate(45292.0);
    const com::Variant duty = com::Variant::FromI4(17);
    const com::Variant income = com::Variant::FromI2(1);
    const com::Variant money = com::Variant::FromCy(CY{50000});
    int row = 0;
    for (auto _ : state) {
        _CommandPtr command;
        com::CreateInstance(CLSID_Command, command);
        command.PutCommandText(bench::kCashIncomeInsert);
        ParametersPtr parameters = command.GetParameters();
        parameters.Append(command.CreateParameter("PubTitle", adBSTR, adParamInput, 30, title));
        parameters.Append(command.CreateParameter("Tm", adDate, adParamInput, 8,
                                                  com::Variant::FromDate(45292.5 + ++row * 1e-5)));
        parameters.Append(command.CreateParameter("DutyDate", adDate, adParamInput, 8, dutyDate));
        parameters.Append(command.CreateParameter("DutyID", adInteger, adParamInput, 4, duty));
        parameters.Append(
            command.CreateParameter("IncomeType", adSmallInt, adParamInput, 2, income));
        parameters.Append(command.CreateParameter("UserID", adBSTR, adParamInput, 12, user));
        parameters.Append(command.CreateParameter("UserType", adBSTR, adParamInput, 16, type));
        parameters.Append(
            command.CreateParameter("ResultMoney", adCurrency, adParamInput, 8, money));
        parameters.Append(command.CreateParameter("FactMoney", adCurrency, adParamInput, 8, money));
        command.PutCommandType(adCmdText);
        command.PutRefActiveConnection(connection);
        _Recordset* recordset = nullptr;
        if (FAILED(command->Execute(nullptr, com::Variant(), adCmdText, &recordset)))
            state.SkipWithError("Execute failed");
        if (recordset) recordset->Release();
    }
    connection.Close();
}

// Every variant inserts the same number of rows into a new file, so that all meet the same
// table and index sizes.
template <class Function>
void RegisterInsert(const std::string& name, Function function) {
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->ArgName("synchronous")
        ->Arg(2)
        ->Iterations(3000);
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->ArgName("synchronous")
        ->Arg(0)
        ->Iterations(20000);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterInsert("RawSqliteInsert/EveryCall",
                   [](benchmark::State& state) { RawSqliteInsert(state, false); });
    RegisterInsert("RawSqliteInsert/PreparedOnce",
                   [](benchmark::State& state) { RawSqliteInsert(state, true); });
    RegisterInsert("AdoCommandInsert", AdoCommandInsert);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
