/*
 * Loads a settings file into a ProfileDocument and applies edits to it under a lock. Update reads,
 * decodes, edits, encodes and replaces the file while holding the lock on its folder, so no other
 * writer using that lock can slip in between. A missing file counts as an empty document; other
 * failures to read or write are thrown as ProfileError.
 */
#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "durable/durable_file.h"
#include "profile/profile_error.h"
#include "profile_encoding.h"

namespace profile {
namespace {

std::atomic<std::uint64_t> replacements{0};

// Settings files are small; anything this large is not one.
constexpr off_t kLargestFile = 64 << 20;

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// "a.ini" gives ".", "/a.ini" gives "/", and "/etc/a.ini" gives "/etc".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Owns the descriptor and closes it on every way out, exceptions included. Copying is barred
// because two owners would close the same number twice. A negative value from a failed open is
// allowed and not closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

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
    // Asking the open descriptor, not the path, makes sure the checks apply to the very file that
    // is read.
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
        // The file can grow after its size was checked, so the limit is tested again while
        // reading.
        if (bytes->size() > static_cast<std::size_t>(kLargestFile))
            throw ProfileError("too large for a settings file: " + path);
    }
    return true;
}

// The umask can only be read by setting it, hence the second call to put it back. A umask of 022
// gives 0644.
mode_t DefaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ProfileDocument ProfileFile::Load() const {
    std::string bytes;
    if (!ReadAll(path_, &bytes, nullptr)) return ProfileDocument();
    return ProfileDocument::Parse(DecodeProfileBytes(bytes, path_).gbk);
}

void ProfileFile::Update(const std::function<void(ProfileDocument&)>& edit) const {
    // Writers of any file of the folder take turns; a reader needs no lock (the replace is atomic).
    durable::FileLock lock(FolderOf(path_), durable::FileLock::Exclusive);
    if (!lock.Held()) throw ProfileError(lock.Error());

    std::string before;
    mode_t mode = DefaultMode();
    // The mode is overwritten only when the file exists; otherwise the default stays.
    const bool existed = ReadAll(path_, &before, &mode);
    const mode_t found = mode;
    // Owner-only access takes the group and other bits from an existing file, so 0644 becomes
    // 0600, and a new file starts at 0600.
    if (access_ == Access::OwnerOnly) mode = existed ? (mode & ~mode_t{077}) : mode_t{0600};
    const DecodedProfile decoded = DecodeProfileBytes(before, path_);
    ProfileDocument document = ProfileDocument::Parse(decoded.gbk);
    edit(document);
    const std::string after = EncodeProfileBytes(document.Serialize(), decoded.encoding, path_);
    // Unchanged content is not written again, but the mode may still need narrowing.
    if (existed && after == before) {
        if (mode != found && ::chmod(path_.c_str(), mode) != 0)
            throw ProfileError(Describe("cannot set the mode of", path_, errno));
        return;
    }
    if (!existed && after.empty()) return;  // deleting from a missing file creates nothing
    std::string error;
    if (!durable::ReplaceFile(path_, after, mode, &error)) throw ProfileError(error);
    // Counts completed replacements only. Relaxed order is enough, as no other data depends on the
    // counter.
    replacements.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t FileReplacements() { return replacements.load(std::memory_order_relaxed); }

}  // namespace profile
