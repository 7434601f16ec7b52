// SELECT * of 100,000 cash-income rows materialised into a recordset and walked to EOF,
// reading every field of every row by name, as a report or the archive transfer does.
// Counters: recordset_MB is the heap the recordset holds (malloc statistics, taken while it
// lives), peak_rss_MB the process's peak resident size at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "ADODBPtr.h"
#include "ado_bench_support.h"
#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "com/variant.h"

namespace {

constexpr int kRows = 100000;
// The ten columns that the walk asks for by name. ID is not in kCashIncomeInsert, so the table
// supplies it.
const char* const kColumns[] = {"ID",         "PubTitle", "Tm",       "DutyDate",    "DutyID",
                                "IncomeType", "UserID",   "UserType", "ResultMoney", "FactMoney"};

// The folder is held by a shared pointer, so copies of a Shift refer to the same folder and it
// lives as long as the last of them.
struct Shift {
    std::shared_ptr<base_testing::ScratchFolder> scratch;
    std::string folder;
    std::string path;
    bool registered = false;
};

// One database of 100,000 rows for the whole run.
const Shift& FilledShift() {
    // The lambda runs once, on the first call; the benchmarks call this before their loops, so
    // filling the table is not timed.
    static Shift shift = [] {
        Shift made;
        made.scratch = std::make_shared<base_testing::ScratchFolder>("nestiva-bench");
        made.folder = made.scratch->Path();
        made.path = made.folder + "/Business.mdb";
        bench::CreateBusinessDatabase(made.path);
        sqlite3* db = nullptr;
        sqlite3_open(made.path.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &stmt, nullptr);
        const std::string title = "网吧一号", type = "普通用户";
        for (int row = 0; row < kRows; ++row) {
            // 5,000 different users, A10000 to A14999; row 5000 starts again at A10000.
            std::string user = "A" + std::to_string(10000 + row % 5000);
            sqlite3_bind_text(stmt, 1, title.data(), static_cast<int>(title.size()), SQLITE_STATIC);
            // Each row is 1e-5 of a day, about 0.86 seconds, after the one before, so the whole
            // table spans about one day of Tm.
            sqlite3_bind_double(stmt, 2, 45292.5 + row * 1e-5);
            // Integer division gives five duties of 20,000 rows: row 45000 falls on day 45294.0
            // with DutyID 3.
            sqlite3_bind_double(stmt, 3, 45292.0 + row / 20000);
            sqlite3_bind_int64(stmt, 4, 1 + row / 20000);
            sqlite3_bind_int64(stmt, 5, 1 + row % 3);
            // user is rebuilt for each row, so SQLite must copy it; title and type outlive the
            // statement and are bound without a copy.
            sqlite3_bind_text(stmt, 6, user.data(), static_cast<int>(user.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 7, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 8, 10000 * (row % 50));
            // Every seventh row, 0, 7, 14 and so on, has a null FactMoney, so the readers meet
            // nulls as well as amounts.
            if (row % 7 == 0) {
                sqlite3_bind_null(stmt, 9);
            } else {
                sqlite3_bind_int64(stmt, 9, 10000 * (row % 50));
            }
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The result is kept rather than acted on: AdoSelect skips when it is false, while the raw
        // benchmark needs no module and runs anyway.
        made.registered = bench::RegisterAdoModule(made.folder);
        return made;
    }();
    return shift;
}

_ConnectionPtr OpenShift(const Shift& shift) {
    _ConnectionPtr connection;
    com::CreateInstance(CLSID_Connection, connection);
    connection.PutConnectionString(bench::ConnectionStringFor(shift.path));
    connection.PutCursorLocation(adUseClient);
    connection.Open("", "", "", -1);
    return connection;
}

// Executes the query and detaches the result from its connection. This relies on the client-side
// cursor set in OpenShift: the rows are then held by the recordset itself, which is what the heap
// counter measures.
_RecordsetPtr SelectAll(const _ConnectionPtr& connection) {
    _CommandPtr command;
    com::CreateInstance(CLSID_Command, command);
    command.PutCommandText("SELECT * FROM BusTab_CashIncome");
    command.PutCommandType(adCmdText);
    command.PutRefActiveConnection(connection);
    _RecordsetPtr recordset;
    command->Execute(nullptr, com::Variant(), adCmdText, recordset.Out());
    recordset.PutRefActiveConnection(nullptr);
    return recordset;
}

// Small blocks and the large ones malloc maps on their own.
std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Linux gives ru_maxrss in KiB, so dividing by 1024 yields MiB, while recordset_MB is in millions
// of bytes. The peak belongs to the whole process and never falls, so it includes filling the
// table and any benchmark run earlier.
void SetMemoryCounters(benchmark::State& state, std::size_t recordsetBytes) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rows"] = kRows;
    state.counters["recordset_MB"] = static_cast<double>(recordsetBytes) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// walk: read every field of every row by name; otherwise only Execute, RecordCount, release.
void AdoSelect(benchmark::State& state, bool walk) {
    const Shift& shift = FilledShift();
    if (!shift.registered) {
        state.SkipWithError("the nestiva_ado module is not built");
        return;
    }
    _ConnectionPtr connection = OpenShift(shift);
    std::size_t recordsetBytes = 0;
    for (auto _ : state) {
        // Read with the connection already open and the recordset of the previous pass released,
        // so the difference is what this SELECT leaves allocated. The last pass sets the counter.
        std::size_t before = HeapInUse();
        _RecordsetPtr rs = SelectAll(connection);
        recordsetBytes = HeapInUse() - before;
        long rows = rs.GetRecordCount();
        if (walk) {
            // The walk starts rows again from 0 and counts them itself, so the check below tests
            // the rows walked here and the reported record count otherwise.
            for (rows = 0; !rs.GetEOF(); rs.MoveNext(), ++rows) {
                FieldsPtr fields = rs.GetFields();
                for (const char* column : kColumns) {
                    com::Variant value = fields.GetItem(com::Variant::FromUtf8(column)).GetValue();
                    // Keeps the compiler from dropping a read whose value is not used.
                    benchmark::DoNotOptimize(value.vt);
                }
            }
        }
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    SetMemoryCounters(state, recordsetBytes);
}
BENCHMARK_CAPTURE(AdoSelect, AndWalk, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AdoSelect, Only, false)->Unit(benchmark::kMillisecond);

// The engine's own stepping over the same rows, every column read, for scale.
void RawSqliteSelectAndWalk(benchmark::State& state) {
    const Shift& shift = FilledShift();
    sqlite3* db = nullptr;
    sqlite3_open_v2(shift.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        // Prepared in every pass, as SelectAll builds a new command each time.
        sqlite3_prepare_v2(db, "SELECT * FROM BusTab_CashIncome", -1, &stmt, nullptr);
        long rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            // Ten columns, as in kColumns, but by position. Text is read as a pointer with no
            // copy; everything else is read as an integer, so a date loses its fraction and a null
            // gives 0, which is enough to time the access.
            for (int c = 0; c < 10; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
            }
        }
        sqlite3_finalize(stmt);
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}
BENCHMARK(RawSqliteSelectAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
