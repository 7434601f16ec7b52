// The fault-injection seam of crash tests: the process ends itself with SIGKILL at a chosen
// commit, so a test can stop a settlement at each of its commit points in turn.
//
//   NESTIVA_KILL_AFTER_COMMIT=N   killed once the N-th commit of the process is durable
//   NESTIVA_KILL_BEFORE_COMMIT=N  killed as the N-th commit is about to be written
//   NESTIVA_KILL_BEFORE_RENAME=1  killed when a whole copy of a database is written and synced
//                                 beside its target, before it is renamed into place
//
// Commits are counted over every connection of the process, from 1, whether a transaction's
// or a lone statement's; a transaction that writes nothing counts as well. Unset or not a
// positive number: nothing is killed.
#pragma once

struct sqlite3;

namespace ado {

// Called by Database::Open for each new connection; reads the variables each time, so that a
// forked child sees what it was given.
void InstallCommitKill(sqlite3* db);

// Ends the process when NESTIVA_KILL_BEFORE_RENAME asks for it.
void KillBeforeRenameIfAsked();

// The commits the process has begun so far, over every connection (for benchmarks).
long CommitCount();

}  // namespace ado
