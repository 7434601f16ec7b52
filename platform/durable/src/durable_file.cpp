/*
 * Appends records to a file that several programs may share, replaces a whole file in one step,
 * and holds flock locks on a file or folder. AppendRecord opens, checks, locks, writes and syncs
 * through a Descriptor, whose closing also drops the lock. ReplaceFile fills and syncs a temporary
 * file beside the target and then renames it over the target, so a reader finds the old bytes or
 * the new ones. Failures return false with a text built from errno, which must be read before
 * another system call changes it.
 */
#include "durable/durable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace durable {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Gives up ownership, so that ReplaceFile can check the result of close without the destructor
    // closing the same number again.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// A new directory entry, or a rename, reaches the disk only with its folder.
void SyncFolder(const std::string& path) {
    Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        if (wrote == 0) {
            // A write of 0 sets no errno, yet the caller builds its message from it.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

bool AppendRecord(const std::string& path, const void* record, std::size_t size,
                  const AppendOptions& options, std::string* error) {
    // Non-blocking so that a FIFO in the file's place cannot hang the caller (2).
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    bool created = false;
    Descriptor file(::open(path.c_str(), flags));
    if (file.get() < 0 && errno == ENOENT) {
        // O_EXCL tells a file made by this call from one that another program made first; the
        // folder sync at the end depends on that.
        file.Reset(::open(path.c_str(), flags | O_CREAT | O_EXCL, options.mode));
        if (file.get() >= 0) {
            created = true;
        } else if (errno == EEXIST) {
            file.Reset(::open(path.c_str(), flags));  // another program made it meanwhile
        }
    }
    if (file.get() < 0) return Fail(error, Describe("cannot open", path, errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return Fail(error, Describe("cannot stat", path, errno));
    // The open flags already refuse a symlink and a FIFO without a reader; this catches what does
    // open, such as a FIFO with a reader or a device.
    if (!S_ISREG(status.st_mode)) return Fail(error, "not a regular file: " + path);
    if (options.lock == AppendLock::Exclusive) {
        if (Flock(file.get(), LOCK_EX) != 0)
            return Fail(error, Describe("cannot lock", path, errno));
    } else if (Flock(file.get(), LOCK_SH | LOCK_NB) != 0) {
        return Fail(error, Describe("cannot lock", path, errno));
    }

    // A short count is not continued with a second write, which could land behind another
    // program's record. EINTR repeats because nothing was written.
    ssize_t written;
    do {
        written = ::write(file.get(), record, size);
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(size)) {
        // Saved before the calls below can change errno; a short count sets none.
        const int cause = written < 0 ? errno : ENOSPC;
        if (written > 0) {
            // (1): cut back to where this record began, unless another program (holding only a
            // shared lock) has appended behind it since, whose record must not be cut.
            const off_t end = ::lseek(file.get(), 0, SEEK_CUR);
            // The offset now stands behind the part just written. With 28 of 72 bytes written
            // after a first record of 72, end is 100; if the file size is 100 too, the cut goes to
            // 100 - 28 = 72.
            if (end >= written && ::fstat(file.get(), &status) == 0 && status.st_size == end)
                [[maybe_unused]]
                int ignored = ::ftruncate(file.get(), end - written);
        }
        return Fail(error, Describe("cannot append to", path, cause));
    }
    if (options.sync) {
        if (::fdatasync(file.get()) != 0) return Fail(error, Describe("cannot sync", path, errno));
        if (created) SyncFolder(path);
    }
    return true;
}

// Waits until the lock is granted. On failure fd_ is -1 and error_ holds the reason. Opening for
// reading is enough for flock and is what a folder allows.
FileLock::FileLock(const std::string& path, Mode mode) {
    // A folder, or a lock file; only an exclusive lock creates a missing lock file.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT && mode == Exclusive)
        fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = Describe("cannot open the lock", path, errno);
        return;
    }
    if (Flock(fd_, mode == Exclusive ? LOCK_EX : LOCK_SH) != 0) {
        error_ = Describe("cannot lock", path, errno);
        ::close(fd_);
        fd_ = -1;
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode,
                 std::string* error) {
    // The temporary file shares the target's folder because rename cannot cross file systems:
    // "/a/b" gives "/a/.b.XXXXXX". mkostemp writes the letters it chose into this string.
    std::string temporary = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) return Fail(error, Describe("cannot create a file beside", path, errno));
    std::string failure;
    // fchmod sets the mode exactly, where a mode given at creation would be narrowed by the umask.
    // The sync further down must precede the rename, or a crash could leave the target's name on a
    // file whose bytes had not reached the disk.
    if (::fchmod(file.get(), mode) != 0) {
        failure = Describe("cannot set the mode of", temporary, errno);
    } else if (!WriteAll(file.get(), bytes)) {
        failure = Describe("cannot write", temporary, errno);
    } else if (::fsync(file.get()) != 0) {
        failure = Describe("cannot sync", temporary, errno);
    } else if (::close(file.Release()) != 0) {
        failure = Describe("cannot close", temporary, errno);
    } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = Describe("cannot replace", path, errno);
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return Fail(error, std::move(failure));
    }
    // The rename itself; failing here loses nothing already visible.
    SyncFolder(path);
    return true;
}

}  // namespace durable
