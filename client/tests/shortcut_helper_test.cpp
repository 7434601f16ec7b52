// A double-clicked shortcut started through the real helper: the link's target gets exactly its
// argument vector, in the link's working folder, as the customer, after its companion program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "shell/shell_link.h"
#include "shortcuts/ShortcutPage.h"
#include "system/helper_system.h"
#include "system_testing/helper_process.h"
#include "ui_testing/ui_test.h"
#include "utility/SysUtility.h"

namespace fs = std::filesystem;

namespace {

// Writes its arguments, one per line, and its working folder into <its name>.out beside it.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/$(basename \"$0\").out\"\n"
    "{ for a in \"$@\"; do echo \"$a\"; done; pwd; } > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";

std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShortcutThroughHelper : public ui_testing::UiTest {};

TEST_F(ShortcutThroughHelper, TheTargetGetsItsArgumentsAsTheCustomer) {
    system_testing::TestFolder folder;
    const uid_t customer = system_testing::IsRoot() ? 65534 : ::getuid();
    ::chmod(folder.Path().c_str(), 0755);
    const std::string work = folder.Path() + "/work";
    fs::create_directories(work);
    ::chmod(work.c_str(), 0777);
    for (const char* program : {"game", "converter"}) {
        const std::string path = work + "/" + program;
        std::ofstream(path) << kRecorder;
        ::chmod(path.c_str(), 0755);
    }
    system_testing::HelperProcess::Options options;
    options.kioskUser = std::to_string(customer);
    system_testing::HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path(), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();
    pcsystem::ScopedHelperSystem system(helper.Socket());

    const std::string root = folder.Path() + "/agent";
    fs::create_directories(root + "/Games");
    shell::ShellLink link;
    link.SetPath(work + "/game");
    link.SetArguments({"-w", "a b", "$HOME; touch injected", "*"});
    link.SetWorkingDirectory(work);
    ASSERT_TRUE(link.Save(root + "/Games/Game.lnk"));
    CShortcutPage page("Games", root);
    page.Scan();
    EnviPropsRecord record;
    record.SetName("Game");
    record.SetCompanion(work + "/converter");
    record.SetCabinet(0);
    page.SetEnviProps("Game", &record, false);

    CSysUtility utility;
    utility.SetProgramFolder(root);
    utility.m_nClientState = CSysUtility::kNormalUse;
    utility.m_nScreenProp = 0;
    page.Find("Game")->Launch(utility, 32, 1024, 768, nullptr);

    EXPECT_EQ(WaitForFile(work + "/converter.out"), work + "\n");
    EXPECT_EQ(WaitForFile(work + "/game.out"), "-w\na b\n$HOME; touch injected\n*\n" + work + "\n");
    struct stat status {};
    ASSERT_EQ(::stat((work + "/game.out").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, customer);
    EXPECT_FALSE(fs::exists(work + "/injected"));
}

}  // namespace
