#include "MemberChangeLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/ProgramFolder.h"

namespace harrolet {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

ssize_t WriteOnce(int fd, const void* bytes, std::size_t size) {
    ssize_t written;
    do {
        written = ::write(fd, bytes, size);
    } while (written < 0 && errno == EINTR);
    return written;
}

}  // namespace

std::string MemberLogPath() { return shell::ProgramFolder() + "/Database/MemberInfo.log"; }

bool AppendToMemberLog(const MemberLogRecord& record) {
    // Non-blocking so that a FIFO planted in the file's place cannot hang the desk; a link or
    // anything but a plain file is refused.
    FileDescriptor file(::open(MemberLogPath().c_str(),
                               O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                               S_IRUSR | S_IWUSR));
    if (file.get() < 0) return false;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (::flock(file.get(), LOCK_SH | LOCK_NB) != 0) return false;

    const ssize_t written = WriteOnce(file.get(), &record, sizeof record);
    if (written == static_cast<ssize_t>(sizeof record)) return true;
    if (written > 0 && ::fstat(file.get(), &status) == 0) {
        // The disk filled up part way: a partial record would shift every later one.
        [[maybe_unused]] int ignored = ::ftruncate(file.get(), status.st_size - written);
    }
    return false;
}

}  // namespace harrolet
