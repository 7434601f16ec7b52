// The self-service dialogs through their controls inside a network namespace of the test's own
// (veth "LAN": the PC is 10.77.0.2 on lan0, the server 10.77.0.1 on its peer), against the real
// Corvala started inside it. Root only; skipped otherwise.
#include <fcntl.h>
#include <sched.h>

#include "AgentFixture.h"
#include "CorvalaServer.h"
#include "agent/LoginDlg.h"
#include "res/Resource.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/SelfServiceParts.h"
#include "system_testing/helper_process.h"
#include "ui_testing/dialog_script.h"

namespace {

using client_testing::CorvalaServer;
using ui_testing::DialogScript;

constexpr const char* kPc = "10.77.0.2";
constexpr const char* kServer = "10.77.0.1";

class SelfServiceInANamespace : public client_testing::AgentTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
        lan = std::make_unique<system_testing::NetworkNamespace>();
        if (!lan->Ok()) GTEST_SKIP() << "no network namespace here";
        // This thread (the agent's and Qt's) enters the namespace: the agent's sockets, and the
        // server it starts, belong there.
        home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int inside = ::open(("/var/run/netns/" + lan->Name()).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(home, 0);
        ASSERT_GE(inside, 0);
        ASSERT_EQ(::setns(inside, CLONE_NEWNET), 0);
        ::close(inside);
        folder.Put("install.cfg", "[Install]\r\nClientKeyText=abcdefghi1234xy\r\nAgentAddress=" +
                                      std::string(kPc) + "\r\n");
        utility.LoadSettings();
        utility.m_ClientSetting.Server.ServerIPAddr = kServer;
        utility.m_ClientSetting.Server.ResponseTimeOut = 5;
        utility.m_pParts = &selfParts;
        corvala = std::make_unique<CorvalaServer>(kServer,
                                                  std::vector<CorvalaServer::Machine>{{"1", kPc}});
        ASSERT_TRUE(corvala->AddMember("M001", "pw"));
        ASSERT_TRUE(corvala->Start()) << corvala->MessageLog();
    }
    void TearDown() override {
        corvala.reset();
        if (home >= 0) {
            ::setns(home, CLONE_NEWNET);
            ::close(home);
        }
        lan.reset();
    }

    // The log-on dialog filled in and OK pressed; its status line after the reply.
    std::string LogOn(const std::string& card, const std::string& password) {
        std::string line;
        CLoginDlg login(utility);
        driver.OnNextDialog([&](DialogScript& s) {
            s.Type(IDC_LOGON_CARDNO, card);
            s.Type(IDC_LOGON_PSWD, password);
            s.Click(IDOK);
            line = s.Text(IDC_LOGON_STATUS);
        });
        login.DoModal();
        return line;
    }
    // The member-password dialog: the box it gave, and whether it stayed open.
    std::pair<std::string, bool> ChangePassword(const std::string& old, const std::string& now) {
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        bool stayed = false;
        driver.OnNextDialog([&](DialogScript& s) {
            s.Type(IDC_PSWD_OLD, old);
            s.Type(IDC_PSWD_NEW, now);
            s.Type(IDC_PSWD_REPEAT, now);
            s.Click(IDOK);
            stayed = s.IsOpen();
        });
        selfParts.ChangeMemberPswd(utility);
        return {driver.MessageBoxes().empty() ? "" : driver.MessageBoxes()[0].text, stayed};
    }

    std::unique_ptr<system_testing::NetworkNamespace> lan;
    int home = -1;
    std::unique_ptr<CorvalaServer> corvala;
    CSelfServiceParts selfParts;
};

TEST_F(SelfServiceInANamespace, TheDialogsRepliesComeFromTheServerOnTheLan) {
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(LogOn("M009", "pw"), "卡号不正确！");
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(LogOn("M001", "bad"), "口令不正确！");
    driver.Clear();
    EXPECT_EQ(LogOn("M001", "pw"), "登录成功！");
    ASSERT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);

    const struct {
        std::string old, now;
        std::string box;
        bool stays;
    } passwords[] = {
        {"bad", "pw2", "原口令不正确，请重新输入！", true},
        {"pw", "pw2", "口令修改成功！", false},
        {"pw", "pw3", "原口令不正确，请重新输入！", true},  // it is pw2 now
    };
    for (const auto& c : passwords)
        EXPECT_EQ(ChangePassword(c.old, c.now), std::make_pair(c.box, c.stays)) << c.old;

    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    selfParts.ChangeUseMode(utility);
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "更改成功！");
    EXPECT_EQ(utility.m_nUseMode, 1);

    driver.Clear();
    utility.m_ClientSetting.Server.RegisterRule = 1;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_REGISTER_NAME, "李四");
        s.Click(IDOK);
    });
    utility.AskRegister();
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "提交成功！");

    // The server gone: the lost connection.
    corvala->Stop();
    EXPECT_EQ(ChangePassword("pw2", "pw4"),
              std::make_pair(std::string("无法与服务器连接！"), true));
}

}  // namespace
