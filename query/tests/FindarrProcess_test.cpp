// Findarr as a process: from its installed folder, and as the server's menu command starts it
// (through the system's shell, from the server's folder, without arguments), with the
// unattended driver answering its boxes and dialogs.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "CMainFrame.h"
#include "FrameServices.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "ui_testing/ui_test.h"

namespace {

using namespace std::chrono_literals;

class FindarrProcess : public ::testing::Test {
protected:
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "Findarr"};
};

TEST_F(FindarrProcess, AMissingDatabaseIsLoggedAndEndsWithAFailure) {
    std::filesystem::remove(folder.PathOf("Database/Member.mdb"));
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 1);
    EXPECT_EQ(folder.Take("messages.log"),
              "错误\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
}

TEST_F(FindarrProcess, ACancelledPasswordEndsQuietly) {
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("messages.log")));
}

class QuietClientManager : public ClientManagerService {
public:
    void RefreshMachine(const std::string&) override {}
    void SendCommand(std::int32_t, const std::string&, const void*, std::size_t) override {}
    void NotifyVeddrin(const std::string&) override {}
    void SendShortMsg(const std::string&, const std::string&) override {}
    void OnUseMode(const std::string&, std::int16_t) override {}
    void OnLockMachine(const std::string&) override {}
    void OnUpdateUserOfMachine(const std::string&, const std::string&) override {}
    void OnToRegister(const std::string&) override {}
};

// Whether a program of this folder runs now (the folder is the test's own).
bool FolderProgramRuns(const std::string& program) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::error_code unreadable;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && exe == program) return true;
    }
    return false;
}

class ServerStartsFindarr : public ui_testing::UiTest {
protected:
    ServerStartsFindarr() {
        ui::SetProgramTitle("Nestiva4 服务版");
        // What the started program inherits: its boxes and dialogs answer themselves.
        setenv("NESTIVA_MESSAGE_LOG", folder.PathOf("messages.log").c_str(), 1);
    }
    ~ServerStartsFindarr() override { unsetenv("NESTIVA_MESSAGE_LOG"); }

    std::unique_ptr<CMainFrame> StartServer() {
        FrameServices services;
        services.ClientManager = &clients;
        auto frame = std::make_unique<CMainFrame>(folder.Path(), services);
        EXPECT_EQ(frame->OnCreate(), 0);
        // A duty with its names: the desk starts without a reminder.
        if (frame->Context().DatabasesOpen == 1) {
            frame->Context().CurDuty.PutDutyName("早班");
            frame->Context().CurDuty.PutPrincipal("张三");
        }
        return frame;
    }
    // Until the condition holds, this process's loop running on; false at the limit.
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 300; ++i) {
            if (condition()) return true;
            QApplication::processEvents();
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{1796119200};  // 2026-12-01 18:00 in Asia/Shanghai
    QuietClientManager clients;
};

TEST_F(ServerStartsFindarr, FromTheMenuItEndsAtTheCancelledPasswordOrTheMissingDatabase) {
    auto server = StartServer();
    ASSERT_EQ(server->Context().DatabasesOpen, 1);
    const std::string findarr = folder.PathOf("Findarr");
    // The duty table emptied behind the server's back: Findarr's start opens one for the cafe
    // before it asks for the password, which shows that it got that far.
    ASSERT_TRUE(folder.Execute("Business.mdb", "DELETE FROM BusTab_Duty"));
    ASSERT_TRUE(server->ExecuteCommand(32800));
    EXPECT_TRUE(WaitFor([&] { return folder.CountRows("Business.mdb", "BusTab_Duty") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return !FolderProgramRuns(findarr); }));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("messages.log")));
    EXPECT_TRUE(driver.MessageBoxes().empty());

    std::filesystem::remove(folder.PathOf("Database/Member.mdb"));
    ASSERT_TRUE(server->ExecuteCommand(32800));
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(folder.PathOf("messages.log")); }));
    EXPECT_TRUE(WaitFor([&] { return !FolderProgramRuns(findarr); }));
    EXPECT_EQ(folder.Take("messages.log"),
              "错误\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
}

}  // namespace
