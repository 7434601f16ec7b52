// The real server program started as a process from a test's program folder, offscreen, with
// the folder's registry and runtime folder and a fixed clock; whatever is still running at the
// end is stopped (SIGTERM, then SIGKILL).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CorvalaFolder.h"

extern char** environ;

class CorvalaProcesses {
public:
    explicit CorvalaProcesses(const CorvalaFolder& folder) : folder_(folder) {}
    ~CorvalaProcesses() {
        using namespace std::chrono_literals;
        for (pid_t pid : std::vector<pid_t>(started_)) {
            ::kill(pid, SIGTERM);
            if (WaitExit(pid, 5s) == -1) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    CorvalaProcesses(const CorvalaProcesses&) = delete;
    CorvalaProcesses& operator=(const CorvalaProcesses&) = delete;

    // Starts Corvala; its message boxes go to the log file. `more` adds NAME=VALUE entries;
    // standard error goes to `errorLog` when one is named.
    pid_t Start(const std::string& messageLog, const std::vector<std::string>& more = {},
                const std::string& clock = "2026-03-14 09:30:00",
                const std::string& errorLog = {}) {
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",
            "TZ=Asia/Shanghai",
            "NESTIVA_CLOCK=" + clock,
            "NESTIVA_REGISTRY=" + folder_.RegistryPath(),
            "NESTIVA_RUNTIME=" + folder_.RuntimePath(),
            "NESTIVA_MESSAGE_LOG=" + messageLog,
            "HOME=" + folder_.Path(),
            "PATH=/usr/bin:/bin",
        };
        env.insert(env.end(), more.begin(), more.end());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = folder_.PathOf("Corvala");
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!errorLog.empty())
            ::posix_spawn_file_actions_addopen(&actions, 2, errorLog.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        ::posix_spawn_file_actions_destroy(&actions);
        started_.push_back(pid);
        return pid;
    }
    // Ends a running program as the system does at shut-down (SIGTERM); its exit status, or -1
    // when it did not end within the wait.
    int Stop(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        ::kill(pid, SIGTERM);
        return WaitExit(pid, limit);
    }
    // The exit status, or -1 when it is still running after the wait.
    int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(started_, pid);  // reaped: nothing left to end
                return status;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    static bool WaitFor(const std::string& file, std::chrono::milliseconds limit) {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(file)) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    const CorvalaFolder& folder_;
    std::vector<pid_t> started_;
};
