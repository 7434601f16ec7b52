#include "shell/system_shell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "temp_folder.h"

namespace {

// Writes its argument count, each argument and its working folder, one per line.
const char* kRecordArguments =
    "out=\"$(dirname \"$0\")/$(basename \"$0\").out\"\n"
    "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd; } "
    "> \"$out.tmp\" && mv \"$out.tmp\" \"$out\"";

TEST(SystemShellTest, CompanionProgramGetsItsParametersAsOneArgumentInItsFolder) {
    TempFolder folder;
    folder.Script("Sendril", kRecordArguments);
    // Blanks, quotes and shell syntax all reach the program untouched.
    const std::string parameters = "1一号店 \"A\" ; rm -rf / $HOME";
    EXPECT_GT(
        ShellExecute(nullptr, "open", "Sendril.exe", parameters.c_str(), folder.Path().c_str(), 1),
        32);
    ASSERT_TRUE(TempFolder::WaitForLines(folder.Path() / "Sendril.out", 3));
    EXPECT_EQ(TempFolder::Read(folder.Path() / "Sendril.out"),
              "1\n" + parameters + "\n" + folder.Path().string() + "\n");
}

TEST(SystemShellTest, CompanionWithoutParametersGetsNoArgument) {
    TempFolder folder;
    folder.Script("Findarr", kRecordArguments);
    EXPECT_GT(ShellExecute(nullptr, "open", "Findarr.exe", "", folder.Path().c_str(), 1), 32);
    ASSERT_TRUE(TempFolder::WaitForLines(folder.Path() / "Findarr.out", 2));
    EXPECT_EQ(TempFolder::Read(folder.Path() / "Findarr.out"),
              "0\n" + folder.Path().string() + "\n");
}

TEST(SystemShellTest, WindowsProgramNamesResolveWithoutRegardToCase) {
    TempFolder folder;
    folder.Script("Member", "");
    folder.Script("commodity", "");
    std::filesystem::create_directories(folder.Path() / "Sub");
    folder.Script("Sub/Setup", "");
    struct Case {
        const char* name;
        const char* expected;  // relative to the folder; empty when nothing runs
    };
    const Case cases[] = {
        {"Member.exe", "Member"},        {"member.EXE", "Member"}, {"Commodity.exe", "commodity"},
        {"Sub\\Setup.exe", "Sub/Setup"}, {"Missing.exe", ""},
    };
    for (const Case& c : cases) {
        std::string resolved = shell::SystemShell::ResolveProgram(c.name, folder.Path());
        std::string expected = *c.expected ? (folder.Path() / c.expected).string() : "";
        EXPECT_EQ(resolved, expected) << c.name;
    }
    testing::internal::CaptureStderr();
    EXPECT_LE(ShellExecute(nullptr, "open", "Missing.exe", "", folder.Path().c_str(), 1), 32);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Missing.exe is not installed"),
              std::string::npos);
}

TEST(SystemShellTest, DocumentsAndAddressesGoToTheDesktopOpenerAsOneArgument) {
    TempFolder folder;
    std::filesystem::path opener = folder.Script("opener", kRecordArguments);
    setenv("NESTIVA_OPENER", opener.c_str(), 1);
    struct Case {
        const char* file;
        std::string expected;
    };
    const Case cases[] = {
        {"http://cafe.example/help page.htm?a=1&b=2", "http://cafe.example/help page.htm?a=1&b=2"},
        {"Report\\日报.htm", (folder.Path() / "Report/日报.htm").string()},
    };
    std::filesystem::create_directories(folder.Path() / "Report");
    std::ofstream(folder.Path() / "Report/日报.htm") << "<html></html>";
    for (const Case& c : cases) {
        std::filesystem::remove(folder.Path() / "opener.out");
        EXPECT_GT(ShellExecute(nullptr, "open", c.file, nullptr, folder.Path().c_str(), 1), 32);
        ASSERT_TRUE(TempFolder::WaitForLines(folder.Path() / "opener.out", 3)) << c.file;
        EXPECT_EQ(TempFolder::Read(folder.Path() / "opener.out"),
                  "1\n" + c.expected + "\n" + folder.Path().string() + "\n");
    }
    // A document that is not there is not handed on.
    testing::internal::CaptureStderr();
    EXPECT_LE(ShellExecute(nullptr, "open", "help.chm", "::/a.htm", folder.Path().c_str(), 1), 32);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("help.chm is not there"),
              std::string::npos);
    unsetenv("NESTIVA_OPENER");
}

TEST(SystemShellTest, RecorderTakesEveryRequestAndStartsNothing) {
    auto recorder = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scoped(recorder);
    EXPECT_GT(ShellExecute(nullptr, "open", "Sendril.exe", "9", nullptr, 1), 32);
    recorder->SetResult(false);
    EXPECT_LE(ShellExecute(nullptr, "open", "Iexplore.exe", "http://x", "", 1), 32);
    auto requests = recorder->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].file, "Sendril.exe");
    EXPECT_EQ(requests[0].parameters, "9");
    EXPECT_EQ(requests[0].folder, "");
    EXPECT_EQ(requests[1].file, "Iexplore.exe");
}

}  // namespace
