// The main instance in-process: the search that nobody answers ends in the lock, and the
// administrator's exit ends the program with the status its unit does not restart on.
#include <QTimer>

#include "AgentFixture.h"
#include "agent/MainFrame.h"
#include "agent/NestivaApp.h"
#include "res/Resource.h"
#include "shell/single_instance_lock.h"
#include "ui_testing/dialog_script.h"

namespace {

using client_testing::Spin;

class NestivaApp : public client_testing::AgentTest {
protected:
    NestivaApp() {
        ::setenv("NESTIVA_RUNTIME", folder.Path("run").c_str(), 1);
        app.Utility().SetProgramFolder(folder.folder);
    }
    ~NestivaApp() override { ::unsetenv("NESTIVA_RUNTIME"); }

    // The settings file the main instance reads at its start.
    void SaveServerAddress(const std::string& address) {
        utility.m_ClientSetting.Server.ServerIPAddr = address;
        utility.SaveSettings();
    }

    CNestivaApp app;
};

TEST_F(NestivaApp, AnUnansweredSearchLocksAfterThreeSeconds) {
    SaveServerAddress("");
    bool barShown = false;
    driver.OnNextDialog([&](ui_testing::DialogScript&) { barShown = true; });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(server.WaitFor(CmdFindServer));
    EXPECT_TRUE(app.Frame()->HasTimer(1));
    EXPECT_TRUE(Spin([&] { return barShown; }, 15000));
    EXPECT_FALSE(app.Utility().m_bSearching);
    EXPECT_EQ(app.Utility().m_pProgressWnd, nullptr);
    // The outside programs were started by name, and the boot instance's event is set.
    ASSERT_GE(shellRecorder->Requests().size(), 2u);
    EXPECT_EQ(shellRecorder->Requests()[0].file, "Pawlatch.exe");
    EXPECT_EQ(shellRecorder->Requests()[1].file, "Lumacli.exe");
    EXPECT_TRUE(std::filesystem::exists(folder.Path("run/NestivaLockCursorEvent.event")));
}

TEST_F(NestivaApp, TheAdministratorsExitEndsWithItsOwnStatus) {
    SaveServerAddress(server.Address());
    server.AnswerWith(CmdGetPatch, [](NetPacket&) {});
    server.AnswerWith(CmdGetClientSetting, [](NetPacket&) {});
    server.AnswerWith(CmdGetAutoCloseTm, [](NetPacket&) {});
    server.AnswerWith(CmdRegisterClient, [](NetPacket& p) { p.SetNetInt16(0, 2); });
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Utility().m_nClientState, CSysUtility::kNormalUse);
    app.Utility().m_nClientState = CSysUtility::kAdministratorUse;
    driver.AnswerMessageBox(IDYES);
    QTimer::singleShot(0, [&] { app.Frame()->OnExitSystem(); });
    EXPECT_EQ(app.Run(), CNestivaApp::kExitSystemStatus);
    EXPECT_TRUE(server.WaitFor(CmdClientExit));
}

TEST_F(NestivaApp, ASecondInstanceEndsAtOnce) {
    SaveServerAddress("");
    shell::SingleInstanceLock held("MAXINST");
    ASSERT_TRUE(held.Acquire());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.Frame(), nullptr);
    EXPECT_TRUE(shellRecorder->Requests().empty());
}

}  // namespace
