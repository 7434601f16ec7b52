#include "common_testing/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "common_testing/InstalledFolder.h"

namespace process_testing {

ProgramProcess::ProgramProcess(const InstalledFolder& folder, std::string program)
    : ProgramProcess(
          ProgramEnvironment{folder.Path(), folder.RegistryPath(), folder.RuntimePath(), {}},
          std::move(program)) {
    place_.more = {"NESTIVA_GCARD_SETTINGS=" + folder.PathOf("gcard.cfg"),
                   "NESTIVA_GCARD_DOUBLE=" + folder.PathOf("gcard-double.cfg")};
}

ProgramProcess::ProgramProcess(ProgramEnvironment place, std::string program)
    : place_(std::move(place)), program_(std::move(program)) {}

ProgramProcess::~ProgramProcess() { StopAll(); }

void ProgramProcess::StopAll() {
    for (pid_t pid : started_) {
        // Only a child not yet collected is signalled, never an id the system gave again.
        if (::waitpid(pid, nullptr, WNOHANG) != 0) continue;
        ::kill(pid, SIGTERM);
        if (WaitExit(pid, std::chrono::seconds(5)) == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    started_.clear();
    pid_ = 0;
}

bool ProgramProcess::Start() {
    std::vector<std::string> env = {
        "QT_QPA_PLATFORM=" + platform,
        "TZ=Asia/Shanghai",
        "NESTIVA_REGISTRY=" + place_.registry,
        "NESTIVA_RUNTIME=" + place_.runtime,
        "HOME=" + place_.folder,
        "PATH=/usr/bin:/bin:/usr/sbin:/sbin",
    };
    if (!clock.empty()) env.push_back("NESTIVA_CLOCK=" + clock);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    if (!messageLog.empty()) env.push_back("NESTIVA_MESSAGE_LOG=" + messageLog);
    env.insert(env.end(), place_.more.begin(), place_.more.end());
    // A later entry of one name stands over an earlier one.
    for (const auto& more : environment) {
        const auto name = more.substr(0, more.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        env.push_back(more);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> command = prefix;
    command.push_back(place_.folder + "/" + program_);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    }
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    pid_ = pid;
    started_.push_back(pid);
    return true;
}

void ProgramProcess::Forget(pid_t pid) {
    std::erase(started_, pid);  // reaped: nothing left to end, and its id may be reused
    if (pid_ == pid) pid_ = 0;
}

bool ProgramProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    Forget(pid_);
    return false;
}

int ProgramProcess::WaitExit(pid_t child, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ProgramProcess::WaitExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    const pid_t pid = pid_;
    const int code = WaitExit(pid, limit);
    if (code != -1) Forget(pid);
    return code;
}

int ProgramProcess::Stop(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    const int code = WaitExit(limit);
    if (code == -1) Kill();
    return code;
}

void ProgramProcess::Kill() {
    if (pid_ <= 0) return;
    const pid_t pid = pid_;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    Forget(pid);
}

}  // namespace process_testing
