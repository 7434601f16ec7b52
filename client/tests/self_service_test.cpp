// The self-service dialogs through their real controls, against a simulated server on loopback.
#include <arpa/inet.h>

#include <QApplication>
#include <QDialog>

#include <fstream>
#include <sstream>

#include "AgentFixture.h"
#include "agent/AgentMessages.h"
#include "agent/MainFrame.h"
#include "res/Resource.h"
#include "selfservice/SelfServiceDlgs.h"
#include "selfservice/SelfServiceParts.h"
#include "system/ip_helper.h"
#include "system/recording_system.h"
#include "text/gbk.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui_testing/dialog_script.h"

namespace {

using ui_testing::DialogScript;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

MIB_IPFORWARDROW DefaultRoute() {
    MIB_IPFORWARDROW row{};
    row.dwForwardNextHop = inet_addr("192.168.0.1");
    row.dwForwardIfIndex = 2;
    row.dwForwardType = MIB_IPROUTE_TYPE_INDIRECT;
    row.dwForwardProto = MIB_IPPROTO_NETMGMT;
    row.dwForwardMetric1 = 10;
    return row;
}

class SelfService : public client_testing::AgentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        utility.m_pParts = &selfParts;
        utility.m_nClientState = CSysUtility::kNormalUse;
    }

    bool HasDefaultRoute() {
        for (const auto& row : pc->Routes())
            if (row.dwForwardDest == 0 && row.dwForwardMask == 0) return true;
        return false;
    }

    void ExpectBox(std::size_t index, const std::string& text, ui::MessageIcon icon) {
        ASSERT_GT(driver.MessageBoxes().size(), index);
        EXPECT_EQ(driver.MessageBoxes()[index].text, text);
        EXPECT_EQ(driver.MessageBoxes()[index].icon, icon);
    }

    CSelfServiceParts selfService;
    ClientParts selfParts{&selfService};
};

TEST_F(SelfService, MemberPasswordRepliesAsATable) {
    const struct {
        int reply;  // -1: the connection closes unanswered
        const char* text;
        ui::MessageIcon icon;
        bool stays;
    } cases[] = {
        {-1, "无法与服务器连接！", ui::MessageIcon::Stop, true},
        {1, "原口令不正确，请重新输入！", ui::MessageIcon::Exclamation, true},
        {2, "口令修改成功！", ui::MessageIcon::Information, false},
        {3, "口令修改失败！", ui::MessageIcon::Exclamation, false},
        {4, "非会员用户不能使用此功能！", ui::MessageIcon::Exclamation, false},
        {5, "该用户不存在！", ui::MessageIcon::Exclamation, false},
    };
    for (const auto& c : cases) {
        driver.Clear();
        server.ClearLog();
        if (c.reply < 0)
            server.Refuse(CmdChangeMemberPswd);
        else
            server.AnswerWith(CmdChangeMemberPswd,
                              [&](NetPacket& p) { p.SetNetInt16(0, static_cast<short>(c.reply)); });
        driver.AnswerMessageBox(IDOK);
        bool stayed = false;
        driver.OnNextDialog([&](DialogScript& s) {
            EXPECT_EQ(s.Dialog().GetWindowText(), "更改会员口令");
            s.Type(IDC_PSWD_OLD, "old12");
            s.Type(IDC_PSWD_NEW, "新口令9");
            s.Type(IDC_PSWD_REPEAT, "新口令9");
            s.Click(IDOK);
            stayed = s.IsOpen();
            if (stayed) {
                if (c.reply == 1) {
                    EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), s.Control(IDC_PSWD_OLD))
                        << c.reply;
                }
                s.Click(IDCANCEL);
            }
        });
        selfParts.ChangeMemberPswd(utility);
        EXPECT_EQ(stayed, c.stays) << c.reply;
        ExpectBox(0, c.text, c.icon);
        const auto log = server.Log();
        ASSERT_EQ(log.size(), 1u) << c.reply;
        const unsigned char* body = log[0].packet.Body();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(body)), "old12");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(body + 17)),
                  text::GbkFromUtf8("新口令9"));
        EXPECT_EQ(body[32], 0);
        EXPECT_EQ(body[33], 0);
    }
}

TEST_F(SelfService, DifferingNewPasswordsAreRefusedWithoutSending) {
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_PSWD_OLD, "a");
        s.Type(IDC_PSWD_NEW, "b1");
        s.Type(IDC_PSWD_REPEAT, "b2");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), s.Control(IDC_PSWD_NEW));
        s.Click(IDCANCEL);
    });
    selfParts.ChangeMemberPswd(utility);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
    EXPECT_EQ(driver.MessageBoxes()[0].text, "两次输入的新口令不符，请重新输入！");
    EXPECT_TRUE(server.Log().empty());
}

TEST_F(SelfService, UseModeRepliesAsATable) {
    const struct {
        int from;
        int reply;         // -1: unanswered
        const char* text;  // "" for no box
        int modeAfter;
        bool internetAfter;
    } cases[] = {
        {2, -1, "无法与服务器连接，更改失败！", 2, true},
        {2, 1, "客户机不允许更改使用方式！", 2, true},
        {2, 2, "已经超过允许更改使用方式的最大次数！", 2, true},
        {2, 3, "和原来使用方式没有变化，修改不成功！", 2, true},
        {2, 4, "更改成功！", 1, false},
        {2, 5, "", 1, true},  // the internet route stays on
        {1, 4, "更改成功！", 2, true},
        {1, 5, "", 2, true},
    };
    for (const auto& c : cases) {
        driver.Clear();
        server.ClearLog();
        pc->SetRoutes({DefaultRoute()});
        if (c.from == 1) {
            ASSERT_EQ(utility.SetInternetRoute(FALSE), 0);
        }
        ASSERT_EQ(HasDefaultRoute(), c.from == 2);
        utility.m_nUseMode = c.from;
        if (c.reply < 0)
            server.Refuse(CmdChangeUseMode);
        else
            server.AnswerWith(CmdChangeUseMode,
                              [&](NetPacket& p) { p.SetNetInt16(0, static_cast<short>(c.reply)); });
        if (*c.text) driver.AnswerMessageBox(IDOK);
        bool closed = false;
        driver.OnNextDialog([&](DialogScript& s) {
            EXPECT_EQ(s.Text(IDC_MODE_CURRENT), c.from == 1 ? "局域网" : "互联网");
            EXPECT_EQ(s.Text(IDC_MODE_NEW), c.from == 1 ? "互联网" : "局域网");
            s.Click(IDOK);
            closed = !s.IsOpen();
            if (!closed) s.Click(IDCANCEL);
        });
        selfParts.ChangeUseMode(utility);
        EXPECT_TRUE(closed);
        if (*c.text) {
            ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.from << " " << c.reply;
            EXPECT_EQ(driver.MessageBoxes()[0].text, c.text);
        } else {
            EXPECT_TRUE(driver.MessageBoxes().empty());
        }
        EXPECT_EQ(utility.m_nUseMode, c.modeAfter) << c.from << " " << c.reply;
        EXPECT_EQ(HasDefaultRoute(), c.internetAfter) << c.from << " " << c.reply;
        const auto log = server.Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].packet.NetInt16(0), c.from == 1 ? 2 : 1);
    }
}

TEST_F(SelfService, UseModeRefusalsBeforeTheDialog) {
    // A mode neither LAN nor internet closes at once.
    utility.m_nUseMode = 0;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) { EXPECT_FALSE(s.IsOpen()); });
    selfParts.ChangeUseMode(utility);
    ExpectBox(0, "当前无法使用！", ui::MessageIcon::Exclamation);

    driver.Clear();
    utility.m_nUseMode = 1;
    utility.m_nClientState = CSysUtility::kAdministratorUse;
    driver.AnswerMessageBox(IDOK);
    selfParts.ChangeUseMode(utility);
    ExpectBox(0, "当前使用状态不允许更改使用方式！", ui::MessageIcon::Exclamation);

    driver.Clear();
    utility.m_ClientSetting.Server.AllowChangeUseMode = 0;
    driver.AnswerMessageBox(IDOK);
    selfParts.ChangeUseMode(utility);
    ExpectBox(0, "本机不允许顾客自己更改使用方式，请联系服务员！", ui::MessageIcon::Exclamation);
    EXPECT_TRUE(server.Log().empty());
}

TEST_F(SelfService, RegistrationSendsTheRecordAtItsOffsets) {
    utility.m_ClientSetting.Server.RegisterRule = 1;
    server.Answer(CmdSubmitRegisterInfo,
                  [](const NetPacket&) { return std::optional<NetPacket>(); });
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), s.Control(IDC_REGISTER_NAME));
        EXPECT_EQ(s.Text(IDC_REGISTER_CERT_TYPE), "身份证");
        EXPECT_EQ(s.Text(IDC_REGISTER_COUNTRY), "中国");
        auto* types = static_cast<CComboBox*>(s.Control(IDC_REGISTER_CERT_TYPE));
        EXPECT_EQ(types->GetCount(), 10);
        s.Type(IDC_REGISTER_NAME, "张三");
        s.SelectIndex(IDC_REGISTER_CERT_TYPE, 6);  // 护照
        s.Type(IDC_REGISTER_CERT_ID, "G12345678");
        s.Type(IDC_REGISTER_COMPANY, "网吧");
        // 27 ASCII bytes and a Chinese character: the cut at 28 bytes drops it whole.
        s.Type(IDC_REGISTER_DETAIL, std::string(27, 'd') + "中");
        s.Click(IDOK);
        EXPECT_FALSE(s.IsOpen());
    });
    utility.AskRegister();
    ExpectBox(0, "提交成功！", ui::MessageIcon::Information);
    ASSERT_TRUE(server.WaitFor(CmdSubmitRegisterInfo));
    const auto log = server.Log();
    const unsigned char* body = log[0].packet.Body();
    auto slot = [&](std::size_t offset) {
        return std::string(reinterpret_cast<const char*>(body + offset));
    };
    EXPECT_EQ(slot(0), text::GbkFromUtf8("张三"));
    EXPECT_EQ(slot(31), "94");
    EXPECT_EQ(slot(34), "G12345678");
    EXPECT_EQ(slot(53), text::GbkFromUtf8("网吧"));
    EXPECT_EQ(slot(84), text::GbkFromUtf8("中国"));
    EXPECT_EQ(slot(95), std::string(27, 'd'));
    for (std::size_t i = 122; i < 126; ++i) EXPECT_EQ(body[i], 0) << i;
}

TEST_F(SelfService, RegistrationRecordCutsAtTheSlots) {
    const NetPacket packet =
        PacketOf(CmdSubmitRegisterInfo,
                 CClientRegisterDlg::BuildRegisterInfo(
                     "n", "未知证件", "1", "c", "中华人民共和国的国家", std::string(30, 'x')));
    const unsigned char* body = packet.Body();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[31])), "00");
    // The country is cut to 10 bytes, five whole characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[84])),
              text::GbkFromUtf8("中华人民共"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[95])), std::string(28, 'x'));
    EXPECT_EQ(body[123], 0);
    EXPECT_EQ(body[124], 0);
}

TEST_F(SelfService, RegistrationOnlyWhenRequiredAndAFailureKeepsTheDialog) {
    utility.m_ClientSetting.Server.RegisterRule = 2;
    utility.AskRegister();
    EXPECT_TRUE(driver.Dialogs().empty());

    utility.m_ClientSetting.Server.RegisterRule = 1;
    utility.m_ClientSetting.Server.ServerIPAddr = client_testing::LoopbackAddress(9);  // nobody
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_REGISTER_NAME, "李四");
        s.Click(IDOK);
        EXPECT_TRUE(s.IsOpen());
        s.Click(IDCANCEL);
    });
    utility.AskRegister();
    ExpectBox(0, "无法连接服务器！", ui::MessageIcon::Stop);
}

class SelfCheckOut : public SelfService {
protected:
    void SetUp() override {
        SelfService::SetUp();
        runtime = folder.Path("run");
        ::setenv("NESTIVA_RUNTIME", runtime.c_str(), 1);
        mainFrame = std::make_unique<CMainFrame>(utility, selfParts);
        ASSERT_TRUE(mainFrame->OnCreate());
        utility.m_nClientState = CSysUtility::kNormalUse;
        utility.m_strUserNo = "A0012";
    }
    void TearDown() override {
        mainFrame.reset();
        ::unsetenv("NESTIVA_RUNTIME");
    }
    void AnswerConsumeInfo(std::int64_t cash) {
        server.AnswerWith(CmdGetConsumeInfo, [cash](NetPacket& p) {
            p.SetNetInt16(0, 1);
            text::DateParts start{2026, 1, 1, 7, 5, 30, 0, 0};
            double date = 0;
            text::PartsToDate(start, &date);
            p.SetDate(8, date);
            p.SetCurrency(16, 51234);    // 5.1234
            p.SetCurrency(24, 1000000);  // 100
            p.SetCurrency(32, cash);
            p.SetText(40, 96, "积点：120");
        });
    }
    std::string runtime;
    std::unique_ptr<CMainFrame> mainFrame;
};

TEST_F(SelfCheckOut, ViewModeShowsTheFieldsAsFormatted) {
    AnswerConsumeInfo(0);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "查看消费信息");
        EXPECT_EQ(s.Text(IDC_CONSUME_START), "2026/01/01 07:05");
        EXPECT_EQ(s.Text(IDC_CONSUME_FEE), "￥5.12");
        EXPECT_EQ(s.Text(IDC_CONSUME_BALANCE), "￥100.00");
        EXPECT_EQ(s.Text(IDC_CONSUME_CASH), "￥0.00");
        EXPECT_EQ(s.Text(IDC_CONSUME_POINTS), "积点：120");
        EXPECT_EQ(s.Text(IDOK), "确定");
        EXPECT_FALSE(s.IsEnabled(IDCANCEL));
        s.Click(IDOK);
    });
    mainFrame->OnConsumeInfo();
    EXPECT_EQ(driver.Dialogs().size(), 1u);
    EXPECT_EQ(server.Commands(), (std::vector<std::uint32_t>{CmdGetConsumeInfo}));
}

TEST_F(SelfCheckOut, CashDueRefusesWithoutSendingTheCheckOut) {
    AnswerConsumeInfo(100);
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDOK), "结帐");
        EXPECT_TRUE(s.IsEnabled(IDCANCEL));
        s.Click(IDOK);
    });
    mainFrame->OnSelfCheckOut();
    ExpectBox(0, "对不起，你需要支付现金，请到服务台结帐！", ui::MessageIcon::Exclamation);
    EXPECT_EQ(server.Commands(), (std::vector<std::uint32_t>{CmdGetConsumeInfo}));
}

TEST_F(SelfCheckOut, YesSendsTheCheckOutAndStatusOneLocksWithTheAction) {
    AnswerConsumeInfo(0);
    server.AnswerWith(CmdSelfCheckOut, [](NetPacket& p) { p.SetNetInt16(0, 1); });
    utility.m_ClientSetting.Server.CheckOutAction = 4;
    std::vector<WPARAM> locks;
    mainFrame->OnMessage(WM_LOCKPC, [&](WPARAM w, LPARAM) -> LRESULT {
        locks.push_back(w);
        return 0;
    });
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    driver.AnswerMessageBox(IDYES);
    mainFrame->OnSelfCheckOut();
    EXPECT_EQ(driver.MessageBoxes().at(0).text, "真的要结帐吗？");
    EXPECT_EQ(server.Commands(), (std::vector<std::uint32_t>{CmdGetConsumeInfo, CmdSelfCheckOut}));
    EXPECT_TRUE(client_testing::Spin([&] { return !locks.empty(); }));
    EXPECT_EQ(locks, (std::vector<WPARAM>{4}));
}

TEST_F(SelfCheckOut, ShortMessagesComeAndGo) {
    // A message while the dialog is closed: the windows are minimised, the dialog opens with it.
    pc->SetWindows({{11, 4001, true}});
    folder.Put("MsgDef.txt", text::GbkFromUtf8("请送一杯茶\r\n帮我开空调\r\n"));
    bool opened = false;
    std::vector<std::string> lines;
    driver.OnNextDialog([&](DialogScript& s) {
        opened = true;
        auto* list = static_cast<CListCtrl*>(s.Control(IDC_MSG_LIST));
        for (int i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i, 0));
        auto* texts = static_cast<CComboBox*>(s.Control(IDC_MSG_TEXT));
        EXPECT_EQ(texts->GetCount(), 2);
        EXPECT_EQ(s.Dialog().Dialog()->focusWidget(), texts);
        // A second message while it is open adds a line.
        timekeeping::AdvanceClock(65);
        utility.ReceiveShortMsg("第二条");
        EXPECT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(1, 0), "08:01:05\t第二条");
        // Sending reaches the server's datagram port.
        driver.AnswerMessageBox(IDOK);
        s.Retype(IDC_MSG_TEXT, "要一瓶水");
        s.Click(IDC_MSG_SEND);
        EXPECT_TRUE(s.IsOpen());
        s.Click(IDCANCEL);
    });
    NetPacket message(CmdShortMsg);
    message.SetText(0, NetPacket::kBodySize, "欢迎光临");
    ASSERT_TRUE(server.Command(agent, message));
    ASSERT_TRUE(client_testing::Spin([&] { return opened; }, 5000));
    EXPECT_EQ(lines, (std::vector<std::string>{"08:00:00\t欢迎光临"}));
    bool minimised = false;
    for (const auto& r : pc->Requests()) minimised |= r == "Minimize 11";
    EXPECT_TRUE(minimised);
    EXPECT_EQ(utility.m_pShortMsgDlg, nullptr);
    ASSERT_TRUE(server.WaitFor(CmdShortMsg));
    for (const auto& r : server.Log())
        if (r.cmd == CmdShortMsg) {
            EXPECT_EQ(r.port, netport::ServerDatagram);
            EXPECT_EQ(r.packet.Text(0, NetPacket::kBodySize), "要一瓶水");
        }
    EXPECT_EQ(FileBytes(folder.Path("Msg.txt")),
              text::GbkFromUtf8("08:00:00\t欢迎光临\n08:01:05\t第二条\n"));
    selfParts.DeleteShortMsgs(utility);
    EXPECT_FALSE(std::ifstream(folder.Path("Msg.txt")).good());
}

TEST_F(SelfService, ShortMessageWithoutAServerSaysSo) {
    utility.m_ClientSetting.Server.ServerIPAddr = "0.0.0.0";
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_MSG_TEXT, "hello");
        s.Click(IDC_MSG_SEND);
        s.Click(IDCANCEL);
    });
    selfParts.ShowShortMsgDialog(utility);
    ExpectBox(0, "无法连接服务器！", ui::MessageIcon::Stop);
}

TEST_F(SelfService, TimeUpFollowsItsSetting) {
    const struct {
        int action;
        bool dialog;
        bool locks;
    } cases[] = {{1, false, false}, {2, false, true}, {3, true, false}, {0, true, false}};
    for (const auto& c : cases) {
        driver.Clear();
        frame.posted.clear();
        frame.Record(WM_LOCKPC);
        utility.m_ClientSetting.Server.TimeUpAction = static_cast<short>(c.action);
        bool topmost = false;
        if (c.dialog) {
            driver.OnNextDialog([&](DialogScript& s) {
                EXPECT_EQ(s.Dialog().GetWindowText(), "定时到");
                topmost = (s.Dialog().GetExStyle() & WS_EX_TOPMOST) != 0;
                s.Click(IDOK);
            });
        }
        selfParts.ShowReminder(utility, 1);
        EXPECT_EQ(driver.Dialogs().size(), c.dialog ? 1u : 0u) << c.action;
        EXPECT_EQ(topmost, c.dialog);
        const auto posted = Posted();
        EXPECT_EQ(!posted.empty() && posted.back() == std::make_pair(WM_LOCKPC, WPARAM{2}), c.locks)
            << c.action;
    }
    // Nothing while the lock bar is up.
    utility.m_bLockBar = 1;
    driver.Clear();
    selfParts.ShowReminder(utility, 2);
    EXPECT_TRUE(driver.Dialogs().empty());
}

TEST_F(SelfService, BalanceLowStaysOnTopEverySecond) {
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "金额快不足了");
        EXPECT_NE(s.Text(IDC_NOTICE_TEXT).find("您的预付款已经不足"), std::string::npos);
        s.Dialog().SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_TRUE(
            s.WaitUntil([&] { return (s.Dialog().GetExStyle() & WS_EX_TOPMOST) != 0; }, 15000));
        s.Click(IDOK);
    });
    selfParts.ShowReminder(utility, 2);
}

TEST_F(SelfService, UseStateAndItsTexts) {
    utility.m_strUserNo = "A0012";
    utility.m_nUseMode = 2;
    utility.m_StartTime = timekeeping::Now() - 75 * 60 - 30;
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_STATE_USER), "A0012");
        EXPECT_EQ(s.Text(IDC_STATE_MODE), "互联网");
        EXPECT_EQ(s.Text(IDC_STATE_START), "2026/01/01 06:44:30");
        EXPECT_EQ(s.Text(IDC_STATE_USED), "1小时15分钟");
        EXPECT_EQ(s.Text(IDC_STATE_STATE), "正常使用状态");
        s.Click(IDOK);
    });
    selfParts.ShowUseState(utility);
    utility.m_nClientState = CSysUtility::kAdministratorUse;
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_STATE_USER), "");
        EXPECT_EQ(s.Text(IDC_STATE_STATE), "管理员使用状态");
        s.Click(IDOK);
    });
    selfParts.ShowUseState(utility);
    EXPECT_EQ(CUseStateDlg::UsedTimeText(59), "59分钟");
    EXPECT_EQ(CUseStateDlg::UsedTimeText(60), "1小时0分钟");
    EXPECT_EQ(CSysUtility::UseModeText(3), "");
    EXPECT_EQ(CSysUtility::UseStateText(0), "临时使用状态");
    EXPECT_EQ(CSysUtility::CertificateCode("其他证件"), "99");
}

}  // namespace
