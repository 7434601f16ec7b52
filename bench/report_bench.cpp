// The report writer on an archive made by the database tool's library:
//   WriteCashIncome/N: the cash-income page of N records (N = 10,000 and 100,000), the recordset
//     made once and handed to the writer every iteration, beside Reference/N: the same
//     recordset walked reading the same nine fields by name, plus the page's bytes written to a
//     file in one piece. Counter writer_peak_KB: the writer's own heap beyond the recordset at
//     its highest during the call (operator new, counted by this program; the values it reads
//     come and go within one record), which must not grow with N.
//   WriteUserInfo: the user-details page of 2,000 users with two machine uses each (one
//     listing of the use history per user), beside UserListings: those 2,000 listings alone,
//     walked to the end; their ratio is the listings' share of the page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "YarrickPtr.h"
#include "ado_bench_support.h"
#include "base_testing/scratch_folder.h"
#include "com/activation.h"
#include "com/variant.h"
#include "common_reports/CHtmlReport.h"
#include "database/database.h"
#include "registry/registry.h"

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(block));
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return block;
}
void operator delete(void* block) noexcept {
    if (!block) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

constexpr LONG kBigDuty = 1083371400;
constexpr LONG kSmallDuty = 1083400200;
constexpr LONG kUserDuty = 1083429000;

struct Archive {
    std::shared_ptr<base_testing::ScratchFolder> scratch;
    std::string folder;
    std::string path;
    bool ready = false;
};

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// 100,000 cash-income rows of one duty and 10,000 of another; 2,000 users of a third duty with
// two machine uses each.
const Archive& TheArchive() {
    static Archive archive = [] {
        Archive made;
        made.scratch = std::make_shared<base_testing::ScratchFolder>("nestiva-bench");
        made.folder = made.scratch->Path();
        made.path = made.folder + "/Stat.mdb";
        database::CreateDatabase(database::DatabaseKind::Stat, made.path, "");
        sqlite3* db = nullptr;
        sqlite3_open(made.path.c_str(), &db);
        Exec(db, "BEGIN");
        sqlite3_stmt* income = nullptr;
        sqlite3_prepare_v2(db, bench::kCashIncomeInsert, -1, &income, nullptr);
        const std::string title = "网吧一号", type = "普通用户";
        for (int row = 0; row < 110000; ++row) {
            const std::string user = "A" + std::to_string(10000 + row % 5000);
            sqlite3_bind_text(income, 1, title.data(), -1, SQLITE_STATIC);
            sqlite3_bind_double(income, 2, 38108.4 + row * 1e-6);
            sqlite3_bind_double(income, 3, 38108.354166666664);
            sqlite3_bind_int64(income, 4, row < 100000 ? kBigDuty : kSmallDuty);
            sqlite3_bind_int64(income, 5, 1 + row % 8);
            sqlite3_bind_text(income, 6, user.data(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(income, 7, type.data(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(income, 8, 10000 * (row % 50));
            sqlite3_bind_int64(income, 9, 10000 * (row % 50) - (row % 9 == 0 ? 100 : 0));
            sqlite3_step(income);
            sqlite3_reset(income);
        }
        sqlite3_finalize(income);
        sqlite3_stmt* user = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO BusTab_User (CheckOutID, PubTitle, DutyID, UserID, Name, "
                           "CertificateType, CertificateID) VALUES (?, '网吧一号', ?, ?, '张三', "
                           "'11', '110101198001010011')",
                           -1, &user, nullptr);
        sqlite3_stmt* use = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO BusTab_UseHistory (CheckOutID, BeginTm, EndTm, UseMode, "
                           "MachineID, MachineType, IPAddr) VALUES (?, ?, ?, 1, '11', 0, "
                           "'192.168.0.11')",
                           -1, &use, nullptr);
        for (int i = 0; i < 2000; ++i) {
            sqlite3_bind_int64(user, 1, 1083430000 + i);
            sqlite3_bind_int64(user, 2, kUserDuty);
            const std::string id = "U" + std::to_string(i);
            sqlite3_bind_text(user, 3, id.data(), -1, SQLITE_TRANSIENT);
            sqlite3_step(user);
            sqlite3_reset(user);
            for (int k = 0; k < 2; ++k) {
                sqlite3_bind_int64(use, 1, 1083430000 + i);
                sqlite3_bind_double(use, 2, 38109.0 + k * 0.01);
                sqlite3_bind_double(use, 3, 38109.005 + k * 0.01);
                sqlite3_step(use);
                sqlite3_reset(use);
            }
        }
        sqlite3_finalize(user);
        sqlite3_finalize(use);
        Exec(db, "COMMIT");
        sqlite3_close(db);
        made.ready = bench::RegisterAdoModule(made.folder) &&
                     bench::RegisterModule(RAVELLINE_MODULE_PATH) &&
                     bench::RegisterModule(YARRICK_MODULE_PATH) &&
                     bench::RegisterModule(SAPPETA_MODULE_PATH);
        return made;
    }();
    return archive;
}

struct Session {
    _ConnectionPtr connection;
    Ibus_CurrencyCPtr currency;
};

Session Open(const Archive& archive) {
    Session session;
    session.connection = bench::OpenConnection(archive.path, false);
    Ibus_UtilitiesCPtr utilities;
    com::CreateInstance(CLSID_bus_UtilitiesC, utilities);
    utilities.As(session.currency);
    return session;
}

_RecordsetPtr CashIncome(const Session& session, LONG duty) {
    Ibus_CashIncomeBPtr incomes;
    com::CreateInstance(CLSID_bus_CashIncomeB, incomes);
    return incomes.ListByDutyID(duty, session.connection.get());
}

std::string PagePath(const Archive& archive) { return archive.folder + "/BackUp.htm"; }

void WriteCashIncome(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive);
    const _RecordsetPtr records =
        CashIncome(session, state.range(0) == 100000 ? kBigDuty : kSmallDuty);
    long long writerPeak = 0;
    for (auto _ : state) {
        CHtmlReport writer(session.currency, session.connection.get(), archive.folder);
        const long long before = liveBytes.load();
        peakBytes = before;
        if (writer.WriteCashIncome(records.get(), PagePath(archive)) != 1)
            return state.SkipWithError("the page was not written");
        writerPeak = peakBytes.load() - before;
    }
    state.counters["records"] = static_cast<double>(records.GetRecordCount());
    state.counters["writer_peak_KB"] = static_cast<double>(writerPeak) / 1024.0;
}
BENCHMARK(WriteCashIncome)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor: the same fields read by name from the same recordset, and the page's bytes in one
// write.
void Reference(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive);
    const _RecordsetPtr records =
        CashIncome(session, state.range(0) == 100000 ? kBigDuty : kSmallDuty);
    {
        CHtmlReport writer(session.currency, session.connection.get(), archive.folder);
        writer.WriteCashIncome(records.get(), PagePath(archive));
    }
    std::string page;
    {
        const int fd = ::open(PagePath(archive).c_str(), O_RDONLY);
        char buffer[1 << 16];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) page.append(buffer, n);
        ::close(fd);
    }
    const char* names[] = {"IncomeType", "ResultMoney", "FactMoney", "Tm",      "UserID",
                           "UserType",   "DutyID",      "DutyDate",  "PubTitle"};
    for (auto _ : state) {
        records.MoveFirst();
        const FieldsPtr fields = records.GetFields();
        long long touched = 0;
        for (; !records.GetEOF(); records.MoveNext()) {
            for (const char* name : names) {
                const com::Variant value = fields.GetItem(com::Variant::FromUtf8(name)).GetValue();
                touched += value.vt;
            }
        }
        benchmark::DoNotOptimize(touched);
        const std::string path = archive.folder + "/Reference.htm";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, page.data(), page.size()));
        ::close(fd);
    }
    state.counters["page_MB"] = static_cast<double>(page.size()) / 1e6;
}
BENCHMARK(Reference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void WriteUserInfo(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive);
    Ibus_UserInfoBPtr users;
    com::CreateInstance(CLSID_bus_UserInfoB, users);
    const _RecordsetPtr records = users.ListByDutyID(kUserDuty, session.connection.get());
    for (auto _ : state) {
        CHtmlReport writer(session.currency, session.connection.get(), archive.folder);
        if (writer.WriteUserInfo(records.get(), PagePath(archive)) != 1)
            return state.SkipWithError("the page was not written");
    }
    state.counters["users"] = static_cast<double>(records.GetRecordCount());
}
BENCHMARK(WriteUserInfo)->Unit(benchmark::kMillisecond);

void UserListings(benchmark::State& state) {
    const Archive& archive = TheArchive();
    if (!archive.ready) return state.SkipWithError("the modules are not built");
    const Session session = Open(archive);
    Ibus_UseHistoryBPtr history;
    com::CreateInstance(CLSID_bus_UseHistoryB, history);
    for (auto _ : state) {
        long rows = 0;
        for (LONG id = 1083430000; id < 1083430000 + 2000; ++id) {
            const _RecordsetPtr uses = history.ListByCheckID(id, session.connection.get());
            for (uses.MoveFirst(); !uses.GetEOF(); uses.MoveNext()) ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(UserListings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
