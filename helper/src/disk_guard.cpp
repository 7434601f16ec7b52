#include "disk_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "text/gbk.h"

namespace nestiva_helper {
namespace {

// A descriptor closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~Fd() { Reset(); }
    int Get() const { return fd_; }
    bool Ok() const { return fd_ >= 0; }

private:
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

struct Folder {
    std::string path;
    Fd fd;  // O_PATH, reached without a symbolic link
};

bool SameIgnoringCase(const std::string& a, const char* b) {
    const std::size_t size = std::strlen(b);
    if (a.size() != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string> Components(const std::string& rest) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : rest + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

std::vector<Folder> Resolve(const pcsystem::DriveTable& drives, const std::string& entryText) {
    std::string entry = entryText;
    while (!entry.empty() && (entry.back() == '*' || entry.back() == '\\')) entry.pop_back();
    std::vector<Folder> found;
    auto openDrive = [&](const pcsystem::Drive& drive) {
        int fd = ::open(drive.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) found.push_back({drive.folder, Fd(fd)});
    };
    if (entry.empty()) {  // "*": every drive
        for (const auto& drive : drives.Drives()) openDrive(drive);
        return found;
    }
    if (entry.size() < 2 || entry[1] != ':') return {};
    const pcsystem::Drive* drive = drives.Find(
        static_cast<char>(entry[0] >= 'a' && entry[0] <= 'z' ? entry[0] - 32 : entry[0]));
    if (drive == nullptr) return {};
    openDrive(*drive);
    for (const std::string& component : Components(entry.substr(2))) {
        if (component == "." || component == "..") return {};
        std::vector<Folder> next;
        for (const Folder& folder : found) {
            int listing = ::openat(folder.fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (listing < 0) continue;
            DIR* dir = ::fdopendir(listing);
            if (dir == nullptr) {
                ::close(listing);
                continue;
            }
            while (dirent* item = ::readdir(dir)) {
                if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
                    continue;
                if (!SameIgnoringCase(component, item->d_name)) continue;
                int fd = ::openat(folder.fd.Get(), item->d_name,
                                  O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0) next.push_back({folder.path + "/" + item->d_name, Fd(fd)});
            }
            ::closedir(dir);
        }
        found = std::move(next);
    }
    return found;
}

std::vector<std::string> Entries(const std::vector<std::uint8_t>& filter, std::size_t offset) {
    std::string text;
    for (std::size_t i = offset; i < offset + 128 && filter[i] != 0; ++i)
        text += static_cast<char>(filter[i]);
    // The agent's texts are GBK, as its settings file; file names here are UTF-8.
    std::vector<std::string> entries;
    std::string entry;
    for (char c : text + ";") {
        if (c == ';') {
            if (!entry.empty())
                if (auto utf8 = text::TryUtf8FromGbk(entry)) entries.push_back(*utf8);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return entries;
}

bool Inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

int OpenBeneath(int root, const std::string& relative) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how));
}

enum class Access { Keep, ReadOnly, Writable };

// A recursive copy of the tree at fd, attached over target (both descriptors).
int BindOver(int source, int target, Access access, Fd* attached) {
    Fd tree(::open_tree(source, "",
                        OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC | AT_RECURSIVE | AT_EMPTY_PATH));
    if (!tree.Ok()) return errno;
    mount_attr attributes{};
    if (access == Access::ReadOnly) attributes.attr_set = MOUNT_ATTR_RDONLY;
    if (access == Access::Writable) attributes.attr_clr = MOUNT_ATTR_RDONLY;
    if (access != Access::Keep && ::mount_setattr(tree.Get(), "", AT_EMPTY_PATH | AT_RECURSIVE,
                                                  &attributes, sizeof attributes) != 0)
        return errno;
    if (::move_mount(tree.Get(), "", target, "",
                     MOVE_MOUNT_F_EMPTY_PATH | MOVE_MOUNT_T_EMPTY_PATH) != 0)
        return errno;
    if (attached != nullptr) *attached = std::move(tree);
    return 0;
}

}  // namespace

std::vector<std::string> ResolveGuardEntry(const pcsystem::DriveTable& drives,
                                           const std::string& entry) {
    std::vector<std::string> paths;
    for (const Folder& folder : Resolve(drives, entry)) paths.push_back(folder.path);
    return paths;
}

DiskGuard::DiskGuard(pcsystem::DriveTable drives, std::string stateFolder)
    : drives_(std::move(drives)), statePath_(std::move(stateFolder) + "/mounts") {}

namespace {

// Mounts listed by a helper of another mount namespace are not ours to lift here.
std::string NamespaceLine() {
    struct stat own {};
    if (::stat("/proc/self/ns/mnt", &own) != 0) return "ns ?";
    return "ns " + std::to_string(own.st_ino);
}

}  // namespace

void DiskGuard::Recover() {
    std::ifstream state(statePath_);
    std::string line;
    if (!std::getline(state, line) || line != NamespaceLine()) {
        Save();
        return;
    }
    while (std::getline(state, line))
        if (!line.empty()) mounts_.push_back(line);
    LiftAll();
}

void DiskGuard::Save() const {
    const std::string temporary = statePath_ + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << NamespaceLine() << "\n";
        for (const auto& target : mounts_) file << target << "\n";
    }
    ::rename(temporary.c_str(), statePath_.c_str());
}

void DiskGuard::LiftAll() {
    for (auto target = mounts_.rbegin(); target != mounts_.rend(); ++target)
        ::umount2(target->c_str(), MNT_DETACH | UMOUNT_NOFOLLOW);
    mounts_.clear();
    Save();
}

int DiskGuard::Control(std::uint32_t code, const std::vector<std::uint8_t>& input) {
    switch (code) {
        case kGuardOpen:
        case kGuardStart:
            return input.empty() ? 0 : EINVAL;
        case kGuardFilter:
            if (input.size() != kFilterSize) return EINVAL;
            return Apply(input);
        case kGuardClose:
            LiftAll();
            return 0;
        default:
            return EINVAL;
    }
}

int DiskGuard::Apply(const std::vector<std::uint8_t>& filter) {
    LiftAll();
    int result = 0;
    if (filter[513] != 0) {
        // The writable folders are opened before anything is made read-only: a copy of a
        // read-only mount would be read-only too.
        std::vector<Folder> writable;
        for (const auto& entry : Entries(filter, 384))
            for (Folder& folder : Resolve(drives_, entry)) writable.push_back(std::move(folder));
        for (const auto& entry : Entries(filter, 256)) {
            for (Folder& folder : Resolve(drives_, entry)) {
                Fd top;
                if (int error =
                        BindOver(folder.fd.Get(), folder.fd.Get(), Access::ReadOnly, &top)) {
                    result = error;
                    continue;
                }
                mounts_.push_back(folder.path);
                for (const Folder& inner : writable) {
                    if (!Inside(inner.path, folder.path)) continue;
                    Fd target(OpenBeneath(top.Get(), inner.path.substr(folder.path.size() + 1)));
                    if (!target.Ok() ||
                        BindOver(inner.fd.Get(), target.Get(), Access::Writable, nullptr))
                        result = EIO;
                }
            }
        }
    }
    if (filter[512] != 0) {
        // Resolved after the read-only mounts, so a hidden folder inside one is covered where
        // the customer looks.
        std::vector<Folder> visible;
        for (const auto& entry : Entries(filter, 128))
            for (Folder& folder : Resolve(drives_, entry)) visible.push_back(std::move(folder));
        for (const auto& entry : Entries(filter, 0)) {
            for (Folder& folder : Resolve(drives_, entry)) {
                bool keptWhole = false;
                for (const Folder& keep : visible)
                    if (keep.path == folder.path || Inside(folder.path, keep.path))
                        keptWhole = true;
                if (keptWhole) continue;
                Fd context(::fsopen("tmpfs", FSOPEN_CLOEXEC));
                if (!context.Ok() ||
                    ::fsconfig(context.Get(), FSCONFIG_SET_STRING, "mode", "0555", 0) != 0 ||
                    ::fsconfig(context.Get(), FSCONFIG_SET_STRING, "size", "64k", 0) != 0 ||
                    ::fsconfig(context.Get(), FSCONFIG_CMD_CREATE, nullptr, nullptr, 0) != 0) {
                    result = errno;
                    continue;
                }
                Fd empty(::fsmount(context.Get(), FSMOUNT_CLOEXEC,
                                   MOUNT_ATTR_NOSUID | MOUNT_ATTR_NODEV | MOUNT_ATTR_NOEXEC));
                if (!empty.Ok() ||
                    ::move_mount(empty.Get(), "", folder.fd.Get(), "",
                                 MOVE_MOUNT_F_EMPTY_PATH | MOVE_MOUNT_T_EMPTY_PATH) != 0) {
                    result = errno;
                    continue;
                }
                mounts_.push_back(folder.path);
                for (const Folder& keep : visible) {
                    if (!Inside(keep.path, folder.path)) continue;
                    // The way down to it, made in the empty tree, then the folder bound there.
                    int at = ::dup(empty.Get());
                    for (const auto& part : Components(keep.path.substr(folder.path.size() + 1))) {
                        ::mkdirat(at, part.c_str(), 0555);
                        int next = ::openat(at, part.c_str(),
                                            O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                        ::close(at);
                        at = next;
                        if (at < 0) break;
                    }
                    if (at < 0 || BindOver(keep.fd.Get(), at, Access::Keep, nullptr) != 0)
                        result = EIO;
                    if (at >= 0) ::close(at);
                }
                mount_attr attributes{};
                attributes.attr_set = MOUNT_ATTR_RDONLY;
                ::mount_setattr(empty.Get(), "", AT_EMPTY_PATH, &attributes, sizeof attributes);
            }
        }
    }
    Save();
    return result;
}

}  // namespace nestiva_helper
