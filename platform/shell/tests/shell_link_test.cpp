#include "shell/shell_link.h"

#include <fstream>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

TEST(ShellLinkTest, ExecWordsFollowTheDesktopEntryQuoting) {
    const struct {
        const char* exec;
        std::vector<std::string> words;
    } cases[] = {
        {"/usr/bin/game -w 800", {"/usr/bin/game", "-w", "800"}},
        {R"("/opt/My Games/run" "a \"b\"" c\d)", {"/opt/My Games/run", "a \"b\"", "c\\d"}},
        {"firefox %u", {"firefox"}},
        {"tool --rate=50%% %F", {"tool", "--rate=50%"}},
        {R"("a\$b\`c\\d")", {"a$b`c\\d"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        ASSERT_TRUE(shell::ShellLink::SplitExec(c.exec, words)) << c.exec;
        EXPECT_EQ(words, c.words) << c.exec;
    }
    std::vector<std::string> words;
    EXPECT_FALSE(shell::ShellLink::SplitExec("\"unclosed", words));
}

TEST(ShellLinkTest, SavedLinkLoadsBackWithEveryField) {
    TempFolder folder;
    shell::ShellLink link;
    link.SetPath("/opt/游戏 目录/run\"x\"");
    link.SetArguments({"-w", "a b", "50%", "$HOME", "back\\slash"});
    link.SetWorkingDirectory("/opt/游戏 目录");
    link.SetIconLocation("/opt/icons/game.ico", 0);
    link.SetDescription("红色警戒");
    const std::string file = (folder.Path() / "game.lnk").string();
    ASSERT_TRUE(link.Save(file));

    shell::ShellLink loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetPath(), link.GetPath());
    EXPECT_EQ(loaded.GetArguments(), link.GetArguments());
    EXPECT_EQ(loaded.GetWorkingDirectory(), link.GetWorkingDirectory());
    int index = -1;
    EXPECT_EQ(loaded.GetIconLocation(&index), "/opt/icons/game.ico");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(loaded.GetDescription(), "红色警戒");
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
}

TEST(ShellLinkTest, OnlyAnApplicationEntryLoads) {
    TempFolder folder;
    const struct {
        const char* bytes;
        bool loads;
    } cases[] = {
        {"# comment\n[Desktop Entry]\nType=Application\nName=A\nExec=/bin/a\n[Action x]\nExec=b\n",
         true},
        {"[Desktop Entry]\r\nType=Application\r\nExec=/bin/a\r\n", true},
        {"[Desktop Entry]\nType=Link\nURL=http://127.0.0.1/\n", false},
        {"[Desktop Entry]\nType=Application\nName=no program\n", false},
        {"[Other]\n[Desktop Entry]\nType=Application\nExec=/bin/a\n", false},
        {"L\x01\x14\x02\xc0"
         "F",
         false},  // the start of a Windows link
        {"", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto file = folder.Path() / ("case" + std::to_string(n++) + ".lnk");
        Write(file, c.bytes);
        shell::ShellLink link;
        EXPECT_EQ(link.Load(file.string()), c.loads) << c.bytes;
    }
    shell::ShellLink link;
    EXPECT_FALSE(link.Load((folder.Path() / "missing.lnk").string()));
}
