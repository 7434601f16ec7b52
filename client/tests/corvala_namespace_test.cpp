// The agent against the real Corvala inside a network namespace of the test's own (veth "LAN":
// the PC is 10.77.0.2 on lan0, the server 10.77.0.1 on its peer, a default route via the
// peer): the agent as a process with the real helper (its clock recorded), and the
// self-service dialogs through their controls. Root only; skipped otherwise.
#include <sstream>

#include "AgentFixture.h"
#include "AgentProcess.h"
#include "CorvalaServer.h"
#include "agent/LoginDlg.h"
#include "res/Resource.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/SelfServiceParts.h"
#include "system_testing/helper_process.h"
#include "ui_testing/dialog_script.h"

namespace {

using client_testing::AgentProcess;
using client_testing::CorvalaServer;
using ui_testing::DialogScript;

constexpr const char* kPc = "10.77.0.2";
constexpr const char* kServer = "10.77.0.1";

NetPacket LogonRequest(const std::string& number, const std::string& password) {
    NetPacket request(CmdLogon);
    request.SetText(0, 17, number);
    request.SetText(17, 17, password);
    return request;
}

// The server's NESTIVA_CLOCK (CorvalaServer::clock): 2026-03-14 09:30 in Shanghai.
constexpr std::time_t kServerStart = 1773451800;

TEST(AgentProcessInALan, TheServerDecidesTheLockTheRouteAndTheClock) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace and the helper";
    system_testing::NetworkNamespace lan;
    if (!lan.Ok()) GTEST_SKIP() << "no network namespace here";
    // The helper, the server and the agent are started from here, so all live in the LAN.
    system_testing::ThreadInNamespace inside(lan.Name());
    ASSERT_TRUE(inside.Ok());
    ClientFolder folder;
    std::filesystem::create_directories(folder.Path("helper"));
    system_testing::HelperProcess::Options options;
    options.sections = "[Test]\nrecord_clock = " + folder.Path("clock.txt") +
                       "\nrecord_power = " + folder.Path("power.txt") + "\n";
    system_testing::HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path("helper"), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();
    CorvalaServer corvala(kServer, {{"1", kPc}});
    ASSERT_TRUE(corvala.AddMember("M001", "pw"));
    ASSERT_TRUE(corvala.Start()) << corvala.MessageLog();

    const struct {
        bool inUse;  // the member logged on at the PC before the agent starts
        bool locks;
    } cases[] = {{false, true}, {true, false}};
    std::size_t clockSettings = 0;
    for (const auto& c : cases) {
        if (c.inUse) {
            const auto logon = corvala.Ask(kPc, LogonRequest("M001", "pw"));
            ASSERT_TRUE(logon);
            ASSERT_EQ(logon->NetInt16(0), 2) << "a member on the internet";
        }
        lan.Ip({"route", "replace", "default", "via", "10.77.0.1", "dev", "lan0"});
        ClientFolder pcFolder;
        AgentProcess agent(pcFolder, kPc, kServer);
        agent.environment = {{"NESTIVA_HELPER_SOCKET", helper.Socket()}};
        agent.Start();
        // The server's clock is set (recorded by the helper) just before its state decides.
        std::vector<std::string> clock;
        ASSERT_TRUE(CorvalaServer::WaitUntil(
            [&] {
                std::istringstream lines(folder.Take("clock.txt"));
                clock.clear();
                for (std::string line; std::getline(lines, line);) clock.push_back(line);
                return clock.size() > clockSettings;
            },
            15000))
            << helper.Log();
        clockSettings = clock.size();
        const std::time_t set = std::stoll(clock.back());
        EXPECT_GE(set, kServerStart) << c.inUse;
        EXPECT_LT(set, kServerStart + 120) << c.inUse;
        EXPECT_EQ(agent.WaitForLog("PC locked", c.locks ? 10000 : 2000), c.locks) << c.inUse;
        std::string routes;
        lan.Ip({"route", "show", "default"}, &routes);
        EXPECT_EQ(routes.find("default via 10.77.0.1") != std::string::npos, !c.locks)
            << c.inUse << ": " << routes;
        agent.Stop();
    }
    EXPECT_TRUE(folder.Take("power.txt").empty()) << "nothing powered off or restarted";
}

class SelfServiceInANamespace : public client_testing::AgentTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace";
        lan = std::make_unique<system_testing::NetworkNamespace>();
        if (!lan->Ok()) GTEST_SKIP() << "no network namespace here";
        // This thread (the agent's and Qt's) enters the namespace: the agent's sockets, and the
        // server it starts, belong there.
        inside = std::make_unique<system_testing::ThreadInNamespace>(lan->Name());
        ASSERT_TRUE(inside->Ok());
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
        inside.reset();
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
    std::unique_ptr<system_testing::ThreadInNamespace> inside;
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
