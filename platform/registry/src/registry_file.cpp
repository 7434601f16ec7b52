#include "registry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "registry_text.h"
#include "durable/durable_file.h"
#include "registry/registry.h"

namespace registry {

namespace {

thread_local std::string lastError;
std::atomic<std::uint64_t> generation{0};

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string LockPath(const std::string& path) { return path + ".lock"; }

// *mode is the existing file's mode, or 0600 for a missing file.
LONG ReadFile(const std::string& path, KeyTree* tree, mode_t* mode) {
    *mode = 0600;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ERROR_SUCCESS;
        LONG status = errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_BADDB;
        SetLastErrorText(SystemError("cannot open the registry file", path));
        return status;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0) *mode = info.st_mode & 07777;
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
    KeyTree tree;
    mode_t mode;
    LONG status;
    {
        // Readers never see half a file anyway (2); the shared lock only orders them after a
        // writer, so a reader that cannot open the lock file (a read-only folder) still reads.
        durable::FileLock lock(LockPath(path), durable::FileLock::Shared);
        status = ReadFile(path, &tree, &mode);
    }
    return status == ERROR_SUCCESS ? read(tree) : status;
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
