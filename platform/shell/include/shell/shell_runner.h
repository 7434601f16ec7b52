// Opening things the way the desk does: companion programs by their Windows names, documents
// and addresses with the desktop opener. Every call goes through one runner, which tests
// replace with a recorder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace shell {

struct ShellRequest {
    std::string operation;   // "open", "explore"; empty means "open"
    std::string file;        // "Sendril.exe", "c:\\", "report.htm", "http://..."
    std::string parameters;  // handed over as one argument, never split
    std::string folder;      // where to look for the program and run it; empty: program folder
};

class ShellRunner {
public:
    virtual ~ShellRunner() = default;
    virtual bool Open(const ShellRequest& request) = 0;
};

// The runner in use: the system's own until a test installs another.
ShellRunner& CurrentShell();
// Installs a runner for the process; null goes back to the system's.
void SetShell(std::shared_ptr<ShellRunner> runner);

// Installs a runner for the life of a test.
class ScopedShell {
public:
    explicit ScopedShell(std::shared_ptr<ShellRunner> runner) { SetShell(std::move(runner)); }
    ~ScopedShell() { SetShell(nullptr); }
    ScopedShell(const ScopedShell&) = delete;
    ScopedShell& operator=(const ScopedShell&) = delete;
};

// Above 32 when the request was started, as callers of the Windows call compare it.
std::intptr_t ShellExecuteRequest(const ShellRequest& request);

}  // namespace shell

// The Windows call's shape: the owner window and the show flag have no effect here.
template <class Window>
std::intptr_t ShellExecute(Window, const char* operation, const char* file, const char* parameters,
                           const char* folder, int = 0) {
    return shell::ShellExecuteRequest(
        {operation != nullptr ? operation : "", file != nullptr ? file : "",
         parameters != nullptr ? parameters : "", folder != nullptr ? folder : ""});
}
