/*
 * Keeps one page file locked from Open to Close and puts text into it through PageGbk, which turns
 * the UTF-8 of the program into the bytes of the page. A failed write or close removes the file,
 * and so does destruction without a Close.
 */
#include "common_reports/ReportFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include "common_reports/PageText.h"

namespace reports {

ReportFile::~ReportFile() { Discard(); }

bool ReportFile::Open(const std::string& path) {
    Discard();
    // Created here or already there: a file we made ourselves is removed again on a refusal.
    bool created = true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        // No O_TRUNC here: the lock is not held yet, and another writer may be filling this file.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (created) ::unlink(path.c_str());
        ::close(fd);
        return false;
    }
    // Emptied only under the lock, so that a shorter page keeps no tail of the old one.
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

bool ReportFile::Write(std::string_view utf8) {
    if (fd_ < 0) return false;
    const std::string bytes = PageGbk(utf8);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: if it takes 3000 of 5000, the next round offers
        // the 2000 from offset 3000.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::cerr << "report " << path_ << ": write failed: " << std::strerror(errno) << "\n";
            Discard();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReportFile::Close() {
    if (fd_ < 0) return false;
    // Both members are cleared first, so the destructor's Discard then does nothing and the
    // finished page stays.
    const int fd = std::exchange(fd_, -1);
    const std::string path = std::exchange(path_, {});
    if (::close(fd) == 0) return true;
    std::cerr << "report " << path << ": close failed: " << std::strerror(errno) << "\n";
    ::unlink(path.c_str());
    return false;
}

void ReportFile::Discard() {
    if (fd_ < 0) return;
    // Removed while the lock is still ours, so no other writer's page is taken away.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace reports
