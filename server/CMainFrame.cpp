#include "CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include "CBusinessTmTipDlg.h"
#include "CCorvalaApp.h"
#include "CCorvalaView.h"
#include "CShortMsgDlg.h"
#include "CUserEventSink.h"
#include "CVerifyPswdDlg.h"
#include "DutyDialogs.h"
#include "HarroletPtr.h"
#include "SmallDialogs.h"
#include "StringTable.h"
#include "Workers.h"
#include "clock/clock.h"
#include "common_controls/LabelControl.h"
#include "common_controls/ToolTipStatusBar.h"
#include "common_net/IPAddress.h"
#include "common_settings/RegistryKeys.h"
#include "ipc/window_endpoint.h"
#include "ipc/window_messenger.h"
#include "shell/shell_runner.h"
#include "text/ole_date.h"
#include "ui/image_list.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/tool_bar.h"
#include "ui/wait_cursor.h"

namespace {

constexpr int kButtonImageWidth = 22;

struct ButtonEntry {
    UINT id;
    const char* text;
};

constexpr ButtonEntry kUserButtons[] = {{32771, "开户"}, {32772, "结帐"}, {32773, "登记"},
                                        {32774, "方式"}, {32775, "预付"}, {32776, "短信"},
                                        {32777, "详细"}};
constexpr ButtonEntry kMachineButtons[] = {{32778, "重启"}, {32779, "关机"},   {32780, "唤醒"},
                                           {32820, "监视"}, {32782, "传文件"}, {32783, "任务"},
                                           {32784, "清理"}};
constexpr ButtonEntry kViewButtons[] = {
    {32785, "刷新列表"}, {32786, "用户视图"}, {32787, "机器视图"}};
constexpr ButtonEntry kGoodsButtons[] = {
    {32789, "商品"}, {32790, "杂费"}, {61232, "会员"}, {32796, "接班"}, {32806, "本班"}};

// The program has no bitmaps of its own: each button gets a rounded tile in its toolbar's
// colour with the first character of its text, brighter in the hot state.
QPixmap ButtonImage(QColor colour, const QString& glyph, bool hot) {
    QPixmap image(kButtonImageWidth, 20);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(hot ? colour.lighter(130) : colour);
    painter.drawRoundedRect(QRectF(2.5, 1.5, 17, 17), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(2, 1, 18, 18), Qt::AlignCenter, glyph.left(1));
    return image;
}

QIcon PaneIcon(QColor colour) {
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
    return QIcon(image);
}

// The duty's name and its principal, as many GBK bytes as their fields take.
constexpr int kDutyNameBytes = 16;
constexpr int kPrincipalBytes = 30;

// The two widest names a field of so many GBK bytes can hold: Chinese characters (two bytes
// each) or as many wide Latin letters.
std::vector<std::string> WidestNames(const std::string& prefix, int bytes) {
    std::string chinese = prefix, latin = prefix;
    for (int i = 0; i < bytes / 2; ++i) chinese += "国";
    latin.append(static_cast<std::size_t>(bytes), 'W');
    return {chinese, latin};
}

const char* const kWeekdays[] = {" 星期天", " 星期一", " 星期二", " 星期三",
                                 " 星期四", " 星期五", " 星期六"};

// The close box asks the frame, as WM_CLOSE does.
class CloseFilter : public QObject {
public:
    explicit CloseFilter(CMainFrame& frame) : QObject(frame.MainWindow()), frame_(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched == frame_.MainWindow() &&
            !frame_.IsClosed()) {
            event->ignore();
            frame_.OnClose();
            return true;
        }
        return false;
    }

private:
    CMainFrame& frame_;
};

}  // namespace

CMainFrame::CMainFrame(std::string programFolder, FrameServices services)
    : m_Context(std::move(programFolder)), services_(std::move(services)) {
    m_Context.Load();
    m_LimitTmMachineList = CLimitTmMachineList(m_Context.GetCfgPath());
    m_MemberDotRule = CMemberDotRule(m_Context.GetCfgPath());
    m_RsvLargressList = CRsvLargressList(m_Context.GetCfgPath());
    m_UserListModel.SetContext(&m_Context);
    m_UserListModel.SetMemberDotRule(&m_MemberDotRule);
    m_UserListModel.SetUserEventSinkFactory([this] { return MakeUserEventSink(); });
    if (m_Context.DatabasesOpen == 1) {
        m_Context.AddEvent(5);
        m_MemberDotRule.Attach(m_Context.ConnMember.get(), m_Context.NetPub);
    }
    m_MemberDotRule.Load();
    m_RsvLargressList.Load();
    m_LimitTmMachineList.Load();
    if (m_Context.DatabasesOpen == 1) {
        if (m_Context.SyncTime != 0)
            StartSyncNetworkTime(ConfiguredTimeServers(m_Context.ProgramFolder));
        // Set once, before anything can start a download.
        SetPhotoServer(m_Context.GCard.GetPhotoFtpServer().utf8(),
                       m_Context.GCard.GetPhotoFtpUser().utf8(),
                       m_Context.GCard.GetPhotoFtpPswd().utf8());
    }
    OnMessage(WM_CLOSESERVER, [this](WPARAM, LPARAM) {
        OnCloseServer();
        return LRESULT{0};
    });
    OnMessage(WM_CLIENTUNREACHABLE, [this](WPARAM address, LPARAM) {
        OnClientUnreachable(static_cast<std::uint32_t>(address));
        return LRESULT{0};
    });
    // Given first, so the handlers of single commands below take precedence over it; it acts
    // only on the status panes.
    OnUpdateCommandRange(0, ID_PANE_CLOCK, [](CCmdUI* ui) {
        if (!CStatusPaneCmdUI::IsStatusPane(ui)) return;
        // Loaded once and kept for the life of the program.
        static const QIcon messageIcon = PaneIcon(QColor(230, 160, 40));
        static const QIcon dutyIcon = PaneIcon(QColor(60, 140, 60));
        auto* pane = static_cast<CStatusPaneCmdUI*>(ui);
        if (ui->m_nID == ID_PANE_SHORT_MSG) pane->SetIcon(messageIcon);
        if (ui->m_nID == ID_PANE_DUTY) pane->SetIcon(dutyIcon);
    });
    OnCommandId(ID_CHECKOUT_ALL, [this] { OnCheckOutAll(); });
    OnCommandId(ID_HOLIDAY, [this] { OnHoliday(); });
    OnCommandId(ID_ALLOW_LIMITTM, [this] { OnAllowLimitTm(); });
    OnUpdateCommandId(ID_ALLOW_LIMITTM,
                      [this](CCmdUI* ui) { ui->SetCheck(m_Context.AllowLimitTm != 0); });
    OnUpdateCommandId(ID_MEMBER_DRAW_CASH,
                      [this](CCmdUI* ui) { ui->Enable(m_Context.AllowRsvToCash != 0); });
    OnCommandId(ID_MEMBER_CARD_LOST, [this] { OnMemberCardLost(); });
    OnCommandId(ID_PANE_SHORT_MSG, [this] { OnShortMsgPane(); });
    desk_ = std::make_unique<CFrameDeskServices>(m_Context, m_UserListModel, m_MemberDotRule,
                                                 services_.ClientManager);
    RegisterCommands();
}

CMainFrame::~CMainFrame() {
    if (m_pListener) m_pListener->ShutdownSend();
    m_pListener.reset();
    m_pReceiver.reset();
    if (const auto mifare = ipc::FindWindow(nullptr, "Mifare"))
        ipc::PostWindowMessage(mifare, ipc::kCloseMessage, 0, 0);
    if (m_Context.DatabasesOpen == 1 && m_Context.GCard.GetCardConsoleType() == 3) {
        if (const auto window = ipc::FindWindow(nullptr, "任子行实名登记管理系统"))
            ipc::PostWindowMessage(window, 3024, 5, 0);
    }
    WriteMifareOPFlag(5);
    endpoint_.reset();
}

com::ComPtr<IUnknown> CMainFrame::MakeUserEventSink() {
    return com::ComPtr<IUnknown>(
        static_cast<IUserEvent*>(new CUserEventSink(m_UserListModel, services_.ClientManager)));
}

std::uintptr_t CMainFrame::WindowHandle() const { return endpoint_ ? endpoint_->Handle() : 0; }

void CMainFrame::BringToFront() {
    if (QMainWindow* window = MainWindow()) {
        window->showMaximized();
        window->raise();
        window->activateWindow();
    }
}

void CMainFrame::AdoptCodeReaderHandler(std::unique_ptr<CodeReaderEventHandler> handler) {
    m_CodeReaderHandler = std::move(handler);
    if (m_Context.CodeReaderSink) m_Context.CodeReaderSink->SetHandler(m_CodeReaderHandler.get());
}

int CMainFrame::OnCreate() {
    QMainWindow* window = MainWindow();
    if (!window) return -1;
    SetWindowText(kServerTitle);
    window->installEventFilter(new CloseFilter(*this));
    endpoint_ = std::make_unique<ipc::WindowEndpoint>(
        kServerTitle, "CorvalaMainFrame", [this](const ipc::WindowMessage& message) {
            // A card program waits for its card record's answer.
            if (message.message == ipc::kCopyDataMessage)
                return copyData_ ? copyData_(message.dwData, message.data) : std::intptr_t{0};
            // Other outside programs only post; the frame handles it on its own loop.
            PostMessage(message.message, message.wParam, message.lParam);
            return std::intptr_t{0};
        });
    if (!endpoint_->Open()) std::cerr << "Corvala: " << endpoint_->Error() << "\n";

    OpenNetworkService();

    m_wndReBar = new CReBar(window);
    if (!m_wndReBar->Create(this)) return -1;
    BuildToolBars();
    if (!m_wndUserToolBar || !m_wndMachineToolBar || !m_wndViewToolBar || !m_wndGoodsToolBar)
        return -1;

    m_wndStatusBar = new CToolTipStatusBar(window);
    if (!m_wndStatusBar->SetIndicators({ID_SEPARATOR, ID_PANE_CUSTOMERS, ID_PANE_DUTY,
                                        ID_PANE_PRINCIPAL, ID_PANE_SHORT_MSG, ID_PANE_CLOCK}))
        return -1;
    SetStatusBar(m_wndStatusBar);
    // The clock pane is at least 160 and as wide as its text. Each pane is at least as wide as
    // the longest text it shows in this font: the count, a duty name and a principal as long as
    // their fields take, with the icon of the duty and message panes.
    const int widths[] = {0, 90, 120, 100, 90, 200};
    const std::vector<std::string> longest[] = {{},
                                                {"顾客人数：9999", "机器数量：9999"},
                                                WidestNames("当前班次：", kDutyNameBytes),
                                                WidestNames("负责人：", kPrincipalBytes),
                                                {"新消息：9999", "无新消息"},
                                                {"2026/12/31 23:59:59 星期三"}};
    for (int pane = 1; pane < 6; ++pane) {
        UINT id = 0, style = 0;
        int width = 0;
        m_wndStatusBar->GetPaneInfo(pane, id, style, width);
        width = widths[pane];
        for (const std::string& text : longest[pane])
            width = std::max(width, m_wndStatusBar->PaneWidthFor(text, pane == 2 || pane == 4));
        m_wndStatusBar->SetPaneInfo(pane, id, style, width);
        m_wndStatusBar->SetPaneText(pane, LoadResourceString(id));
    }

    m_CodeReaderLabel->SetForeColor(0x400040);  // RGB(64,0,64)
    m_CodeReaderLabel->SetTextAlign(fmTextAlignRight);
    auto font = m_CodeReaderLabel->GetFont();
    font.SetBold(TRUE);
    font.SetUnderline(TRUE);
    font.SetSize(CY{150000});
    m_CodeReaderLabel->SetCaption("直接划卡...");

    BuildMenu();
    if (services_.ClientManager) services_.ClientManager->SetStatusBar(m_wndStatusBar);
    m_UserListModel.SetStatusBar(m_wndStatusBar);

    view_ = std::make_unique<CCorvalaView>(*this);
    list_ = view_->List();
    SetCentralWidget(list_);
    SetActiveView(view_.get());
    m_UserListModel.SetListCtrl(list_);
    view_->OnInitialUpdate();

    SetTimer(1, 1000);
    SetTimer(2, 60000);
    SetTimer(4, 600000);
    SetTimer(9, 10000);
    SetTimer(10, 300000);
    ShowClock();
    // A port that could not be bound is said now that pane 0 is there, and tried every minute.
    OpenNetworkService();
    if (m_Context.DatabasesOpen == 1) m_Context.StartOutsidePrograms();
    SaveMainWindowHandle(0);
    StartBackupTimer();
    return 0;
}

void CMainFrame::BuildToolBars() {
    struct BarEntry {
        CToolBar** bar;
        const ButtonEntry* buttons;
        int count;
        QColor colour;
        int minWidth;
        bool list;
        bool fixed;
    } entries[] = {
        {&m_wndUserToolBar, kUserButtons, 7, QColor(40, 100, 200), 50, false, true},
        {&m_wndMachineToolBar, kMachineButtons, 7, QColor(200, 90, 40), 50, false, true},
        {&m_wndViewToolBar, kViewButtons, 3, QColor(60, 140, 60), 90, true, false},
        {&m_wndGoodsToolBar, kGoodsButtons, 5, QColor(150, 60, 160), 40, false, false},
    };
    for (auto& entry : entries) {
        auto* bar = new CToolBar(MainWindow());
        DWORD control = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS;
        if (entry.list) control |= TBSTYLE_LIST;
        if (!bar->CreateEx(this, control, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP)) return;
        bar->SetButtonWidth(entry.minWidth, 150);
        bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
        auto* normal = new CImageList;
        auto* hot = new CImageList;
        normal->Create(kButtonImageWidth, 20, ILC_COLOR32 | ILC_MASK, entry.count, 0);
        hot->Create(kButtonImageWidth, 20, ILC_COLOR32 | ILC_MASK, entry.count, 0);
        std::vector<UINT> ids;
        for (int i = 0; i < entry.count; ++i) {
            ids.push_back(entry.buttons[i].id);
            const QString glyph = QString::fromUtf8(entry.buttons[i].text);
            normal->Add(ButtonImage(entry.colour, glyph, false));
            hot->Add(ButtonImage(entry.colour, glyph, true));
        }
        bar->SetButtons(ids.data(), entry.count);
        for (int i = 0; i < entry.count; ++i) {
            bar->SetButtonText(i, entry.buttons[i].text);
            if (entry.buttons[i].id == 32789 || entry.buttons[i].id == 61232)
                bar->SetButtonStyle(i, bar->GetButtonStyle(i) | TBSTYLE_DROPDOWN);
        }
        bar->SetImageList(normal);
        bar->SetHotImageList(hot);
        // The lists live as long as their toolbar.
        QObject::connect(bar, &QObject::destroyed, [normal, hot] {
            delete normal;
            delete hot;
        });
        bar->SetSizes(QSize(entry.minWidth, 40), QSize(30, 20));
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                         (entry.fixed ? CBRS_SIZE_FIXED : CBRS_SIZE_DYNAMIC));
        *entry.bar = bar;
    }
    m_CodeReaderLabel = new CLabelControl(MainWindow());
    m_CodeReaderLabel->Create("CodeReader", true, QRect(0, 0, 120, 25), MainWindow(), 0);

    m_wndReBar->AddBar(m_wndUserToolBar, {}, nullptr, RBBS_NOGRIPPER);
    m_wndReBar->AddBar(m_wndMachineToolBar, {}, nullptr, RBBS_NOGRIPPER);
    m_wndReBar->AddBar(m_wndGoodsToolBar, {}, nullptr, RBBS_NOGRIPPER);
    m_wndReBar->AddBar(m_CodeReaderLabel, {}, nullptr, RBBS_NOGRIPPER);
    m_wndReBar->AddBar(m_wndViewToolBar, {}, nullptr, RBBS_NOGRIPPER | RBBS_BREAK);
    const UINT buttonWidths[] = {7, 7, 20, 0, 3};
    const UINT minimumButtons[] = {50, 50, 40, 120, 90};
    for (UINT band = 0; band < 5; ++band) {
        REBARBANDINFO info;
        info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_SIZE;
        const UINT button = band == 2 ? 40 : band == 4 ? 90 : 50;
        info.cxIdeal = band == 3 ? 120 : buttonWidths[band] * button + (band < 2 ? 10 : 0);
        // Never narrower than the buttons as this font draws them.
        QWidget* child = band == 0   ? static_cast<QWidget*>(m_wndUserToolBar)
                         : band == 1 ? m_wndMachineToolBar
                         : band == 2 ? m_wndGoodsToolBar
                         : band == 3 ? static_cast<QWidget*>(m_CodeReaderLabel)
                                     : m_wndViewToolBar;
        int needed = child->sizeHint().width();
        if (auto* bar = dynamic_cast<CToolBar*>(child)) {
            // The bar's margins and handle, then each button with the bar's spacing.
            needed = 24;
            for (int i = 0; i < bar->GetCount(); ++i)
                needed += std::max(bar->ButtonWidget(i)->sizeHint().width(),
                                   bar->ButtonWidget(i)->minimumWidth()) +
                          6;
            // The two fixed-size bars show all their buttons.
            if (band < 2) bar->setMinimumWidth(needed);
        }
        info.cx = std::max<UINT>(info.cxIdeal, static_cast<UINT>(needed));
        info.cxMinChild = std::max<UINT>(info.cxMinChild, band < 2 ? info.cx : 0);
        info.cxMinChild = minimumButtons[band];
        info.cyMinChild = band == 3 ? 25 : 40;
        m_wndReBar->SetBandInfo(band, &info);
    }
    m_wndReBar->ShowBand(1, FALSE);
}

void CMainFrame::OpenNetworkService() {
    if (!services_.CreateListener || !services_.CreateReceiver) return;
    if (!m_pListener) CreateListener();
    if (!m_pReceiver) CreateReceiver();
    if (m_pListener && m_pReceiver) {
        if (m_NetworkRetrying) {
            KillTimer(kNetworkRetryTimer);
            SetMessageText("网络服务已启动");
            std::cerr << "Corvala: the PCs are served again\n";
        }
        m_NetworkRetrying = false;
        return;
    }
    // Without the databases there is nothing to serve; a port that could not be bound is tried
    // every minute.
    if (!services_.NetworkManager || !services_.NetworkManager()) return;
    if (!m_NetworkRetrying) SetTimer(kNetworkRetryTimer, 60000);
    m_NetworkRetrying = true;
}

int CMainFrame::CreateListener() {
    if (m_pListener || !services_.CreateListener) return 0;
    m_pListener = services_.CreateListener(WindowHandle());
    return m_pListener ? 1 : 0;
}

int CMainFrame::CreateReceiver() {
    if (m_pReceiver || !services_.CreateReceiver) return 0;
    m_pReceiver = services_.CreateReceiver(WindowHandle());
    return m_pReceiver ? 1 : 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::ShowClock() {
    if (!m_wndStatusBar) return;
    const std::time_t now = timekeeping::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    m_wndStatusBar->SetPaneText(5, std::string(text) + kWeekdays[local.tm_wday]);
}

void CMainFrame::OnTimer(UINT_PTR id) {
    switch (id) {
        case 1:
            ShowClock();
            break;
        case 2:
            BusinessHours();
            RefreshMachines();
            SetTimer(8, 30000);
            break;
        case 3: {
            KillTimer(3);
            if (services_.ClientManager && m_Context.DatabasesOpen == 1) {
                auto machines = InterfaceFrom<Ibus_MachinesCPtr>(m_Context.NetPub.GetMachines());
                for (LONG i = 1; i <= machines.GetCount(); ++i) {
                    auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetItem(i));
                    if (machine && machine.GetState() == 1)
                        services_.ClientManager->RefreshMachine(machine.GetMachineID().utf8());
                }
            }
            m_Refreshing = 0;
            SetMessageText("刷新结束！");
            break;
        }
        case 4:
            if (m_Context.DatabasesOpen != 1) break;
            m_UserListModel.SaveCurrentData();
            m_Context.SaveUserCount();
            ShellExecute(nullptr, "open", "Sendril.exe",
                         ("1" + m_Context.CurDuty.GetPubTitle().utf8()).c_str(), nullptr, 1);
            break;
        case 6:
            KillTimer(6);
            m_CaptureLock = 0;
            break;
        case 7: {
            const std::string program = m_Context.ProgramFolder + "/Backup.exe";
            ShellExecute(nullptr, "open", program.c_str(), m_Context.BackInfo.BackupFolder.c_str(),
                         nullptr, 1);
            break;
        }
        case 8:
            KillTimer(8);
            RefreshUserRows();
            break;
        case 9:
            KillTimer(9);
            CheckFileSizes();
            break;
        case kNetworkRetryTimer:
            OpenNetworkService();
            break;
        case 10:
            if (m_Context.SyncTime != 0)
                StartSyncNetworkTime(ConfiguredTimeServers(m_Context.ProgramFolder));
            break;
        default:
            break;
    }
}

void CMainFrame::BusinessHours() {
    if (m_Context.DatabasesOpen != 1) return;
    const std::time_t now = timekeeping::Now();
    std::tm local{};
    localtime_r(&now, &local);
    // Read on every tick: the one-card object may change its rules while the desk runs.
    if (m_Context.GCard.GetGCardValue17() <= 0) return;
    if (local.tm_hour == 23 && local.tm_min >= 30 && local.tm_min <= 57) {
        if (m_Context.HalfHourWarned) return;
        m_Context.HalfHourWarned = 1;
        PlaySoundFileAsync(803);
        CBusinessTmTipDlg(LoadResourceString(61347), this).DoModal();
    } else if (local.tm_hour == 23 && local.tm_min >= 58) {
        if (m_Context.TwoMinuteWarned) return;
        m_Context.TwoMinuteWarned = 1;
        PlaySoundFileAsync(804);
        CBusinessTmTipDlg(LoadResourceString(61348), this).DoModal();
    } else if (local.tm_hour < 8) {
        if (m_Context.GCard.GetNightCheckOut() != 0) CheckOutUser();
    }
}

void CMainFrame::RefreshMachines() {
    CWaitCursor wait;
    m_Refreshing = 1;
    if (services_.ClientManager && m_Context.DatabasesOpen == 1) {
        auto machines = InterfaceFrom<Ibus_MachinesCPtr>(m_Context.NetPub.GetMachines());
        for (LONG i = 1; i <= machines.GetCount(); ++i) {
            auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetItem(i));
            if (machine) services_.ClientManager->RefreshMachine(machine.GetMachineID().utf8());
        }
    }
    SetTimer(3, 3000);
    SetMessageText("正在刷新，请等待3秒钟...");
}

void CMainFrame::RefreshUserRows() {
    if (m_Context.DatabasesOpen != 1) return;
    CWaitCursor wait;
    m_UserListModel.CheckOutFixedTmUsers();
    m_UserListModel.CheckOutUsedUpUsers();
    m_UserListModel.RefreshAllUsers();
}

void CMainFrame::CheckFileSizes() {
    std::error_code error;
    const std::string database = m_Context.ProgramFolder + "/Database/Control.mdb";
    const auto databaseSize = std::filesystem::file_size(database, error);
    if (!error && databaseSize > 10485760)
        MessageBox("请注意,数据库文件太大了,请使用“整理压缩数据库”功能压缩数据！", "提醒",
                   MB_OK | MB_ICONWARNING);
    const std::string log = m_Context.ProgramFolder + "/Database/MemberInfo.log";
    const auto logSize = std::filesystem::file_size(log, error);
    if (!error && logSize > 5242880)
        MessageBox("请注意,会员日志文件太大了,请重新备份会员数据并删除旧的日志文件！", "提醒",
                   MB_OK | MB_ICONWARNING);
}

void CMainFrame::StartBackupTimer() {
    const BackInfoRecord& backup = m_Context.BackInfo;
    if (backup.Enabled == 0 || backup.BackupFolder.empty() || backup.BackupPeriod == 0) return;
    KillTimer(7);
    SetTimer(7, static_cast<UINT>(backup.BackupPeriod) * 60000u);
}

void CMainFrame::StopBackupTimer() { KillTimer(7); }

void CMainFrame::CheckOutUser() { m_UserListModel.CheckOutAllUsers(); }

void CMainFrame::OnCheckOutAll() {
    if (MessageBox("确定所有用户结帐吗？", "询问", MB_YESNO | MB_ICONQUESTION) == IDYES)
        CheckOutUser();
}

void CMainFrame::OnHoliday() {
    CVerifyPswdDlg dialog(1, m_Context.ServerSetting.AdminPswd, this);
    if (dialog.DoModal() != IDOK) return;
    m_Context.Holiday = m_Context.Holiday == 0 ? 1 : 0;
    m_Context.SaveHoliday(m_Context.Holiday);
}

void CMainFrame::OnAllowLimitTm() {
    CVerifyPswdDlg dialog(1, m_Context.ServerSetting.AdminPswd, this);
    if (dialog.DoModal() != IDOK) return;
    m_Context.AllowLimitTm = m_Context.AllowLimitTm == 0 ? 1 : 0;
    m_Context.SaveAllowLimitTm(m_Context.AllowLimitTm);
}

void CMainFrame::OnClientUnreachable(std::uint32_t address) {
    if (!services_.ClientManager) return;
    const std::string ip = NumToIPAddr(address);
    services_.ClientManager->SendCommand(2, ip, nullptr, 0);
    services_.ClientManager->NotifyVeddrin(ip);
}

void CMainFrame::SaveMainWindowHandle(std::int16_t mode) {
    ipc::PublishMainWindow(mode == 0 ? static_cast<ipc::WindowHandle>(WindowHandle()) : 0);
}

void CMainFrame::OnShortMsgPane() {
    CShortMsgDlg dialog(m_Context, services_.ClientManager, this, m_wndStatusBar);
    dialog.DoModal();
}

void CMainFrame::OnClose() {
    if (m_Context.DatabasesOpen == 0) {
        MessageBox("数据库文件不存在或密码不正确，请重新安装服务版！", "错误", MB_OK | MB_ICONSTOP);
        WindUp();
        return;
    }
    CVerifyPswdDlg dialog(1, m_Context.ServerSetting.AdminPswd, this);
    if (dialog.DoModal() != IDOK) return;
    WindUp();
}

void CMainFrame::WindUp() {
    if (m_Context.DatabasesOpen == 1) {
        m_Context.StopOutsidePrograms();
        m_Context.AddEvent(6);
    }
    if (CWnd* list = CWnd::FindWindow("", "未确认锁定的机器列表")) list->PostMessage(WM_CLOSE);
    SaveMainWindowHandle(1);
    CloseFrame();
}

void CMainFrame::OnCloseServer() {
    if (m_Context.DatabasesOpen == 1) {
        m_Context.StopOutsidePrograms();
        m_Context.AddEvent(6);
    }
    CloseFrame();
}

void CMainFrame::CloseFrame() {
    closed_ = true;
    KillTimer(1);
    KillTimer(2);
    KillTimer(4);
    KillTimer(10);
    MainWindow()->close();
}

namespace {

struct MemberColumns {
    std::string MemberType, Name, CertificateType, CertificateID, Company, Country, Detail, Pswd,
        PubTitle, Remark;
    DATE OpenDate = 0.0;
    CY RemainMoney{0};
};

com::Variant FieldValue(const _RecordsetPtr& rows, const char* column) {
    return rows.GetFields().GetItem(com::Variant::FromUtf8(column)).GetValue();
}

std::string FieldText(const _RecordsetPtr& rows, const char* column) {
    com::Variant value = FieldValue(rows, column);
    if (value.vt != VT_BSTR || value.bstrVal == nullptr) return {};
    return com::Utf8FromBstr(value.bstrVal);
}

}  // namespace

bool CMainFrame::TransferLostCard(const std::string& lostID, const std::string& newID) {
    _Connection* member = m_Context.ConnMember.get();
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    _RecordsetPtr lost = members.GetByMemberID(lostID, member);
    if (!lost || lost.GetRecordCount() != 1) {
        AfxMessageBox("没有找到记录！");
        return false;
    }
    MemberColumns old;
    old.MemberType = FieldText(lost, "MemberType");
    old.Name = FieldText(lost, "Name");
    old.CertificateType = FieldText(lost, "CertificateType");
    old.CertificateID = FieldText(lost, "CertificateID");
    old.Company = FieldText(lost, "Company");
    old.Country = FieldText(lost, "Country");
    old.Detail = FieldText(lost, "Detail");
    old.Pswd = FieldText(lost, "Pswd");
    old.PubTitle = FieldText(lost, "PubTitle");
    old.Remark = FieldText(lost, "Remark");
    if (com::Variant open = FieldValue(lost, "OpenDate"); open.vt == VT_DATE)
        old.OpenDate = open.date;
    if (com::Variant money = FieldValue(lost, "RemainMoney"); money.vt == VT_CY)
        old.RemainMoney = money.cyVal;
    const LONG points = limits.GetMemberDot(lostID, member);
    const DATE validUntil = limits.GetValidRange(lostID, member);

    // The new number is credited first; the lost one goes only once that succeeded, so a
    // failure leaves the old member whole. With the same number on both sides the old row must
    // go first for the new one to be written.
    const bool sameNumber = lostID == newID;
    if (sameNumber) members.Remove(lostID, member);
    _RecordsetPtr existing = members.GetByMemberID(newID, member);
    if (existing && existing.GetRecordCount() == 1) {
        members.AddMoney(newID, old.RemainMoney, member);
        limits.UpdateMemberDot(newID, limits.GetMemberDot(newID, member) + points, member);
    } else {
        members.Add(newID, old.MemberType, old.Name, old.CertificateType, old.CertificateID,
                    old.Company, old.Country, old.Detail, old.Pswd, old.OpenDate, old.RemainMoney,
                    old.PubTitle, old.Remark, member);
        limits.Add(newID, old.OpenDate, validUntil, points, member);
    }
    if (!sameNumber) members.Remove(lostID, member);
    CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
        .Add(newID, old.OpenDate, 11, old.RemainMoney, m_Context.CurDuty.GetDutyID(),
             m_Context.CurDuty.GetDutyDate(), m_Context.CurDuty.GetPubTitle(), member);
    MessageBox("成功！");
    return true;
}

void CMainFrame::OnMemberCardLost() {
    if (!RunMemberCardLostDlg) return;
    std::string lostID, newID;
    if (!RunMemberCardLostDlg(lostID, newID)) return;
    TransferLostCard(lostID, newID);
}
