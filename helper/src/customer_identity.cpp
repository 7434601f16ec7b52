#include "customer_identity.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace nestiva_helper {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool BecomeCustomer(const Customer& customer) {
    // Already the customer (a helper under test runs as an ordinary user): nothing to drop.
    if (::getuid() == customer.uid && ::geteuid() == customer.uid && ::getegid() == customer.gid)
        return true;
    return ::setgroups(0, nullptr) == 0 &&
           ::setresgid(customer.gid, customer.gid, customer.gid) == 0 &&
           ::setresuid(customer.uid, customer.uid, customer.uid) == 0;
}

// The folder below base named by the components, each opened without following a link.
// A fresh descriptor each time: a duplicate would share the read position of the last pass.
int Walk(int base, const std::vector<std::string>& components) {
    int fd = ::openat(base, ".", kDirectoryFlags);
    for (const auto& component : components) {
        if (fd < 0) return -1;
        int next = ::openat(fd, component.c_str(), kDirectoryFlags);
        ::close(fd);
        fd = next;
    }
    return fd;
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> components;
    std::size_t position = 0;
    while (position < path.size()) {
        std::size_t end = path.find('/', position);
        if (end == std::string::npos) end = path.size();
        if (end > position) components.push_back(path.substr(position, end - position));
        position = end + 1;
    }
    return components;
}

std::string Join(const std::vector<std::string>& components, const std::string& name) {
    std::string path;
    for (const auto& component : components) path += component + "/";
    return path + name;
}

ssize_t WriteAll(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size) == static_cast<ssize_t>(size) ? static_cast<ssize_t>(size) : -1;
}

}  // namespace

// Holds only two descriptors however deep the tree is: the folder's and the one being
// emptied, reached again from the folder by name after each level.
pcsystem::EmptyResult EmptyFolderHere(const std::string& folder) {
    pcsystem::EmptyResult result;
    int slash = ::open("/", kDirectoryFlags);
    int root = slash < 0 ? -1 : Walk(slash, Components(folder));
    if (slash >= 0) ::close(slash);
    if (root < 0) {
        result.error = errno != 0 ? errno : ENOENT;
        return result;
    }
    std::vector<std::string> below;
    std::set<std::string> stuck;  // entries that could not be deleted, counted once
    for (;;) {
        int current = Walk(root, below);
        bool descended = false;
        if (current >= 0) {
            DIR* directory = ::fdopendir(current);
            if (directory == nullptr) {
                ::close(current);
            } else {
                while (dirent* entry = ::readdir(directory)) {
                    std::string name = entry->d_name;
                    if (name == "." || name == "..") continue;
                    std::string path = Join(below, name);
                    if (stuck.count(path)) continue;
                    struct stat info {};
                    if (::fstatat(current, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
                    if (!S_ISDIR(info.st_mode)) {
                        if (::unlinkat(current, name.c_str(), 0) == 0) {
                            ++result.removed;
                        } else {
                            stuck.insert(path);
                        }
                        continue;
                    }
                    if (::unlinkat(current, name.c_str(), AT_REMOVEDIR) == 0) {
                        ++result.removed;
                    } else if (errno == ENOTEMPTY || errno == EEXIST) {
                        below.push_back(name);
                        descended = true;
                        break;
                    } else {
                        stuck.insert(path);
                    }
                }
                ::closedir(directory);
            }
        }
        if (descended) continue;
        if (below.empty()) break;
        std::string name = below.back();
        below.pop_back();
        int parent = Walk(root, below);
        if (parent >= 0 && ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0) {
            ++result.removed;
        } else {
            stuck.insert(Join(below, name));
        }
        if (parent >= 0) ::close(parent);
    }
    ::close(root);
    result.failed = static_cast<std::uint32_t>(stuck.size());
    return result;
}

pcsystem::EmptyResult EmptyFolderAs(const Customer& customer, const std::string& folder) {
    pcsystem::EmptyResult result;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    pid_t child = ::fork();
    if (child < 0) {
        result.error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return result;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        pcsystem::EmptyResult here;
        if (BecomeCustomer(customer)) {
            here = EmptyFolderHere(folder);
        } else {
            here.error = errno;
        }
        ::_exit(WriteAll(pipeEnds[1], &here, sizeof here) < 0 ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    ssize_t got = ::read(pipeEnds[0], &result, sizeof result);
    ::close(pipeEnds[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got != sizeof result) result = {EIO, 0, 0};
    return result;
}

long LaunchAs(const Customer& customer, const std::vector<std::string>& arguments,
              const std::string& folder) {
    if (arguments.empty() || arguments[0].empty()) return -EINVAL;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -errno;
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string where = folder.empty() ? customer.home : folder;
    std::vector<std::string> environment = {"HOME=" + customer.home,
                                            "PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "TZ"})
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The middle child ends at once, so the program is nobody's child here and never lingers.
    pid_t middle = ::fork();
    if (middle < 0) {
        int error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return -error;
    }
    if (middle == 0) {
        ::close(pipeEnds[0]);
        pid_t program = ::fork();
        if (program == 0) {
            int error = 0;
            ::setsid();
            if (!BecomeCustomer(customer)) {
                error = errno;
            } else if (!where.empty() && ::chdir(where.c_str()) != 0) {
                error = errno;
            } else {
                ::execvpe(argv[0], argv.data(), envp.data());
                error = errno;
            }
            WriteAll(pipeEnds[1], &error, sizeof error);
            ::_exit(127);
        }
        std::int32_t pid = program;
        WriteAll(pipeEnds[1], &pid, sizeof pid);
        ::_exit(program < 0 ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    std::int32_t pid = -1;
    std::int32_t error = 0;
    bool gotPid = ::read(pipeEnds[0], &pid, sizeof pid) == sizeof pid;
    ssize_t gotError = ::read(pipeEnds[0], &error, sizeof error);  // nothing: the exec worked
    ::close(pipeEnds[0]);
    if (!gotPid || pid <= 0) return -ECHILD;
    if (gotError == sizeof error && error != 0) return -error;
    return pid;
}

}  // namespace nestiva_helper
