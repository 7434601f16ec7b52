// The main view and the frame's commands, offscreen on a program folder from the installer:
// the menu bar, accelerators and toolbars as a table of commands and their enabling, what
// each command opens, starts or sends, the machine confirmations, sorting, typed card codes,
// the settings follow-up and the hand-over.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "CCodeReaderEventSink.h"
#include "CCorvalaView.h"
#include "CMainFrame.h"
#include "CSettingSheet.h"
#include "CVerifyPswdDlg.h"
#include "CodeReaderDesk.h"
#include "DeskAccounts.h"
#include "OpenNormalUserDlgs.h"
#include "OtherDialogs.h"
#include "SmallDialogs.h"
#include "UserListFixture.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "shell/recording_shell.h"
#include "shell/recording_sound_player.h"
#include "shell/sound_player.h"
#include "ui/command_prompts.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using Texts = std::vector<std::string>;

// Records the machine commands; its machine view is three rows M1 to M3.
class RecordingClients : public ClientManagerService {
public:
    void RefreshMachine(const std::string& machineID) override { Add("refresh " + machineID); }
    void SendCommand(std::int32_t command, const std::string& ip, const void*,
                     std::size_t) override {
        Add("command " + std::to_string(command) + "@" + ip);
    }
    void NotifyVeddrin(const std::string&) override {}
    void SendShortMsg(const std::string&, const std::string&) override {}
    void OnUseMode(const std::string& machineID, std::int16_t mode) override {
        Add("usemode " + machineID + " " + std::to_string(mode));
    }
    void OnLockMachine(const std::string&) override {}
    void OnUpdateUserOfMachine(const std::string&, const std::string&) override {}
    void OnToRegister(const std::string&) override {}
    void ShowMachineView() override {
        context->NetPub.PutActiveView(2);
        list->DeleteAllItems();
        for (const char* machine : {"M1", "M2", "M3"}) list->InsertItem(99, machine);
        Add("show machines");
    }
    void FillMachineList() override { Add("fill"); }
    void SortMachines(int column) override { Add("sort " + std::to_string(column)); }
    void RebootClient(const std::string& m) override { Add("reboot " + m); }
    void ShutdownClient(const std::string& m) override { Add("shutdown " + m); }
    void WakeUpClient(const std::string& m) override { Add("wake " + m); }
    void CaptureScreen(const std::string& m) override { Add("capture " + m); }
    void CopyFileToClient(const std::string& m, const std::string& source,
                          const std::string& target) override {
        Add("copy " + m + " " + source + ">" + target);
    }
    void RunOnClient(const std::string& m, const std::string& path) override {
        Add("run " + m + " " + path);
    }
    void CleanClient(const std::string& m, std::int16_t choice) override {
        Add("clean " + m + " " + std::to_string(choice));
    }
    void Add(const std::string& what) { calls.push_back(what); }
    Texts calls;
    CServerContext* context = nullptr;
    CListCtrl* list = nullptr;
};

class CodeRecorder : public CodeReaderEventHandler {
public:
    void OnNormalUserCmd(const std::string& userID, std::int16_t) override {
        opened.push_back(userID);
    }
    void OnRefresh(const std::string& buffer) override { shown.push_back(buffer); }
    Texts opened, shown;
};

class MainView : public ui_testing::UiTest {
protected:
    MainView() : clock(LocalTime(2026, 3, 14, 9, 30)) {
        shell::SetSoundPlayer(sounds);
        ui::SetProgramTitle("Nestiva4 服务版");
        FrameServices services;
        services.ClientManager = &clients;
        frame = std::make_unique<CMainFrame>(folder.Path(), services);
        EXPECT_EQ(frame->OnCreate(), 0);
        clients.context = &frame->Context();
        clients.list = frame->UserList();
        // The duty check posted by the first update finds no duty name.
        driver.OnNextDialog([](ui_testing::DialogScript&) {});
        QApplication::processEvents();
        EXPECT_EQ(driver.Dialogs().size(), 1u);
        reminder = driver.Dialogs().empty() ? "" : driver.Dialogs()[0];
        driver.Clear();
    }
    ~MainView() override {
        frame->SendMessage(WM_CLOSESERVER);
        shell::SetSoundPlayer(nullptr);
    }
    CServerContext& Context() { return frame->Context(); }
    bool BandShown(UINT band) {
        REBARBANDINFO info;
        info.fMask = RBBIM_STYLE;
        frame->ReBar()->GetBandInfo(band, &info);
        return (info.fStyle & RBBS_HIDDEN) == 0;
    }
    CListCtrl* List() { return frame->UserList(); }
    void SelectRows(std::initializer_list<int> rows) {
        for (int row = 0; row < List()->GetItemCount(); ++row)
            List()->SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows) List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    void OpenThree() {
        OpenNormal(Context(), "003", timekeeping::NowDate() - 5.0 / 1440, 0, 2, 5);
        OpenNormal(Context(), "001", timekeeping::NowDate() - 65.0 / 1440, 120, 1, 10);
        OpenNormal(Context(), "002", timekeeping::NowDate() - 30.0 / 1440, 0, 2, 20);
        frame->UserListModel().InitUserCharges();
        frame->UserListModel().ShowUserView();
    }
    Texts Column0() {
        Texts texts;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            texts.push_back(List()->GetItemText(row, 0));
        return texts;
    }
    bool PressKey(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return frame->TranslateAccelerator(&event) != FALSE;
    }
    void AnswerPassword(const std::string& password) {
        driver.OnNextDialog([password](ui_testing::DialogScript& script) {
            script.Type(IDC_PSWD, password);
            script.Click(IDOK);
        });
    }
    void Cancel() {
        driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock;
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
    std::shared_ptr<shell::RecordingSoundPlayer> sounds =
        std::make_shared<shell::RecordingSoundPlayer>();
    RecordingClients clients;
    std::unique_ptr<CMainFrame> frame;
    std::string reminder;
};

// Every item of the menu bar as "menu/submenu/text=id", the text with its key.
void CollectItems(const QMenu* menu, const std::string& path, Texts& items) {
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            items.push_back(path + "-");
        } else if (action->menu() != nullptr) {
            CollectItems(action->menu(), path + action->text().toStdString() + "/", items);
        } else {
            items.push_back(path + action->text().toStdString() + "=" +
                            std::to_string(ui::ActionCommand(action)));
        }
    }
}

TEST_F(MainView, TheMenuBarHoldsEveryCommandWithItsTextAndKey) {
    Texts items;
    for (const QAction* menu : frame->MainWindow()->menuBar()->actions())
        CollectItems(menu->menu(), menu->text().toStdString() + "/", items);
    const Texts expected = {"用户(&U)/开户...\tCtrl+N=32771",
                            "用户(&U)/结帐...\tCtrl+P=32772",
                            "用户(&U)/-",
                            "用户(&U)/登记...=32773",
                            "用户(&U)/方式...=32774",
                            "用户(&U)/预付...=32775",
                            "用户(&U)/短信...\tCtrl+M=32776",
                            "用户(&U)/-",
                            "用户(&U)/详细...=32777",
                            "机器(&C)/重启\tCtrl+R=32778",
                            "机器(&C)/关机\tCtrl+C=32779",
                            "机器(&C)/唤醒=32780",
                            "机器(&C)/-",
                            "机器(&C)/监视=32820",
                            "机器(&C)/传文件...=32782",
                            "机器(&C)/任务...=32783",
                            "机器(&C)/清理...=32784",
                            "查看(&V)/刷新列表\tF5=32785",
                            "查看(&V)/用户视图\tF6=32786",
                            "查看(&V)/机器视图\tF7=32787",
                            "营运(&R)/小商品/现金现结...=32814",
                            "营运(&R)/小商品/储值卡现结...=32815",
                            "营运(&R)/小商品/结帐时结算...=32816",
                            "营运(&R)/杂费...=32790",
                            "营运(&R)/会员/会员开户...\tAlt+1=32813",
                            "营运(&R)/会员/会员增值服务.../储值卡会员加金额...\tAlt+3=32793",
                            "营运(&R)/会员/会员增值服务.../包时间会员延长有效期...\tAlt+4=32819",
                            "营运(&R)/会员/更改会员口令...\tAlt+5=32794",
                            "营运(&R)/会员/会员提取现金...\tAlt+6=32822",
                            "营运(&R)/会员/查询会员资料...\tAlt+7=32795",
                            "营运(&R)/会员/会员卡挂失...=32830",
                            "营运(&R)/-",
                            "营运(&R)/交接班...\tCtrl+E=32796",
                            "营运(&R)/本班数据...=32806",
                            "营运(&R)/-",
                            "营运(&R)/所有用户结帐=32827",
                            "营运(&R)/当前允许包时间会员登录=32829",
                            "管理(&M)/会员管理...=32798",
                            "管理(&M)/小卖部管理...=32799",
                            "管理(&M)/营业数据管理...\tCtrl+Q=32800",
                            "管理(&M)/远程查帐管理.../重新发送交接班数据...=32817",
                            "管理(&M)/远程查帐管理.../更改帐号密码...=32818",
                            "管理(&M)/-",
                            "管理(&M)/系统设置...\tCtrl+S=32801",
                            "管理(&M)/-",
                            "管理(&M)/整理压缩数据库...=32821",
                            "帮助(&H)/内容...\tF1=32802",
                            "帮助(&H)/网上技术支持=32803",
                            "帮助(&H)/-",
                            "帮助(&H)/关于Nestiva4...=32804"};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(ui::CommandPrompt(32771), "建立新用户帐号。");
    EXPECT_EQ(ui::CommandPrompt(32820), "截取客户机屏幕图象。");
    EXPECT_EQ(ui::CommandPrompt(32830), "会员卡挂失");
}

TEST_F(MainView, EachCommandIsEnabledOnlyInItsView) {
    OpenThree();
    struct Case {
        UINT id;
        bool users, machines;
    } cases[] = {{32771, true, false},  {32772, true, false},  {32773, true, false},
                 {32774, true, false},  {32775, true, false},  {32776, true, false},
                 {32777, true, false},  {32778, false, true},  {32779, false, true},
                 {32780, false, true},  {32782, false, true},  {32783, false, true},
                 {32784, false, true},  {32820, false, true},  {32785, true, true},
                 {32786, true, true},   {32787, true, true},   {32790, true, true},
                 {32796, true, true},   {32801, true, true},   {32804, true, true},
                 {32813, true, true},   {32814, true, true},   {32815, true, true},
                 {32816, true, true},   {32793, true, true},   {32819, true, true},
                 {32822, true, true},   {32823, false, false}, {32824, false, false},
                 {32825, false, false}, {32826, false, false}, {ID_GCARD_LOST, false, false}};
    for (const bool selected : {false, true}) {
        SelectRows(selected ? std::initializer_list<int>{0} : std::initializer_list<int>{});
        for (const Case& c : cases) EXPECT_EQ(frame->IsCommandEnabled(c.id), c.users) << c.id;
    }
    ASSERT_TRUE(frame->ExecuteCommand(32787));
    EXPECT_EQ(Context().NetPub.GetActiveView(), 2);
    EXPECT_FALSE(BandShown(0));
    EXPECT_TRUE(BandShown(1));
    for (const Case& c : cases) EXPECT_EQ(frame->IsCommandEnabled(c.id), c.machines) << c.id;
    // A disabled command's key does nothing: Ctrl+N asks no number in the machine view, and
    // the one-card keys do nothing without a one-card system.
    EXPECT_TRUE(PressKey(Qt::Key_N, Qt::ControlModifier));
    EXPECT_TRUE(PressKey(Qt::Key_8, Qt::AltModifier));
    EXPECT_TRUE(PressKey(Qt::Key_0, Qt::AltModifier));
    EXPECT_TRUE(driver.Dialogs().empty());
    // The same view again rebuilds nothing; the user view puts the user rows back.
    ASSERT_TRUE(PressKey(Qt::Key_F7, Qt::NoModifier));
    EXPECT_EQ(clients.calls, Texts{"show machines"});
    ASSERT_TRUE(PressKey(Qt::Key_F6, Qt::NoModifier));
    EXPECT_EQ(Context().NetPub.GetActiveView(), 1);
    EXPECT_TRUE(BandShown(0));
    EXPECT_FALSE(BandShown(1));
    EXPECT_EQ(List()->GetItemCount(), 3);
}

TEST_F(MainView, CommandsOpenTheirDialogsAndStartTheCompanions) {
    OpenThree();
    // Dialogs, each cancelled.
    const std::pair<UINT, const char*> dialogs[] = {
        {32771, "开户"}, {32772, "多人结帐"}, {32775, "开户"}, {32790, "杂费"}, {32804, "关于"}};
    for (const auto& [id, caption] : dialogs) {
        driver.Clear();
        // The driver closes a dialog its script leaves open.
        driver.OnNextDialog([](ui_testing::DialogScript&) {});
        EXPECT_TRUE(frame->ExecuteCommand(id)) << id;
        ASSERT_EQ(driver.Dialogs().size(), 1u) << id;
        EXPECT_NE(driver.Dialogs()[0].find(caption), std::string::npos)
            << id << " " << driver.Dialogs()[0];
    }
    // Without a selected row the user commands say so; the short message opens without
    // recipients.
    SelectRows({});
    for (UINT id : {32773u, 32774u, 32777u}) {
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(id);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << id;
        EXPECT_EQ(driver.MessageBoxes()[0].text, "请先选择用户！");
    }
    // The companions, each from the program folder, with the operator events.
    const int events = folder.CountRows("Business.mdb", "BusTab_Event");
    // Those the frame started at its creation.
    const std::size_t outside = programs->Requests().size();
    for (UINT id : {32800u, 32798u, 32799u, 32806u, 32821u, 32817u}) frame->ExecuteCommand(id);
    Texts started;
    const auto requests = programs->Requests();  // a copy: the recorder hands out its list by value
    for (std::size_t i = outside; i < requests.size(); ++i) {
        const auto& request = requests[i];
        started.push_back(request.file.substr(request.file.rfind('/') + 1) + " " +
                          request.parameters);
    }
    EXPECT_EQ(started, (Texts{"Findarr.exe ", "Member.exe ", "Commodity.exe ", "Shiftglass.exe ",
                              "Mabbercot.exe 1", "Sendril.exe 9"}));
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Event"), events + 3);
    // The upload password change needs the owner's password.
    Cancel();
    frame->ExecuteCommand(32818);
    EXPECT_EQ(programs->Requests().size(), outside + 6);
    AnswerPassword(Context().ServerSetting.OwnerPswd);
    frame->ExecuteCommand(32818);
    ASSERT_EQ(programs->Requests().size(), outside + 7);
    EXPECT_EQ(programs->Requests().back().parameters, "10");
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Event"), events + 4);
    // Help, and the support page only once the installation names one.
    frame->ExecuteCommand(32802);
    frame->ExecuteCommand(32803);
    ASSERT_EQ(programs->Requests().size(), outside + 8);
    EXPECT_NE(programs->Requests()[outside + 7].file.find("help.chm"), std::string::npos);
    WritePrivateProfileString("Install", "SupportPage", "http://127.0.0.1/support.html",
                              folder.PathOf("install.cfg").c_str());
    frame->ExecuteCommand(32803);
    ASSERT_EQ(programs->Requests().size(), outside + 9);
    EXPECT_EQ(programs->Requests()[outside + 8].file, "Iexplore.exe");
    EXPECT_EQ(programs->Requests()[outside + 8].parameters, "http://127.0.0.1/support.html");
}

TEST_F(MainView, MachineCommandsConfirmAndGoToEachSelectedMachineInOrder) {
    frame->ExecuteCommand(32787);
    clients.calls.clear();
    SelectRows({});
    for (UINT id : {32778u, 32779u, 32780u, 32782u, 32783u, 32784u}) {
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        frame->ExecuteCommand(id);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << id;
        EXPECT_EQ(driver.MessageBoxes()[0].text, "请先选择机器！");
    }
    SelectRows({0, 2});
    const std::pair<UINT, const char*> confirmations[] = {{32778, "真的重新启动这些计算机吗？"},
                                                          {32779, "真的关闭这些计算机吗？"},
                                                          {32780, "真的唤醒这些计算机吗？"}};
    for (const auto& [id, text] : confirmations) {
        driver.Clear();
        driver.AnswerMessageBox(IDNO);
        frame->ExecuteCommand(id);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, text);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
        driver.AnswerMessageBox(IDYES);
        frame->ExecuteCommand(id);
    }
    EXPECT_EQ(clients.calls, (Texts{"reboot M1", "reboot M3", "shutdown M1", "shutdown M3",
                                    "wake M1", "wake M3"}));
    clients.calls.clear();
    // The clean dialog with both boxes cleared sends nothing and asks nothing.
    driver.Clear();
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        script.Click(IDC_CLEAN_TEMP);
        script.Click(IDC_CLEAN_HISTORY);
        script.Click(IDOK);
    });
    frame->ExecuteCommand(32784);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // The commands with a dialog ask after it: "否" sends nothing, "是" goes to each machine.
    const struct {
        UINT id;
        std::function<void(ui_testing::DialogScript&)> fill;
        const char* question;
    } asked[] = {
        {32784, [](ui_testing::DialogScript&) {}, "真的清理这些计算机吗？"},
        {32783,
         [](ui_testing::DialogScript& script) { script.Type(IDC_TASK_PATH, "c:\\tools\\fix.exe"); },
         "真的让这些计算机执行任务吗？"},
        {32782,
         [](ui_testing::DialogScript& script) {
             script.Type(IDC_SOURCE_FILE, "\\\\desk\\share\\a.txt");
             script.Type(IDC_TARGET_FILE, "D:\\a.txt");
         },
         "真的往这些计算机传送文件吗？"}};
    for (const auto& a : asked) {
        for (const int answer : {IDNO, IDYES}) {
            driver.Clear();
            driver.OnNextDialog([&a](ui_testing::DialogScript& script) {
                a.fill(script);
                script.Click(IDOK);
            });
            driver.AnswerMessageBox(answer);
            const std::size_t sent = clients.calls.size();
            frame->ExecuteCommand(a.id);
            ASSERT_EQ(driver.MessageBoxes().size(), 1u) << a.id;
            EXPECT_EQ(driver.MessageBoxes()[0].text, a.question);
            EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
            if (answer == IDNO) {
                EXPECT_EQ(clients.calls.size(), sent) << a.id;
            }
        }
    }
    EXPECT_EQ(clients.calls,
              (Texts{"clean M1 3", "clean M3 3", "run M1 c:\\tools\\fix.exe",
                     "run M3 c:\\tools\\fix.exe", "copy M1 \\\\desk\\share\\a.txt>D:\\a.txt",
                     "copy M3 \\\\desk\\share\\a.txt>D:\\a.txt"}));
    clients.calls.clear();
    // The capture goes to the first selected machine and locks itself for 3 s.
    frame->ExecuteCommand(32820);
    EXPECT_EQ(clients.calls, Texts{"capture M1"});
    EXPECT_FALSE(frame->IsCommandEnabled(32820));
    frame->SendMessage(WM_TIMER, 6);
    EXPECT_TRUE(frame->IsCommandEnabled(32820));
    // Without a selection it still locks.
    SelectRows({});
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32820);
    EXPECT_TRUE(frame->CaptureLocked());
}

TEST_F(MainView, HeaderClicksSortTheShownViewAndTypedCodesReachTheCodeReader) {
    OpenThree();
    frame->View()->OnColumnClick(0);
    EXPECT_EQ(Column0(), (Texts{"001", "002", "003"}));
    frame->ExecuteCommand(32787);
    frame->View()->OnColumnClick(2);
    EXPECT_EQ(clients.calls.back(), "sort 2");

    CodeRecorder codes;
    Context().CodeReaderSink->SetHandler(&codes);
    frame->ExecuteCommand(32786);
    // Typed into the list as the card reader or the operator types.
    ui_testing::TypeInto(List(), "123");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(List(), &enter);
    // The open-account command feeds the code reader the same way.
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        script.Type(IDC_OPEN_USER_ID, "456");
        script.Click(IDOK);
    });
    frame->ExecuteCommand(32771);
    EXPECT_EQ(codes.opened, (Texts{"123", "456"}));
    Context().CodeReaderSink->SetHandler(nullptr);
}

TEST_F(MainView, SettingsRebuildTheMachinesAndTheHandOverAsksItsPassword) {
    auto leaveOpen = [this] { driver.OnNextDialog([](ui_testing::DialogScript&) {}); };
    // The sheet, cancelled, marked as having changed the machines or not.
    auto sheet = [this](bool changed) {
        driver.OnNextDialog([changed](ui_testing::DialogScript& script) {
            static_cast<CSettingSheet&>(script.Dialog()).m_MachinesChanged = changed ? 1 : 0;
        });
    };
    Cancel();
    frame->ExecuteCommand(32801);
    EXPECT_EQ(driver.Dialogs(), Texts{"验证口令"});
    // The duty has no name yet: reminded after every OK of the password.
    driver.Clear();
    AnswerPassword(Context().ServerSetting.AdminPswd);
    sheet(true);
    leaveOpen();
    frame->ExecuteCommand(32801);
    EXPECT_EQ(clients.calls, (Texts{"fill", "sort -1"}));
    EXPECT_TRUE(frame->IsRefreshing());
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "系统设置", "提醒"}));
    clients.calls.clear();
    driver.Clear();
    AnswerPassword(Context().ServerSetting.AdminPswd);
    sheet(false);
    leaveOpen();
    frame->ExecuteCommand(32801);
    EXPECT_TRUE(clients.calls.empty());
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "系统设置", "提醒"}));
    EXPECT_EQ(reminder, "提醒");

    // The hand-over: straight to its dialog without a password, else through it.
    Context().AdvDuty.HandOverPswd = "";
    driver.Clear();
    leaveOpen();
    ASSERT_TRUE(PressKey(Qt::Key_E, Qt::ControlModifier));
    EXPECT_EQ(driver.Dialogs(), Texts{"交接班"});
    Context().AdvDuty.HandOverPswd = "shift";
    driver.Clear();
    Cancel();
    frame->ExecuteCommand(32796);
    EXPECT_EQ(driver.Dialogs(), Texts{"验证口令"});
    driver.Clear();
    AnswerPassword("shift");
    leaveOpen();
    frame->ExecuteCommand(32796);
    EXPECT_EQ(driver.Dialogs(), (Texts{"验证口令", "交接班"}));
    // A click on the duty pane opens the change of the duty, one on the message pane the
    // short messages.
    driver.Clear();
    frame->MainWindow()->resize(1000, 500);
    frame->MainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->MainWindow()));
    for (int pane : {2, 4}) {
        leaveOpen();
        CStatusBar* bar = frame->GetStatusBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->GetItemRect(pane).center());
    }
    EXPECT_EQ(driver.Dialogs(), (Texts{"更改当前班次名称和负责人", "短消息"}));
}

TEST_F(MainView, TheToolbarDropDownsShowTheGoodsAndMemberMenus) {
    std::vector<UINT> run;
    for (UINT id : {32814u, 32813u}) frame->DeskCommands[id] = [&run, id] { run.push_back(id); };
    driver.AnswerPopupMenu(32814);
    ui_testing::ClickToolBarArrow(*frame->GoodsMemberToolBar(), 32789);
    driver.AnswerPopupMenu(32813);
    ui_testing::ClickToolBarArrow(*frame->GoodsMemberToolBar(), 61232);
    ASSERT_EQ(driver.PopupMenus().size(), 2u);
    std::vector<UINT> goods;
    for (const auto& item : driver.PopupMenus()[0].items) goods.push_back(item.id);
    EXPECT_EQ(goods, (std::vector<UINT>{32814, 32815, 32816}));
    std::vector<UINT> member;
    for (const auto& item : driver.PopupMenus()[1].items)
        if (item.id != 0) member.push_back(item.id);
    EXPECT_EQ(member, (std::vector<UINT>{32813, 32793, 32819, 32794, 32822, 32795, 32830}));
    EXPECT_EQ(run, (std::vector<UINT>{32814, 32813}));
}

// The member commands' keys run the same checks as their items: the attendant's password first,
// and nothing at all while the command is disabled.
TEST_F(MainView, MemberKeysAskWhatTheirItemsAsk) {
    Context().ServerSetting.AttendantPswd = "att";
    const std::pair<Qt::Key, UINT> keys[] = {
        {Qt::Key_1, 32813}, {Qt::Key_3, 32793}, {Qt::Key_4, 32819}, {Qt::Key_6, 32822}};
    for (const auto& [key, id] : keys) {
        Texts asked;
        for (const bool byKey : {true, false}) {
            driver.Clear();
            driver.OnNextDialog([&asked](ui_testing::DialogScript& script) {
                asked.push_back(script.Text(IDC_PSWD_PROMPT));
                script.Click(IDCANCEL);
            });
            if (byKey)
                EXPECT_TRUE(PressKey(key, Qt::AltModifier)) << id;
            else
                EXPECT_TRUE(frame->ExecuteCommand(id)) << id;
            EXPECT_EQ(driver.Dialogs(), Texts{"验证口令"}) << id;
        }
        EXPECT_EQ(asked, (Texts{"请输入服务员口令：", "请输入服务员口令："})) << id;
    }
    // Without cash withdrawals neither the key nor the item asks anything.
    Context().AllowRsvToCash = 0;
    driver.Clear();
    EXPECT_FALSE(frame->IsCommandEnabled(32822));
    PressKey(Qt::Key_6, Qt::AltModifier);
    frame->ExecuteCommand(32822);
    EXPECT_TRUE(driver.Dialogs().empty());
}

TEST_F(MainView, UserCommandsCheckTheUserOfTheSelectedRow) {
    OpenThree();
    UsersOf(Context()).AddStafferUser("S01", Context().StafferUserTypeName,
                                      timekeeping::NowDate() - 10.0 / 1440,
                                      Context().ConnControl.get());
    frame->UserListModel().ShowUserView();
    auto select = [this](const std::string& id) {
        const Texts rows = Column0();
        const auto found = std::find(rows.begin(), rows.end(), id);
        ASSERT_NE(found, rows.end()) << id;
        SelectRows({static_cast<int>(found - rows.begin())});
    };
    auto leaveOpen = [this] { driver.OnNextDialog([](ui_testing::DialogScript&) {}); };
    auto typeNumber = [this](const std::string& id) {
        driver.OnNextDialog([id](ui_testing::DialogScript& script) {
            script.Type(IDC_OPEN_USER_ID, id);
            script.Click(IDOK);
        });
    };
    select("001");
    leaveOpen();
    frame->ExecuteCommand(32773);
    leaveOpen();
    frame->ExecuteCommand(32777);
    leaveOpen();
    List()->onDoubleClick(List()->GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(driver.Dialogs(), (Texts{"身份登记", "用户详细信息", "用户详细信息"}));
    driver.Clear();
    select("S01");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32773);
    typeNumber("999");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32775);
    typeNumber("S01");
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32775);
    typeNumber("002");
    leaveOpen();
    frame->ExecuteCommand(32775);
    Texts messages;
    for (const auto& box : driver.MessageBoxes()) messages.push_back(box.text);
    EXPECT_EQ(messages, (Texts{"“工作人员用户”和“局域网”使用方式不用登记！", "该用户不存在！",
                               "工作人员用户不能使用此功能！"}));
    EXPECT_EQ(driver.Dialogs().back(), "增加预付款和更新定时");

    // The use mode: asked first, changed only on Yes.
    driver.Clear();
    select("001");
    driver.AnswerMessageBox(IDNO);
    frame->ExecuteCommand(32774);
    EXPECT_EQ(UserOf(Context(), "001").GetUseMode(), 2);
    driver.AnswerMessageBox(IDYES);
    frame->ExecuteCommand(32774);
    ASSERT_GE(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "当前使用方式是“互联网”，是否改为“局域网”？");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "确认");
    EXPECT_EQ(UserOf(Context(), "001").GetUseMode(), 1);
    // The change's event reached the client manager through the sink, once.
    EXPECT_EQ(std::count_if(clients.calls.begin(), clients.calls.end(),
                            [](const std::string& call) { return call.rfind("usemode", 0) == 0; }),
              1);
    // And back.
    driver.Clear();
    driver.AnswerMessageBox(IDYES);
    frame->ExecuteCommand(32774);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "当前使用方式是“局域网”，是否改为“互联网”？");
    EXPECT_EQ(UserOf(Context(), "001").GetUseMode(), 2);
    // Staff keep their use mode.
    driver.Clear();
    select("S01");
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(32774);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "该用户不能更改使用方式！");
    EXPECT_EQ(UserOf(Context(), "S01").GetUseMode(), 2);
}

TEST_F(MainView, TheRightButtonMenuIsThatOfTheShownView) {
    std::vector<std::vector<UINT>> menus;
    for (const UINT view : {32786u, 32787u}) {
        frame->ExecuteCommand(view);
        driver.AnswerPopupMenu(0);
        frame->View()->OnContextMenu(QPoint(10, 10));
        std::vector<UINT> ids;
        for (const auto& item : driver.PopupMenus().back().items)
            if (item.id != 0) ids.push_back(item.id);
        menus.push_back(ids);
    }
    EXPECT_EQ(menus[0], (std::vector<UINT>{32771, 32772, 32773, 32774, 32775, 32776, 32777}));
    EXPECT_EQ(menus[1], (std::vector<UINT>{32778, 32779, 32780, 32820, 32782, 32783, 32784}));
}

// A cafe with a one-card system: the one-card object is the test double, registered in the
// folder's registry before the frame starts.
class OneCardView : public ui_testing::UiTest {
protected:
    OneCardView() {
        folder.UseGCardDouble();
        folder.SetGCardDouble("IsGCard", "1");
        folder.SetGCardDouble("CardConsoleType", "2");
    }
    ~OneCardView() override { ::unsetenv("NESTIVA_GCARD_DOUBLE"); }
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{LocalTime(2026, 3, 14, 9, 30)};
};

TEST_F(OneCardView, TheOneCardItemsAndKeysAreThere) {
    CMainFrame frame(folder.Path());
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    ASSERT_NE(frame.Context().GCard.GetIsGCard(), 0);
    std::vector<UINT> ids;
    for (const QAction* action : frame.MemberMenu()->actions())
        ids.push_back(ui::ActionCommand(action));
    const std::vector<UINT> tail(ids.end() - 7, ids.end());
    EXPECT_EQ(tail, (std::vector<UINT>{0, 32823, 32824, 32825, ID_GCARD_LOST, 0, 32826}));
    for (UINT id : {32823u, 32824u, 32825u, 32826u, static_cast<UINT>(ID_GCARD_LOST)})
        EXPECT_TRUE(frame.IsCommandEnabled(id)) << id;
    bool issued = false;
    frame.DeskCommands[32823] = [&issued] { issued = true; };
    QKeyEvent alt8(QEvent::KeyPress, Qt::Key_8, Qt::AltModifier);
    EXPECT_TRUE(frame.TranslateAccelerator(&alt8));
    EXPECT_TRUE(issued);
    driver.AnswerPopupMenu(0);
    ui_testing::ClickToolBarArrow(*frame.GoodsMemberToolBar(), 61232);
    ASSERT_EQ(driver.PopupMenus().size(), 1u);
    std::vector<UINT> member;
    for (const auto& item : driver.PopupMenus()[0].items)
        if (item.id != 0) member.push_back(item.id);
    ASSERT_GE(member.size(), 5u);
    EXPECT_EQ(std::vector<UINT>(member.end() - 5, member.end()),
              (std::vector<UINT>{32823, 32824, 32825, ID_GCARD_LOST, 32826}));
    frame.SendMessage(WM_CLOSESERVER);
}

// Runs no command while recording: keeps the id an item, button or key would run.
class RoutingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI) override {
        if (cmdUI != nullptr || !recording) return CMainFrame::OnCmdMsg(id, cmdUI);
        ran.push_back(id);
        return TRUE;
    }
    bool recording = false;
    std::vector<UINT> ran;
};

// Every id of the menu bar with the key its text shows ("" for none).
void CollectKeyedIds(const QMenu* menu, std::map<UINT, std::string>& ids) {
    for (const QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            CollectKeyedIds(action->menu(), ids);
        } else if (!action->isSeparator()) {
            const QString text = action->text();
            const auto tab = text.indexOf('\t');
            ids[ui::ActionCommand(action)] = tab < 0 ? "" : text.mid(tab + 1).toStdString();
        }
    }
}

TEST_F(OneCardView, EveryItemButtonAndKeyReachesItsHandler) {
    RoutingFrame frame(folder.Path());
    ASSERT_EQ(frame.OnCreate(), 0);
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    AttachCardDesk(frame);
    std::map<UINT, std::string> ids;
    for (const QAction* menu : frame.MainWindow()->menuBar()->actions())
        CollectKeyedIds(menu->menu(), ids);
    for (const CToolBar* bar : {frame.UserToolBar(), frame.MachineToolBar(), frame.ViewToolBar(),
                                frame.GoodsMemberToolBar()}) {
        for (int i = 0; i < bar->GetCount(); ++i)
            if (bar->GetItemID(i) != ID_SEPARATOR) ids.emplace(bar->GetItemID(i), "");
    }
    ids.emplace(ID_PANE_DUTY, "");
    ids.emplace(ID_PANE_SHORT_MSG, "");
    for (const auto& [id, key] : ids) EXPECT_TRUE(frame.CommandHandled(id)) << id;
    // The commands other desks fill: each has its handler once the card desk is attached.
    for (const UINT id : {32813u, 32814u, 32815u, 32816u, 32793u, 32819u, 32822u, 32823u, 32824u,
                          32825u, static_cast<UINT>(ID_GCARD_LOST)}) {
        EXPECT_EQ(ids.count(id), 1u) << id;
        const auto found = frame.DeskCommands.find(id);
        EXPECT_TRUE(found != frame.DeskCommands.end() && found->second) << id;
    }
    // The member record, password and lost-card commands open their dialogs through the hooks.
    EXPECT_TRUE(frame.RunMemberIDDlg && frame.RunMemberInfoDlg && frame.RunMemberPswdDlg &&
                frame.RunMemberCardLostDlg);
    for (const UINT id : {32794u, 32795u, static_cast<UINT>(ID_MEMBER_CARD_LOST)})
        EXPECT_EQ(ids.count(id), 1u) << id;
    // Each key shown in a menu runs that item's command, in the view where it is enabled.
    std::set<UINT> keyed;
    for (const UINT view : {32786u, 32787u}) {
        frame.ExecuteCommand(view);
        frame.recording = true;
        for (const auto& [id, key] : ids) {
            if (key.empty()) continue;
            const QKeyCombination combination = QKeySequence(QString::fromStdString(key))[0];
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            frame.ran.clear();
            EXPECT_TRUE(frame.TranslateAccelerator(&press)) << key;
            if (!frame.ran.empty()) {
                EXPECT_EQ(frame.ran, std::vector<UINT>{id}) << key;
                keyed.insert(id);
            }
        }
        frame.recording = false;
    }
    std::set<UINT> withKeys;
    for (const auto& [id, key] : ids)
        if (!key.empty()) withKeys.insert(id);
    EXPECT_EQ(keyed, withKeys);
    EXPECT_EQ(withKeys.size(), 21u);
    frame.SendMessage(WM_CLOSESERVER);
}

}  // namespace
