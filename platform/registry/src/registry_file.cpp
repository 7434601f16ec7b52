#include "registry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>

#include "durable/durable_file.h"
#include "registry/registry.h"
#include "registry_text.h"

namespace registry {

namespace {

thread_local std::string lastError;
std::atomic<std::uint64_t> generation{0};

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string LockPath(const std::string& path) { return path + ".lock"; }

// Which file a path named when it was read: every write replaces the file, so a change shows
// as another inode, size or time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileIdentity Of(const struct stat& info) {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

long long Nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// *mode is the existing file's mode, or 0600 for a missing file; *identity is set when a file
// was read.
LONG ReadFile(const std::string& path, KeyTree* tree, mode_t* mode,
              std::optional<FileIdentity>* identity = nullptr) {
    *mode = 0600;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ERROR_SUCCESS;
        LONG status = errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_BADDB;
        SetLastErrorText(SystemError("cannot open the registry file", path));
        return status;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0) {
        *mode = info.st_mode & 07777;
        if (identity) *identity = FileIdentity::Of(info);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            SetLastErrorText(SystemError("cannot read the registry file", path));
            ::close(fd);
            return ERROR_BADDB;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    int line;
    std::string error;
    if (!ParseRegistryText(text, tree, &line, &error)) {
        SetLastErrorText("the registry file " + path + " is damaged at line " +
                         std::to_string(line) + ": " + error);
        return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
}

LONG WriteFile(const std::string& path, const KeyTree& tree, mode_t mode) {
    std::string error;
    if (!durable::ReplaceFile(path, FormatRegistryText(tree), mode, &error)) {
        SetLastErrorText(error);
        return ERROR_CANTWRITE;
    }
    CountGeneration();
    return ERROR_SUCCESS;
}

// The last file read, parsed (6). A file is trusted unchanged while its identity holds, but
// only once it was older than the file system's time stamp granularity when it was read: a
// file replaced within one tick may keep size, time and even a reused inode.
class ParsedCache {
public:
    // Calls `read` on the parsed file when it is still the one at `path`.
    bool ReadIfFresh(const std::string& path, const std::function<LONG(KeyTree&)>& read,
                     LONG* status) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!valid_ || path != path_) return false;
        struct stat info;
        if (::stat(path.c_str(), &info) != 0 || !(FileIdentity::Of(info) == identity_))
            return false;
        *status = read(tree_);
        return true;
    }
    // Keeps a file just read (readAt: the time taken before it was opened) and calls `read`.
    LONG Keep(const std::string& path, const FileIdentity& identity, long long readAt, KeyTree tree,
              const std::function<LONG(KeyTree&)>& read) {
        std::lock_guard<std::mutex> lock(mutex_);
        constexpr long long kSettled = 20'000'000;  // beyond any kernel's time stamp tick
        valid_ = Nanoseconds(identity.modified) < readAt - kSettled &&
                 Nanoseconds(identity.changed) < readAt - kSettled;
        path_ = path;
        identity_ = identity;
        tree_ = std::move(tree);
        return read(tree_);
    }

private:
    std::mutex mutex_;
    bool valid_ = false;
    std::string path_;
    FileIdentity identity_;
    KeyTree tree_;
};

ParsedCache& TheParsedCache() {
    static ParsedCache* cache = new ParsedCache;  // read by modules until the process ends
    return *cache;
}

// The changes of a Batch (5).
struct OpenBatch {
    std::string path;
    std::unique_ptr<durable::FileLock> lock;
    KeyTree tree;
    mode_t mode = 0600;
    LONG status = ERROR_SUCCESS;  // why the batch cannot be written, once it cannot
    bool changed = false;
    int depth = 0;
};

thread_local OpenBatch* openBatch = nullptr;

OpenBatch* BatchFor(const std::string& path) {
    return openBatch && openBatch->path == path ? openBatch : nullptr;
}

}  // namespace

void SetLastErrorText(std::string text) { lastError = std::move(text); }

std::string LastError() { return lastError; }
void ClearLastError() { lastError.clear(); }
std::uint64_t Generation() { return generation.load(); }
void CountGeneration() { ++generation; }

LONG ReadRegistry(const std::string& path, const std::function<LONG(KeyTree& tree)>& read) {
    if (OpenBatch* batch = BatchFor(path))
        return batch->status != ERROR_SUCCESS ? batch->status : read(batch->tree);
    LONG status;
    if (TheParsedCache().ReadIfFresh(path, read, &status)) return status;
    KeyTree tree;
    mode_t mode;
    std::optional<FileIdentity> identity;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    {
        // Readers never see half a file anyway (2); the shared lock only orders them after a
        // writer, so a reader that cannot open the lock file (a read-only folder) still reads.
        durable::FileLock lock(LockPath(path), durable::FileLock::Shared);
        status = ReadFile(path, &tree, &mode, &identity);
    }
    if (status != ERROR_SUCCESS) return status;
    if (!identity) return read(tree);
    return TheParsedCache().Keep(path, *identity, Nanoseconds(now), std::move(tree), read);
}

LONG UpdateRegistry(const std::string& path,
                    const std::function<LONG(KeyTree& tree, bool* changed)>& change) {
    if (OpenBatch* batch = BatchFor(path)) {
        if (batch->status != ERROR_SUCCESS) return batch->status;
        bool changed = false;
        LONG status = change(batch->tree, &changed);
        batch->changed |= changed;
        return status;
    }
    durable::FileLock lock(LockPath(path), durable::FileLock::Exclusive);
    if (!lock.Held()) {
        SetLastErrorText(lock.Error());
        return ERROR_CANTWRITE;
    }
    KeyTree tree;
    mode_t mode;
    LONG status = ReadFile(path, &tree, &mode);
    if (status != ERROR_SUCCESS) return status;
    bool changed = false;
    status = change(tree, &changed);
    if (status != ERROR_SUCCESS || !changed) return status;
    return WriteFile(path, tree, mode);
}

Batch::Batch() {
    if (openBatch) {
        joined_ = true;
        return;
    }
    auto batch = std::make_unique<OpenBatch>();
    batch->path = Path();
    batch->lock =
        std::make_unique<durable::FileLock>(LockPath(batch->path), durable::FileLock::Exclusive);
    if (!batch->lock->Held()) {
        SetLastErrorText(batch->lock->Error());
        batch->status = ERROR_CANTWRITE;
    } else {
        batch->status = ReadFile(batch->path, &batch->tree, &batch->mode);
    }
    openBatch = batch.release();
}

Batch::~Batch() {
    if (ended_) return;
    if (joined_) {
        // A part given up: nothing of the whole batch may land.
        if (openBatch->status == ERROR_SUCCESS) {
            SetLastErrorText("a part of the registry change was given up; nothing was written");
            openBatch->status = ERROR_CANTWRITE;
        }
        return;
    }
    delete openBatch;
    openBatch = nullptr;
}

LONG Batch::Commit() {
    if (ended_) return ERROR_INVALID_PARAMETER;
    ended_ = true;
    if (joined_) return openBatch->status;
    std::unique_ptr<OpenBatch> batch(openBatch);
    openBatch = nullptr;
    if (batch->status != ERROR_SUCCESS || !batch->changed) return batch->status;
    return WriteFile(batch->path, batch->tree, batch->mode);
}

}  // namespace registry
