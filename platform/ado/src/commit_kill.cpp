#include "ado/commit_kill.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace ado {

namespace {

std::atomic<long> commitsBegun{0};
std::atomic<long> commitsDone{0};

long Setting(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return (*end == '\0' && value > 0) ? value : 0;
}

[[noreturn]] void KillSelf() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached
}

int BeforeCommit(void* target) {
    const long n = ++commitsBegun;
    if (target && n == reinterpret_cast<long>(target)) KillSelf();
    return 0;
}

// Called once the commit is in the WAL and synced (synchronous=FULL).
int AfterCommit(void* target, sqlite3*, const char*, int) {
    if (++commitsDone == reinterpret_cast<long>(target)) KillSelf();
    return SQLITE_OK;
}

}  // namespace

long CommitCount() { return commitsBegun.load(); }

void KillBeforeRenameIfAsked() {
    if (Setting("NESTIVA_KILL_BEFORE_RENAME") > 0) KillSelf();
}

void InstallCommitKill(sqlite3* db) {
    // Always: the count costs an increment per commit and serves the benchmarks.
    sqlite3_commit_hook(db, BeforeCommit,
                        reinterpret_cast<void*>(Setting("NESTIVA_KILL_BEFORE_COMMIT")));
    // Takes the place of the automatic checkpoint: a crash test's WAL simply grows.
    if (long after = Setting("NESTIVA_KILL_AFTER_COMMIT"))
        sqlite3_wal_hook(db, AfterCommit, reinterpret_cast<void*>(after));
}

}  // namespace ado
