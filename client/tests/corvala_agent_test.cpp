// The agent against the real server: Corvala runs as a process of the test's own on a loopback
// address, the agent's PCs are in its machine table, and what the server answers and writes
// is what it does for a café.
#include <QApplication>

#include <filesystem>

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
#include "text/gbk.h"
#include "ui_testing/dialog_script.h"

namespace {

using client_testing::AgentProcess;
using client_testing::LogonRequest;
using client_testing::LoopbackAddress;
using client_testing::Spin;
using process_testing::CorvalaProcess;
using ui_testing::DialogScript;

TEST(AgentProcessAgainstCorvala, TheStartUpExchangeLocksOnlyAFreePc) {
    const std::string pcOne = LoopbackAddress(2), pcTwo = LoopbackAddress(4);
    CorvalaProcess corvala(LoopbackAddress(20), {{"1", pcOne}, {"2", pcTwo}});
    ASSERT_TRUE(corvala.Folder().AddStoredValueMember("M001", "pw"));
    ASSERT_TRUE(corvala.Start()) << corvala.MessageLog();
    // Machine 2 is in use: its member logged on there before the agent started.
    const auto logon = corvala.Ask(pcTwo, LogonRequest("M001", "pw"));
    ASSERT_TRUE(logon);
    ASSERT_EQ(logon->NetInt16(0), 2) << "a member on the internet";

    const struct {
        std::string address;
        bool locks;
    } cases[] = {{pcOne, true}, {pcTwo, false}};
    for (const auto& c : cases) {
        ClientFolder folder;
        AgentProcess agent(folder, c.address, corvala.Address());
        const pid_t process = agent.Start();
        EXPECT_EQ(agent.WaitForLog("PC locked", c.locks ? 15000 : 3000), c.locks) << c.address;
        EXPECT_EQ(AgentProcess::WaitExit(process, 0), -1) << "the agent runs on";
        agent.Stop();
    }
    EXPECT_TRUE(corvala.Running());
}

// The agent's own objects (the real frame, its command receiver and the self-service parts)
// against the real server; the PC is machine 1.
class AgentAgainstCorvala : public client_testing::AgentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(corvala.Folder().AddStoredValueMember("M001", "pw"));
        // A member whose stored value is used up.
        ASSERT_TRUE(corvala.Folder().AddStoredValueMember("M002", "pw"));
        ASSERT_TRUE(corvala.Folder().Execute(
            "Member.mdb", "UPDATE MemTab_Member SET RemainMoney = 0 WHERE MemberID = 'M002'"));
        // Ordinary accounts the desk opened, one for the internet with its identity not
        // registered yet, one for the LAN; the server takes them back from the Control
        // database when it starts.
        for (const char* values : {"'0031', '普通用户', 'abc', 46095.38, 60, 1, 100000, 0, 2",
                                   "'0032', '普通用户', 'xyz', 46095.38, 60, 1, 100000, 0, 1"})
            ASSERT_TRUE(corvala.Folder().Execute(
                "Control.mdb",
                "INSERT INTO CurTab_UserProp(UserID, UserType, Pswd, BeginTm, Timer, TimerType, "
                "AdvPaymentCash, AdvPaymentRsv, UseMode, UseModeChangedNum, MachineID, "
                "PriceChanged, Registered) VALUES(" +
                    std::string(values) + ", 0, '', 0, 1)"));
        ASSERT_TRUE(corvala.Start()) << corvala.MessageLog();
        utility.m_ClientSetting.Server.ServerIPAddr = corvala.Address();
        utility.m_ClientSetting.Server.ResponseTimeOut = 5;
        CAsyncSocket::SetBroadcastAddress(corvala.Address());
        // As a free PC's agent is after its start-up: the server's polls find it locked.
        utility.m_nClientState = CSysUtility::kLocked;
        ::setenv("NESTIVA_RUNTIME", folder.Path("run").c_str(), 1);
        mainFrame = std::make_unique<CMainFrame>(utility, selfParts);
        ASSERT_TRUE(mainFrame->OnCreate());
    }
    void TearDown() override {
        mainFrame.reset();
        ::unsetenv("NESTIVA_RUNTIME");
    }

    std::vector<std::vector<std::string>> Account(const std::string& id) {
        return corvala.Folder().Query(
            "Control.mdb",
            "SELECT MachineID, UseMode, UseModeChangedNum FROM CurTab_UserProp WHERE UserID = '" +
                id + "'");
    }
    std::string MemberField(const std::string& field) {
        const auto rows = corvala.Folder().Query(
            "Member.mdb", "SELECT " + field + " FROM MemTab_Member WHERE MemberID = 'M001'");
        return rows.empty() ? "" : rows[0][0];
    }

    CorvalaProcess corvala{LoopbackAddress(20), {{"1", agent}, {"2", LoopbackAddress(4)}}};
    CSelfServiceParts selfService;
    ClientParts selfParts{&selfService};
    std::unique_ptr<CMainFrame> mainFrame;
};

TEST_F(AgentAgainstCorvala, TheLockBarLogsOnThroughTheServerAndDeletesTheMessages) {
    folder.Put("Msg.txt", text::GbkFromUtf8("08:00:00\t欢迎光临\n"));
    driver.AnswerMessageBox(IDOK);
    bool barSawMessages = true;
    std::string refusalLine;
    driver.OnNextDialog([&](DialogScript& bar) {
        barSawMessages = std::filesystem::exists(folder.Path("Msg.txt"));
        driver.OnNextDialog([&](DialogScript& login) {
            login.Type(IDC_LOGON_CARDNO, "M001");
            login.Type(IDC_LOGON_PSWD, "bad");
            login.Click(IDOK);
            refusalLine = login.Text(IDC_LOGON_STATUS);
            login.Retype(IDC_LOGON_PSWD, "pw");
            login.Click(IDOK);
        });
        bar.Click(IDC_LOCKBAR_LOGON);
    });
    utility.Lock(kLockNothing);

    EXPECT_FALSE(barSawMessages) << "the bar deletes the last customer's messages";
    EXPECT_EQ(refusalLine, "口令不正确！");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起，口令不正确!");
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
    EXPECT_EQ(utility.m_strUserNo, "M001");
    EXPECT_EQ(utility.m_nUseMode, 2);
    EXPECT_EQ(Account("M001"), (std::vector<std::vector<std::string>>{{"1", "2", "0"}}));
    EXPECT_EQ(corvala.MessageLog(), "");
}

TEST_F(AgentAgainstCorvala, SelfServiceRequestsAreAnsweredWithTheRowsTheServerWrites) {
    LogOnAtTheNextBar("M001", "pw");
    utility.Lock(kLockNothing);
    ASSERT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);

    // 23: to the LAN; the account's use mode and its change count follow.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    selfParts.ChangeUseMode(utility);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "更改成功！");
    EXPECT_EQ(utility.m_nUseMode, 1);
    EXPECT_EQ(Account("M001"), (std::vector<std::vector<std::string>>{{"1", "1", "1"}}));

    // 24: the registration lands in the registry table.
    driver.Clear();
    utility.m_ClientSetting.Server.RegisterRule = 1;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_REGISTER_NAME, "张三");
        s.Type(IDC_REGISTER_CERT_ID, "110102199001011234");
        s.Click(IDOK);
    });
    utility.AskRegister();
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "提交成功！");
    std::vector<std::vector<std::string>> registered;
    EXPECT_TRUE(base_testing::WaitUntil([&] {
        registered = corvala.Folder().Query(
            "Control.mdb",
            "SELECT Name, CertificateType, CertificateID, Country FROM CurTab_Registry "
            "WHERE UserID = 'M001' AND Name <> '韩梅'");
        return !registered.empty();
    }));
    EXPECT_EQ(
        registered,
        (std::vector<std::vector<std::string>>{{"张三", "11", "110102199001011234", "中国"}}));

    // 36: the member's password changes on file.
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_PSWD_OLD, "pw");
        s.Type(IDC_PSWD_NEW, "pw2");
        s.Type(IDC_PSWD_REPEAT, "pw2");
        s.Click(IDOK);
    });
    selfParts.ChangeMemberPswd(utility);
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "口令修改成功！");
    EXPECT_EQ(MemberField("Pswd"), "pw2");

    // 37: the consumption so far, with the points text the server writes (no points rule is
    // set up in this café).
    driver.Clear();
    std::string balance, points, start, cash;
    driver.OnNextDialog([&](DialogScript& s) {
        start = s.Text(IDC_CONSUME_START);
        cash = s.Text(IDC_CONSUME_CASH);
        balance = s.Text(IDC_CONSUME_BALANCE);
        points = s.Text(IDC_CONSUME_POINTS);
        s.Click(IDOK);
    });
    mainFrame->OnConsumeInfo();
    ASSERT_EQ(driver.Dialogs().size(), 1u);
    // The account's start as the server's clock had it (its DATE as it arrives), nothing to pay
    // in cash, the stored value less the charge so far.
    EXPECT_EQ(start, "2026/03/14 09:30");
    EXPECT_EQ(cash, "￥0.00");
    EXPECT_TRUE(balance.rfind("￥99.", 0) == 0 || balance == "￥100.00") << balance;
    EXPECT_EQ(points, "该会员没有积点定义");

    // A short message from the agent grows the server's NewMsg.dat.
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_MSG_TEXT, "要一瓶水");
        s.Click(IDC_MSG_SEND);
        s.Click(IDCANCEL);
    });
    selfParts.ShowShortMsgDialog(utility);
    EXPECT_TRUE(base_testing::WaitUntil([&] {
        return corvala.Folder().Take("NewMsg.dat").find(text::GbkFromUtf8("要一瓶水")) !=
               std::string::npos;
    }));

    // 35: the self check-out; status 1 locks, the server has closed the account and taken the
    // charge from the stored value.
    driver.Clear();
    utility.m_ClientSetting.Server.CheckOutAction = kLockNothing;
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    driver.AnswerMessageBox(IDYES);
    std::vector<std::vector<std::string>> accountAtTheBar = {{"?"}};
    // The next customer (the same member) logs on with the new password.
    LogOnAtTheNextBar("M001", "pw2", [&] { accountAtTheBar = Account("M001"); });
    mainFrame->OnSelfCheckOut();
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "真的要结帐吗？");
    EXPECT_TRUE(Spin([&] { return accountAtTheBar.empty(); }, 10000)) << "the bar never came";
    EXPECT_LE(std::stoll(MemberField("RemainMoney")), 1000000);
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
    EXPECT_EQ(Account("M001").size(), 1u) << "opened again at the next log-on";
    EXPECT_EQ(corvala.MessageLog(), "");
}

TEST_F(AgentAgainstCorvala, TheLogOffFreesTheMachineOnTheServerAndLocks) {
    LogOnAtTheNextBar("M001", "pw");
    utility.Lock(kLockNothing);
    ASSERT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);

    driver.AnswerMessageBox(IDYES);  // "真的要注销吗？"
    std::int16_t stateAtTheBar = -1;
    LogOnAtTheNextBar("M001", "pw", [&] {
        // What the server would tell this PC starting now.
        if (const auto state = corvala.Ask(agent, NetPacket(CmdRegisterClient)))
            stateAtTheBar = state->NetInt16(0);
    });
    mainFrame->OnLogoff();
    EXPECT_TRUE(Spin([&] { return stateAtTheBar != -1; }, 10000)) << "the bar never came";
    EXPECT_EQ(stateAtTheBar, 5) << "the machine is free";
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
}

TEST_F(AgentAgainstCorvala, LogOnStatusesAsTheServerAnswersThem) {
    const struct {
        const char* card;
        const char* password;
        const char* line;
        int useMode;  // after a log-on; 0 when refused
    } cases[] = {
        {"M001", "bad", "口令不正确！", 0}, {"M009", "pw", "卡号不正确！", 0},
        {"M002", "pw", "储值金用完！", 0},  {"M001", "pw", "登录成功！", 2},
        {"0032", "xyz", "登录成功！", 1},   {"0031", "abc", "登录成功！", 2},
    };
    for (const auto& c : cases) {
        driver.Clear();
        utility.m_nClientState = CSysUtility::kLocked;
        utility.m_nUseMode = 0;
        if (c.useMode == 0) driver.AnswerMessageBox(IDOK);
        std::string line;
        CLoginDlg login(utility);
        driver.OnNextDialog([&](DialogScript& s) {
            s.Type(IDC_LOGON_CARDNO, c.card);
            s.Type(IDC_LOGON_PSWD, c.password);
            s.Click(IDOK);
            line = s.Text(IDC_LOGON_STATUS);
        });
        EXPECT_EQ(login.DoModal() == IDOK, c.useMode != 0) << c.card;
        EXPECT_EQ(line, c.line) << c.card;
        EXPECT_EQ(utility.m_nUseMode, c.useMode) << c.card;
        if (c.useMode != 0) {
            EXPECT_EQ(Account(c.card).at(0).at(0), "1") << c.card << " is at machine 1";
        }
    }
}

TEST_F(AgentAgainstCorvala, AnUnregisteredCustomerOnTheInternetIsAskedToRegister) {
    utility.m_ClientSetting.Server.RegisterRule = 1;
    bool registered = false;
    driver.OnNextDialog([&](DialogScript& bar) {
        driver.OnNextDialog([&](DialogScript& login) {
            login.Type(IDC_LOGON_CARDNO, "0031");
            login.Type(IDC_LOGON_PSWD, "abc");
            login.Click(IDOK);
            // Status 4: the log-on succeeds and the frame is asked for the registration.
            driver.AnswerMessageBox(IDOK);
            driver.OnNextDialog([&](DialogScript& registration) {
                registration.Type(IDC_REGISTER_NAME, "李四");
                registration.Type(IDC_REGISTER_CERT_ID, "110101199001011234");
                registration.Click(IDOK);
                registered = !registration.IsOpen();
            });
        });
        bar.Click(IDC_LOCKBAR_LOGON);
    });
    utility.Lock(kLockNothing);
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);
    EXPECT_EQ(utility.m_nUseMode, 2);
    ASSERT_TRUE(Spin([&] { return registered; }, 10000)) << "no registration asked for";
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "提交成功！");
    std::vector<std::vector<std::string>> rows;
    EXPECT_TRUE(base_testing::WaitUntil([&] {
        rows = corvala.Folder().Query(
            "Control.mdb",
            "SELECT r.Name, r.CertificateID, u.Registered FROM CurTab_Registry r JOIN "
            "CurTab_UserProp u ON u.UserID = r.UserID WHERE r.UserID = '0031'");
        return !rows.empty() && rows[0][2] == "3";
    })) << (rows.empty() ? "no row" : rows[0][2]);
    EXPECT_EQ(rows.at(0)[0], "李四");
    EXPECT_EQ(rows.at(0)[1], "110101199001011234");
}

TEST_F(AgentAgainstCorvala, TheServerLocksThePcItsCustomerLeft) {
    LogOnAtTheNextBar("M001", "pw");
    utility.Lock(kLockNothing);
    ASSERT_EQ(utility.m_nClientState, CSysUtility::kNormalUse);

    // The member logs on at machine 2: the server moves the account and locks this PC.
    bool barCame = false;
    LogOnAtTheNextBar("M001", "pw", [&] { barCame = true; });
    const auto moved = corvala.Ask(LoopbackAddress(4), LogonRequest("M001", "pw"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->NetInt16(0), 2);
    EXPECT_TRUE(Spin([&] { return barCame; }, 15000)) << "no lock from the server";
    EXPECT_EQ(Account("M001"), (std::vector<std::vector<std::string>>{{"1", "2", "0"}}))
        << "and back at machine 1";
}

}  // namespace
