// The registry file on disk, shared by every process of the system.
//
// (1) A write holds an exclusive flock on "<file>.lock" from before it reads the file until after
//     the new file has been renamed into place, so two processes' writes never lose each other's.
// (2) The new content goes to a temporary file beside the original, is fsynced, then renamed over
//     it: a reader sees the old file or the new one, never half of one.
// (3) A damaged file is never written: every call fails with ERROR_BADDB until someone mends it.
// (4) A missing file is an empty registry; the first write creates it with mode 0600.
// (5) While a Batch of this thread is open on the file, its calls read and change the batch's
//     copy, read once under the exclusive lock that the batch holds until it ends; Commit writes
//     the copy back in one replace, and a batch ended without Commit writes nothing.
// (6) A read parses the file only when it changed since the last read: the file at the path is
//     compared by inode, size and times with the one parsed last, which is trusted only when
//     it was already older than a time stamp tick when it was read.
#pragma once

#include <functional>
#include <string>

#include "key_tree.h"

namespace registry {

void SetLastErrorText(std::string text);
// Tells caches that what they read may be stale.
void CountGeneration();

// `read` sees the registry as it is (or as this thread's open batch has it).
LONG ReadRegistry(const std::string& path, const std::function<LONG(KeyTree& tree)>& read);

// `change` edits the tree and sets *changed when there is something to write.
LONG UpdateRegistry(const std::string& path,
                    const std::function<LONG(KeyTree& tree, bool* changed)>& change);

}  // namespace registry
