// The real Tillorn as a process, as a cafe's PC starts it: its own program folder, registry,
// runtime folder and clock, no operator (every message box logged), the card-reader double as a
// process beside it and a card desk program that writes down that it was started.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>

#include "CMainFrame.h"
#include "base_testing/wait_until.h"
#include "common_settings/RegistryKeys.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"
#include "shell/spawn.h"

namespace {

using namespace std::chrono_literals;

DWORD Value(const char* name) {
    return registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, name, 99);
}

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(TillornProcess, PublishesItsWindowStartsTheCardDeskAndEndsAsTheCardProgramsExpect) {
    process_testing::InstalledFolder folder;
    // The card desk program of the folder: it says that it ran, and ends.
    folder.Put("Kestrevan", "#!/bin/sh\necho started >> \"$HOME/kestrevan.log\"\n");
    ASSERT_EQ(::chmod(folder.PathOf("Kestrevan").c_str(), 0755), 0);
    folder.Put("DeskEvent.dat", std::string(112 * 2, '\0'));
    const pid_t reader = shell::Spawn(CARD_PROGRAM_DOUBLE, {"mifare", ""});
    ASSERT_GT(reader, 0);
    ASSERT_TRUE(base_testing::WaitUntil([] { return ipc::FindWindow(nullptr, "Mifare") != 0; }));

    process_testing::ProgramProcess tillorn(folder, "Tillorn");
    tillorn.clock = "2026-03-14 09:30:00";
    tillorn.messageLog = folder.PathOf("messages.log");
    tillorn.output = folder.PathOf("tillorn.out");
    ASSERT_TRUE(tillorn.Start());

    ipc::WindowHandle window = 0;
    ASSERT_TRUE(base_testing::WaitUntil(
        [&] {
            window = ipc::FindWindow(kTillornWindowClass, kTillornTitle);
            return window != 0 && Value("MainWnd") == window;
        },
        30s))
        << Read(folder.PathOf("tillorn.out"));
    EXPECT_TRUE(base_testing::WaitUntil(
        [&] { return Read(folder.PathOf("kestrevan.log")) == "started\n"; }, 10s))
        << "the card desk program was not started";

    // Ended as the system ends a window: WM_CLOSE.
    ASSERT_TRUE(ipc::PostWindowMessage(window, ipc::kCloseMessage, 0, 0));
    EXPECT_EQ(tillorn.WaitExit(30s), 0) << Read(folder.PathOf("tillorn.out"));
    EXPECT_EQ(Value("MainWnd"), 0u);
    EXPECT_EQ(Value("MifareOPFlag"), 5u);
    EXPECT_TRUE(base_testing::WaitUntil([] { return ipc::FindWindow(nullptr, "Mifare") == 0; }))
        << "the card reader was not told to close";
    EXPECT_NE(Read(folder.RuntimePath() + "/mifare.log").find("post 16 0 0"), std::string::npos);
    EXPECT_EQ(Read(folder.PathOf("messages.log")), "") << "no message at start or end";
    EXPECT_EQ(Read(folder.PathOf("DeskEvent.dat")), std::string(112 * 2, '\0'));
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
}

}  // namespace
