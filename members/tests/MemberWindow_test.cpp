// The real member program started from its installed folder on an X server with a window
// manager, as the owner starts it: the password typed into its dialog, then its main window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "profile/private_profile.h"

using namespace std::chrono_literals;

namespace {

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// The visible window of the process with that title (xdotool's own name search does not take
// Chinese titles); "" when none came within tries half seconds.
std::string FindWindow(pid_t pid, const std::string& title, int tries = 40) {
    for (int i = 0; i < tries; ++i) {
        std::istringstream ids(
            Run("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
        for (std::string id; ids >> id;) {
            std::string name = Run("xdotool getwindowname " + id + " 2>/dev/null");
            while (!name.empty() && name.back() == '\n') name.pop_back();
            if (name == title) return id;
        }
        std::this_thread::sleep_for(500ms);
    }
    return {};
}

class MemberWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
        ServerSettingRecord setting;
        setting.OwnerPswd = "boss";
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
        program.platform = "xcb";
        program.display = std::getenv("DISPLAY");
        program.output = folder.PathOf("member.out");
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "member"};
};

TEST_F(MemberWindow, TheOwnersPasswordOpensTheMainWindow) {
    ASSERT_TRUE(program.Start());
    // A key that comes before the dialog has the focus is lost: typed again until it opens.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        const std::string dialog = FindWindow(program.Pid(), "验证会员管理口令");
        ASSERT_FALSE(dialog.empty())
            << "no password dialog; the program said: " << folder.Take("member.out");
        (void)std::system(("xdotool windowactivate --sync " + dialog +
                           " >/dev/null 2>&1; xdotool type --clearmodifiers boss; "
                           "xdotool key --clearmodifiers Return")
                              .c_str());
        opened = !FindWindow(program.Pid(), "会员管理").empty();
    }
    EXPECT_TRUE(opened);
    // The password was taken: its dialog is gone (a refusal would keep it, under a box of the
    // program's title).
    EXPECT_TRUE(FindWindow(program.Pid(), "验证会员管理口令", 1).empty());
    EXPECT_TRUE(program.Running());
    program.Stop();
    EXPECT_FALSE(program.Running());
}

}  // namespace
