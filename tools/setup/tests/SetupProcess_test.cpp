// The real setup as the operator starts it from a program folder, on an X server with a window
// manager: Return takes the choice it starts with and starts that part's installer; without the
// installers it closes all the same, saying nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base_testing/wait_until.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Waits for setup's window, brings it forward and presses a key in it, as the operator would.
// The key's own status is not asked: a key that closes the window leaves xdotool nothing to
// finish on.
bool PressInSetup(const std::string& key) {
    const std::string find =
        "timeout 20 xdotool search --sync --onlyvisible --name '^Setup$' windowactivate --sync";
    if (std::system(find.c_str()) != 0) return false;
    (void)std::system(("xdotool key --clearmodifiers " + key + " 2>/dev/null").c_str());
    return true;
}

class SetupProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
    }
    // A stand-in installer that notes it ran, in the part's folder.
    void PlaceInstaller(const std::string& part) {
        fs::create_directories(folder.PathOf("medium/" + part));
        const std::string installer = folder.PathOf("medium/" + part + "/Setup");
        std::ofstream(installer) << "#!/bin/sh\necho ran > '" << folder.PathOf(part + ".ran")
                                 << "'\n";
        ::chmod(installer.c_str(), 0755);
    }
    int RunAndPress(const char* key) {
        // setup runs from the installation medium, where the parts' folders are; its libraries
        // are the installed ones.
        const std::string medium = folder.PathOf("medium");
        fs::create_directories(medium);
        fs::copy_file(folder.PathOf("setup"), medium + "/setup",
                      fs::copy_options::overwrite_existing);
        process_testing::ProgramProcess setup(
            {medium, folder.RegistryPath(), folder.RuntimePath(), {}}, "setup");
        setup.environment = {"LD_LIBRARY_PATH=" + folder.Path()};
        setup.platform = "xcb";
        setup.display = std::getenv("DISPLAY");
        setup.output = folder.PathOf("setup.out");
        if (!setup.Start()) return -1;
        // A key that comes before the dialog has taken the focus is lost: pressed again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!PressInSetup(key)) return setup.WaitExit(10s);  // no window: closing
            const int status = setup.WaitExit(4s);
            if (status != -1) return status;
        }
        std::ifstream out(setup.output);
        ADD_FAILURE() << "setup did not close on " << key << "; it said: " << out.rdbuf();
        return -2;
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
};

TEST_F(SetupProcess, ReturnStartsTheClientsInstallerAndCloses) {
    for (const char* part : {"Corvala", "Veskalt", "Tillorn", "Ledgrane"}) PlaceInstaller(part);
    EXPECT_EQ(RunAndPress("Return"), 0);
    EXPECT_TRUE(
        base_testing::WaitUntil([&] { return fs::exists(folder.PathOf("Veskalt.ran")); }, 10s));
    for (const char* other : {"Corvala", "Tillorn", "Ledgrane"})
        EXPECT_FALSE(fs::exists(folder.PathOf(std::string(other) + ".ran"))) << other;
}

TEST_F(SetupProcess, WithoutTheInstallersItClosesQuietlyAndEscapeStartsNothing) {
    // It ends by itself: a message box would have kept it open.
    EXPECT_EQ(RunAndPress("Return"), 0);
    PlaceInstaller("Veskalt");
    EXPECT_EQ(RunAndPress("Escape"), 0);
    EXPECT_FALSE(fs::exists(folder.PathOf("Veskalt.ran")));
}

}  // namespace
