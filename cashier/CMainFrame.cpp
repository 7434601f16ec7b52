#include "CMainFrame.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>

#include <iostream>

#include "AccountDialogs.h"
#include "CTillornView.h"
#include "DeskConfig.h"
#include "MemberCommands.h"
#include "ServerRequest.h"
#include "SmallDialogs.h"
#include "com/activation.h"
#include "common_controls/LabelControl.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_settings/RegistryKeys.h"
#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui/wait_cursor.h"

namespace {

constexpr UINT ID_PANE_TOTAL = 57348;
constexpr int kTotalPaneWidth = 200;
constexpr int kBannerId = 0;

}  // namespace

CMainFrame::CMainFrame(std::string programFolder)
    : m_strProgramFolder(std::move(programFolder)),
      m_strCfgPath(desk_cfg::PathIn(m_strProgramFolder)),
      m_view(std::make_unique<CTillornView>(m_strProgramFolder)) {
    g_strServerIPAddr = desk_cfg::ReadServerAddress(m_strCfgPath);
    if (!g_strServerIPAddr.empty() && !IsDottedAddress(g_strServerIPAddr)) {
        std::cerr << "Tillorn: Desk.cfg [IPAddr] IPAddr \"" << g_strServerIPAddr
                  << "\" is no address; no request reaches the server until it is set again\n";
    }
    g_strCashierAddress = desk_cfg::ReadCashierAddress(m_strProgramFolder);
    if (!g_strCashierAddress.empty() && !IsDottedAddress(g_strCashierAddress)) {
        std::cerr << "Tillorn: install.cfg CashierAddress \"" << g_strCashierAddress
                  << "\" is no address; requests leave from any\n";
        g_strCashierAddress.clear();
    }
    m_bEnableToUse = registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse") != 0;
    // Without the one-card object the desk has no one-card commands.
    Ibus_GCardPtr gcard;
    if (SUCCEEDED(com::CreateInstance(CLSID_bus_GCard, gcard))) m_GCard = std::move(gcard);
    Ibus_CurrencyCPtr currency;
    if (SUCCEEDED(com::CreateInstance(CLSID_bus_UtilitiesC, currency)))
        m_Currency = std::move(currency);
    else
        std::cerr << "Tillorn: the control objects are not registered; no payment calculator\n";
}

CMainFrame::~CMainFrame() {
    WriteMifareOPFlag(5);
    ipc::PublishMainWindow(0);
    if (const auto mifare = ipc::FindWindow(nullptr, "Mifare"))
        ipc::PostWindowMessage(mifare, ipc::kCloseMessage, 0, 0);
    m_CardMap.Clear();
    m_Currency.Reset();
    m_GCard.Reset();
    endpoint_.reset();
}

std::uintptr_t CMainFrame::WindowHandle() const { return endpoint_ ? endpoint_->Handle() : 0; }

int CMainFrame::OnCreate() {
    QMainWindow* window = MainWindow();
    if (!window) return -1;
    SetWindowText(kTillornTitle);
    SetWindowClass(kTillornWindowClass);

    m_wndStatusBar = new CStatusBar(window);
    if (!m_wndStatusBar->SetIndicators({ID_SEPARATOR, ID_PANE_TOTAL})) return -1;
    SetStatusBar(m_wndStatusBar);
    m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    m_wndStatusBar->SetPaneInfo(1, ID_PANE_TOTAL, SBPS_NORMAL, kTotalPaneWidth);
    m_wndStatusBar->SetPaneText(1, "结帐总金额：￥0.00");

    CreateBanner();
    BuildMenus();

    SetCentralWidget(m_view->Widget());
    SetActiveView(m_view.get());
    m_view->onTotalText = [this](const std::string& text) { m_wndStatusBar->SetPaneText(1, text); };
    m_view->OnInitialUpdate();

    SetTimer(kCardMapTimer, 1000);

    endpoint_ = std::make_unique<ipc::WindowEndpoint>(
        kTillornTitle, kTillornWindowClass, [this](const ipc::WindowMessage& message) {
            // A card program waits for its record's answer.
            if (message.message == ipc::kCopyDataMessage)
                return OnCopyData(message.dwData, message.data);
            PostMessage(message.message, message.wParam, message.lParam);
            return std::intptr_t{0};
        });
    if (!endpoint_->Open()) std::cerr << "Tillorn: " << endpoint_->Error() << "\n";
    OnMessage(WM_TYPED_NUMBER, [this](WPARAM, LPARAM) -> LRESULT {
        NumberLookup lookup;
        lookup.number = m_strTypedNumber;
        ServeNumber(*this, lookup);
        return 0;
    });
    OnMessage(WM_CARDRESULT, [this](WPARAM code, LPARAM) -> LRESULT {
        m_CardConsole.OnCardResult(code, "更改口令完成,请将卡移出感应区！");
        return 0;
    });
    OnMessage(ipc::kCloseMessage, [this](WPARAM, LPARAM) -> LRESULT {
        MainWindow()->close();
        return 0;
    });
    ipc::PublishMainWindow(static_cast<ipc::WindowHandle>(WindowHandle()));
    return 0;
}

void CMainFrame::CreateBanner() {
    m_wndReBar = new CReBar(MainWindow());
    m_wndReBar->Create(this);
    m_wndBanner = new CLabelControl(MainWindow());
    m_wndBanner->Create("操作历史记录", true, QRect(0, 0, 300, 22), MainWindow(), kBannerId);
    m_wndBanner->SetCaption("操作历史记录");
    COleFont font = m_wndBanner->GetFont();
    font.SetBold(TRUE);
    font.SetSize(CY{110000});
    m_wndBanner->SetTextAlign(fmTextAlignLeft);
    m_wndReBar->AddBar(m_wndBanner, {}, nullptr, RBBS_NOGRIPPER);
    REBARBANDINFO info;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_COLORS;
    info.cxMinChild = 200;
    info.cyMinChild = 22;
    info.clrBack = 0x808080;
    m_wndReBar->SetBandInfo(0, &info);
    // The band is grey too; the banner's own colours are set once it sits in it.
    m_wndBanner->SetForeColor(0xffffff);
    m_wndBanner->SetBackColor(0x808080);
}

void CMainFrame::BuildMenus() {
    QMenu* data = AddMenu("数据(&D)");
    AddMenuCommand(data, ID_BACKUP_LOG, "备份清空当前数据...\tCtrl+E");
    AddMenuCommand(data, ID_IMPORT_LOG, "导入历史数据...");
    AddMenuSeparator(data);
    AddMenuCommand(data, ID_SERVER_ADDRESS, "设置服务器IP地址...");
    AddMenuCommand(data, ID_MONITOR_ADDRESS, "设置公安监控IP地址...");
    AddMenuSeparator(data);
    AddMenuCommand(data, ID_APP_EXIT, "退出(&X)");

    QMenu* member = AddMenu("会员(&M)");
    AddMenuCommand(member, ID_MEMBER_OPEN, "会员开户\tAlt+1...");
    QMenu* services = AddSubMenu(member, "会员增值服务");
    AddMenuCommand(services, ID_MEMBER_ADD_RSV, "储值卡会员加金额\tAlt+3...");
    AddMenuCommand(services, ID_MEMBER_EXTEND, "包时间会员延长有效期\tAlt+4...");
    AddMenuCommand(member, ID_MEMBER_PSWD, "更改会员口令\tAlt+5...");
    AddMenuCommand(member, ID_MEMBER_DRAW_CASH, "会员提取现金\tAlt+6...");
    AddMenuCommand(member, ID_MEMBER_INFO, "查询会员资料\tAlt+7...");
    // The one-card commands only where the cafe has a one-card system.
    bool gcard = false;
    try {
        gcard = m_GCard && m_GCard.GetIsGCard() != 0;
    } catch (const std::exception& error) {
        std::cerr << "Tillorn: the one-card object did not answer: " << error.what() << "\n";
    }
    if (gcard) {
        AddMenuSeparator(member);
        AddMenuCommand(member, ID_GCARD_ISSUE, "一卡通发行");
        AddMenuCommand(member, ID_GCARD_PSWD, "一卡通更改口令");
        AddMenuCommand(member, ID_GCARD_ADD_MEMBER, "一卡通加为会员");
    }

    QMenu* functions = AddMenu("功能(F)");
    AddMenuCommand(functions, ID_ADD_ADV_PAYMENT, "加预付款...");

    // The accelerators of table 128; "Ctrl+E" is shown in the menu but has none.
    const std::pair<const char*, UINT> keys[] = {
        {"Alt+1", ID_MEMBER_OPEN}, {"Alt+3", ID_MEMBER_ADD_RSV},   {"Alt+4", ID_MEMBER_EXTEND},
        {"Alt+5", ID_MEMBER_PSWD}, {"Alt+6", ID_MEMBER_DRAW_CASH}, {"Alt+7", ID_MEMBER_INFO}};
    for (const auto& [key, id] : keys) AddAccelerator(key, id);

    OnCommandId(ID_BACKUP_LOG, [this] { m_view->OnBackUpAndClear(); });
    OnCommandId(ID_IMPORT_LOG, [this] { m_view->OnImport(); });
    OnCommandId(ID_SERVER_ADDRESS, [this] { OnServerAddress(); });
    OnCommandId(ID_MONITOR_ADDRESS, [this] { OnMonitorAddress(); });
    OnCommandId(ID_ADD_ADV_PAYMENT, [this] { OnAddAdvPayment(); });
    OnCommandId(ID_GCARD_ISSUE, [this] { m_CardConsole.IssueCard(CardConsoleType()); });
    OnCommandId(ID_GCARD_PSWD, [this] { m_CardConsole.ChangeCardPswd(CardConsoleType()); });
    OnCommandId(ID_GCARD_ADD_MEMBER, [this] { m_CardConsole.CardToMember(CardConsoleType()); });
    OnCommandId(ID_MEMBER_OPEN, [this] { RunNewMember(*this); });
    OnCommandId(ID_MEMBER_ADD_RSV, [this] { RunAddMemberRsv(*this); });
    OnCommandId(ID_MEMBER_EXTEND, [this] { RunExtendLimitTm(*this); });
    OnCommandId(ID_MEMBER_PSWD, [this] { RunChangeMemberPswd(*this); });
    OnCommandId(ID_MEMBER_INFO, [this] { RunShowMemberInfo(*this); });
    OnCommandId(ID_MEMBER_DRAW_CASH, [this] { RunDrawCash(*this); });
    OnCommandId(ID_APP_EXIT, [this] { MainWindow()->close(); });
}

LONG CMainFrame::CardConsoleType() const {
    try {
        return m_GCard ? m_GCard.GetCardConsoleType() : 0;
    } catch (const std::exception& error) {
        std::cerr << "Tillorn: the one-card object did not answer: " << error.what() << "\n";
        return 0;
    }
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (id != kCardMapTimer) return;
    KillTimer(kCardMapTimer);
    if (!m_CardMap.Load(m_strProgramFolder + "/ProxIDMap.dat"))
        std::cerr << "Tillorn: ProxIDMap.dat is missing or cut short; no card numbers map\n";
}

std::intptr_t CMainFrame::OnCopyData(std::uintptr_t code, const std::string& bytes) {
    // A card read for the number dialog fills it; the card flows take the others.
    if (m_pUserIDDlg != nullptr && m_pUserIDDlg->IsOpen()) {
        m_pUserIDDlg->OnCardRecord(bytes);
        return 1;
    }
    return OnCardMessage(*this, code, bytes);
}

void CMainFrame::BringToFront() {
    if (QMainWindow* window = MainWindow()) {
        window->showMaximized();
        window->raise();
        window->activateWindow();
    }
}

BOOL CMainFrame::PreTranslateKey(QKeyEvent* event) {
    // Enter comes once, as its key; an accelerator's key (Alt, Ctrl) types nothing.
    bool fed = false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_TypedNumber.Feed('\r')) {
            m_strTypedNumber = m_TypedNumber.Text();
            PostMessage(WM_TYPED_NUMBER);
        }
        fed = true;
    } else if (event->key() == Qt::Key_Backspace) {
        m_TypedNumber.Feed('\b');
        fed = true;
    } else if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        const std::string text = event->text().toStdString();
        for (const char character : text) m_TypedNumber.Feed(character);
        fed = !text.empty();
    }
    if (fed && m_wndBanner != nullptr)
        m_wndBanner->SetCaption("操作历史记录\t\t\t正在输入卡号：" + m_TypedNumber.Text());
    return CFrameWnd::PreTranslateKey(event);
}

bool CMainFrame::AskUserID(std::string* number) {
    CUserIDDlg dialog(m_CardMap, this);
    m_pUserIDDlg = &dialog;
    const auto result = dialog.DoModal();
    m_pUserIDDlg = nullptr;
    if (result != IDOK) return false;
    *number = dialog.m_strUserID;
    return true;
}

void CMainFrame::OnServerAddress() {
    CIPAddressDlg address(CIPAddressDlg::Kind::Server, m_strCfgPath, this);
    if (address.DoModal() != IDOK) return;
    if (m_bEnableToUse) {
        g_strServerIPAddr = address.m_strIPAddr;
        desk_cfg::WriteServerAddress(m_strCfgPath, address.m_strIPAddr);
        registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse", 1);
        MessageBox("IP地址设置成功！");
        return;
    }
    // The first address of this PC needs the server administrator's consent.
    g_strServerIPAddr = address.m_strIPAddr;
    CAdminPswdDlg password(this);
    if (password.DoModal() != IDOK) {
        g_strServerIPAddr.clear();
        MessageBox("IP地址设置没有成功！");
        return;
    }
    NetPacket request(CmdGetAdminPswd), reply;
    request.Put(requestbody::AdminPswd{password.m_strPswd});
    int sent = 0;
    {
        CWaitCursor wait;
        sent = SendServerRequest(CmdGetAdminPswd, &request, &reply);
    }
    if (sent != 0) {
        g_strServerIPAddr.clear();
        MessageBox("无法连接服务器！", "通讯错误", MB_OK | MB_ICONSTOP);
        return;
    }
    if (reply.Get<requestbody::AdminPswdReply>().Result != 0) {
        g_strServerIPAddr.clear();
        MessageBox("对不起，管理员口令不正确,IP地址设置失败！");
        return;
    }
    desk_cfg::WriteServerAddress(m_strCfgPath, address.m_strIPAddr);
    registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse", 1);
    m_bEnableToUse = true;
    MessageBox("IP地址设置成功！");
}

void CMainFrame::OnMonitorAddress() {
    CIPAddressDlg address(CIPAddressDlg::Kind::Monitor, m_strCfgPath, this);
    if (address.DoModal() != IDOK) return;
    desk_cfg::WriteMonitorAddress(m_strCfgPath, address.m_strIPAddr);
}

void CMainFrame::OnAddAdvPayment() {
    std::string number;
    if (!AskUserID(&number)) return;
    RunAddAdvPayment(*this, m_view.get(), number);
}
