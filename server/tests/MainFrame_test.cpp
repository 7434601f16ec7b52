// The real main frame offscreen on a program folder from the installer: its creation, the
// business-hours timer across midnight, closing, the short messages and the lost-card transfer.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>

#include <arpa/inet.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CMainFrame.h"
#include "CShortMsgDlg.h"
#include "CVerifyPswdDlg.h"
#include "ContextServices.h"
#include "DeskAccounts.h"
#include "HarroletPtr.h"
#include "UserListFixture.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_controls/LabelControl.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_testing/InstalledFolder.h"
#include "ipc/window_messenger.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "shell/recording_shell.h"
#include "shell/recording_sound_player.h"
#include "shell/shell_runner.h"
#include "shell/sound_player.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/screenshot.h"
#include "ui/tab_ctrl.h"
#include "ui/tool_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using Texts = std::vector<std::string>;

class RecordingClientManager : public ClientManagerService {
public:
    void RefreshMachine(const std::string& machineID) override { refreshed.push_back(machineID); }
    void SendCommand(std::int32_t command, const std::string& ip, const void*,
                     std::size_t) override {
        commands.push_back(std::to_string(command) + "@" + ip);
    }
    void NotifyVeddrin(const std::string& ip) override { veddrin.push_back(ip); }
    void SendShortMsg(const std::string& machineID, const std::string& text) override {
        messages.push_back(machineID + ":" + text);
    }
    void OnUseMode(const std::string&, std::int16_t) override {}
    void OnLockMachine(const std::string& machineID) override { locked.push_back(machineID); }
    void OnUpdateUserOfMachine(const std::string&, const std::string&) override {}
    void OnToRegister(const std::string&) override {}
    Texts refreshed, commands, veddrin, messages, locked;
};

class MainFrame : public ui_testing::UiTest {
protected:
    MainFrame() : clock(LocalTime(2026, 3, 14, 9, 30)) {
        shell::SetSoundPlayer(sounds);
        ui::SetProgramTitle("Nestiva4 服务版");
    }
    ~MainFrame() override { shell::SetSoundPlayer(nullptr); }
    std::unique_ptr<CMainFrame> Start() {
        FrameServices services;
        services.ClientManager = &clients;
        auto frame = std::make_unique<CMainFrame>(folder.Path(), services);
        EXPECT_EQ(frame->OnCreate(), 0);
        // A running duty, so that the duty check posted at the start reminds of nothing.
        if (frame->Context().DatabasesOpen == 1) {
            frame->Context().CurDuty.PutDutyName("早班");
            frame->Context().CurDuty.PutPrincipal("张三");
        }
        return frame;
    }
    void Tick(CMainFrame& frame, UINT id) { frame.SendMessage(WM_TIMER, id); }
    static Texts Buttons(CToolBar* bar) {
        Texts texts;
        for (int i = 0; i < bar->GetCount(); ++i) texts.push_back(bar->GetButtonText(i));
        return texts;
    }
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock;
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    RecordingClientManager clients;
};

TEST_F(MainFrame, AFirstStartBuildsTheDeskAndPublishesTheWindow) {
    auto frame = Start();
    EXPECT_EQ(frame->GetWindowText(), "Nestiva4 服务版");
    EXPECT_EQ(Buttons(frame->UserToolBar()),
              (Texts{"开户", "结帐", "登记", "方式", "预付", "短信", "详细"}));
    EXPECT_EQ(Buttons(frame->MachineToolBar()),
              (Texts{"重启", "关机", "唤醒", "监视", "传文件", "任务", "清理"}));
    EXPECT_EQ(Buttons(frame->ViewToolBar()), (Texts{"刷新列表", "用户视图", "机器视图"}));
    EXPECT_EQ(Buttons(frame->GoodsMemberToolBar()),
              (Texts{"商品", "杂费", "会员", "接班", "本班"}));
    EXPECT_TRUE(frame->GoodsMemberToolBar()->GetButtonStyle(0) & TBSTYLE_DROPDOWN);
    EXPECT_TRUE(frame->GoodsMemberToolBar()->GetButtonStyle(2) & TBSTYLE_DROPDOWN);
    EXPECT_FALSE(frame->GoodsMemberToolBar()->GetButtonStyle(1) & TBSTYLE_DROPDOWN);
    EXPECT_EQ(frame->CodeReaderLabel()->GetCaption(), "直接划卡...");
    EXPECT_EQ(frame->ReBar()->GetBandCount(), 5u);
    EXPECT_EQ(frame->ReBar()->GetRowCount(), 2u);
    auto* bar = frame->StatusBar();
    ASSERT_EQ(bar->GetCount(), 6);
    EXPECT_EQ(bar->GetPaneText(1), "顾客人数：0");
    EXPECT_EQ(bar->GetPaneText(2), "当前班次：");
    EXPECT_EQ(bar->GetPaneText(3), "负责人：");
    EXPECT_EQ(bar->GetPaneText(4), "短消息");
    EXPECT_EQ(bar->GetPaneText(5), "2026/03/14 09:30:00 星期六");
    for (UINT id : {1u, 2u, 4u, 9u, 10u}) EXPECT_TRUE(frame->HasTimer(id)) << id;
    EXPECT_FALSE(frame->HasTimer(7));  // no backup folder yet
    EXPECT_NE(frame->WindowHandle(), 0u);
    EXPECT_EQ(ipc::PublishedMainWindow(), frame->WindowHandle());
    // Without one-card the member menu has no one-card items.
    EXPECT_EQ(frame->MemberMenu()->actions().size(), 6);
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Event"), 1);
}

// The member menu as "id label" per item after the six of every cafe, "-" for a separator.
Texts OneCardItems(CMainFrame& frame) {
    Texts items;
    const QList<QAction*> actions = frame.MemberMenu()->actions();
    for (qsizetype i = 6; i < actions.size(); ++i) {
        const QAction* action = actions[i];
        const std::string label = action->text().section('\t', 0, 0).toStdString();
        items.push_back(
            action->isSeparator() ? "-" : std::to_string(ui::ActionCommand(action)) + " " + label);
    }
    return items;
}

TEST_F(MainFrame, OnlyAOneCardCafeGetsTheOneCardItemsAndOnlyItsConsolesTheLostCard) {
    folder.UseGCardDouble();
    const Texts common{"-", "32823 一卡通发行", "32824 一卡通更改口令", "32825 一卡通加为会员"};
    const Texts holiday{"-", "32826 现在是节假日"};
    Texts withLost = common;
    withLost.push_back("61350 一卡通挂失");
    withLost.insert(withLost.end(), holiday.begin(), holiday.end());
    Texts withoutLost = common;
    withoutLost.insert(withoutLost.end(), holiday.begin(), holiday.end());
    const struct {
        const char* isGCard;
        const char* console;
        Texts items;
    } cases[] = {{"0", "2", {}},       {"1", "0", withoutLost}, {"1", "1", withoutLost},
                 {"1", "2", withLost}, {"1", "3", withLost},    {"1", "4", withoutLost}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.isGCard) + "/" + row.console);
        folder.SetGCardDouble("IsGCard", row.isGCard);
        folder.SetGCardDouble("CardConsoleType", row.console);
        auto frame = Start();
        EXPECT_EQ(OneCardItems(*frame), row.items);
        frame->SendMessage(WM_CLOSESERVER);
    }
    ::unsetenv("NESTIVA_GCARD_DOUBLE");
}

TEST_F(MainFrame, AMissingDatabaseSaysSoAndClosesWithoutThePassword) {
    std::filesystem::remove(folder.PathOf("Database/Control.mdb"));
    const std::string settingsBefore = folder.Take("corvala.cfg");
    auto frame = Start();
    driver.AnswerMessageBox(IDOK);
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "数据库文件不存在或密码不正确，请重新安装服务版！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_EQ(folder.Take("corvala.cfg"), settingsBefore);
    EXPECT_EQ(ipc::PublishedMainWindow(), 0u);
}

TEST_F(MainFrame, WithoutItsDatabasesTheDeskClosesItselfAfterTheFirstUpdate) {
    std::filesystem::remove(folder.PathOf("Database/Business.mdb"));
    auto frame = Start();
    driver.AnswerMessageBox(IDOK);
    // Nobody closes it: the view's first update posted the close.
    for (int i = 0; i < 100 && !frame->IsClosed(); ++i) QApplication::processEvents();
    EXPECT_TRUE(frame->IsClosed());
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "数据库文件不存在或密码不正确，请重新安装服务版！");
    EXPECT_EQ(driver.Dialogs(), Texts{});  // no duty check
}

TEST_F(MainFrame, ACompanionThatIsNotInstalledIsNamedOnScreen) {
    auto frame = Start();
    shell::SetShell(nullptr);  // the system's own: nothing of these is installed
    const std::pair<UINT, std::string> commands[] = {
        {32821, folder.Path() + "/Mabbercot.exe"},  // the database compaction
        {32802, folder.Path() + "/help.chm"},       // help
    };
    for (const auto& [id, file] : commands) {
        driver.AnswerMessageBox(IDOK);
        ASSERT_TRUE(frame->ExecuteCommand(id)) << id;
    }
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(driver.MessageBoxes()[i].text,
                  "无法打开“" + commands[i].second + "”：没有安装或找不到该文件。");
        EXPECT_EQ(driver.MessageBoxes()[i].icon, ui::MessageIcon::Exclamation);
    }
    // Started, it says nothing.
    shell::SetShell(programs);
    ASSERT_TRUE(frame->ExecuteCommand(32821));
    EXPECT_EQ(driver.MessageBoxes().size(), 2u);
}

TEST_F(MainFrame, ClosingAsksTheAdministratorPassword) {
    auto frame = Start();
    const auto handle = frame->WindowHandle();
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsClosed());
    // The close box asks the same.
    frame->MainWindow()->show();
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    frame->MainWindow()->close();
    EXPECT_FALSE(frame->IsClosed());
    EXPECT_TRUE(frame->MainWindow()->isVisible());
    EXPECT_EQ(ipc::PublishedMainWindow(), handle);
    std::string prompt;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        prompt = script.Text(IDC_PSWD_PROMPT);
        script.Type(IDC_PSWD, frame->Context().ServerSetting.AdminPswd);
        script.Click(IDOK);
    });
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(prompt, "请输入管理员口令：");
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_EQ(ipc::PublishedMainWindow(), 0u);
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Event"), 2);
}

// Posted by an outside program to the published window: the end without a password, and
// MainWnd keeps the handle.
TEST_F(MainFrame, CloseServer) {
    auto frame = Start();
    const auto handle = frame->WindowHandle();
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(ipc::PostWindowMessage(ipc::PublishedMainWindow(), WM_CLOSESERVER, 0, 0));
    EXPECT_TRUE(base_testing::WaitUntil(
        [&] {
            QApplication::processEvents();
            return frame->IsClosed();
        },
        std::chrono::seconds(15)));
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(ipc::PublishedMainWindow(), handle);
    EXPECT_EQ(programs->Requests().back().file, "Eldroway.exe");
    // The card programs learn that the desk is gone.
    frame.reset();
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag"), 5u);
}

TEST_F(MainFrame, BusinessHoursRemindOncePerRunAndTheNightChecksEverybodyOut) {
    for (const char* value17 : {"0", "1"}) {
        SCOPED_TRACE(value17);
        timekeeping::FixClock(LocalTime(2026, 3, 14, 23, 29));
        folder.SetGCard("GCardValue17", value17);
        folder.SetGCard("NightCheckOut", "1");
        sounds = std::make_shared<shell::RecordingSoundPlayer>();
        shell::SetSoundPlayer(sounds);
        driver.MessageBoxes();
        auto frame = Start();
        OpenNormal(frame->Context(), std::string("N") + value17, timekeeping::NowDate(), 600, 1,
                   10);
        const bool on = value17[0] == '1';
        std::vector<std::string> reminders;
        auto expectReminder = [&] {
            driver.OnNextDialog([&](ui_testing::DialogScript& script) {
                reminders.push_back(script.Text(1092));
                // The next tick arrives while the reminder is open: it shows no second one.
                Tick(*frame, 2);
                script.Click(IDOK);
            });
        };
        Tick(*frame, 2);  // 23:29
        timekeeping::AdvanceClock(120);
        if (on) expectReminder();
        Tick(*frame, 2);  // 23:31
        Tick(*frame, 2);  // 23:31 again: once per run
        timekeeping::AdvanceClock(27 * 60);
        if (on) expectReminder();
        Tick(*frame, 2);  // 23:58
        Tick(*frame, 2);
        // The folder keeps the first run's customer.
        EXPECT_EQ(UsersOf(frame->Context()).GetCount(), on ? 2 : 1);
        timekeeping::AdvanceClock(3 * 60);
        Tick(*frame, 2);  // 00:01
        if (on) {
            EXPECT_EQ(
                reminders,
                (Texts{"按照国家规定，还有半小时停止营业，请作好下机准备，并在24：00准时下机！",
                       "按照国家规定，还有2分钟停止营业，请作好下机准备，并在24：00准时下机！"}));
            EXPECT_EQ(sounds->Numbers(), (std::vector<int>{803, 804}));
            EXPECT_EQ(UsersOf(frame->Context()).GetCount(), 0);
            EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_User"), 2);
        } else {
            EXPECT_TRUE(reminders.empty());
            EXPECT_TRUE(sounds->Numbers().empty());
            EXPECT_EQ(UsersOf(frame->Context()).GetCount(), 1);
        }
        // A refresh was started each tick and ends with timer 3.
        EXPECT_TRUE(frame->IsRefreshing());
        Tick(*frame, 3);
        EXPECT_FALSE(frame->IsRefreshing());
        EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "刷新结束！");
        EXPECT_TRUE(frame->HasTimer(8));
        frame->SendMessage(WM_CLOSESERVER);
    }
}

TEST_F(MainFrame, TheHolidaySwitchNeedsThePasswordAndIsWrittenAtOnce) {
    auto frame = Start();
    const std::string admin = frame->Context().ServerSetting.AdminPswd;
    // Without a one-card system the switch is out of reach, from the keyboard too.
    EXPECT_FALSE(frame->ExecuteCommand(ID_HOLIDAY));
    EXPECT_TRUE(driver.Dialogs().empty());
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    frame->OnHoliday();
    EXPECT_EQ(frame->Context().Holiday, 0);
    for (int expected : {1, 0}) {
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            script.Type(IDC_PSWD, admin);
            script.Click(IDOK);
        });
        frame->OnHoliday();
        EXPECT_EQ(frame->Context().Holiday, expected);
        EXPECT_EQ(GetPrivateProfileInt("ServerSetting", "Holiday", -1, folder.CfgPath().c_str()),
                  expected);
    }
    CCmdUI state;
    frame->OnCmdMsg(ID_HOLIDAY, &state);
    EXPECT_EQ(state.m_nCheck, 0);
    frame->Context().AllowRsvToCash = 0;
    frame->OnCmdMsg(ID_MEMBER_DRAW_CASH, &state);
    EXPECT_FALSE(state.m_bEnabled);
    frame->Context().AllowRsvToCash = 1;
    frame->OnCmdMsg(ID_MEMBER_DRAW_CASH, &state);
    EXPECT_TRUE(state.m_bEnabled);
}

TEST_F(MainFrame, AnUnreachableClientGetsTheEndOfSessionAndVeddrinHearsOfIt) {
    auto frame = Start();
    frame->SendMessage(WM_CLIENTUNREACHABLE, htonl(0x7F000105));
    EXPECT_EQ(clients.commands, (Texts{"2@127.0.1.5"}));
    EXPECT_EQ(clients.veddrin, (Texts{"127.0.1.5"}));
}

TEST_F(MainFrame, CheckOutAllAsksFirstAndLocksThePcs) {
    auto frame = Start();
    OpenNormal(frame->Context(), "001", timekeeping::NowDate() - 1.0 / 24, 120, 1, 10);
    UserOf(frame->Context(), "001").PutMachineID("PC01");
    frame->UserListModel().RefreshAllUsers();
    driver.AnswerMessageBox(IDNO);
    frame->ExecuteCommand(ID_CHECKOUT_ALL);
    EXPECT_EQ(UsersOf(frame->Context()).GetCount(), 1);
    driver.AnswerMessageBox(IDYES);
    frame->ExecuteCommand(ID_CHECKOUT_ALL);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "确定所有用户结帐吗？");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "询问");
    EXPECT_EQ(UsersOf(frame->Context()).GetCount(), 0);
    EXPECT_EQ(frame->UserList()->GetItemCount(), 0);
    EXPECT_EQ(clients.locked, (Texts{"PC01"}));
}

TEST_F(MainFrame, FileSizesWarnOnlyBeyondTheirLimits) {
    auto frame = Start();
    std::filesystem::resize_file(folder.PathOf("Database/Control.mdb"), 10485760);
    { std::ofstream(folder.PathOf("Database/MemberInfo.log")) << std::string(5242880, 'x'); }
    Tick(*frame, 9);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_FALSE(frame->HasTimer(9));
    std::filesystem::resize_file(folder.PathOf("Database/Control.mdb"), 10485761);
    { std::ofstream(folder.PathOf("Database/MemberInfo.log"), std::ios::app) << "x"; }
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    Tick(*frame, 9);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text,
              "请注意,数据库文件太大了,请使用“整理压缩数据库”功能压缩数据！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "提醒");
    EXPECT_EQ(driver.MessageBoxes()[1].text,
              "请注意,会员日志文件太大了,请重新备份会员数据并删除旧的日志文件！");
}

TEST_F(MainFrame, TheOutsideProgramsAndTheBackupAreStartedAsSet) {
    auto frame = Start();
    std::vector<std::string> started;
    for (const auto& request : programs->Requests()) started.push_back(request.file);
    EXPECT_EQ(started, (Texts{"Glimmark.exe", "Veddrin.exe"}));
    Tick(*frame, 4);
    EXPECT_EQ(programs->Requests().back().file, "Sendril.exe");
    EXPECT_EQ(programs->Requests().back().parameters,
              "1" + frame->Context().CurDuty.GetPubTitle().utf8());
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("CurrentData.dat")));
    for (const BackInfoRecord& off : {BackInfoRecord{"/backup", 5, 0}, BackInfoRecord{"", 5, 1},
                                      BackInfoRecord{"/backup", 0, 1}}) {
        frame->Context().BackInfo = off;
        frame->StartBackupTimer();
        EXPECT_FALSE(frame->HasTimer(7));
    }
    frame->Context().BackInfo = {"/backup", 5, 1};
    frame->StartBackupTimer();
    EXPECT_TRUE(frame->HasTimer(7));
    Tick(*frame, 7);
    EXPECT_EQ(programs->Requests().back().file, folder.Path() + "/Backup.exe");
    EXPECT_EQ(programs->Requests().back().parameters, "/backup");
    frame->StopBackupTimer();
    EXPECT_FALSE(frame->HasTimer(7));
}

TEST_F(MainFrame, ARefreshPollsEveryMachineAndAgainThoseThatDidNotAnswer) {
    WritePrivateProfileString("IPAddr", "Num", "2", folder.CfgPath().c_str());
    const char* ids[] = {"PC01", "PC02"};
    for (int i = 0; i < 2; ++i) {
        unsigned char record[42] = {};
        std::memcpy(record, ids[i], 4);
        const std::string ip = "127.0.9." + std::to_string(i + 1);
        std::memcpy(record + 17, ip.data(), ip.size());
        WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), record, 42,
                                  folder.CfgPath().c_str());
    }
    auto frame = Start();
    frame->RefreshMachines();
    EXPECT_EQ(clients.refreshed, (Texts{"PC01", "PC02"}));
    EXPECT_TRUE(frame->IsRefreshing());
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "正在刷新，请等待3秒钟...");
    EXPECT_TRUE(frame->HasTimer(3));
    // PC01 answered; PC02 did not.
    auto machines = InterfaceFrom<Ibus_MachinesCPtr>(frame->Context().NetPub.GetMachines());
    InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("PC01")).PutState(2);
    InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID("PC02")).PutState(1);
    Tick(*frame, 3);
    EXPECT_EQ(clients.refreshed, (Texts{"PC01", "PC02", "PC02"}));
    EXPECT_FALSE(frame->HasTimer(3));
    EXPECT_FALSE(frame->IsRefreshing());
}

class ShortMessages : public MainFrame {
protected:
    void PutNew(std::vector<ShortMsgRecord> records) {
        ASSERT_TRUE(WriteShortMsgFile(folder.PathOf("NewMsg.dat"), records));
    }
    static Texts ListTexts(ui_testing::DialogScript& script, int column) {
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_MSG_LIST));
        Texts texts;
        for (int i = 0; i < list->GetItemCount(); ++i)
            texts.push_back(list->GetItemText(i, column));
        return texts;
    }
};

TEST_F(ShortMessages, NewMessagesAreReadRepliedToAndMovedToTheHistory) {
    auto frame = Start();
    OpenNormal(frame->Context(), "001", timekeeping::NowDate(), 120, 1, 10);
    UserOf(frame->Context(), "001").PutMachineID("PC01");
    const DATE received = timekeeping::NowDate() - 400;  // another year
    PutNew({{"001", "请来一杯咖啡", received}, {"002", "网速太慢", received + 0.5}});
    // A trailing part shorter than a record is ignored.
    { std::ofstream(folder.PathOf("NewMsg.dat"), std::ios::app) << "x"; }
    Texts senders, times, shownOnHistory;
    std::string recipients;
    driver.AnswerMessageBox(IDOK);  // "请先选择消息！"
    driver.AnswerMessageBox(IDOK);  // "消息已经发出！"
    Texts canned;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        auto* box = static_cast<CComboBox*>(script.Control(IDC_MSG_TEXT));
        for (int i = 0; i < box->GetCount(); ++i) canned.push_back(box->GetLBText(i));
        senders = ListTexts(script, 0);
        times = ListTexts(script, 1);
        script.Click(IDC_MSG_REPLY);
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_MSG_LIST));
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_MSG_REPLY);
        recipients = script.Text(IDC_MSG_TO);
        script.Type(IDC_MSG_TEXT, "马上就到");
        script.Click(IDC_MSG_SEND);
        // A message arriving meanwhile is listed at once.
        ShortMsgRecord arrived{"003", "你好", timekeeping::NowDate()};
        script.Dialog().SendMessage(WM_NEWSHORTMSG, reinterpret_cast<WPARAM>(&arrived));
        EXPECT_EQ(ListTexts(script, 0).size(), 3u);
        EXPECT_EQ(frame->Context().OpenShortMsgDlg, &script.Dialog());
        auto* tabs = static_cast<CTabCtrl*>(script.Control(IDC_MSG_TABS));
        tabs->SetCurSel(1);
        tabs->onSelChange();
        shownOnHistory = ListTexts(script, 0);
        script.PressKey(IDC_MSG_LIST, Qt::Key_Escape);
    });
    frame->OnShortMsgPane();
    EXPECT_EQ(senders, (Texts{"001", "002"}));
    // The canned messages of a first start.
    EXPECT_EQ(canned, (Texts{"请不要浏览不健康的网页！", "请到服务台结帐！", "请不要大声喧哗！",
                             "请注意文明上机！"}));
    EXPECT_EQ(times[0], text::FormatDate(received, "%m/%d %H:%M:%S"));
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请先选择消息！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "消息已经发出！");
    EXPECT_EQ(recipients, "001");
    EXPECT_EQ(clients.messages, (Texts{"PC01:马上就到"}));
    EXPECT_TRUE(shownOnHistory.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("NewMsg.dat")));
    const auto history = ReadShortMsgFile(folder.PathOf("HistoryMsg.dat"));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Msg, "请来一杯咖啡");
    EXPECT_EQ(history[0].Tm, received);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(4), "无新消息");
    EXPECT_EQ(frame->Context().OpenShortMsgDlg, nullptr);
}

TEST_F(ShortMessages, AnUnwritableHistoryKeepsTheNewMessages) {
    auto frame = Start();
    PutNew({{"001", "结帐", timekeeping::NowDate()}});
    std::filesystem::create_directory(folder.PathOf("HistoryMsg.dat"));  // cannot be opened
    driver.OnNextDialog(
        [](ui_testing::DialogScript& script) { script.PressKey(IDC_MSG_LIST, Qt::Key_Escape); });
    frame->OnShortMsgPane();
    EXPECT_EQ(ReadShortMsgFile(folder.PathOf("NewMsg.dat")).size(), 1u);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(4), "无新消息");
}

TEST_F(ShortMessages, DeletingInTheHistoryKeepsTheOtherMessagesWithTheirTimes) {
    auto frame = Start();
    const DATE first = timekeeping::NowDate() - 400, second = timekeeping::NowDate() - 1;
    ASSERT_TRUE(WriteShortMsgFile(folder.PathOf("HistoryMsg.dat"),
                                  {{"001", "一", first}, {"002", "二", second}, {"003", "三", 0}}));
    bool deleteBefore = true, deleteAfter = false;
    driver.AnswerMessageBox(IDOK);   // nothing selected
    driver.AnswerMessageBox(IDNO);   // keeps every row, the file is written again
    driver.AnswerMessageBox(IDYES);  // deletes the selected rows
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        deleteBefore = script.IsEnabled(IDC_MSG_DELETE);
        auto* tabs = static_cast<CTabCtrl*>(script.Control(IDC_MSG_TABS));
        tabs->SetCurSel(1);
        tabs->onSelChange();
        deleteAfter = script.IsEnabled(IDC_MSG_DELETE);
        script.Click(IDC_MSG_DELETE);
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_MSG_LIST));
        list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDC_MSG_DELETE);
        EXPECT_EQ(ListTexts(script, 0), (Texts{"001", "002", "003"}));
        script.Click(IDC_MSG_DELETE);
        EXPECT_EQ(ListTexts(script, 0), (Texts{"001", "003"}));
        script.PressKey(IDC_MSG_LIST, Qt::Key_Escape);
    });
    frame->OnShortMsgPane();
    EXPECT_FALSE(deleteBefore);
    EXPECT_TRUE(deleteAfter);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请选择想要删除的消息！");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "真的要删除这些消息吗？");
    const auto history = ReadShortMsgFile(folder.PathOf("HistoryMsg.dat"));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Tm, first);
    EXPECT_EQ(history[1].UserID, "003");
}

class LostCard : public MainFrame {
protected:
    Texts Member(const std::string& id) {
        const auto rows = folder.Query(
            "Member.mdb",
            "SELECT MemberType, Name, RemainMoney FROM MemTab_Member WHERE MemberID = '" + id +
                "'");
        return rows.empty() ? Texts{} : rows[0];
    }
    long Points(CServerContext& context, const std::string& id) {
        return CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .GetMemberDot(id, context.ConnMember.get());
    }
};

TEST_F(LostCard, TheTransferCreditsTheNewNumberAndThenRemovesTheOld) {
    auto frame = Start();
    AddMemberRecord(frame->Context(), "O01", "会员", 50, 30);
    AddMemberRecord(frame->Context(), "N01", "金卡会员", 10, 5);
    driver.AnswerMessageBox(IDOK);
    EXPECT_TRUE(frame->TransferLostCard("O01", "N01"));
    EXPECT_EQ(driver.MessageBoxes()[0].text, "成功！");
    EXPECT_TRUE(Member("O01").empty());
    EXPECT_EQ(Member("N01"), (Texts{"金卡会员", "顾客N01", "600000"}));
    EXPECT_EQ(Points(frame->Context(), "N01"), 35);
    // A number that is no member yet becomes a copy of the old one.
    AddMemberRecord(frame->Context(), "O02", "会员", 20, 7);
    driver.AnswerMessageBox(IDOK);
    EXPECT_TRUE(frame->TransferLostCard("O02", "N02"));
    EXPECT_EQ(Member("N02"), (Texts{"会员", "顾客O02", "200000"}));
    EXPECT_EQ(Points(frame->Context(), "N02"), 7);
    driver.AnswerMessageBox(IDOK);
    EXPECT_FALSE(frame->TransferLostCard("X99", "N03"));
    EXPECT_EQ(driver.MessageBoxes().back().text, "没有找到记录！");
}

TEST_F(LostCard, AFailedCreditLeavesTheOldMemberWhole) {
    auto frame = Start();
    AddMemberRecord(frame->Context(), "O01", "会员", 50, 30);
    ASSERT_TRUE(folder.Execute("Member.mdb",
                               "CREATE TRIGGER refuse BEFORE INSERT ON MemTab_Member "
                               "WHEN NEW.MemberID = 'N01' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(frame->TransferLostCard("O01", "N01"), com::ComError);
    EXPECT_EQ(Member("O01"), (Texts{"会员", "顾客O01", "500000"}));
    EXPECT_TRUE(Member("N01").empty());
}

}  // namespace
