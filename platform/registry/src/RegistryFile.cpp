/*
 * Reads the registry file into a KeyTree and puts an edited tree back on disk. An update takes an
 * exclusive lock on a separate ".lock" file, parses the current registry file, lets the caller's
 * function edit the tree and swaps the new text in by rename, with the lock held from start to
 * end. A load does the same reading under a shared lock. Failures return a status code and leave a
 * readable text for the calling thread, and a successful replace raises a counter.
 */
#include "RegistryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "RegistryText.h"
#include "registry/registry.h"

namespace registry {

namespace {

// Kept per thread, so a failure in one thread cannot overwrite the text another is about to fetch.
// A later success does not clear it; ClearLastError does.
thread_local std::string lastError;
std::atomic<std::uint64_t> generation{0};

// Reads errno, so call it before a close or unlink that could change errno.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

class LockFile {
public:
    LockFile(const std::string& registryPath, bool exclusive) {
        // The lock needs a file of its own: ReplaceFile renames a new file over the registry file,
        // and a lock on the old inode would not stop a process that opens the new one.
        std::string path = registryPath + ".lock";
        // A reader does not create the lock file, so until a first update has made it, loads run
        // without a lock.
        fd_ = ::open(path.c_str(), exclusive ? O_RDWR | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC,
                     0600);
        if (fd_ < 0) {
            error_ = SystemError("cannot open the registry lock file", path);
            return;
        }
        while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno == EINTR) continue;
            error_ = SystemError("cannot lock the registry lock file", path);
            ::close(fd_);
            // Makes Held() false and keeps the destructor from closing the descriptor a second
            // time.
            fd_ = -1;
            return;
        }
    }
    ~LockFile() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool Held() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// *mode is the existing file's mode, or 0600 for a missing file.
LONG ReadFile(const std::string& path, KeyTree* tree, mode_t* mode) {
    *mode = 0600;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The tree stays as the caller passed it, which is empty for both callers here, so a first
        // update starts from an empty registry.
        if (errno == ENOENT) return ERROR_SUCCESS;
        // Chosen before the message is built, while errno still belongs to open.
        LONG status = errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_BADDB;
        SetLastErrorText(SystemError("cannot open the registry file", path));
        return status;
    }
    struct stat info;
    // The mask drops the file type and keeps the permission bits, so 0100640 gives 0640;
    // UpdateRegistry hands them on to the replacement.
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
    // The tree may be partly filled when this fails. UpdateRegistry then returns before calling
    // the change, so a damaged file is not overwritten.
    if (!ParseRegistryText(text, tree, &line, &error)) {
        SetLastErrorText("the registry file " + path + " is damaged at line " +
                         std::to_string(line) + ": " + error);
        return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // One write may take fewer bytes than asked: if 4096 of 10000 go out, the next call starts at
    // offset 4096 with 5904 left.
    while (done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

LONG ReplaceFile(const std::string& path, const std::string& text, mode_t mode) {
    std::string temporary = path + ".XXXXXX";
    // Fills in the X characters within the string itself, so it then holds the real name. Being in
    // the same folder keeps the later rename within one file system.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorText(SystemError("cannot create a file beside the registry file", path));
        return ERROR_CANTWRITE;
    }
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete content.
    bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) SetLastErrorText(SystemError("cannot write", temporary));
    // Closing can report a late write error; an earlier failure keeps its own message.
    if (::close(fd) != 0 && written) {
        SetLastErrorText(SystemError("cannot write", temporary));
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        SetLastErrorText(SystemError("cannot replace the registry file", path));
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return ERROR_CANTWRITE;
    }
    // The rename itself must reach the disk for the write to survive a power cut.
    std::size_t slash = path.rfind('/');
    // "registry.dat" gives ".", "/data/registry.dat" gives "/data", and "/registry.dat" gives an
    // empty text that the next line turns into "/".
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (folder.empty()) folder = "/";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ERROR_SUCCESS;
}

}  // namespace

void SetLastErrorText(std::string text) { lastError = std::move(text); }

std::string LastError() { return lastError; }
void ClearLastError() { lastError.clear(); }
std::uint64_t Generation() { return generation.load(); }
void CountGeneration() { ++generation; }

LONG LoadRegistry(const std::string& path, KeyTree* tree) {
    // Readers never see half a file anyway (2); the shared lock only orders them after a writer,
    // so a reader that cannot open the lock file (a read-only folder) still reads.
    LockFile lock(path, false);
    mode_t mode;
    return ReadFile(path, tree, &mode);
}

LONG UpdateRegistry(const std::string& path,
                    const std::function<LONG(KeyTree& tree, bool* changed)>& change) {
    // Held until the function returns, so no other updater can write between this read and this
    // replace.
    LockFile lock(path, true);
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
    // A failed change drops its edits with the local tree, and an unchanged tree costs no write.
    if (status != ERROR_SUCCESS || !changed) return status;
    status = ReplaceFile(path, FormatRegistryText(tree), mode);
    if (status == ERROR_SUCCESS) CountGeneration();
    return status;
}

}  // namespace registry
