// The agent against the real Corvala inside a network namespace of the test's own (veth "LAN":
// the PC is 10.77.0.2 on lan0, the server 10.77.0.1 on its peer, a default route via the
// peer): the agent as a process with the real helper (its clock recorded), and the
// self-service dialogs through their controls with the agent's frame. Root only; skipped otherwise.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "AgentFixture.h"
#include "AgentProcess.h"
#include "agent/AgentMessages.h"
#include "agent/LoginDlg.h"
#include "agent/MainFrame.h"
#include "base_testing/wait_until.h"
#include "common_testing/CorvalaProcess.h"
#include "res/Resource.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/SelfServiceParts.h"
#include "system_testing/helper_process.h"
#include "text/gbk.h"
#include "ui_testing/dialog_script.h"

namespace {

using client_testing::AgentProcess;
using client_testing::LogonRequest;
using process_testing::CorvalaProcess;
using ui_testing::DialogScript;

constexpr const char* kPc = "10.77.0.2";
constexpr const char* kServer = "10.77.0.1";

// The server's NESTIVA_CLOCK (the default of ProgramProcess::clock): 2026-03-14 09:30 in Shanghai.
constexpr std::time_t kServerStart = 1773451800;

TEST(AgentProcessInALan, TheServerFoundOrKnownDecidesTheLockTheRouteAndTheClock) {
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
                       "\nrecord_power = " + folder.Path("power.txt") +
                       "\nrecord_autostart = " + folder.Path("autostart.txt") + "\n";
    system_testing::HelperProcess helper(NESTIVA_HELPER_PATH, folder.Path("helper"), options);
    ASSERT_TRUE(helper.Start()) << helper.Log();
    // The LAN's directed broadcast, configured for the server and the PCs as in a cafe.
    CorvalaProcess corvala(kServer, {{"1", kPc}});
    corvala.Program().environment = {"NESTIVA_BROADCAST=10.77.0.255"};
    ASSERT_TRUE(corvala.Folder().AddStoredValueMember("M001", "pw"));
    ASSERT_TRUE(corvala.Start()) << corvala.MessageLog();

    const struct {
        bool inUse;   // the member logged on at the PC before the agent starts
        bool search;  // the agent knows no server and searches for it by broadcast
        bool locks;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, false}};
    std::size_t clockSettings = 0;
    for (const auto& c : cases) {
        if (c.inUse) {
            const auto logon = corvala.Ask(kPc, LogonRequest("M001", "pw"));
            ASSERT_TRUE(logon);
            ASSERT_EQ(logon->NetInt16(0), 2) << "a member on the internet";
        }
        lan.Ip({"route", "replace", "default", "via", "10.77.0.1", "dev", "lan0"});
        ClientFolder pcFolder;
        AgentProcess agent(pcFolder, kPc, c.search ? "" : kServer);
        agent.environment = {{"NESTIVA_HELPER_SOCKET", helper.Socket()},
                             {"NESTIVA_BROADCAST", "10.77.0.255"}};
        agent.Start();
        // The server's clock is set (recorded by the helper) just before its state decides; a
        // search that finds no server locks without it.
        std::vector<std::string> clock;
        ASSERT_TRUE(base_testing::WaitUntil(
            [&] {
                std::istringstream lines(folder.Take("clock.txt"));
                clock.clear();
                for (std::string line; std::getline(lines, line);) clock.push_back(line);
                return clock.size() > clockSettings;
            },
            std::chrono::seconds(15)))
            << "search " << c.search << "\n"
            << helper.Log();
        clockSettings = clock.size();
        const std::time_t set = std::stoll(clock.back());
        EXPECT_GE(set, kServerStart) << c.inUse << c.search;
        EXPECT_LT(set, kServerStart + 120) << c.inUse << c.search;
        EXPECT_EQ(agent.WaitForLog("PC locked", c.locks ? 10000 : 2000), c.locks)
            << c.inUse << c.search;
        std::string routes;
        lan.Ip({"route", "show", "default"}, &routes);
        EXPECT_EQ(routes.find("default via 10.77.0.1") != std::string::npos, !c.locks)
            << c.inUse << c.search << ": " << routes;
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
        // As a free PC's agent is after its start-up: the server's polls find it locked.
        utility.m_nClientState = CSysUtility::kLocked;
        corvala = std::make_unique<CorvalaProcess>(
            kServer, std::vector<process_testing::Machine>{{"1", kPc}});
        ASSERT_TRUE(corvala->Folder().AddStoredValueMember("M001", "pw"));
        ASSERT_TRUE(corvala->Start()) << corvala->MessageLog();
        ::setenv("NESTIVA_RUNTIME", folder.Path("run").c_str(), 1);
        mainFrame = std::make_unique<CMainFrame>(utility, selfParts);
        ASSERT_TRUE(mainFrame->OnCreate());
    }
    void TearDown() override {
        mainFrame.reset();
        ::unsetenv("NESTIVA_RUNTIME");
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
    // A non-blocking listener on the PC's lock-notice port, or -1.
    static int LockNoticeListener() {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener < 0) return -1;
        const int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(18041);
        ::inet_pton(AF_INET, kPc, &address.sin_addr);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0) {
            ::close(listener);
            return -1;
        }
        return listener;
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
    std::unique_ptr<CorvalaProcess> corvala;
    CSelfServiceParts selfService;
    ClientParts selfParts{&selfService};
    std::unique_ptr<CMainFrame> mainFrame;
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

    driver.Clear();
    std::string start;
    driver.OnNextDialog([&](DialogScript& s) {
        start = s.Text(IDC_CONSUME_START);
        s.Click(IDOK);
    });
    mainFrame->OnConsumeInfo();
    EXPECT_EQ(start, "2026/03/14 09:30");

    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_MSG_TEXT, "请送一杯茶");
        s.Click(IDC_MSG_SEND);
    });
    selfParts.ShowShortMsgDialog(utility);
    EXPECT_TRUE(base_testing::WaitUntil([&] {
        return corvala->Folder().Take("NewMsg.dat").find(text::GbkFromUtf8("请送一杯茶")) !=
               std::string::npos;
    }));

    // The self check-out: status 1 locks; the member logs on again at the bar. The server's
    // lock notice is taken here on the PC's port 18041 before the member logs on again: without
    // a listener it falls back to the datagram lock, which could arrive after the member is
    // back on and lock the PC again.
    driver.Clear();
    utility.m_ClientSetting.Server.CheckOutAction = kLockNothing;
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    driver.AnswerMessageBox(IDYES);
    const int notices = LockNoticeListener();
    ASSERT_GE(notices, 0);
    bool barCame = false, noticed = false;
    LogOnAtTheNextBar("M001", "pw2", [&] {
        barCame = true;
        noticed = client_testing::Spin(
            [&] {
                const int notice = ::accept4(notices, nullptr, nullptr, SOCK_CLOEXEC);
                if (notice >= 0) ::close(notice);
                return notice >= 0;
            },
            10000);
    });
    mainFrame->OnSelfCheckOut();
    EXPECT_TRUE(client_testing::Spin([&] { return barCame; }, 10000)) << "no lock";
    ::close(notices);
    EXPECT_TRUE(noticed) << "the server's lock notice did not come";
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);

    // The server gone: the lost connection.
    corvala->Stop();
    EXPECT_EQ(ChangePassword("pw2", "pw4"),
              std::make_pair(std::string("无法与服务器连接！"), true));
}

}  // namespace
