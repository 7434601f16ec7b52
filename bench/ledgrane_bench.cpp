// Ledgrane on a folder installed by scripts/install.sh, each figure beside its reference in the
// same run:
//   Import/Whole: ImportShiftData of a shift-data file of 30 duties, 60,000 check-outs (9,500
//     of them colliding with the archive), 120,000 machine periods, 60,000 cash incomes and
//     15,000 sales into an archive of a year of duties (1,095 duties, 109,500 check-outs);
//     Import/CheckOutPass: the check-out pass alone; Import/RawCopy: sqlite3 copying the same
//     eleven tables of the renumbered file with prepared INSERTs in one transaction;
//     Import/RawCollisions: one query finding the colliding check-out numbers. Counter
//     peak_rss_MB: the process's peak resident memory after the run.
//   Tree/Fill: OnFillTree of an archive of 10,000 duties (150,000 nodes) against
//     Tree/RawWalk: sqlite3 stepping BusTab_Duty's five columns.
//   ConsumeByMember/WithCash: the stored-value totals per member of 5,000 members (10,000
//     consumptions) with their cash consumption included (5,000 further queries over 55,000
//     cash incomes), from the listing to the sorted list; ConsumeByMember/RawGroupedQuery: one
//     grouped query of the same totals, sorted, its amounts formatted.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "CDatabaseHolder.h"
#include "CLedgraneApp.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CQueryResultDlg.h"
#include "HarroletPtr.h"
#include "ShiftTransfer.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_shift/ShiftDataFile.h"
#include "common_shift/ShiftExport.h"
#include "common_testing/InstalledFolder.h"
#include "ui/list_ctrl.h"

namespace {

namespace fs = std::filesystem;

// A failed statement ends the whole process: figures measured on a half-filled database would mean
// nothing.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", error ? error : "", sql.c_str());
        std::abort();
    }
}

// The caller owns the connection and has to close it. SQLite creates a missing file, so a wrong
// path shows up only at the first statement that needs a table.
sqlite3* OpenRaw(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    return db;
}

// Puts a database back to its saved state. No connection may be open on it meanwhile.
void Restore(const std::string& backup, const std::string& path) {
    // A log left from the previous run belongs to the old contents, and SQLite could apply it to
    // the restored file. Removing a file that does not exist is no error.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix);
    fs::copy_file(backup, path, fs::copy_options::overwrite_existing);
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in KiB. It is the highest value since the process started, so it includes
    // building the folders and any benchmark run earlier.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Duties, users (one period each but in the file two), cash incomes, sales.
void AddDuties(sqlite3* db, long firstDuty, int duties, const char* pub, double firstDay,
               double dayStep, long firstCheckOut, int usersPerDuty, int periodsPerUser,
               int salesEvery) {
    // All rows go into one transaction, with five statements prepared once and reused; a commit
    // per row would make the setup very slow.
    Exec(db, "BEGIN");
    sqlite3_stmt* duty = nullptr;
    sqlite3_stmt* user = nullptr;
    sqlite3_stmt* period = nullptr;
    sqlite3_stmt* cash = nullptr;
    sqlite3_stmt* sale = nullptr;
    // The INSERTs name no columns, so their values must match each table's columns in number and
    // order.
    sqlite3_prepare_v2(db,
                       "INSERT INTO BusTab_Duty VALUES(?, ?, ?, '早班', 1000000, 200000, 0, 0, "
                       "0, 0, '张三', 1000000)",
                       -1, &duty, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO BusTab_User VALUES(?, ?, ?, ?, 'U1', '普通用户', '李四', "
                       "'11', '110', '公司', '中国', '', ?, 0, 0, 0, 30000, 0, 0, 30000, "
                       "30000, ?)",
                       -1, &user, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO BusTab_UseHistory VALUES(?, ?, ?, 1, '12', 0, "
                       "'127.0.0.12')",
                       -1, &period, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO BusTab_CashIncome VALUES(?, ?, ?, ?, 1, 'U1', '普通用户', "
                       "30000, 30000)",
                       -1, &cash, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ComTab_Sell VALUES(?, ?, ?, ?, ?, '可乐', 30000, 1, 1, "
                       "NULL)",
                       -1, &sale, nullptr);
    // Runs on across the duties and never starts over. With 2,000 users per duty from 1,100,000,
    // the second duty begins at 1,102,000.
    long checkOut = firstCheckOut;
    for (int d = 0; d < duties; ++d) {
        const long id = firstDuty + d;
        const double day = firstDay + d * dayStep;
        sqlite3_bind_int64(duty, 1, id);
        // SQLITE_STATIC makes no copy, so the caller's string must stay alive until the function
        // returns.
        sqlite3_bind_text(duty, 2, pub, -1, SQLITE_STATIC);
        sqlite3_bind_double(duty, 3, day);
        sqlite3_step(duty);
        sqlite3_reset(duty);
        // With no users per duty only the duty rows are written, which is how the tree's archive
        // is made.
        for (int u = 0; u < usersPerDuty; ++u, ++checkOut) {
            sqlite3_bind_int64(user, 1, checkOut);
            sqlite3_bind_text(user, 2, pub, -1, SQLITE_STATIC);
            sqlite3_bind_int64(user, 3, id);
            sqlite3_bind_double(user, 4, day);
            // Each check-out begins 0.1 day after the duty and ends 0.2 day after it, that is 2.4
            // and 4.8 hours. Its periods get the same times.
            sqlite3_bind_double(user, 5, day + 0.1);
            sqlite3_bind_double(user, 6, day + 0.2);
            sqlite3_step(user);
            sqlite3_reset(user);
            for (int p = 0; p < periodsPerUser; ++p) {
                sqlite3_bind_int64(period, 1, checkOut);
                sqlite3_bind_double(period, 2, day + 0.1);
                sqlite3_bind_double(period, 3, day + 0.2);
                sqlite3_step(period);
                sqlite3_reset(period);
            }
            sqlite3_bind_text(cash, 1, pub, -1, SQLITE_STATIC);
            sqlite3_bind_double(cash, 2, day + 0.2);
            sqlite3_bind_double(cash, 3, day);
            sqlite3_bind_int64(cash, 4, id);
            sqlite3_step(cash);
            sqlite3_reset(cash);
            // Zero means no sales and is tested first, since the remainder by zero is undefined.
            // With 4, users 0, 4, 8 and so on buy: 500 of 2,000 per duty, or 15,000 in 30 duties.
            if (salesEvery > 0 && u % salesEvery == 0) {
                sqlite3_bind_int64(sale, 1, checkOut);
                sqlite3_bind_text(sale, 2, pub, -1, SQLITE_STATIC);
                sqlite3_bind_int64(sale, 3, id);
                sqlite3_bind_double(sale, 4, day);
                sqlite3_bind_double(sale, 5, day + 0.2);
                sqlite3_step(sale);
                sqlite3_reset(sale);
            }
        }
    }
    for (sqlite3_stmt* statement : {duty, user, period, cash, sale}) sqlite3_finalize(statement);
    Exec(db, "COMMIT");
}

// Builds an archive and a shift-data file once and keeps untouched copies of both. The imports
// change the two files, so the benchmarks restore them from the copies instead of building them
// again.
struct Folder {
    process_testing::InstalledFolder folder;
    std::string archive, archiveBackup, file, fileBackup, renumbered;
    Folder() {
        // Fixes the clock before anything is built, so the code under test sees the same time in
        // every run.
        timekeeping::FixClock(1773451800);
        archive = folder.PathOf("Database/Stat.mdb");
        archiveBackup = folder.PathOf("Stat.year");
        fs::create_directories(folder.PathOf("BackUp"));
        file = folder.PathOf("BackUp/big.mdb");
        fileBackup = folder.PathOf("big.pristine");
        renumbered = folder.PathOf("big.renumbered");
        {
            sqlite3* db = OpenRaw(archive);
            // A year of three duties a day from 2025-03-14.
            AddDuties(db, 1, 1095, "一号店", 45730.3, 1.0 / 3, 1000000, 100, 1, 0);
            // Closed before the file is copied below, so that the copy holds all rows and nothing
            // is left in a log beside it.
            sqlite3_close(db);
        }
        fs::copy_file(archive, archiveBackup, fs::copy_options::overwrite_existing);
        // Makes the file with its tables, which AddDuties then fills.
        if (!shift::CopyTemplate(folder.Path(), file)) std::abort();
        {
            // The archive's check-outs end at 1,000,000 + 1,095 * 100 - 1 = 1,109,499 and these
            // begin at 1,100,000, so 9,500 numbers are in both. All 30 duty numbers also occur in
            // the archive, whose duties run from 1 to 1095.
            sqlite3* db = OpenRaw(file);
            // Duties 1001-1030 of another cafe; check-outs 1,100,000 to 1,159,999.
            AddDuties(db, 1001, 30, "二号店", 46094.3, 0.1, 1100000, 2000, 2, 4);
            sqlite3_close(db);
        }
        fs::copy_file(file, fileBackup, fs::copy_options::overwrite_existing);
        // The file as the passes leave it, for the raw copy.
        g_DatabaseHolder.Open(folder.Path());
        {
            _ConnectionPtr source = shift::OpenWithPassword(file, folder.Path());
            // Duties first, then check-outs, against the archive still as it was built. The raw
            // copy can then insert the file's rows without meeting a number already taken.
            ledgrane::RenumberDuties(source.get(), g_DatabaseHolder, [](LONG) { return true; });
            ledgrane::RenumberCheckOuts(source.get(), g_DatabaseHolder);
            source.Close();
        }
        // Both connections are closed before the changed file is copied.
        Close();
        fs::copy_file(file, renumbered, fs::copy_options::overwrite_existing);
    }
    // May be called with nothing open: an empty pointer is skipped and Reset leaves it empty.
    // Being static, it also serves the benchmarks that use another folder.
    static void Close() {
        if (g_DatabaseHolder.m_pConn) g_DatabaseHolder.m_pConn.Close();
        g_DatabaseHolder.m_pConn.Reset();
    }
};

std::unique_ptr<Folder> sharedFolder;

// Built on first use, so a run filtered to other benchmarks does not pay for it. Later callers
// share the same folder and must not rely on the state the last one left.
Folder& Shared() {
    if (!sharedFolder) sharedFolder = std::make_unique<Folder>();
    return *sharedFolder;
}

// The year's archive and the pristine file back in place, the archive open, the file's
// connection.
_ConnectionPtr Fresh(Folder& f) {
    // The files are replaced on disk, so the previous iteration must have closed both connections.
    // The caller in turn closes the returned connection and calls Folder::Close.
    Restore(f.archiveBackup, f.archive);
    Restore(f.fileBackup, f.file);
    g_DatabaseHolder.Open(f.folder.Path());
    return shift::OpenWithPassword(f.file, f.folder.Path());
}

void BM_ImportWhole(benchmark::State& state) {
    Folder& f = Shared();
    for (auto _ : state) {
        // Copying the databases back and opening them is setup, so the clock stands still for it.
        state.PauseTiming();
        _ConnectionPtr source = Fresh(f);
        state.ResumeTiming();
        const auto result =
            ledgrane::ImportShiftData(source.get(), g_DatabaseHolder, [](LONG) { return true; });
        state.PauseTiming();
        if (result != ledgrane::ImportResult::Imported) state.SkipWithError("import failed");
        source.Close();
        Folder::Close();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
// A single iteration, as each import needs both files restored first.
BENCHMARK(BM_ImportWhole)->Name("Import/Whole")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CheckOutPass(benchmark::State& state) {
    Folder& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        _ConnectionPtr source = Fresh(f);
        state.ResumeTiming();
        // Runs on the pristine file without the duty pass before it, so the figure is for this
        // pass alone.
        ledgrane::RenumberCheckOuts(source.get(), g_DatabaseHolder);
        state.PauseTiming();
        source.Close();
        Folder::Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckOutPass)
    ->Name("Import/CheckOutPass")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Copies from the already renumbered file into a restored archive. Both hang on one connection, so
// a single transaction covers the reading and the writing.
void BM_RawCopy(benchmark::State& state) {
    Folder& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(f.archiveBackup, f.archive);
        sqlite3* db = OpenRaw(f.archive);
        Exec(db, "ATTACH '" + f.renumbered + "' AS file");
        state.ResumeTiming();
        Exec(db, "BEGIN");
        for (const auto& table : shift::Tables()) {
            // Builds the column list and as many marks: columns a and b give "a,b" and "?,?". The
            // same list in the SELECT and the INSERT keeps the values in step whatever the order
            // in either table.
            std::string columns, marks;
            for (const auto& column : table.columns) {
                columns += (columns.empty() ? "" : ",") + std::string(column.name);
                marks += marks.empty() ? "?" : ",?";
            }
            sqlite3_stmt* read = nullptr;
            sqlite3_stmt* write = nullptr;
            sqlite3_prepare_v2(db, ("SELECT " + columns + " FROM file." + table.name).c_str(), -1,
                               &read, nullptr);
            sqlite3_prepare_v2(db,
                               ("INSERT INTO main." + std::string(table.name) + "(" + columns +
                                ") VALUES(" + marks + ")")
                                   .c_str(),
                               -1, &write, nullptr);
            const int count = sqlite3_column_count(read);
            while (sqlite3_step(read) == SQLITE_ROW) {
                // Result columns count from 0 and parameters from 1. Binding the value as read
                // keeps its type, NULL included, without a conversion.
                for (int c = 0; c < count; ++c)
                    sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
                if (sqlite3_step(write) != SQLITE_DONE) state.SkipWithError("raw insert failed");
                sqlite3_reset(write);
            }
            sqlite3_finalize(read);
            sqlite3_finalize(write);
        }
        // Still timed, because writing the rows to disk is part of the copy; closing the
        // connection is not.
        Exec(db, "COMMIT");
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawCopy)->Name("Import/RawCopy")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawCollisions(benchmark::State& state) {
    Folder& f = Shared();
    // Restored once is enough, since the query only reads. The pristine file is used, as the
    // renumbered one no longer has the collisions.
    Restore(f.archiveBackup, f.archive);
    Restore(f.fileBackup, f.file);
    sqlite3* db = OpenRaw(f.archive);
    Exec(db, "ATTACH '" + f.file + "' AS file");
    for (auto _ : state) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT f.CheckOutID FROM file.BusTab_User f JOIN main.BusTab_User a "
                           "ON a.CheckOutID = f.CheckOutID",
                           -1, &query, nullptr);
        long found = 0;
        while (sqlite3_step(query) == SQLITE_ROW) ++found;
        sqlite3_finalize(query);
        // Follows from the number ranges in Folder; whoever changes the counts or first numbers
        // there has to change this figure too.
        if (found != 9500) state.SkipWithError("unexpected collisions");
        benchmark::DoNotOptimize(found);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawCollisions)->Name("Import/RawCollisions")->Unit(benchmark::kMillisecond);

struct TreeFolder {
    process_testing::InstalledFolder folder;
    // Declared after the folder and so destroyed before it.
    std::unique_ptr<CLedgraneApp> app;
    TreeFolder() {
        timekeeping::FixClock(1773451800);
        sqlite3* db = OpenRaw(folder.PathOf("Database/Stat.mdb"));
        // 10,000 duties of four cafes over nine years.
        for (int cafe = 0; cafe < 4; ++cafe) {
            const std::string pub = "分店" + std::to_string(cafe);
            // Each cafe takes the next 2,500 duty numbers: cafe 1 has 2501 to 5000. At 1.3 days
            // apart they span 3,250 days.
            AddDuties(db, 1 + cafe * 2500, 2500, pub.c_str(), 43000.3, 1.3, 0, 0, 0, 0);
        }
        // The rows are committed and the connection closed before the application starts on this
        // archive.
        sqlite3_close(db);
        app = std::make_unique<CLedgraneApp>(folder.Path());
        if (!app->InitInstance()) std::abort();
    }
};

// Made once and ended in main, before the application: the frame must not outlive it.
std::unique_ptr<TreeFolder> sharedTree;

// Needs the QApplication of main, so it is called from the benchmarks and not from a static
// initializer.
TreeFolder& SharedTree() {
    if (!sharedTree) sharedTree = std::make_unique<TreeFolder>();
    return *sharedTree;
}

void BM_TreeFill(benchmark::State& state) {
    TreeFolder& tree = SharedTree();
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the nodes of the previous fill is not timed, and each fill starts from an empty
        // tree.
        tree.app->Frame()->GetLeftView()->GetTreeCtrl().DeleteAllItems();
        state.ResumeTiming();
        tree.app->Frame()->GetLeftView()->OnFillTree();
    }
    state.counters["nodes"] = tree.app->Frame()->GetLeftView()->GetTreeCtrl().GetCount();
}
BENCHMARK(BM_TreeFill)->Name("Tree/Fill")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TreeRawWalk(benchmark::State& state) {
    TreeFolder& tree = SharedTree();
    // A second connection beside the application's own; the walk only reads, so it leaves the
    // tree's archive as it is.
    sqlite3* db = OpenRaw(tree.folder.PathOf("Database/Stat.mdb"));
    for (auto _ : state) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT DutyID, DutyDate, DutyName, PubTitle, FactCashOnHand FROM "
                           "BusTab_Duty",
                           -1, &query, nullptr);
        long rows = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            // Columns count from 0, so these are DutyName and PubTitle. Fetching them makes SQLite
            // deliver the texts, and DoNotOptimize keeps the compiler from dropping the results.
            benchmark::DoNotOptimize(sqlite3_column_text(query, 2));
            benchmark::DoNotOptimize(sqlite3_column_text(query, 3));
            ++rows;
        }
        sqlite3_finalize(query);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_TreeRawWalk)->Name("Tree/RawWalk")->Unit(benchmark::kMillisecond);

constexpr int kMembers = 5000;

// An archive of stored-value consumptions and cash incomes, filled once and shared by the
// program's listing and the raw query, so both total the same rows.
struct ConsumeFolder {
    process_testing::InstalledFolder folder;
    ConsumeFolder() {
        sqlite3* db = OpenRaw(folder.PathOf("Database/Stat.mdb"));
        Exec(db, "BEGIN");
        sqlite3_stmt* consume = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO MemTab_RsvConsume (MemberID, EventTm, AddMoney, DutyID, "
                           "PubTitle, Settlement, Flag) VALUES (?, 46095.5, ?, 1, '一号店', 0, 0)",
                           -1, &consume, nullptr);
        sqlite3_stmt* cash = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO BusTab_CashIncome (PubTitle, Tm, DutyDate, DutyID, "
                           "IncomeType, UserID, UserType, ResultMoney, FactMoney) VALUES "
                           "('一号店', 46095.5, 46095, 1, ?, ?, '会员', ?, ?)",
                           -1, &cash, nullptr);
        for (int m = 0; m < kMembers; ++m) {
            const std::string member = "M" + std::to_string(100000 + m);
            for (int i = 0; i < 2; ++i) {
                sqlite3_bind_text(consume, 1, member.c_str(), -1, SQLITE_TRANSIENT);
                // Amounts run from 10000 to 970000. Member 1 gets 10000 * (1 + 7) = 80000 and then
                // 90000, so the totals differ widely and the sort has work to do.
                sqlite3_bind_int64(consume, 2, 10000 * (1 + (m * 7 + i) % 97));
                sqlite3_step(consume);
                sqlite3_reset(consume);
            }
            // One cash consumption of the member and ten incomes of other types.
            for (int i = 0; i < 11; ++i) {
                sqlite3_bind_int(cash, 1, i == 0 ? 2 : 1 + i % 8);
                sqlite3_bind_text(cash, 2, member.c_str(), -1, SQLITE_TRANSIENT);
                // The result and the paid amount are the same, from 5000 to 65000 depending on the
                // member.
                sqlite3_bind_int64(cash, 3, 5000 * (1 + m % 13));
                sqlite3_bind_int64(cash, 4, 5000 * (1 + m % 13));
                sqlite3_step(cash);
                sqlite3_reset(cash);
            }
        }
        sqlite3_finalize(consume);
        sqlite3_finalize(cash);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

std::unique_ptr<ConsumeFolder> sharedConsume;

// Gives access to OnInitDialog, so the list is filled by a direct call, without a modal loop that
// would wait for a user.
class BenchQueryResult : public CQueryResultDlg {
public:
    using CQueryResultDlg::CQueryResultDlg;
    BOOL Open() { return OnInitDialog(); }
};

void BM_ConsumeByMember(benchmark::State& state) {
    if (!sharedConsume) sharedConsume = std::make_unique<ConsumeFolder>();
    // The holder is shared with the import benchmarks, so whatever connection it has is closed
    // before it opens on this folder.
    Folder::Close();
    g_DatabaseHolder.Open(sharedConsume->folder.Path());
    const auto consumes = CreateForCall<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM);
    std::string first;
    int rows = 0;
    for (auto _ : state) {
        // Held by pointer so that its destruction can be left out of the timing below. The listing
        // query is an argument of the constructor and is therefore timed.
        auto result = std::make_unique<BenchQueryResult>(
            kResultConsumeByMember,
            consumes.ListConsumeDESMember(0, 0, 0, "", -1, -1, g_DatabaseHolder.m_pConn.get()),
            TRUE, 0, 0, 0, "", -1);
        result->Open();
        rows = result->GetList().GetItemCount();
        // The third column of the first row becomes the benchmark's label, which lets a reader
        // check the top of the sorted list.
        first = result->GetList().GetItemText(0, 2);
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.counters["members"] = rows;
    state.SetLabel(first);
    Folder::Close();
}
BENCHMARK(BM_ConsumeByMember)
    ->Name("ConsumeByMember/WithCash")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ConsumeRawGrouped(benchmark::State& state) {
    if (!sharedConsume) sharedConsume = std::make_unique<ConsumeFolder>();
    sqlite3* db = OpenRaw(sharedConsume->folder.PathOf("Database/Stat.mdb"));
    for (auto _ : state) {
        sqlite3_stmt* query = nullptr;
        // Each table is grouped by member before the join. Joining the plain rows would pair every
        // consumption with every cash income of the member and count amounts several times. LEFT
        // JOIN with ifnull keeps a member without cash, whose sum would otherwise be NULL.
        sqlite3_prepare_v2(
            db,
            "SELECT c.MemberID, c.Times, c.Total + ifnull(i.Cash, 0) AS Amount FROM "
            "(SELECT MemberID, Count(*) AS Times, Sum(AddMoney) AS Total FROM MemTab_RsvConsume "
            "GROUP BY MemberID) c LEFT JOIN (SELECT UserID, Sum(FactMoney) AS Cash FROM "
            "BusTab_CashIncome WHERE IncomeType = 2 GROUP BY UserID) i ON i.UserID = c.MemberID "
            "ORDER BY Amount DESC",
            -1, &query, nullptr);
        std::size_t bytes = 0;
        char money[40];
        while (sqlite3_step(query) == SQLITE_ROW) {
            const long long units = sqlite3_column_int64(query, 2);
            // Amounts are in ten-thousandths and cut to two decimals: 1234567 gives 123 and 4567 /
            // 100 = 45, so ￥123.45. The amounts inserted are all positive, so no sign has to be
            // handled.
            std::snprintf(money, sizeof money, "￥%lld.%02lld", units / 10000, units % 10000 / 100);
            // Adding up the lengths uses all three columns, so the formatting cannot be optimized
            // away.
            bytes += std::strlen(money) + sqlite3_column_bytes(query, 0) +
                     std::to_string(sqlite3_column_int(query, 1)).size();
        }
        sqlite3_finalize(query);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ConsumeRawGrouped)
    ->Name("ConsumeByMember/RawGroupedQuery")
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The time zone is forced, while a platform already set by the caller is kept. Both must be in
// place before the QApplication.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "Asia/Shanghai", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // These are globals and would otherwise be destroyed after main has returned, when the
    // application object is already gone.
    sharedTree.reset();
    sharedFolder.reset();
    sharedConsume.reset();
    return 0;
}
