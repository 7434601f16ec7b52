// The real commodity from its installed folder on an X server of the test's own, with a window
// manager, its own registry and clock: typed into as an operator would, alone and while the real
// Corvala runs on the same folder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base_testing/scratch_folder.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "common_testing/ProgramProcess.h"
#include "profile/private_profile.h"
#include "system_testing/helper_process.h"
#include "system_testing/x_server.h"

namespace {

using namespace std::chrono_literals;

// Drives the installed program with xdotool on an X server started for each test, so what is
// checked is what the window system reports. The setup writes two passwords into the folder's
// settings before a test starts the program; the helpers then find a window by title, focus it and
// send keys. Steps are joined by polling and short waits, since the program runs in a process of
// its own. Server, folder and program handle belong to the fixture and are new for each test.
class CommodityOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion in here keeps the test body from running, so the bodies use
        // the server pointer without checking it.
        for (const char* program : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (!system_testing::OnPath(program)) GTEST_SKIP() << program << " is not installed";
        server = std::make_unique<system_testing::XServer>(system_testing::XServer::Kind::Xvfb,
                                                           screenFolder.Path());
        ASSERT_TRUE(server->Ok()) << server->Reason();
        ASSERT_TRUE(server->StartOpenbox());
        ServerSettingRecord setting;
        setting.AdminPswd = "Ab3";
        setting.OwnerPswd = "own";
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        // The settings must be on disk before a test calls Start: the bodies type Ab3 as the
        // accepted password and own as the refused one.
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
        program.platform = "xcb";
        program.display = server->Display();
        program.output = folder.PathOf("commodity.out");
        // The desk's locale, so the window system gets the Chinese titles.
        program.environment = {"LANG=C.UTF-8"};
    }
    std::string X(std::vector<std::string> arguments, int* status = nullptr) const {
        // Window titles are matched as UTF-8.
        arguments.insert(arguments.begin(),
                         {"env", "DISPLAY=" + server->Display(), "LC_ALL=C.UTF-8"});
        return system_testing::Run(arguments, status);
    }
    // The shown window of that title, or empty after 30 s.
    std::string WaitForWindow(const std::string& title) const {
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            // The anchors make the title match as a whole, so a longer title that contains it is
            // not taken.
            std::string found =
                X({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, &status);
            // xdotool prints one window id a line; with several matches the first is returned.
            if (status == 0 && !found.empty()) return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }
    // Focuses the window and types into it, key by key.
    void TypeInto(const std::string& window, const std::string& text) const {
        X({"xdotool", "windowactivate", "--sync", window});
        X({"xdotool", "windowfocus", "--sync", window});
        // With empty text the call just moves the focus, so that a following Press reaches this
        // window.
        if (!text.empty()) X({"xdotool", "type", "--delay", "40", text});
    }
    void Press(const std::string& key) const { X({"xdotool", "key", key}); }

    // Members are destroyed in reverse order: the program handle first, then its folder, then the
    // X server and last the server's scratch folder.
    base_testing::ScratchFolder screenFolder{"goods-x"};
    std::unique_ptr<system_testing::XServer> server;
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "commodity"};
};

TEST_F(CommodityOnScreen, CancelEndsItAndTheAdministratorsPasswordOpensTheMaximisedWindow) {
    // Cancel: no main window, a normal end.
    ASSERT_TRUE(program.Start());
    std::string dialog = WaitForWindow("验证管理员口令");
    ASSERT_FALSE(dialog.empty()) << folder.Take("commodity.out");
    TypeInto(dialog, "");
    Press("Escape");
    EXPECT_EQ(program.WaitExit(30s), 0);

    // The owner's password is refused, the administrator's opens the window.
    ASSERT_TRUE(program.Start());
    dialog = WaitForWindow("验证管理员口令");
    ASSERT_FALSE(dialog.empty());
    TypeInto(dialog, "own");
    Press("Return");
    const std::string refusal = WaitForWindow("小卖部管理");
    ASSERT_FALSE(refusal.empty());
    // The refusal box bears the same title as the main window, so the ids are compared to show
    // that a second window has opened.
    EXPECT_NE(refusal, dialog);
    Press("Return");  // the refusal's OK; the focus is back on the edit
    std::this_thread::sleep_for(500ms);
    TypeInto(dialog, "");
    // Selects what the refused attempt left in the edit, so that Ab3 replaces it and is not
    // appended.
    Press("ctrl+a");
    X({"xdotool", "type", "--delay", "40", "Ab3"});
    Press("Return");
    std::string main;
    for (int i = 0; i < 300 && main.empty(); ++i) {
        const std::string shown = WaitForWindow("小卖部管理");
        // The title alone cannot tell the main window from a refusal box, so the class and the
        // maximised state must fit as well; otherwise the search is repeated.
        if (!shown.empty() &&
            X({"xprop", "-id", shown, "WM_CLASS"}).find("commodity") != std::string::npos &&
            X({"xprop", "-id", shown, "_NET_WM_STATE"}).find("MAXIMIZED") != std::string::npos)
            main = shown;
        else
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(main.empty()) << folder.Take("commodity.out");
    const std::string state = X({"xprop", "-id", main, "_NET_WM_STATE"});
    EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << state;
    EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << state;
    EXPECT_TRUE(program.Running());
    program.Stop();
}

TEST_F(CommodityOnScreen, OpensBesideTheRealCorvalaOnTheSameFolder) {
    process_testing::CorvalaProcess corvala{
        folder, process_testing::LoopbackAddress(1), {{"1", process_testing::LoopbackAddress(10)}}};
    ASSERT_TRUE(corvala.Start());
    ASSERT_TRUE(program.Start());
    const std::string dialog = WaitForWindow("验证管理员口令");
    ASSERT_FALSE(dialog.empty()) << folder.Take("commodity.out");
    TypeInto(dialog, "Ab3");
    Press("Return");
    std::string main;
    // The window may be found before it is maximised, so a hit without that state is looked up
    // again after 100 ms.
    for (int i = 0; i < 300 && main.empty(); ++i) {
        const std::string shown = WaitForWindow("小卖部管理");
        if (!shown.empty() &&
            X({"xprop", "-id", shown, "_NET_WM_STATE"}).find("MAXIMIZED") != std::string::npos)
            main = shown;
        else
            std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(main.empty()) << folder.Take("commodity.out");
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(corvala.Running());
    program.Stop();
}

}  // namespace
