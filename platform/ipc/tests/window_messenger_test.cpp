#include "ipc/window_messenger.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "registry/registry.h"
#include "shell/program_folder.h"
#include "shell/spawn.h"
#include "temp_folder.h"

namespace {

const char* kTitle = "任子行实名登记管理系统";
const char* kClass = "TFormAdmin";

// A receiver program of its own, with its own runtime folder and registry.
class TwoProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = folder.Path().string();
        registry::SetPath(runtime + "/registry.dat");
        setenv("NESTIVA_RUNTIME", runtime.c_str(), 1);
        setenv("NESTIVA_REGISTRY", (runtime + "/registry.dat").c_str(), 1);
        receiver = shell::Spawn(shell::ProgramFolder() + "/ipc_test_receiver", {kTitle, kClass});
        unsetenv("NESTIVA_RUNTIME");
        unsetenv("NESTIVA_REGISTRY");
        ASSERT_GT(receiver, 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while ((window = ipc::PublishedMainWindow()) == 0 || !ipc::IsWindow(window, runtime)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the receiver did not open";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void TearDown() override {
        if (receiver > 0) {
            kill(receiver, SIGKILL);
            Wait();
        }
        registry::SetPath("");
    }

    int Wait() {
        int status = 0;
        waitpid(receiver, &status, 0);
        receiver = 0;
        return status;
    }

    TempFolder folder;
    std::string runtime;
    pid_t receiver = 0;
    ipc::WindowHandle window = 0;
};

TEST_F(TwoProcessTest, CopyDataReachesTheWindowInMainWndAndBringsBackItsReply) {
    std::string card(48, '\0');
    card.replace(0, 8, "10000123");
    card[40] = 7;
    std::intptr_t sum = 0;
    for (unsigned char byte : card) {
        sum += byte;
    }
    EXPECT_EQ(ipc::SendCopyData(window, 0, 5158, card.data(), card.size(), runtime), sum);
    EXPECT_EQ(ipc::SendCopyData(window, 0, 5158, nullptr, 0, runtime), 0);
}

TEST_F(TwoProcessTest, WindowIsFoundByTitleOrByClass) {
    struct Case {
        const char* className;
        const char* title;
        bool found;
    };
    const Case cases[] = {
        {nullptr, kTitle, true},    {kClass, nullptr, true},        {kClass, kTitle, true},
        {nullptr, "Mifare", false}, {"tformadmin", nullptr, false}, {kClass, "Mifare", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ipc::FindWindow(c.className, c.title, runtime), c.found ? window : 0u)
            << (c.className ? c.className : "-") << " / " << (c.title ? c.title : "-");
    }
}

TEST_F(TwoProcessTest, PostedMessagesAreHandledInOrderOnTheReceiversLoop) {
    EXPECT_TRUE(ipc::PostWindowMessage(window, 3024, 1, 0, runtime));
    EXPECT_TRUE(ipc::PostWindowMessage(window, 3024, 5, 0, runtime));
    EXPECT_TRUE(ipc::PostWindowMessage(window, ipc::kCloseMessage, 0, 0, runtime));
    int status = Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(TempFolder::Read(folder.Path() / "posted.log"), "3024 1\n3024 5\n");
}

TEST_F(TwoProcessTest, MessagesToAVanishedReceiverFailCleanly) {
    kill(receiver, SIGKILL);
    Wait();
    char data[4] = {};
    EXPECT_EQ(ipc::SendCopyData(window, 0, 5158, data, sizeof data, runtime), std::nullopt);
    EXPECT_EQ(ipc::SendWindowMessage(window, 3024, 1, 0, runtime), std::nullopt);
    EXPECT_FALSE(ipc::PostWindowMessage(window, 3024, 1, 0, runtime));
    EXPECT_FALSE(ipc::IsWindow(window, runtime));
    EXPECT_EQ(ipc::FindWindow(nullptr, kTitle, runtime), 0u);
    // The dead window's files are gone with it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "windows"));
    EXPECT_EQ(ipc::SendCopyData(0, 0, 5158, data, sizeof data, runtime), std::nullopt);
}

TEST_F(TwoProcessTest, ReceiverThatEndsWhileTheSenderWaitsGivesNoReply) {
    char data[4] = {};
    EXPECT_EQ(ipc::SendCopyData(window, 0, 9999, data, sizeof data, runtime), std::nullopt);
}

}  // namespace
