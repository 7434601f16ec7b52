#include "shell/single_instance_lock.h"

#include <csignal>
#include <cstdlib>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shell/spawn.h"
#include "temp_folder.h"

namespace {

// Started again as a child, this test program holds the lock named by the environment until it
// is killed.
const bool kHolderChild = [] {
    const char* folder = std::getenv("NESTIVA_TEST_HOLD_LOCK");
    if (folder == nullptr) {
        return false;
    }
    shell::SingleInstanceLock lock("JUSTONE", folder);
    if (lock.Acquire()) {
        std::ofstream(std::string(folder) + "/held") << "held\n";
        for (;;) {
            pause();
        }
    }
    std::_Exit(1);
}();

TEST(SingleInstanceLockTest, SecondInstanceIsRefusedWhileTheFirstHoldsTheLock) {
    TempFolder folder;
    shell::SingleInstanceLock first("JUSTONE", folder.Path());
    EXPECT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Acquire());
    shell::SingleInstanceLock second("JUSTONE", folder.Path());
    EXPECT_FALSE(second.Acquire());
    shell::SingleInstanceLock other("MAXINST", folder.Path());
    EXPECT_TRUE(other.Acquire());
}

TEST(SingleInstanceLockTest, LockIsFreedWhenTheHoldingProcessDies) {
    ASSERT_FALSE(kHolderChild);
    TempFolder folder;
    setenv("NESTIVA_TEST_HOLD_LOCK", folder.Path().c_str(), 1);
    pid_t child = shell::Spawn("/proc/self/exe", {});
    unsetenv("NESTIVA_TEST_HOLD_LOCK");
    ASSERT_GT(child, 0);
    ASSERT_TRUE(TempFolder::WaitForLines(folder.Path() / "held", 1));

    shell::SingleInstanceLock lock("JUSTONE", folder.Path());
    EXPECT_FALSE(lock.Acquire());
    // Killed outright: no chance to release anything itself.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(lock.Acquire());
}

}  // namespace
