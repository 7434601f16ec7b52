// One open database file: the engine layer under the Connection object, plain C++ over SQLite.
//
// (1) Open never creates a file, and writes nothing before the password is found right.
// (2) Every statement runs through Execute, which rewrites the Jet dialect in one place
//     (JetSql) and types every result column as Jet would.
// (3) Values reach the engine only as bound parameters.
// (4) A statement is prepared once per connection and text and kept, reset and its bindings
//     cleared after every run (so it holds no lock and points at no caller's text); a change
//     of the schema through the connection forgets them all.
// (5) An open database holds the shared lock of its lock file (database_files.h) from before
//     its file is opened until after it is closed, so a replacement never happens under it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/database_files.h"
#include "ado/result_set.h"
#include "ado/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado {

class SchemaTypes;

class Database {
public:
    // How long a statement waits for another program's lock before it fails.
    static constexpr int kBusyTimeoutMs = 5000;

    // Throws EngineError: a missing or unreadable file, a damaged file, a wrong password.
    static std::unique_ptr<Database> Open(const std::string& path, std::string_view password);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement with its parameters bound by position. Throws EngineError.
    ResultSet Execute(std::string_view jetSql, const std::vector<Parameter>& parameters);

    // One level only; Begin takes the write lock at once so that a read-then-write
    // transaction cannot be refused half-way. Throw EngineError.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;

    // Commits reach the disk together at SyncDeferred instead of each at its own end: for a
    // run of writes whose outcome nobody is told before the sync. A killed program loses none
    // of them (they are in the system's cache); only a power cut before the sync could. Only a
    // database in WAL mode defers. True when this call began the deferral. Throw EngineError.
    bool DeferSyncs();
    // What was committed since DeferSyncs on the disk, and every commit synced again.
    void SyncDeferred();
    // Every commit synced again, those since DeferSyncs left to reach the disk with the next sync
    // of the log (the next commit's or checkpoint's): for writes that need not last on their own.
    void EndDeferralUnsynced();

    sqlite3* Handle() const { return db_; }
    // The path the database was opened with.
    const std::string& Path() const { return path_; }

    // Statements kept for reuse (4); at most kKeptStatements, then the keeping starts over.
    static constexpr std::size_t kKeptStatements = 256;
    std::size_t KeptStatements() const { return statements_.size(); }

private:
    struct Prepared;
    Database(sqlite3* db, DatabaseFileLock lock, std::string path);
    void Run(const char* sql);
    Prepared& Prepare(std::string_view jetSql);
    ResultSet RunPrepared(Prepared& prepared, const std::vector<Parameter>& parameters);
    void ForgetStatements();

    // (5) Declared first, so it is released after the file is closed.
    DatabaseFileLock lock_;
    std::string path_;
    sqlite3* db_;
    std::unique_ptr<SchemaTypes> schema_;
    std::unordered_map<std::string, std::unique_ptr<Prepared>> statements_;  // by the caller's text
    bool deferring_ = false;
};

}  // namespace ado
