#include "database/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "ado/database_password.h"
#include "ado/engine_error.h"
#include "database/schema.h"
#include "sqlite_connection.h"

namespace database {
namespace {

// Raised whenever the tables change shape, so a later program can tell an older file.
constexpr int kSchemaVersion = 2;

constexpr KindInfo kKinds[] = {
    {DatabaseKind::Control, "Control", "Database/Control.mdb"},
    {DatabaseKind::Business, "Business", "Database/Business.mdb"},
    {DatabaseKind::Member, "Member", "Database/Member.mdb"},
    {DatabaseKind::Commodity, "Commodity", "Database/Commodity.mdb"},
    {DatabaseKind::Stat, "Stat", "Database/Stat.mdb"},
    {DatabaseKind::TL_Trans, "TL_Trans", "DBTemplet/TL_Trans.mdb"},
};

bool Exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// A new empty file beside the target, made by us alone (O_EXCL), owner-only whatever the umask:
// the databases hold members' identities, passwords and money. SQLite gives the WAL and
// shared-memory files the mode of the database file, so they follow.
std::string NewScratchFile(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string scratch = path + ".creating-" + std::to_string(getpid()) + "-" +
                              std::to_string(counter++) + "-" + std::to_string(random());
        int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const bool ownerOnly = fchmod(fd, 0600) == 0;
            close(fd);
            if (!ownerOnly) {
                unlink(scratch.c_str());
                throw CreateError(path + ": cannot make it owner-only: " + std::strerror(errno));
            }
            return scratch;
        }
        if (errno != EEXIST) throw CreateError(path + ": cannot create: " + std::strerror(errno));
    }
    throw CreateError(path + ": cannot create a scratch file beside it");
}

void RemoveScratch(const std::string& scratch) {
    unlink(scratch.c_str());
    // Closing the last connection removes these; a failure part way may leave them.
    unlink((scratch + "-wal").c_str());
    unlink((scratch + "-shm").c_str());
    unlink((scratch + "-journal").c_str());
}

void Fill(const std::string& scratch, const Schema& schema, const std::string& password) {
    SqliteConnection db(scratch, SQLITE_OPEN_READWRITE);
    // WAL stays set in the file, so every program that opens it shares it the same way.
    if (db.QueryText("PRAGMA journal_mode=WAL") != "wal")
        throw CreateError(scratch + ": the file does not take WAL journal mode");
    db.Execute("BEGIN", "begin");
    for (const Table& table : schema.tables) db.Execute(TableStatement(table), table.name);
    for (const std::string& statement : schema.statements) db.Execute(statement, statement);
    if (!password.empty()) {
        try {
            ado::SetDatabasePassword(db.Handle(), password);
        } catch (const ado::EngineError& error) {
            throw CreateError(std::string("database password: ") + error.what());
        }
    }
    db.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion), "schema version");
    db.Execute("COMMIT", "commit");
}

// Puts the finished file in place unless the path exists by now: never replaces a file.
void Publish(const std::string& scratch, const std::string& path) {
    if (renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: a hard link fails on an existing path too.
        if (link(scratch.c_str(), path.c_str()) == 0) {
            unlink(scratch.c_str());
            return;
        }
    }
    if (errno == EEXIST) throw CreateError(path + ": exists already; it is left as it is");
    throw CreateError(path + ": cannot create: " + std::strerror(errno));
}

}  // namespace

std::span<const KindInfo> AllKinds() { return kKinds; }

const KindInfo& InfoOf(DatabaseKind kind) {
    for (const KindInfo& info : kKinds)
        if (info.kind == kind) return info;
    throw std::logic_error("unknown database kind");
}

std::optional<DatabaseKind> KindFromName(std::string_view name) {
    for (const KindInfo& info : kKinds) {
        if (info.name.size() == name.size() &&
            strncasecmp(info.name.data(), name.data(), name.size()) == 0)
            return info.kind;
    }
    return std::nullopt;
}

void CreateDatabase(DatabaseKind kind, const std::string& path, const std::string& password) {
    Schema schema = SchemaOf(kind);
    if (Exists(path)) throw CreateError(path + ": exists already; it is left as it is");
    std::string scratch = NewScratchFile(path);
    try {
        Fill(scratch, schema, password);
        Publish(scratch, path);
    } catch (...) {
        RemoveScratch(scratch);
        throw;
    }
}

}  // namespace database
