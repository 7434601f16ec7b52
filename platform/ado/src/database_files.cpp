/*
 * Copies a live SQLite database to another path, or puts a checked candidate in place of an
 * existing one, so that the target name leads to the old file or to a finished new one.
 * CopyDatabase and ReplaceDatabaseFile both end in WriteBeside, which fills a temporary file
 * through the backup API, syncs it, clears away the target's log and renames it over the target.
 * Programs coordinate through flock on a separate lock file: Shared waits for a replacement to
 * finish, while Exclusive gives up at once. Failures are reported as EngineError, and small owner
 * types release handles and locks during unwinding.
 */
#include "ado/database_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "ado/commit_kill.h"
#include "ado/database.h"
#include "ado/database_password.h"
#include "ado/engine_error.h"

namespace ado {

namespace {

bool Exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// Compares device and inode, so two spellings of a path, or a link and its target, count as one
// file. False when either path cannot be read, which lets callers pass names that may not exist.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// "/d/shop.db" gives "/d", "/shop.db" gives "/", and a bare "shop.db" gives ".", so the result can
// be opened as a directory each time.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void FailSystem(const std::string& what) {
    // Saved first, because building the message allocates and may change errno.
    const int error = errno;
    throw EngineError(error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR,
                      what + ": " + std::strerror(error));
}

// (1) The lock file opened for locking, made with the database's own permissions when it is
// missing; -1 when it can be neither opened nor made (a read-only folder).
int OpenLockFile(const std::string& databasePath) {
    const std::string path = LockFilePath(databasePath);
    struct stat database {};
    // The mask keeps read and write bits only: a database with mode 0755 asks for a lock file with
    // 0644.
    const mode_t mode =
        ::stat(databasePath.c_str(), &database) == 0 ? (database.st_mode & 0666) : 0600;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    // flock needs no write access on a local file, so a lock file that belongs to somebody else
    // can still be locked through a read-only descriptor.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

// The flags let one function serve both a file and a folder, the latter opened with O_DIRECTORY.
void SyncFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) FailSystem("opening " + path);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) FailSystem("syncing " + path);
}

// Sole owner of an SQLite handle. Moving leaves null behind, and sqlite3_close_v2 ignores null, so
// a handle is closed once.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(Connection&& other) noexcept : db(std::exchange(other.db, nullptr)) {}
    Connection& operator=(Connection&&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

// Code and message come from the handle's most recent call, so call this before using or closing
// the handle.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw EngineError(sqlite3_extended_errcode(db), what + ": " + sqlite3_errmsg(db));
}

// (3) What the old file's log holds is folded into it and the log goes, so that nothing of it
// is read into the file renamed into its place. Its lock is held exclusively: nobody else has
// it open. A file whose log cannot be folded (damaged) loses it, as it is being replaced.
void FoldLog(const std::string& target) {
    if (Exists(target)) {
        // Scoped to this block so that the connection is closed before the files beside the target
        // are unlinked.
        Connection old;
        if (sqlite3_open_v2(target.c_str(), &old.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(old.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string leftover = target + suffix;
        // A missing file is the normal case. Any other failure stops the work before the rename,
        // with the old database still under its name.
        if (::unlink(leftover.c_str()) != 0 && errno != ENOENT) FailSystem("removing " + leftover);
    }
}

// (3), (4): the copy beside the target, then renamed into its place.
void WriteBeside(sqlite3* source, const std::string& target) {
    // In the target's own folder, because rename is atomic only within one file system. mkstemp
    // writes the final name into this string.
    std::string temporary = target + ".copy-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) FailSystem("creating a file beside " + target);
    ::close(fd);
    // Deletes the temporary file on every exit before the rename has succeeded. It is declared
    // ahead of the connection below, so that one is closed first.
    struct Remove {
        std::string path;
        bool keep = false;
        ~Remove() {
            if (!keep) ::unlink(path.c_str());
        }
    } remove{temporary};
    {
        Connection copy;
        if (sqlite3_open_v2(temporary.c_str(), &copy.db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            Fail(copy.db, "opening " + temporary);
        sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source, "main");
        if (backup == nullptr) Fail(copy.db, "starting the copy to " + target);
        // All pages in one step: one read transaction of the source, so the copy is one state
        // of it however much another connection writes meanwhile.
        const int step = sqlite3_backup_step(backup, -1);
        // Finished before the result is examined, so the backup no longer holds either connection
        // when an error is thrown.
        sqlite3_backup_finish(backup);
        if (step != SQLITE_DONE)
            throw EngineError(step == SQLITE_FULL ? SQLITE_FULL : step,
                              std::string("copying to ") + target + ": " + sqlite3_errstr(step));
        // sqlite3_close rather than the _v2 form, since it refuses and reports an error if
        // something is still open. After success the pointer is cleared, or the destructor would
        // close the handle again.
        if (sqlite3_close(copy.db) != SQLITE_OK) Fail(copy.db, "closing " + temporary);
        copy.db = nullptr;
    }
    // The contents must reach the disk before the name does; otherwise a power cut after the
    // rename could leave the target name on an incomplete file.
    SyncFile(temporary, O_RDONLY);
    KillBeforeRenameIfAsked();
    FoldLog(target);
    if (::rename(temporary.c_str(), target.c_str()) != 0) FailSystem("replacing " + target);
    remove.keep = true;
    // Makes the rename itself durable. If this throws, the target has already been replaced.
    SyncFile(FolderOf(target), O_RDONLY | O_DIRECTORY);
}

// (5) Opened for reading; read-write when it can be (so a log beside it is read as SQLite
// reads it), read-only on a medium that allows nothing else.
Connection OpenCandidate(const std::string& path, std::string_view password,
                         const std::vector<std::string>& expectedTables) {
    if (!Exists(path)) throw EngineError(SQLITE_CANTOPEN, path + " does not exist");
    Connection candidate;
    int rc = sqlite3_open_v2(path.c_str(), &candidate.db, SQLITE_OPEN_READWRITE, nullptr);
    // A failed open usually still yields a handle. It has to be closed here, because the second
    // open overwrites the pointer.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(candidate.db);
        candidate.db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &candidate.db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) Fail(candidate.db, "opening " + path);
    sqlite3_extended_result_codes(candidate.db, 1);
    sqlite3_busy_timeout(candidate.db, Database::kBusyTimeoutMs);
    // This is also the first real read: SQLite opens lazily, so a file that is no database is
    // reported from here and not from the open.
    if (!CheckDatabasePassword(candidate.db, password))
        throw EngineError(kWrongPassword, "wrong database password for " + path);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(candidate.db,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name = ?1 COLLATE NOCASE",
                           -1, &raw, nullptr) != SQLITE_OK)
        Fail(candidate.db, "reading " + path);
    // Declared after the connection and so finalized before it closes, also when a table is
    // missing.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    for (const std::string& table : expectedTables) {
        // A statement that has returned a row rejects new bindings until it is reset; on the first
        // pass the reset does nothing.
        sqlite3_reset(raw);
        sqlite3_bind_text(raw, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(raw) != SQLITE_ROW) Fail(candidate.db, "reading " + path);
        if (sqlite3_column_int(raw, 0) == 0)
            throw EngineError(kNotExpectedDatabase, path +
                                                        " is not a database of the expected "
                                                        "kind: it has no table " +
                                                        table);
    }
    return candidate;
}

}  // namespace

// The last extension is replaced: "/d/shop.mdb" gives "/d/shop.ldb". A dot in a folder name or at
// the start of the file name after a slash is not an extension, so "/d.x/shop" gives
// "/d.x/shop.ldb" and "/d/.shop" gives "/d/.shop.ldb".
std::string LockFilePath(const std::string& databasePath) {
    const std::size_t slash = databasePath.find_last_of('/');
    const std::size_t dot = databasePath.find_last_of('.');
    const bool extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (extension ? databasePath.substr(0, dot) : databasePath) + ".ldb";
}

DatabaseFileLock::DatabaseFileLock(DatabaseFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DatabaseFileLock& DatabaseFileLock::operator=(DatabaseFileLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is given up before the other one is taken over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DatabaseFileLock::~DatabaseFileLock() {
    // Closing the descriptor releases the flock. The lock file stays on disk: were it unlinked, a
    // later program could lock a new file of that name while an older one still holds the former.
    if (fd_ >= 0) ::close(fd_);
}

DatabaseFileLock DatabaseFileLock::Shared(const std::string& databasePath, int timeoutMs) {
    DatabaseFileLock lock(OpenLockFile(databasePath));
    if (!lock.Held()) return lock;  // nowhere to lock, and nothing could replace the file
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls without blocking so that the timeout can be honoured. The lock is tried before the
    // clock is looked at, so a timeout of 0 still gets one attempt.
    while (::flock(lock.fd_, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) FailSystem("locking " + databasePath);
        if (std::chrono::steady_clock::now() >= end)
            throw EngineError(kDatabaseInUse, databasePath + " is being replaced");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lock;
}

DatabaseFileLock DatabaseFileLock::Exclusive(const std::string& databasePath) {
    DatabaseFileLock lock(OpenLockFile(databasePath));
    // Unlike Shared, this cannot go on without a lock file, as nothing would then keep other
    // programs out during the replacement.
    if (!lock.Held()) FailSystem("opening " + LockFilePath(databasePath));
    // Tried once, without waiting. flock belongs to the open file, so a Shared lock held elsewhere
    // in this same process refuses it too.
    if (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw EngineError(kDatabaseInUse, databasePath + " is open in another program");
        FailSystem("locking " + databasePath);
    }
    return lock;
}

void CopyDatabase(sqlite3* source, const std::string& targetPath) {
    const char* sourcePath = sqlite3_db_filename(source, "main");
    // In-memory and temporary databases have no file name, hence nothing to collide with.
    if (sourcePath != nullptr && *sourcePath != '\0') {
        // Nor onto the files that belong to it: its log, its index of the log, its lock file.
        const std::string path = sourcePath;
        for (const std::string& own :
             {path, path + "-wal", path + "-shm", path + "-journal", LockFilePath(path)}) {
            if (SameFile(own, targetPath))
                throw EngineError(kUnsupported, "a database cannot be copied onto itself");
        }
    }
    // A new file has nobody to wait for and gets no lock file of its own.
    DatabaseFileLock lock;
    if (Exists(targetPath)) lock = DatabaseFileLock::Exclusive(targetPath);
    WriteBeside(source, targetPath);
}

void CopyDatabaseFile(const std::string& sourcePath, std::string_view password,
                      const std::string& targetPath) {
    // Has to stay open until the copy is done, since the backup reads through its handle.
    auto source = Database::Open(sourcePath, password);
    CopyDatabase(source->Handle(), targetPath);
}

void CheckCandidateDatabase(const std::string& candidatePath, std::string_view password,
                            const std::vector<std::string>& expectedTables) {
    // The returned connection is dropped and closed at once; a normal return means the candidate
    // passed, and each refusal is an exception.
    OpenCandidate(candidatePath, password, expectedTables);
}

void ReplaceDatabaseFile(const std::string& targetPath, const std::string& candidatePath,
                         std::string_view password,
                         const std::vector<std::string>& expectedTables) {
    if (SameFile(targetPath, candidatePath))
        throw EngineError(kUnsupported, "a database cannot be replaced by itself");
    // Checked before the lock is taken, so a wrong password or a missing table leaves the target
    // untouched. The password is the candidate's, and the candidate file is copied, not moved.
    Connection candidate = OpenCandidate(candidatePath, password, expectedTables);
    DatabaseFileLock lock = DatabaseFileLock::Exclusive(targetPath);
    WriteBeside(candidate.db, targetPath);
}

}  // namespace ado
