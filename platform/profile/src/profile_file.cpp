#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "profile/profile_error.h"
#include "profile_encoding.h"

namespace profile {
namespace {

// Settings files are small; anything this large is not one.
constexpr off_t kLargestFile = 64 << 20;

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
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

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The file's bytes; false when it does not exist.
bool ReadAll(const std::string& path, std::string* bytes, mode_t* mode) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return false;
        throw ProfileError(Describe("cannot open", path, errno));
    }
    struct stat status;
    if (::fstat(fd.get(), &status) != 0) throw ProfileError(Describe("cannot stat", path, errno));
    if (!S_ISREG(status.st_mode)) throw ProfileError("not a regular file: " + path);
    if (status.st_size > kLargestFile)
        throw ProfileError("too large for a settings file (" + std::to_string(status.st_size) +
                           " bytes): " + path);
    if (mode) *mode = status.st_mode & 07777;
    bytes->clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ProfileError(Describe("cannot read", path, errno));
        }
        if (got == 0) break;
        bytes->append(buffer, static_cast<std::size_t>(got));
        if (bytes->size() > static_cast<std::size_t>(kLargestFile))
            throw ProfileError("too large for a settings file: " + path);
    }
    return true;
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            throw ProfileError(Describe("cannot write", path, errno));
        }
        done += static_cast<std::size_t>(wrote);
    }
}

mode_t DefaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the bytes beside the file and renames them over it.
void Replace(const std::string& path, const std::string& bytes, mode_t mode, int folder) {
    std::string temporary = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) throw ProfileError(Describe("cannot create a file beside", path, errno));
    try {
        WriteAll(fd.get(), bytes, temporary);
        if (::fchmod(fd.get(), mode) != 0)
            throw ProfileError(Describe("cannot set the mode of", temporary, errno));
        if (::fsync(fd.get()) != 0) throw ProfileError(Describe("cannot sync", temporary, errno));
        if (::close(fd.release()) != 0)
            throw ProfileError(Describe("cannot close", temporary, errno));
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throw ProfileError(Describe("cannot replace", path, errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ::fsync(folder);  // the rename itself; a failure here loses nothing already visible
}

}  // namespace

ProfileDocument ProfileFile::Load() const {
    std::string bytes;
    if (!ReadAll(path_, &bytes, nullptr)) return ProfileDocument();
    return ProfileDocument::Parse(DecodeProfileBytes(bytes, path_).gbk);
}

void ProfileFile::Update(const std::function<void(ProfileDocument&)>& edit) const {
    const std::string folder = FolderOf(path_);
    Descriptor lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock.get() < 0) throw ProfileError(Describe("cannot open the folder of", path_, errno));
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) throw ProfileError(Describe("cannot lock the folder of", path_, errno));
    }

    std::string before;
    mode_t mode = DefaultMode();
    const bool existed = ReadAll(path_, &before, &mode);
    const DecodedProfile decoded = DecodeProfileBytes(before, path_);
    ProfileDocument document = ProfileDocument::Parse(decoded.gbk);
    edit(document);
    const std::string after = EncodeProfileBytes(document.Serialize(), decoded.encoding, path_);
    if (existed && after == before) return;
    if (!existed && after.empty()) return;  // deleting from a missing file creates nothing
    Replace(path_, after, mode, lock.get());
}

}  // namespace profile
