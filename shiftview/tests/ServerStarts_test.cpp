// Shiftglass as the server starts it: the real desk frame's command and its hand-over dialog's
// button open Shiftglass.exe of the server's folder through the system's own shell, without
// arguments, and the viewer's window comes up there, found by its title.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <thread>

#include "CMainFrame.h"
#include "FrameServices.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "duty/DutyDialogs.h"
#include "ipc/window_messenger.h"
#include "ui_testing/dialog_script.h"
#include "ui_testing/ui_test.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kViewerTitle = "查看当前班次营业数据";

// The frame needs a client manager to be built with. These empty bodies let its commands and
// notices to client machines end here.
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

class NoPanes : public DutyPanes {
public:
    void SetPaneText(int, const std::string&) override {}
};

class ServerStartsTheViewer : public ui_testing::UiTest {
protected:
    ServerStartsTheViewer() { ui::SetProgramTitle("Nestiva4 服务版"); }
    // A failed ASSERT leaves the test early while the viewer still runs in its own process. Left
    // open, it would be found by title in the next search.
    ~ServerStartsTheViewer() override {
        // Whatever came up is asked to go.
        if (const auto window = ipc::FindWindow(nullptr, kViewerTitle))
            ipc::PostWindowMessage(window, WM_CLOSE, 0, 0);
    }

    std::unique_ptr<CMainFrame> StartServer() {
        FrameServices services;
        services.ClientManager = &clients;
        auto frame = std::make_unique<CMainFrame>(folder.Path(), services);
        EXPECT_EQ(frame->OnCreate(), 0);
        // The duty is given a name and a principal only when the databases opened; otherwise the
        // failure shows in the test's own expectations.
        if (frame->Context().DatabasesOpen == 1) {
            frame->Context().CurDuty.PutDutyName("早班");
            frame->Context().CurDuty.PutPrincipal("张三");
        }
        return frame;
    }
    // The viewer's window once it is up (0 when it did not come within the limit), while this
    // process's loop runs on.
    static ipc::WindowHandle WaitForViewer() {
        // 300 tries 100 ms apart allow the other process about 30 seconds to start.
        for (int i = 0; i < 300; ++i) {
            if (const auto window = ipc::FindWindow(nullptr, kViewerTitle)) return window;
            QApplication::processEvents();
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }
    // True as soon as the handle no longer names a window, false after about 30 seconds. The
    // caller must have asked the window to close already.
    static bool WaitGone(ipc::WindowHandle window) {
        for (int i = 0; i < 300; ++i) {
            if (!ipc::IsWindow(window)) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{1773451800};  // 2026-03-14 09:30 in Asia/Shanghai
    QuietClientManager clients;
};

TEST_F(ServerStartsTheViewer, FromTheFramesCommandAndTheHandOverDialogsButton) {
    auto server = StartServer();
    // A viewer already open would satisfy WaitForViewer without anything having been started.
    ASSERT_EQ(ipc::FindWindow(nullptr, kViewerTitle), 0u);
    ASSERT_TRUE(server->ExecuteCommand(32806));
    const auto first = WaitForViewer();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_TRUE(ipc::PostWindowMessage(first, WM_CLOSE, 0, 0));
    // Both viewers carry the same title, so the first must be gone before the dialog's button is
    // tried, or the search would find the old window.
    ASSERT_TRUE(WaitGone(first));

    NoPanes panes;
    CExchangeDutyDlg handOver(server->Context(), panes);
    ipc::WindowHandle second = 0;
    // The script is queued before DoModal because that call does not return until the dialog has
    // ended.
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Click(IDC_DUTY_DETAIL);
        // The assignment inside the condition keeps the handle for the checks after the dialog. If
        // no window comes, second stays 0 and the ASSERT below fails.
        script.WaitUntil([&] { return (second = ipc::FindWindow(nullptr, kViewerTitle)) != 0; },
                         30000);
        script.Dialog().EndDialog(IDCANCEL);
    });
    handOver.DoModal();
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    ASSERT_TRUE(ipc::PostWindowMessage(second, WM_CLOSE, 0, 0));
    EXPECT_TRUE(WaitGone(second));
}

}  // namespace
