// The agent's own objects in a test: a program folder, its CSysUtility on a loopback address of
// the test's own, a recording PC and shell, a simulated server, and a stand-in frame window
// that records the messages and timers the agent gives it.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>

#include "ClientFolder.h"
#include "SimulatedServer.h"
#include "agent/ClientParts.h"
#include "net/async_socket.h"
#include "profile/private_profile.h"
#include "res/Resource.h"
#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "system/recording_system.h"
#include "ui/wnd.h"
#include "ui_testing/dialog_script.h"
#include "ui_testing/ui_test.h"
#include "utility/SysUtility.h"

namespace client_testing {

// Records what is posted to it; handlers run as the real frame's would when set.
class RecordingFrame : public CWnd {
public:
    RecordingFrame() : CWnd(new QWidget) {}
    std::vector<std::pair<UINT, WPARAM>> posted;

    void Record(UINT message) {
        OnMessage(message, [this, message](WPARAM w, LPARAM) -> LRESULT {
            posted.emplace_back(message, w);
            return 0;
        });
    }
};

inline bool Spin(const std::function<bool()>& condition, int limitMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void SpinFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class AgentTest : public ui_testing::UiTest {
protected:
    AgentTest() {
        ::setenv("TZ", "Asia/Shanghai", 1);
        ::tzset();
        timekeeping::FixClock(1767225600);  // 2026-01-01 08:00 in Shanghai
        folder.Put("install.cfg",
                   "[Install]\r\nClientKeyText=abcdefghi1234xy\r\nAgentAddress=" + agent + "\r\n");
        utility.SetProgramFolder(folder.folder);
        utility.LoadSettings();
        utility.m_ClientSetting.Server.ServerIPAddr = server.Address();
        utility.m_ClientSetting.Server.ResponseTimeOut = 1;
        utility.m_pMainWnd = &frame;
        utility.m_pParts = &parts;
        CAsyncSocket::SetBroadcastAddress(server.Address());
        for (UINT m : {WM_USER + 4098u, WM_USER + 4099u, WM_USER + 4100u, WM_USER + 4101u})
            frame.Record(m);
    }
    ~AgentTest() override {
        CAsyncSocket::SetBroadcastAddress("");
        timekeeping::ResetClock();
    }

    // The next lock bar: atTheBar runs while it is up, then the card and password are typed
    // into the log-on dialog of its log-on button and OK is pressed.
    void LogOnAtTheNextBar(const std::string& card, const std::string& password,
                           std::function<void()> atTheBar = {}) {
        driver.OnNextDialog([this, card, password, atTheBar](ui_testing::DialogScript& bar) {
            if (atTheBar) atTheBar();
            driver.OnNextDialog([card, password](ui_testing::DialogScript& login) {
                login.Type(IDC_LOGON_CARDNO, card);
                login.Type(IDC_LOGON_PSWD, password);
                login.Click(IDOK);
            });
            bar.Click(IDC_LOCKBAR_LOGON);
        });
    }

    std::vector<std::pair<UINT, WPARAM>> Posted() {
        QApplication::processEvents();
        return frame.posted;
    }

    const std::string agent = LoopbackAddress(2);
    const std::string stranger = LoopbackAddress(3);
    ClientFolder folder;
    pcsystem::ScopedRecordingSystem pc;
    std::shared_ptr<shell::RecordingShell> shellRecorder =
        std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{shellRecorder};
    SimulatedServer server;
    ClientParts parts;
    RecordingFrame frame;
    CSysUtility utility;
};

}  // namespace client_testing
