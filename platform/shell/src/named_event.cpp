#include "shell/named_event.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "shell/program_folder.h"

namespace shell {

NamedEvent::NamedEvent(std::string name, std::string folder)
    : folder_(folder.empty() ? RuntimeFolder() : std::move(folder)),
      path_(folder_ + "/" + name + ".event") {}

bool NamedEvent::Set() {
    ::mkdir(folder_.c_str(), 0755);
    const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return false;
    ::close(file);
    return true;
}

void NamedEvent::Reset() { ::unlink(path_.c_str()); }

bool NamedEvent::IsSet() const { return ::access(path_.c_str(), F_OK) == 0; }

bool NamedEvent::Wait(int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch >= 0) ::inotify_add_watch(watch, folder_.c_str(), IN_CREATE | IN_MOVED_TO);
    for (;;) {
        // Checked after the watch is in place, so a Set in between is never missed.
        if (IsSet()) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd wait{watch, POLLIN, 0};
        // Without a watch (no folder yet) the folder is looked at every 100 ms.
        if (watch < 0 || ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 100))) > 0) {
            char events[4096];
            if (watch >= 0) (void)!::read(watch, events, sizeof events);
        }
        if (watch < 0) ::usleep(100 * 1000);
    }
    if (watch >= 0) ::close(watch);
    return IsSet();
}

}  // namespace shell
