// The bridge against a window of the real-name system's title in another process: what
// arrives, in which body and with which descriptor, and nothing when there is no such window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ipc/window_messenger.h"
#include "namewick/namewick.h"
#include "shell/program_folder.h"
#include "shell/spawn.h"
#include "temp_folder.h"

namespace {

constexpr const char* kTitle = "任子行实名登记管理系统";

class RevTempIDTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = folder.Path().string();
        setenv("NESTIVA_RUNTIME", runtime.c_str(), 1);
        setenv("NESTIVA_REGISTRY", (runtime + "/registry.dat").c_str(), 1);
    }
    void TearDown() override {
        if (receiver > 0) {
            kill(receiver, SIGKILL);
            waitpid(receiver, nullptr, 0);
        }
        unsetenv("NESTIVA_RUNTIME");
        unsetenv("NESTIVA_REGISTRY");
    }
    void StartReceiver() {
        receiver =
            shell::Spawn(shell::ProgramFolder() + "/ipc_test_receiver", {kTitle, "TFormAdmin"});
        ASSERT_GT(receiver, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while ((window = ipc::FindWindow(nullptr, kTitle)) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the receiver did not open";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<std::string> Received() {
        std::ifstream log(runtime + "/copydata.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    TempFolder folder;
    std::string runtime;
    pid_t receiver = 0;
    ipc::WindowHandle window = 0;
};

TEST_F(RevTempIDTest, WithoutTheWindowNothingIsSent) { EXPECT_EQ(RevTempID("440200"), 0); }

TEST_F(RevTempIDTest, TheNumberArrivesInTwelveBytesWithTheWindowsOwnHandle) {
    StartReceiver();
    struct Case {
        const char* id;
        const char* body;  // hex of the 12 bytes
    };
    const Case cases[] = {
        {"44020019900", "343430323030313939303000"},    // 11 bytes and the zero
        {"4402001990012", "343430323030313939303000"},  // 13 bytes: the first 11
        {"", "000000000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(RevTempID(c.id), 1) << c.id;
    const auto lines = Received();
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "2034 " + std::to_string(window) + " 12 " + cases[i].body);
}

}  // namespace
