// Whole database files: the lock that tells who has one open, a whole copy of an open
// database, the test-open of a candidate and the guarded replacement of a file (a restore).
//
// (1) Every open Database holds a shared lock on the lock file beside it ("Member.ldb" beside
//     "Member.mdb"), never on the database file itself, so SQLite's own locks stay as they are.
//     The lock file is made once and never deleted (deleting it would let two programs lock
//     two different files).
// (2) A file is replaced only under the exclusive lock of its lock file, taken without waiting:
//     while any connection of any program has the file open the replacement is refused
//     (kDatabaseInUse) and the file is left as it was.
// (3) A copy is written beside its target, synced and renamed into place: the target is the old
//     file or the whole copy, never a part of it. What the old file's write-ahead log held is
//     folded in first, so no log is left to be read into the new file.
// (4) A copy is SQLite's online backup, taken in one read transaction of the source: it holds
//     what every reader of the source sees, the write-ahead log included, and the source's
//     password table with it, so the copy opens with the same password.
// (5) A candidate is opened read-only and checked before anything is replaced: it must be a
//     database, open with the installation's password and hold the tables of the expected kind
//     (kNotExpectedDatabase otherwise).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace ado {

// (1) The lock file of a database file: its name with the extension ".ldb".
std::string LockFilePath(const std::string& databasePath);

// (1) A lock on the lock file of a database; released with the object.
class DatabaseFileLock {
public:
    // Shared: waits up to timeoutMs for a replacement in progress; throws EngineError
    // (kDatabaseInUse) after that. Made the lock file if it is missing.
    static DatabaseFileLock Shared(const std::string& databasePath, int timeoutMs);
    // (2) Exclusive, without waiting: throws EngineError (kDatabaseInUse) while anyone holds it.
    static DatabaseFileLock Exclusive(const std::string& databasePath);

    DatabaseFileLock() = default;
    DatabaseFileLock(DatabaseFileLock&& other) noexcept;
    DatabaseFileLock& operator=(DatabaseFileLock&& other) noexcept;
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    explicit DatabaseFileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// (3), (4): copies the database open on source to targetPath. A target that another program
// has open is refused (2); so are the source's own file, its log, the log's index and its lock
// file. Throws EngineError.
void CopyDatabase(sqlite3* source, const std::string& targetPath);

// (4): the same from a file: opens it as a reader with the password (its shared lock held
// while copying). Throws EngineError (a wrong password, a missing or damaged file, ...).
void CopyDatabaseFile(const std::string& sourcePath, std::string_view password,
                      const std::string& targetPath);

// (5): throws EngineError unless the candidate is a database that opens with the password and
// holds every table named. Reads only.
void CheckCandidateDatabase(const std::string& candidatePath, std::string_view password,
                            const std::vector<std::string>& expectedTables);

// (2), (3), (5): replaces the database file at targetPath by a copy of the candidate. The
// caller's own connections to the target must be closed: they count as another program's.
// Throws EngineError; the target is then as it was.
void ReplaceDatabaseFile(const std::string& targetPath, const std::string& candidatePath,
                         std::string_view password, const std::vector<std::string>& expectedTables);

}  // namespace ado
