// The real program, started from its installed folder as a cafe starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "CorvalaFolder.h"
#include "registry/registry.h"
#include "registry/winreg.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

class CorvalaProgram : public ::testing::Test {
protected:
    pid_t Start(const std::string& messageLog) {
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",
            "TZ=Asia/Shanghai",
            "NESTIVA_CLOCK=2026-03-14 09:30:00",
            "NESTIVA_REGISTRY=" + folder.RegistryPath(),
            "NESTIVA_RUNTIME=" + folder.RuntimePath(),
            "NESTIVA_MESSAGE_LOG=" + messageLog,
            "HOME=" + folder.Path(),
            "PATH=/usr/bin:/bin",
        };
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = folder.PathOf("Corvala");
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        started.push_back(pid);
        return pid;
    }
    // The exit status, or -1 when it is still running after the wait.
    int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return status;
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    bool WaitFor(const std::string& file, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(file)) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void TearDown() override {
        for (pid_t pid : started) {
            ::kill(pid, SIGTERM);
            if (WaitExit(pid, 5s) == -1) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    CorvalaFolder folder;
    std::vector<pid_t> started;
};

TEST_F(CorvalaProgram, ASecondStartRefusesWithTheMessageAndLeavesTheFirstRunning) {
    const pid_t first = Start(folder.PathOf("first.log"));
    ASSERT_TRUE(WaitFor(folder.PathOf("UserCount.tmp"), 30s)) << "the server did not load";
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "Version"),
              "4.3.0.3");
    EXPECT_EQ(
        registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "ServerTitle"),
        "Nestiva4 服务版");
    const auto configured = std::filesystem::last_write_time(folder.CfgPath());

    const pid_t second = Start(folder.PathOf("second.log"));
    const int status = WaitExit(second, 20s);
    ASSERT_NE(status, -1) << "the second instance did not end";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.Take("second.log"), "提示\tNestiva4服务版已经运行！\n");

    EXPECT_EQ(WaitExit(first, 200ms), -1) << "the first instance ended";
    EXPECT_EQ(std::filesystem::last_write_time(folder.CfgPath()), configured);
    EXPECT_EQ(folder.Take("first.log"), "");
}

TEST_F(CorvalaProgram, AMissingDatabaseEndsWithoutTouchingTheSettings) {
    std::filesystem::remove(folder.PathOf("Database/Business.mdb"));
    const pid_t server = Start(folder.PathOf("server.log"));
    // The window reports the database message (the desk's frame ends the program after it).
    ASSERT_TRUE(WaitFor(folder.PathOf("Runtime/JUSTONE.lock"), 30s));
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(std::filesystem::exists(folder.CfgPath()));
    EXPECT_LE(folder.CountRows("Business.mdb", "BusTab_Event"), 0);
    (void)server;
}

}  // namespace
