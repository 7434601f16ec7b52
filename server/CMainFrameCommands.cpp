// The frame's menu bar, accelerators, status texts, the command table with its enabling rules,
// and the commands the frame carries out itself.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "CCorvalaView.h"
#include "CMainFrame.h"
#include "CMemberDesk.h"
#include "CSettingSheet.h"
#include "CVerifyPswdDlg.h"
#include "DutyDialogs.h"
#include "OtherDialogs.h"
#include "SmallDialogs.h"
#include "StringTable.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_settings/InstallSettings.h"
#include "shell/shell_runner.h"
#include "ui/command_prompts.h"
#include "ui/list_ctrl.h"
#include "ui/rebar.h"
#include "ui/tool_bar.h"

namespace {

constexpr int kShowNormal = 1;
constexpr int kShow = 5;

struct Prompt {
    UINT id;
    const char* text;
};

constexpr Prompt kPrompts[] = {
    {32771, "建立新用户帐号。"},
    {32772, "多人结帐。"},
    {32773, "上网用户身份登记"},
    {32774, "更改使用方式（“互联网”或“局域网”）"},
    {32775, "增加预付款或更改定时"},
    {32776, "查看或发送短消息"},
    {32777, "查看用户详细信息"},
    {32778, "重新启动客户机"},
    {32779, "关闭客户机"},
    {32780, "远程唤醒客户机"},
    {32782, "发送指定文件到客户机指定目录"},
    {32783, "要求客户机执行指定程序"},
    {32784, "清理客户机临时文件或IE历史记录"},
    {32785, "刷新列表并纠正客户机使用权限"},
    {32786, "切换到用户视图"},
    {32787, "切换到机器视图"},
    {32789, "出售小商品"},
    {32790, "收取杂费"},
    {32793, "会员增加储值金"},
    {32794, "修改会员口令"},
    {32795, "查询会员信息"},
    {32796, "交接班"},
    {32798, "会员管理"},
    {32799, "小卖部管理"},
    {32800, "营业数据查询"},
    {32801, "系统设置"},
    {32802, "查看帮助内容"},
    {32803, "网上技术支持"},
    {32804, "关于Nestiva4"},
    {32806, "查看本班营业数据"},
    {32813, "会员开户..."},
    {32817, "重新发送交接班数据"},
    {32818, "更改网上查帐帐号密码"},
    {32820, "截取客户机屏幕图象。"},
    {32823, "网吧一卡通卡发行"},
    {32824, "网吧一卡通卡更改口令"},
    {32825, "网吧一卡通卡加为会员"},
    {32826, "寒假、暑假或春节"},
    {32827, "所有用户结帐"},
    {32829, "设置当前是否允许包时间会员登录"},
    {32830, "会员卡挂失"},
};

struct Accelerator {
    const char* keys;
    UINT id;
};

constexpr Accelerator kAccelerators[] = {
    {"Alt+0", 32825},  {"Alt+1", 32813},  {"Alt+3", 32793},  {"Alt+4", 32819},  {"Alt+5", 32794},
    {"Alt+6", 32822},  {"Alt+7", 32795},  {"Alt+8", 32823},  {"Alt+9", 32824},  {"Ctrl+C", 32779},
    {"Ctrl+E", 32796}, {"Ctrl+M", 32776}, {"Ctrl+N", 32771}, {"Ctrl+P", 32772}, {"Ctrl+Q", 32800},
    {"Ctrl+R", 32778}, {"Ctrl+S", 32801}, {"F1", 32802},     {"F5", 32785},     {"F6", 32786},
    {"F7", 32787},
};

// An item of a menu: a command with its text, a separator (id 0, no text) or a submenu (id 0
// with a text, its items following up to the matching end).
struct Item {
    UINT id;
    const char* text;
};
constexpr Item kSeparator{0, nullptr};
constexpr Item kEnd{0, ""};

constexpr Item kUserItems[] = {{32771, "开户...\tCtrl+N"},
                               {32772, "结帐...\tCtrl+P"},
                               kSeparator,
                               {32773, "登记..."},
                               {32774, "方式..."},
                               {32775, "预付..."},
                               {32776, "短信...\tCtrl+M"},
                               kSeparator,
                               {32777, "详细..."}};
constexpr Item kMachineItems[] = {
    {32778, "重启\tCtrl+R"}, {32779, "关机\tCtrl+C"}, {32780, "唤醒"},    kSeparator,
    {32820, "监视"},         {32782, "传文件..."},    {32783, "任务..."}, {32784, "清理..."}};
constexpr Item kViewItems[] = {
    {32785, "刷新列表\tF5"}, {32786, "用户视图\tF6"}, {32787, "机器视图\tF7"}};
constexpr Item kGoodsItems[] = {
    {32814, "现金现结..."}, {32815, "储值卡现结..."}, {32816, "结帐时结算..."}};
constexpr Item kMemberItems[] = {{32813, "会员开户...\tAlt+1"},
                                 {0, "会员增值服务..."},
                                 {32793, "储值卡会员加金额...\tAlt+3"},
                                 {32819, "包时间会员延长有效期...\tAlt+4"},
                                 kEnd,
                                 {32794, "更改会员口令...\tAlt+5"},
                                 {32822, "会员提取现金...\tAlt+6"},
                                 {32795, "查询会员资料...\tAlt+7"},
                                 {32830, "会员卡挂失..."}};
constexpr Item kManageItems[] = {{32798, "会员管理..."},
                                 {32799, "小卖部管理..."},
                                 {32800, "营业数据管理...\tCtrl+Q"},
                                 {0, "远程查帐管理..."},
                                 {32817, "重新发送交接班数据..."},
                                 {32818, "更改帐号密码..."},
                                 kEnd,
                                 kSeparator,
                                 {32801, "系统设置...\tCtrl+S"},
                                 kSeparator,
                                 {32821, "整理压缩数据库..."}};
constexpr Item kHelpItems[] = {
    {32802, "内容...\tF1"}, {32803, "网上技术支持"}, kSeparator, {32804, "关于Nestiva4..."}};

// The money-taking commands other desks carry out.
constexpr UINT kDeskCommandIds[] = {32813, 32814, 32815, 32816, 32793,        32819,
                                    32822, 32823, 32824, 32825, ID_GCARD_LOST};

}  // namespace

namespace {

template <std::size_t N>
void AddItems(CMainFrame& frame, QMenu* menu, const Item (&items)[N]) {
    std::vector<QMenu*> menus{menu};
    for (const Item& item : items) {
        if (item.id != 0) {
            frame.AddMenuCommand(menus.back(), item.id, item.text);
        } else if (item.text == nullptr) {
            frame.AddMenuSeparator(menus.back());
        } else if (*item.text == '\0') {
            menus.pop_back();
        } else {
            menus.push_back(frame.AddSubMenu(menus.back(), item.text));
        }
    }
}

}  // namespace

void CMainFrame::AddGCardItems(QMenu* menu) {
    if (m_Context.DatabasesOpen != 1 || m_Context.GCard.GetIsGCard() == 0) return;
    AddMenuSeparator(menu);
    AddMenuCommand(menu, ID_GCARD_ISSUE, LoadResourceString(61343) + "\tAlt+8");
    AddMenuCommand(menu, ID_GCARD_PSWD, LoadResourceString(61345) + "\tAlt+9");
    AddMenuCommand(menu, ID_GCARD_ADD_MEMBER, LoadResourceString(61344) + "\tAlt+0");
    const LONG console = m_Context.GCard.GetCardConsoleType();
    if (console == 2 || console == 3)
        AddMenuCommand(menu, ID_GCARD_LOST, LoadResourceString(61349));
    AddMenuSeparator(menu);
    AddMenuCommand(menu, ID_HOLIDAY, LoadResourceString(61346));
}

void CMainFrame::BuildMenu() {
    AddItems(*this, AddMenu("用户(&U)"), kUserItems);
    AddItems(*this, AddMenu("机器(&C)"), kMachineItems);
    AddItems(*this, AddMenu("查看(&V)"), kViewItems);
    QMenu* operate = AddMenu("营运(&R)");
    AddItems(*this, AddSubMenu(operate, "小商品"), kGoodsItems);
    AddMenuCommand(operate, 32790, "杂费...");
    memberMenu_ = AddSubMenu(operate, "会员");
    AddItems(*this, memberMenu_, kMemberItems);
    AddGCardItems(memberMenu_);
    AddMenuSeparator(operate);
    AddMenuCommand(operate, 32796, "交接班...\tCtrl+E");
    AddMenuCommand(operate, 32806, "本班数据...");
    AddMenuSeparator(operate);
    AddMenuCommand(operate, ID_CHECKOUT_ALL, "所有用户结帐");
    AddMenuCommand(operate, ID_ALLOW_LIMITTM, "当前允许包时间会员登录");
    AddItems(*this, AddMenu("管理(&M)"), kManageItems);
    AddItems(*this, AddMenu("帮助(&H)"), kHelpItems);
    for (const Accelerator& accelerator : kAccelerators)
        AddAccelerator(accelerator.keys, accelerator.id);
    m_wndGoodsToolBar->onDropDown = [this](UINT id, const QRect&) { OnToolbarDropDown(id); };
}

std::unique_ptr<QMenu> CMainFrame::LoadViewMenu(int popup) {
    auto menu = std::make_unique<QMenu>(MainWindow());
    if (popup == 1)
        AddItems(*this, menu.get(), kMachineItems);
    else
        AddItems(*this, menu.get(), kUserItems);
    return menu;
}

std::unique_ptr<QMenu> CMainFrame::LoadDropDownMenu(UINT button) {
    auto menu = std::make_unique<QMenu>(MainWindow());
    if (button == 32789) {
        AddItems(*this, menu.get(), kGoodsItems);
    } else {
        AddItems(*this, menu.get(), kMemberItems);
        AddGCardItems(menu.get());
    }
    return menu;
}

void CMainFrame::OnToolbarDropDown(UINT id) {
    if (id != 32789 && id != 61232) return;
    QRect button;
    m_wndGoodsToolBar->GetItemRect(m_wndGoodsToolBar->CommandToIndex(id), &button);
    const QPoint corner = m_wndGoodsToolBar->mapToGlobal(button.bottomLeft());
    std::unique_ptr<QMenu> menu = LoadDropDownMenu(id);
    trackedDropDown_ = menu.get();
    TrackPopupMenu(menu.get(), QPoint(corner.x(), corner.y() + 1));
    trackedDropDown_ = nullptr;
}

void CMainFrame::RegisterCommands() {
    for (const Prompt& prompt : kPrompts) ui::SetCommandPrompt(prompt.id, prompt.text);

    auto activeView = [this] {
        return m_Context.DatabasesOpen == 1 ? m_Context.NetPub.GetActiveView() : 0;
    };
    OnUpdateCommandRange(32771, 32777, [activeView](CCmdUI* ui) { ui->Enable(activeView() == 1); });
    OnUpdateCommandRange(32778, 32784, [activeView](CCmdUI* ui) { ui->Enable(activeView() == 2); });
    OnUpdateCommandId(32820, [this, activeView](CCmdUI* ui) {
        ui->Enable(m_CaptureLock == 0 && activeView() == 2);
    });
    OnCommandId(32785, [this] { RefreshMachines(); });
    OnUpdateCommandId(32785, [this](CCmdUI* ui) { ui->Enable(m_Refreshing == 0); });
    OnCommandId(32786, [this] { OnUserView(); });
    OnCommandId(32787, [this] { OnMachineView(); });
    OnCommandId(32789, [this] { OnToolbarDropDown(32789); });
    OnCommandId(61232, [this] { OnToolbarDropDown(61232); });
    OnCommandId(32790, [this] { OnOtherCharge(); });
    for (const UINT id : kDeskCommandIds) OnCommandId(id, [this, id] { RunDeskCommand(id); });
    AddMemberDeskCommands();
    OnCommandId(32794, [this] { OnMemberPswd(); });
    OnCommandId(32795, [this] { OnMemberInfo(); });
    OnCommandId(32796, [this] { OnExchangeDuty(); });
    OnCommandId(32806, [this] { StartCompanion("Shiftglass.exe", nullptr); });
    OnCommandId(32798, [this] {
        StartCompanion("Member.exe", nullptr);
        m_Context.AddEvent(1);
    });
    OnCommandId(32799, [this] {
        StartCompanion("Commodity.exe", nullptr);
        m_Context.AddEvent(2);
    });
    OnCommandId(32800, [this] {
        StartCompanion("Findarr.exe", nullptr);
        m_Context.AddEvent(4);
    });
    OnCommandId(32817, [this] { StartCompanion("Sendril.exe", "9"); });
    OnCommandId(32818, [this] { OnChangeUploadPswd(); });
    OnCommandId(32801, [this] { OnSettings(); });
    OnCommandId(32821, [this] { StartCompanion("Mabbercot.exe", "1"); });
    OnCommandId(32802, [this] { OnHelpContents(); });
    OnCommandId(32803, [this] { OnSupportPage(); });
    OnCommandId(32804, [this] { OnAbout(); });
    OnCommandId(ID_PANE_DUTY, [this] { OnDutyPane(); });
    // Without a one-card system its commands stay out of reach of the keyboard too.
    auto gcard = [this] {
        return m_Context.DatabasesOpen == 1 && m_Context.GCard.GetIsGCard() != 0;
    };
    OnUpdateCommandRange(ID_GCARD_ISSUE, ID_GCARD_ADD_MEMBER,
                         [gcard](CCmdUI* ui) { ui->Enable(gcard()); });
    OnUpdateCommandId(ID_GCARD_LOST, [gcard](CCmdUI* ui) { ui->Enable(gcard()); });
    for (const UINT id : {32813u, 32794u})
        OnUpdateCommandId(id, [this](CCmdUI* ui) { OnUpdateMemberKeyCmd(ui); });
    OnUpdateCommandId(ID_HOLIDAY, [this, gcard](CCmdUI* ui) {
        ui->Enable(gcard());
        ui->SetCheck(m_Context.Holiday != 0);
    });

    ConnectMemberDialogs();
}

void CMainFrame::OnUpdateMemberKeyCmd(CCmdUI* ui) {
    // Menu item and key alike; without open databases there are no one-card rules to ask.
    ui->Enable(m_Context.DatabasesOpen == 1 && m_Context.GCard.GetAllowNewByKey() != 0);
}

void CMainFrame::RunDeskCommand(UINT id) {
    const auto found = DeskCommands.find(id);
    if (found != DeskCommands.end() && found->second) found->second();
}

void CMainFrame::AddMemberDeskCommands() {
    // The member and goods commands, each on a desk of its own run.
    constexpr std::pair<UINT, void (CMemberDesk::*)()> kMemberCommands[] = {
        {32813, &CMemberDesk::OnNewMember},          {32793, &CMemberDesk::OnMemberAddRsv},
        {32819, &CMemberDesk::OnExtendValidDate},    {32822, &CMemberDesk::OnMemberDrawCash},
        {32814, &CMemberDesk::OnSellGoodsCash},      {32815, &CMemberDesk::OnSellGoodsRsv},
        {32816, &CMemberDesk::OnSellGoodsToAccount},
    };
    for (const auto& [id, command] : kMemberCommands)
        DeskCommands[id] = [this, command] { (CMemberDesk(*this).*command)(); };
}

void CMainFrame::StartCompanion(const char* program, const char* parameter) {
    const std::string path = m_Context.ProgramFolder + "/" + program;
    OpenForOperator(path, parameter, parameter != nullptr ? kShow : kShowNormal);
}

void CMainFrame::OpenForOperator(const std::string& file, const char* parameter, int show) {
    if (ShellExecute(nullptr, "open", file.c_str(), parameter, nullptr, show) > 32) return;
    // The operator asked for it: a program or file that is not installed is said on screen.
    MessageBox("无法打开“" + file + "”：没有安装或找不到该文件。", "提示",
               MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnUserView() {
    if (m_Context.DatabasesOpen != 1 || m_Context.NetPub.GetActiveView() == 1) return;
    m_wndReBar->ShowBand(1, FALSE);
    m_wndReBar->ShowBand(0, TRUE);
    m_UserListModel.ShowUserView();
}

void CMainFrame::OnMachineView() {
    if (m_Context.DatabasesOpen != 1 || m_Context.NetPub.GetActiveView() == 2) return;
    m_wndReBar->ShowBand(0, FALSE);
    m_wndReBar->ShowBand(1, TRUE);
    if (services_.ClientManager) {
        services_.ClientManager->ShowMachineView();
    } else {
        // Without a network service the view still switches, with no rows.
        m_Context.NetPub.PutActiveView(2);
        list_->DeleteAllItems();
    }
}

void CMainFrame::OnOtherCharge() {
    COtherChargeDlg dialog(m_Context, this);
    dialog.DoModal();
}

void CMainFrame::OnExchangeDuty() {
    const std::string& password = m_Context.AdvDuty.HandOverPswd;
    if (!password.empty()) {
        CVerifyPswdDlg dialog(5, password, this);
        if (dialog.DoModal() != IDOK) return;
    }
    CExchangeDutyDlg dialog(m_Context, Panes(), this);
    dialog.DoModal();
}

void CMainFrame::OnMemberInfo() {
    std::string memberID;
    if (!RunMemberIDDlg || !RunMemberIDDlg(memberID)) return;
    if (RunMemberInfoDlg) RunMemberInfoDlg(memberID);
}

void CMainFrame::OnMemberPswd() {
    std::string memberID;
    if (!RunMemberIDDlg || !RunMemberIDDlg(memberID)) return;
    if (RunMemberPswdDlg) RunMemberPswdDlg(memberID);
}

DutyPanes& CMainFrame::Panes() {
    if (!dutyPanes_) dutyPanes_ = std::make_unique<StatusBarDutyPanes>(m_wndStatusBar);
    return *dutyPanes_;
}

void CMainFrame::OnDutyPane() {
    CChangeDutyDlg dialog(m_Context, Panes(), this);
    dialog.DoModal();
}

void CMainFrame::ShowDutyReminder() {
    CDutyRemindDlg dialog(m_Context, Panes(), this);
    dialog.DoModal();
}

void CMainFrame::StartCaptureLock() {
    m_CaptureLock = 1;
    SetTimer(6, 3000);
}

void CMainFrame::OnSettings() {
    CVerifyPswdDlg password(1, m_Context.ServerSetting.AdminPswd, this);
    if (password.DoModal() != IDOK) return;
    m_Context.AddEvent(3);
    bool machinesChanged = false;
    {
        CSettingSheet sheet(
            m_Context,
            SettingsFrame{[this] { StartBackupTimer(); }, [this] { StopBackupTimer(); },
                          m_MemberDotRule, m_RsvLargressList, m_LimitTmMachineList,
                          services_.NetworkManager ? services_.NetworkManager() : nullptr,
                          services_.NetworkReceiver ? services_.NetworkReceiver() : nullptr},
            "系统设置", this);
        sheet.DoModal();
        machinesChanged = sheet.m_MachinesChanged != 0;
    }
    if (m_Context.DatabasesOpen != 1) return;
    if (machinesChanged) {
        InterfaceFrom<Ibus_MachinesCPtr>(m_Context.NetPub.GetMachines())
            .Init(m_Context.GetCfgPath(),
                  InterfaceFrom<Ibus_UsersCPtr>(m_Context.NetPub.GetUsers()).get());
        if (services_.ClientManager) {
            services_.ClientManager->FillMachineList();
            services_.ClientManager->SortMachines(-1);
        }
        RefreshMachines();
    }
    m_Context.CodeReader.Load(m_Context.GetCfgPath());
    if (m_Context.CurDuty.GetDutyName().utf8().empty() ||
        m_Context.CurDuty.GetPrincipal().utf8().empty())
        ShowDutyReminder();
}

void CMainFrame::OnChangeUploadPswd() {
    CVerifyPswdDlg password(2, m_Context.ServerSetting.OwnerPswd, this);
    if (password.DoModal() != IDOK) return;
    m_Context.AddEvent(8);
    StartCompanion("Sendril.exe", "10");
}

void CMainFrame::OnHelpContents() {
    const std::string help = m_Context.ProgramFolder + "/help.chm";
    OpenForOperator(help, "::/软件简介.htm", kShowNormal);
}

void CMainFrame::OnSupportPage() {
    // The installation names the support page; without one there is nothing to open.
    const std::string address = InstallSettings::Read(m_Context.ProgramFolder).SupportPage;
    if (address.empty()) return;
    OpenForOperator("Iexplore.exe", address.c_str(), kShowNormal);
}

void CMainFrame::OnAbout() {
    CAboutDlg dialog(this);
    dialog.DoModal();
}
