// The member program's work on the Member database as a whole, on a folder installed by
// scripts/install.sh, each figure beside its reference in the same run: the replay of a change
// log of 100,000 records (20,000 members added, then money in and out and points) with its
// commits, and once more inside one transaction, against the same changes by raw sqlite3 in one
// transaction; the backup of a Member.mdb
// of 100,000 members through the connection against copying its file; the sales listing of
// 50,000 records in the record maintenance dialog, from the query's OK to the list and totals
// shown, against a raw walk of the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ADODBPtr.h"
#include "CDatabaseHolder.h"
#include "CMemberApp.h"
#include "CRecordMaintainDlg.h"
#include "MemberLogReplay.h"
#include "RecordQueryDlgs.h"
#include "ado/commit_kill.h"
#include "ado/connection_files.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The 80,000 records left after the additions go round the 20,000 members exactly four times, so
// changing either count changes how many changes each member gets.
constexpr int kLogRecords = 100000;
constexpr int kLoggedMembers = 20000;
constexpr int kBackupMembers = 100000;
constexpr int kSales = 50000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// sqlite3_exec runs every statement in the string in order and stops at the first that fails, so
// one call can carry several statements; the result is true only if all of them succeeded.
bool Run(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One record as the member objects write it.
std::string LogRecord(std::int32_t type, const std::string& id, std::int64_t money,
                      std::int32_t points) {
    // The record starts as all zero bytes, so a text shorter than its field is already terminated
    // and padded, and fields a record type does not use stay zero.
    std::string r(kMemberLogRecordSize, '\0');
    // Copies the GBK bytes to a fixed offset with no length check. The text must fit before the
    // next field: the six-digit id at 0 ends well before 13, and 会员, four bytes in GBK, fills 13
    // to 16.
    auto text = [&](std::size_t at, const std::string& utf8) {
        const std::string gbk = text::GbkFromUtf8(utf8);
        std::memcpy(r.data() + at, gbk.data(), gbk.size());
    };
    // Writes the low bytes first, whatever the byte order of the machine. 500000 is 0x7A120, so
    // the eight bytes from 176 become 20 A1 07 followed by five zeros.
    auto number = [&](std::size_t at, std::int64_t value, int size) {
        for (int i = 0; i < size; ++i) r[at + i] = static_cast<char>(value >> (8 * i));
    };
    text(0, id);
    // Only an added member carries the descriptive fields; every other type is told by its id,
    // money, points and type number alone.
    if (type == 1) {
        text(13, "会员");
        text(30, "韩梅");
        text(61, "11");
        text(64, "110101199001011234");
        text(156, "pw");
        text(184, "一号店");
        double opened = 46095.0;
        // The date is a double, so its bit pattern is copied into an integer for number() to
        // write. A plain conversion to an integer would store the whole number 46095 instead of
        // the floating-point form.
        std::int64_t bits;
        std::memcpy(&bits, &opened, sizeof bits);
        number(168, bits, 8);
    }
    number(176, money, 8);
    number(248, points, 4);
    number(264, type, 4);
    return r;
}

// The log's changes: the first 20,000 records add members, the rest top up, take out and set
// points in turn.
struct Change {
    int type;
    std::string id;
    std::int64_t money;
    int points;
};
// Pure function of the index, so the log and the raw sqlite3 run get the same changes without
// sharing a list. Record 20001 gives member 100001 a top-up of 10000, 20002 takes 5000 from member
// 100002, and 20003 sets the points of 100003 to 3. As 20,000 is not a multiple of 3, a member
// meets a different kind on each round: 100000 gets types 7, 3, 2 and 7 and ends with 505000.
Change ChangeOf(int i) {
    if (i < kLoggedMembers) return {1, std::to_string(100000 + i), 500000, 0};
    const std::string id = std::to_string(100000 + i % kLoggedMembers);
    switch (i % 3) {
        case 0:
            return {2, id, 10000, 0};
        case 1:
            return {3, id, 5000, 0};
        default:
            return {7, id, 0, i % 50};
    }
}

// Each benchmark that makes one works in its own installed folder, so rows written by one run are
// not there for the next. The clock is fixed as part of the set-up, before a database is opened.
struct Folder {
    process_testing::InstalledFolder folder;
    Folder() { timekeeping::FixClock(1773451800); }
    std::string MemberDb() const { return folder.PathOf("Database/Member.mdb"); }
};

// Ties the global theHolder to a scope. Declare it after the folder it opens: locals are destroyed
// in reverse order, so the connections are closed before the folder object goes. Two of these must
// not overlap, since they share the one theHolder.
struct Holder {
    explicit Holder(const std::string& path) { theHolder.Open(path); }
    ~Holder() { theHolder.Close(); }
};

// state.range(0) 1: the whole replay inside one transaction of the caller, to see what the
// per-record commits cost.
void ReplayOf100000(benchmark::State& state) {
    const bool oneTransaction = state.range(0) == 1;
    Folder f;
    // The whole log is built in memory and written before the loop, so neither making the records
    // nor writing the file is timed.
    std::string log;
    log.reserve(static_cast<std::size_t>(kLogRecords) * kMemberLogRecordSize);
    for (int i = 0; i < kLogRecords; ++i) {
        const Change c = ChangeOf(i);
        log += LogRecord(c.type, c.id, c.money, c.points);
    }
    const std::string path = f.folder.PathOf("Database/MemberInfo.log");
    f.folder.Put("Database/MemberInfo.log", log);
    Holder holder(f.folder.Path());
    long commits = 0;
    int failed = 0;
    for (auto _ : state) {
        // The count is read as a difference, so commits made earlier in the process are left out.
        // It is read again after CommitTrans, which puts the caller's own commit inside the
        // measured span.
        const long before = ado::CommitCount();
        if (oneTransaction) theHolder.m_pConnMember.BeginTrans();
        const MemberLogReplay replay = ReplayMemberLog(path, theHolder.m_pConnMember.get());
        if (oneTransaction) theHolder.m_pConnMember.CommitTrans();
        commits = ado::CommitCount() - before;
        failed = replay.failed;
    }
    state.counters["records"] = kLogRecords;
    state.counters["commits"] = static_cast<double>(commits);
    state.counters["failed"] = failed;
}
// One iteration, because the replay changes the database and a second pass would start from other
// rows. Each repetition calls the function again and so gets a new folder.
BENCHMARK(ReplayOf100000)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

void RawChangesOf100000(benchmark::State& state) {
    Folder f;
    sqlite3* db = nullptr;
    sqlite3_open(f.MemberDb().c_str(), &db);
    // Every commit in this mode syncs the write-ahead log to disk, so the reference pays for
    // durability at its single commit.
    Run(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    // The indexes 0 to 5 are used directly by the switch below, so the order of the texts matters.
    // Parameters are bound by number, not by place, which is why ?2 may stand before ?1 in the two
    // updates.
    sqlite3_stmt* statements[6] = {};
    const char* texts[6] = {
        "DELETE FROM MemTab_Member WHERE MemberID = ?1",
        "INSERT INTO MemTab_Member(MemberID, MemberType, Name, CertificateType, CertificateID, "
        "Pswd, OpenDate, RemainMoney, PubTitle) VALUES(?1, '会员', '韩梅', '11', "
        "'110101199001011234', 'pw', 46095, ?2, '一号店')",
        "DELETE FROM MemTab_LimitTm WHERE MemberID = ?1",
        "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) VALUES(?1, 0, 0, 0)",
        "UPDATE MemTab_Member SET RemainMoney = RemainMoney + ?2 WHERE MemberID = ?1",
        "UPDATE MemTab_LimitTm SET Flag = ?2 WHERE MemberID = ?1",
    };
    for (int i = 0; i < 6; ++i) sqlite3_prepare_v2(db, texts[i], -1, &statements[i], nullptr);
    // Runs one prepared statement to its end. The value is bound only where the text has a second
    // parameter, so the deletes and the points row ignore the 0 passed to them. The reset is
    // needed before the next bind, as sqlite3 refuses to bind on a statement still in progress.
    auto step = [&](int which, const std::string& id, std::int64_t value) {
        sqlite3_stmt* s = statements[which];
        sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(s) > 1) sqlite3_bind_int64(s, 2, value);
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    for (auto _ : state) {
        Run(db, "BEGIN IMMEDIATE");
        for (int i = 0; i < kLogRecords; ++i) {
            const Change c = ChangeOf(i);
            switch (c.type) {
                // Each delete comes before its insert, so adding an id that already exists
                // replaces both of its rows instead of leaving duplicates or failing on a key.
                case 1:
                    step(0, c.id, 0);
                    step(1, c.id, c.money);
                    step(2, c.id, 0);
                    step(3, c.id, 0);
                    break;
                case 2:
                    step(4, c.id, c.money);
                    break;
                // Taking out uses the top-up statement with the sign turned: 5000 is bound as
                // -5000.
                case 3:
                    step(4, c.id, -c.money);
                    break;
                default:
                    step(5, c.id, c.points);
                    break;
            }
        }
        Run(db, "COMMIT");
    }
    // Statements go first, since sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
    sqlite3_close(db);
    state.counters["records"] = kLogRecords;
    state.counters["commits"] = 1;
}
BENCHMARK(RawChangesOf100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// A Member.mdb of 100,000 members, the program's connection open on it.
struct BigMemberFolder {
    Folder f;
    BigMemberFolder() {
        sqlite3* db = nullptr;
        sqlite3_open(f.MemberDb().c_str(), &db);
        // One transaction round all the inserts; otherwise each of the 200,000 rows would be
        // committed on its own and the set-up would take far longer.
        Run(db, "BEGIN");
        for (int i = 0; i < kBackupMembers; ++i) {
            const std::string id = std::to_string(100000 + i);
            Run(db,
                "INSERT INTO MemTab_Member(MemberID, MemberType, Name, CertificateType, "
                "CertificateID, Company, Country, Detail, Pswd, OpenDate, RemainMoney, PubTitle) "
                "VALUES('" +
                    id +
                    "', '会员', '韩梅', '11', '110101199001011234', '星海公司', '中国', "
                    "'常客', 'pw', 46095, 1234500, '一号店');"
                    "INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) VALUES('" +
                    id + "', 0, 0, 5)");
        }
        Run(db, "COMMIT");
        // Moves anything still in the write-ahead log into the main file, which the plain file
        // copy depends on because it takes only that file. It has to follow the COMMIT, as a
        // checkpoint cannot run inside the connection's own write transaction.
        Run(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(db);
        // The directory must exist before the loops start, because fs::copy_file does not create
        // missing parents.
        fs::create_directories(f.folder.PathOf("BackUp"));
    }
};

void BackupOf100000Members(benchmark::State& state) {
    BigMemberFolder big;
    Holder holder(big.f.folder.Path());
    // Declared after the holder, so this reference to the connection is released before theHolder
    // closes it. If the connection does not offer the interface, the pointer stays null and the
    // loop reports an error instead of calling through it.
    com::ComPtr<ado::IConnectionFiles> files;
    com::ComPtr<IUnknown>(theHolder.m_pConnMember.get()).As(files);
    const std::string target = big.f.folder.PathOf("BackUp/会员备份.mdb");
    for (auto _ : state) {
        if (!files || FAILED(files->CopyTo(com::Bstr(target)))) {
            state.SkipWithError("the backup failed");
            break;
        }
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(target)) / 1e6;
}
BENCHMARK(BackupOf100000Members)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2);

// No Holder is opened here, so nothing in the benchmark writes to the file while it is copied. The
// second and third iterations write over the first copy.
void CopyTheFileOf100000Members(benchmark::State& state) {
    BigMemberFolder big;
    const std::string target = big.f.folder.PathOf("BackUp/copy.mdb");
    for (auto _ : state)
        fs::copy_file(big.f.MemberDb(), target, fs::copy_options::overwrite_existing);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(target)) / 1e6;
}
BENCHMARK(CopyTheFileOf100000Members)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2);

// The record maintenance dialog: each query of the sales kind answered with every record, the
// time from its OK to the list and totals shown.
class ListingDriver : public ui::ModalDriver {
public:
    int queries = 1;
    double seconds = 0;
    int rows = 0;

    // Called once for the maintenance dialog and again, nested inside that call, for the query
    // dialog its query command opens. Any dialog that is not the sales query is cast unchecked to
    // CRecordMaintainDlg, so a further dialog type needs its own branch first.
    int RunDialog(CDialog& dialog) override {
        if (dynamic_cast<CQueryRsvSaleDlg*>(&dialog) != nullptr) {
            return dialog.RunModalLoop([&dialog, this] {
                static_cast<QCheckBox*>(dialog.GetDlgItem(IDC_RECORD_IGNORE_DATES))
                    ->setChecked(true);
                // The clock starts after the box is ticked and just before OK, which keeps opening
                // and filling in the query dialog out of the figure.
                start_ = Clock::now();
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            });
        }
        auto& maintain = static_cast<CRecordMaintainDlg&>(dialog);
        return dialog.RunModalLoop([&maintain, this] {
            seconds = 0;
            for (int i = 0; i < queries; ++i) {
                // SendMessage returns only when the command has been handled, nested query dialog
                // included, so start_ has been set by then and the next line reads the time after
                // the listing is done.
                maintain.SendMessage(WM_COMMAND, IDC_MAINTAIN_QUERY, 0);
                seconds += Seconds(Clock::now() - start_);
            }
            // Read before IDOK ends the dialog, while the list is still there to be counted.
            rows = maintain.List().GetItemCount();
            maintain.SendMessage(WM_COMMAND, IDOK, 0);
        });
    }
    // Message boxes are answered at once, so none can leave the run waiting for a user.
    int ShowMessageBox(const ui::MessageBoxRequest&) override { return IDOK; }
    std::optional<std::string> ChooseFile(const ui::FileChoiceRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(const ui::FolderChoiceRequest&) override { return {}; }

private:
    Clock::time_point start_;
};

// The values repeat with different periods to give a varied but repeatable table. Row 12345
// belongs to member 102345 at 46015.5, with 460000 as money, event 2, a duty number 123 above the
// first, and settlement 1. Each of the 5,000 members has ten rows.
struct SalesFolder {
    Folder f;
    SalesFolder() {
        sqlite3* db = nullptr;
        sqlite3_open(f.MemberDb().c_str(), &db);
        Run(db, "BEGIN");
        for (int i = 0; i < kSales; ++i)
            Run(db,
                "INSERT INTO MemTab_RsvSale(MemberID, EventTm, AddMoney, Event, DutyID, PubTitle, "
                "Settlement, Flag) VALUES('" +
                    std::to_string(100000 + i % 5000) + "', " + std::to_string(46000 + i % 90) +
                    ".5, " + std::to_string(10000 * (1 + i % 300)) + ", " +
                    std::to_string(1 + i % 4) + ", " + std::to_string(1773451800 + i / 100) +
                    ", '一号店', " + std::to_string(i % 2) + ", 0)");
        Run(db, "COMMIT");
        sqlite3_close(db);
    }
};

void SalesListingOf50000(benchmark::State& state) {
    SalesFolder sales;
    Holder holder(sales.f.folder.Path());
    ListingDriver driver;
    // The driver is a local, so the previous one is put back before the function returns;
    // otherwise the installed pointer would outlive its object.
    ui::ModalDriver* previous = ui::ModalDriver::Install(&driver);
    for (auto _ : state) {
        CRecordMaintainDlg dialog;
        dialog.DoModal();
        // With UseManualTime the library takes this value as the iteration's time, so building and
        // closing the dialog do not count.
        state.SetIterationTime(driver.seconds);
    }
    ui::ModalDriver::Install(previous);
    state.counters["rows"] = driver.rows;
}
BENCHMARK(SalesListingOf50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void RawSalesWalkOf50000(benchmark::State& state) {
    SalesFolder sales;
    sqlite3* db = nullptr;
    sqlite3_open(sales.f.MemberDb().c_str(), &db);
    long long total = 0;
    int rows = 0;
    for (auto _ : state) {
        // Preparing and finalizing are inside the loop, so the reference also pays for compiling
        // its query on each walk.
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM MemTab_RsvSale", -1, &s, nullptr);
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Asking for text makes sqlite3 convert the numeric columns too, so every field of the
            // row is really produced.
            for (int c = 0; c < sqlite3_column_count(s); ++c) sqlite3_column_text(s, c);
            total += sqlite3_column_int64(s, 3);
            ++rows;
        }
        sqlite3_finalize(s);
        // Makes the sum count as used, so the compiler cannot drop the work that feeds it.
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
    state.counters["rows"] = rows;
}
BENCHMARK(RawSalesWalkOf50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Both variables are set before QApplication exists, because Qt picks its platform when it is
// constructed. The final 0 keeps a value already in the environment, so a caller can still choose
// a real display or another time zone.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    // Must exist before any benchmark builds a dialog, and outlives them all, since their dialogs
    // are locals of the benchmark functions.
    QApplication application(argc, argv);
    ui::SetProgramTitle(kMemberTitle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
