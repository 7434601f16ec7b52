// Whole database files: the copy of an open database, the test-open of a candidate and the
// guarded replacement (the numbers are those of ado/database_files.h).
#include "ado/database_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "ado/database.h"
#include "ado/engine_error.h"
#include "scratch_database.h"

namespace ado {
namespace {

namespace fs = std::filesystem;
using testing::CreateDatabase;
using testing::kCashSchema;
using testing::ScratchFolder;

constexpr const char* kPassword = "店里的口令";
// The tables a candidate is required to hold. A file that opens but lacks them is refused with
// kNotExpectedDatabase.
const std::vector<std::string> kCashTables{"BusTab_CashIncome", "BusTab_Duty"};

// Each test starts with a password-protected Business.mdb in its own scratch folder, holding three
// rows marked in-use. The user marks written by Add tell afterwards whose rows a file holds, which
// is how the tests see whether a replacement took place.
class DatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = folder_.File("Business.mdb");
        CreateDatabase(target_, kCashSchema, kPassword);
        Add(target_, "in-use", 3);
    }

    // Works through a connection of its own that ends with the call, so the fixture leaves none
    // open when a test body begins.
    static void Add(const std::string& path, const std::string& user, int rows) {
        auto db = Database::Open(path, kPassword);
        for (int i = 0; i < rows; ++i)
            db->Execute(
                "INSERT INTO BusTab_CashIncome(UserID, ResultMoney) VALUES (?, ?)",
                {{"UserID", adBSTR, 12, user}, {"ResultMoney", adCurrency, 8, std::int64_t{i}}});
    }
    // Opens the file afresh on each call, so the count shows what a new connection finds, and the
    // open itself proves that the file still accepts kPassword.
    static std::int64_t Rows(const std::string& path, const std::string& user) {
        auto db = Database::Open(path, kPassword);
        ResultSet rs = db->Execute("SELECT Count(*) AS N FROM BusTab_CashIncome WHERE UserID = ?",
                                   {{"UserID", adBSTR, 12, user}});
        return std::get<std::int64_t>(rs.At(0, 0));
    }
    // Turns a thrown EngineError into its code and a normal return into 0, so success and refusal
    // can both be checked by one comparison. Exceptions of other types pass through and fail the
    // test.
    static int CodeOf(const std::function<void()>& body) {
        try {
            body();
        } catch (const EngineError& error) {
            return error.Code();
        }
        return 0;
    }
    // What the folder holds besides the databases the test made: no copy left half-way.
    std::set<std::string> Names() const {
        // Directory iteration has no fixed order; the set makes the comparison independent of it.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    ScratchFolder folder_;
    std::string target_;
};

TEST_F(DatabaseFiles, TheCopyOfAnOpenDatabaseHoldsWhatItsLogHoldsAndKeepsItsPassword) {
    // (4) Another connection stays open, so the rows it wrote are still in the log only.
    auto writer = Database::Open(target_, kPassword);
    writer->Execute("INSERT INTO BusTab_CashIncome(UserID) VALUES ('logged')", {});
    // Guards the premise: with an empty log, a copy that never looked there could still hold the
    // new row.
    ASSERT_GT(fs::file_size(target_ + "-wal"), 0u);
    const std::string copy = folder_.File("会员备份.mdb");
    CopyDatabaseFile(target_, kPassword, copy);
    // A new backup gets no lock file of its own, and nothing is left beside it.
    EXPECT_EQ(Names(), (std::set<std::string>{"Business.mdb", "Business.mdb-wal",
                                              "Business.mdb-shm", "Business.ldb", "会员备份.mdb"}));
    EXPECT_EQ(Rows(copy, "logged"), 1);
    EXPECT_EQ(Rows(copy, "in-use"), 3);
    // A wrong password is still refused, so the copy was not written unprotected.
    EXPECT_EQ(CodeOf([&] { Database::Open(copy, "另一个"); }), kWrongPassword);
    // Nor onto what belongs to it, by whatever name: the log would be overwritten by a copy.
    const std::string other = folder_.File("other-name");
    for (const std::string& own :
         {target_, target_ + "-wal", target_ + "-shm", LockFilePath(target_)}) {
        SCOPED_TRACE(own);
        // Taken before the attempts, so that a refusal which came only after the file had been
        // truncated or extended would show.
        const auto before = fs::file_size(own);
        EXPECT_EQ(CodeOf([&] { CopyDatabase(writer->Handle(), own); }), kUnsupported);
        // A hard link is the same file under an unrelated name, so comparing path strings alone
        // would not recognise it.
        fs::create_hard_link(own, other);
        EXPECT_EQ(CodeOf([&] { CopyDatabase(writer->Handle(), other); }), kUnsupported);
        // The next round uses the same link name, and create_hard_link throws if it exists.
        fs::remove(other);
        EXPECT_EQ(fs::file_size(own), before);
    }
    EXPECT_EQ(Rows(target_, "logged"), 1);
}

TEST_F(DatabaseFiles, EveryOpenDatabaseLocksTheFileBesideItNeverTheFileItself) {
    // (1)
    EXPECT_EQ(LockFilePath("/a/Database/Member.mdb"), "/a/Database/Member.ldb");
    // The dot in the folder name is no extension: only the last part of the path counts, and a
    // name without an extension gets .ldb appended.
    EXPECT_EQ(LockFilePath("/a.b/Member"), "/a.b/Member.ldb");
    auto open = Database::Open(target_, kPassword);
    const int file = ::open(target_.c_str(), O_RDONLY);
    // flock conflicts between separately opened descriptors even inside one process, so a second
    // descriptor is enough to probe. Success here means nobody holds such a lock on the database
    // file itself.
    EXPECT_EQ(::flock(file, LOCK_EX | LOCK_NB), 0);
    ::close(file);
    const int lock = ::open(LockFilePath(target_).c_str(), O_RDONLY);
    // Exclusive fails while shared succeeds, so the open connection holds a shared lock: several
    // connections can coexist, and whoever wants the lock exclusively is kept out.
    EXPECT_NE(::flock(lock, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(::flock(lock, LOCK_SH | LOCK_NB), 0);
    ::close(lock);
    // A missing file gets none: its open creates nothing.
    EXPECT_NE(CodeOf([&] { Database::Open(folder_.File("Member.mdb"), kPassword); }), 0);
    EXPECT_FALSE(fs::exists(folder_.File("Member.ldb")));
}

TEST_F(DatabaseFiles, AReplacementIsRefusedWhileAnotherProgramHasTheFileOpen) {
    const std::string candidate = folder_.File("backup.mdb");
    CreateDatabase(candidate, kCashSchema, kPassword);
    Add(candidate, "restored", 2);
    {
        // (2) Another program: a connection of its own, in a process of its own.
        int ready[2];
        // The pipe fixes the order: the parent reads on only after the child has written its byte,
        // which happens once its open has succeeded.
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t other = ::fork();
        // The child sleeps with its connection open until it is killed, so the file is in use
        // during both refusals.
        if (other == 0) {
            auto db = Database::Open(target_, kPassword);
            char go = 1;
            (void)!::write(ready[1], &go, 1);
            ::pause();
            ::_exit(0);
        }
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        EXPECT_EQ(CodeOf([&] { ReplaceDatabaseFile(target_, candidate, kPassword, kCashTables); }),
                  kDatabaseInUse);
        // A backup onto a file another program has open is refused alike.
        EXPECT_EQ(CodeOf([&] { CopyDatabaseFile(candidate, kPassword, target_); }), kDatabaseInUse);
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // Both refusals left the rows in place. With the child gone, the same call that was refused
    // now succeeds.
    EXPECT_EQ(Rows(target_, "in-use"), 3);
    ReplaceDatabaseFile(target_, candidate, kPassword, kCashTables);
    EXPECT_EQ(Rows(target_, "restored"), 2);
    EXPECT_EQ(Rows(target_, "in-use"), 0);
}

TEST_F(DatabaseFiles, TheOldLogIsFoldedAwayAndNeverReadIntoTheReplacement) {
    // (3) A program killed with commits in the log leaves it beside the file.
    const pid_t killed = ::fork();
    if (killed == 0) {
        auto db = Database::Open(target_, kPassword);
        db->Execute("INSERT INTO BusTab_CashIncome(UserID) VALUES ('killed')", {});
        ::_exit(0);  // no close: the log stays
    }
    ::waitpid(killed, nullptr, 0);
    // Without commits left in the log there would be nothing that could leak into the replacement.
    ASSERT_GT(fs::file_size(target_ + "-wal"), 0u);
    const std::string candidate = folder_.File("backup.mdb");
    CreateDatabase(candidate, kCashSchema, kPassword);
    Add(candidate, "restored", 1);
    ReplaceDatabaseFile(target_, candidate, kPassword, kCashTables);
    EXPECT_EQ(Rows(target_, "restored"), 1);
    // An old log applied to the new file would bring this row back or mix pages of two databases;
    // the integrity check below looks for the second.
    EXPECT_EQ(Rows(target_, "killed"), 0);
    EXPECT_EQ(Rows(target_, "in-use"), 0);
    auto db = Database::Open(target_, kPassword);
    ResultSet check = db->Execute("PRAGMA integrity_check", {});
    EXPECT_EQ(std::get<std::string>(check.At(0, 0)), "ok");
}

TEST_F(DatabaseFiles, ACandidateThatIsNoDatabaseOfTheKindIsRefusedAndReplacesNothing) {
    const std::string text = folder_.File("notes.mdb");
    std::ofstream(text)
        << "这不是数据库，只是一段文字，足够长，像一个文件头那样长长长长长长长长长。";
    // Each file is wrong in one way: other.mdb has the right password but not the required tables,
    // foreign.mdb the right tables under another password. That ties each code to one cause.
    const std::string other = folder_.File("other.mdb");
    CreateDatabase(other, "CREATE TABLE MemTab_Member(MemberID TEXT(12));", kPassword);
    const std::string foreign = folder_.File("foreign.mdb");
    CreateDatabase(foreign, kCashSchema, "别家的口令");
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {folder_.File("missing.mdb"), SQLITE_CANTOPEN},
        {text, SQLITE_NOTADB},
        {foreign, kWrongPassword},
        {other, kNotExpectedDatabase},
    };
    for (const auto& c : cases) {
        const int code = CodeOf([&] { CheckCandidateDatabase(c.path, kPassword, kCashTables); });
        // SQLite keeps the primary code in the low eight bits of an extended one, so 270 & 255 =
        // 14, SQLITE_CANTOPEN. Codes from kFirstEngineCode up are the engine's own and are
        // compared whole.
        EXPECT_EQ(code & (code >= kFirstEngineCode ? ~0 : 0xff), c.code) << c.path;
        // The replacement must fail with the very code the check gave, extended bits included, and
        // the target must keep its rows.
        EXPECT_EQ(CodeOf([&] { ReplaceDatabaseFile(target_, c.path, kPassword, kCashTables); }),
                  code)
            << c.path;
        EXPECT_EQ(Rows(target_, "in-use"), 3) << c.path;
    }
    try {
        CheckCandidateDatabase(other, kPassword, kCashTables);
    } catch (const EngineError& error) {
        // The refusal names a required table that the file lacks.
        EXPECT_NE(std::string(error.what()).find("BusTab_CashIncome"), std::string::npos);
    }
    // Required names match without regard to case: the table was created as MemTab_Member.
    EXPECT_NO_THROW(CheckCandidateDatabase(other, kPassword, {"memtab_member"}));
}

}  // namespace
}  // namespace ado
