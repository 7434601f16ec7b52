// The online copy of a Member database of 100,000 members while another connection writes,
// beside a plain copy (and sync) of the same file in the same run, under the same writer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "ado/database.h"
#include "ado/database_files.h"
#include "base_testing/scratch_folder.h"
#include "database/database.h"

namespace {

constexpr const char* kPassword = "bench";
constexpr int kMembers = 100000;

// Members are initialised in the order declared: the scratch folder first, then the paths built
// from it, and only then does the constructor body fill the database.
struct MemberFolder {
    base_testing::ScratchFolder scratch{"nestiva-bench"};
    std::string folder = scratch.Path();
    std::string path = folder + "/Member.mdb";
    std::string target = folder + "/会员备份.mdb";

    MemberFolder() {
        database::CreateDatabase(database::DatabaseKind::Member, path, kPassword);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // One transaction holds all the inserts; without it each row would be a commit of its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO MemTab_Member(MemberID, MemberType, Name, Pswd, OpenDate, "
                           "RemainMoney, PubTitle) VALUES (?, '会员', '会员姓名', '123', 46000.5, "
                           "?, '网吧')",
                           -1, &insert, nullptr);
        for (int i = 0; i < kMembers; ++i) {
            // The ids run from 100000 to 199999, all distinct and six digits long; i = 1 gives
            // 100001, the member the Writer books its history for.
            const std::string id = std::to_string(100000 + i);
            // SQLITE_TRANSIENT makes SQLite copy the text, since id is gone at the end of the
            // pass.
            sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, 1000000 + i);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Another program's connection booking history rows, one commit each, until stopped.
class Writer {
public:
    explicit Writer(const std::string& path)
        : db_(ado::Database::Open(path, kPassword)), thread_([this] { Run(); }) {}
    // The flag is only looked at between inserts, so join waits for the one under way; db_ is
    // destroyed after that, when the thread no longer uses it.
    ~Writer() {
        stop_ = true;
        thread_.join();
    }
    long long Commits() const { return commits_; }

private:
    void Run() {
        while (!stop_) {
            db_->Execute("INSERT INTO MemTab_History(MemberID, Event, EventMoney) VALUES (?, 1, ?)",
                         {{"MemberID", adBSTR, 12, std::string("100001")},
                          {"EventMoney", adCurrency, 8, std::int64_t{50000}}});
            // Counted after Execute returns, so an insert still in progress is not included.
            ++commits_;
        }
    }
    std::unique_ptr<ado::Database> db_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> commits_{0};
    // Declared last because the thread starts in the initialiser list and Run uses db_, stop_ and
    // commits_ at once; they must be constructed before it.
    std::thread thread_;
};

// Built on the first call, which both benchmarks make before their timed loop. They share the one
// file, so history rows written during the first are still in it for the second.
MemberFolder& Folder() {
    static MemberFolder folder;
    return folder;
}

void BM_OnlineCopyWhileWriting(benchmark::State& state) {
    MemberFolder& folder = Folder();
    Writer writer(folder.path);
    for (auto _ : state) ado::CopyDatabaseFile(folder.path, kPassword, folder.target);
    // The writer is still running here: the count goes from its construction to this moment, a
    // little more than the timed loop.
    state.counters["writer_commits"] = static_cast<double>(writer.Commits());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.target));
}
// Wall time, because the waits for the disk and for the writer would not show in this thread's CPU
// time.
BENCHMARK(BM_OnlineCopyWhileWriting)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the bytes of the main file copied and synced (the log not included).
void BM_PlainCopyWhileWriting(benchmark::State& state) {
    MemberFolder& folder = Folder();
    Writer writer(folder.path);
    const std::string plain = folder.folder + "/plain.mdb";
    for (auto _ : state) {
        // The copy of the previous pass is still there, and without overwrite_existing copy_file
        // would fail on it.
        std::filesystem::copy_file(folder.path, plain,
                                   std::filesystem::copy_options::overwrite_existing);
        // copy_file may leave the data in the page cache; the fsync puts the cost of reaching the
        // disk into the measured time.
        const int fd = ::open(plain.c_str(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("sync failed");
        ::close(fd);
    }
    state.counters["writer_commits"] = static_cast<double>(writer.Commits());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(plain));
}
BENCHMARK(BM_PlainCopyWhileWriting)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
