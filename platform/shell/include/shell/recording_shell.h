// A runner for tests: keeps every request and starts nothing.
#pragma once

#include <mutex>
#include <vector>

#include "shell/shell_runner.h"

namespace shell {

class RecordingShell : public ShellRunner {
public:
    bool Open(const ShellRequest& request) override;
    std::vector<ShellRequest> Requests() const;
    // What Open reports from now on.
    void SetResult(bool started);

private:
    mutable std::mutex mutex_;
    std::vector<ShellRequest> requests_;
    bool started_ = true;
};

}  // namespace shell
