// The two ways the system writes a file that must survive a full disk, a crash or a second
// program writing at the same time.
//
// (1) An appended record lands whole or not at all: it goes out in one write at the file's end,
//     and a record the disk took only part of is cut off again, so the file stays a whole
//     number of records and no later record is shifted.
// (2) Only a regular file is appended to: a link is not followed and a FIFO or device planted
//     in the file's place is refused without blocking.
// (3) A replaced file is written beside the original, synced and renamed over it, then its
//     folder is synced: a reader sees the old file or the new one, never half of one.
// (4) Writers that share a lock (FileLock) never lose each other's changes: each reads, edits
//     and replaces while it holds the lock.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace durable {

enum class AppendLock {
    // Waits for an exclusive flock on the file: a partial record is always cut back exactly.
    Exclusive,
    // Takes a shared flock without waiting and refuses the record when the file is held
    // exclusively (a reader that must see no new records while it works).
    SharedOrRefuse,
};

struct AppendOptions {
    AppendLock lock = AppendLock::Exclusive;
    // fdatasync before the record counts as stored (and the folder, for a new file).
    bool sync = false;
    mode_t mode = 0600;  // for a file the append creates
};

// Appends one record of `size` bytes. False, with *error set when given, when the record is not
// (wholly) in the file.
bool AppendRecord(const std::string& path, const void* record, std::size_t size,
                  const AppendOptions& options, std::string* error = nullptr);

// An exclusive or shared flock on a lock file (created owner-only when an exclusive lock finds
// none) or on a folder, held until destruction. Waits; retries on EINTR.
class FileLock {
public:
    enum Mode { Shared, Exclusive };
    FileLock(const std::string& path, Mode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock is not held.
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Replaces the file at `path` with `bytes`, giving it `mode` (3). False, with *error set, when
// the original is left as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                 std::string* error);

}  // namespace durable
