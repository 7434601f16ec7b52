#include "shell/shell_runner.h"

#include "replaceable.h"
#include "shell/system_shell.h"

namespace shell {
namespace {

Replaceable<ShellRunner>& Runners() {
    static Replaceable<ShellRunner> runners;
    return runners;
}

constexpr std::intptr_t kStarted = 33;
constexpr std::intptr_t kFileNotFound = 2;

}  // namespace

ShellRunner& CurrentShell() {
    static SystemShell system;
    return Runners().Current(system);
}

void SetShell(std::shared_ptr<ShellRunner> runner) { Runners().Install(std::move(runner)); }

std::intptr_t ShellExecuteRequest(const ShellRequest& request) {
    return CurrentShell().Open(request) ? kStarted : kFileNotFound;
}

}  // namespace shell
