#include "shell/recording_shell.h"

namespace shell {

bool RecordingShell::Open(const ShellRequest& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    return started_;
}

std::vector<ShellRequest> RecordingShell::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RecordingShell::SetResult(bool started) {
    std::lock_guard lock(mutex_);
    started_ = started;
}

}  // namespace shell
