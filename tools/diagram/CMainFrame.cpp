#include "CMainFrame.h"

#include <QMainWindow>
#include <QMenu>

#include <iostream>

#include "CDiagramView.h"
#include "CStateReceiver.h"
#include "DiagramConfig.h"
#include "DiagramDialogs.h"
#include "ServerQuery.h"
#include "common_net/NetCommands.h"
#include "ui/cmd_ui.h"
#include "ui/modal_driver.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"

namespace {

constexpr UINT ID_PANE_MACHINES = 61201;
constexpr UINT ID_PANE_IDLE = 61202;
constexpr int kCountPaneWidth = 150;

}  // namespace

CMainFrame::CMainFrame(std::string programFolder)
    : m_strProgramFolder(std::move(programFolder)),
      m_strCfgPath(m_strProgramFolder + "/Diagram.cfg"),
      m_strClientsPath(m_strProgramFolder + "/Clients.dat"),
      m_view(std::make_unique<CDiagramView>()) {
    m_layout.LoadLayout(m_strCfgPath, m_strClientsPath);
    g_strServerIPAddr = diagram_cfg::ReadServerAddress(m_strCfgPath);
    m_nRefreshCyc = diagram_cfg::ReadRefreshMinutes(m_strCfgPath);
}

CMainFrame::~CMainFrame() {
    KillTimer(kRefreshTimer);
    m_pReceiver.reset();
    m_layout.SetSurface(nullptr);
}

int CMainFrame::OnCreate() {
    BuildMenus();
    SetCentralWidget(m_view->Widget());
    SetActiveView(m_view.get());

    m_wndStatusBar = new CStatusBar(MainWindow());
    if (!m_wndStatusBar->SetIndicators({ID_SEPARATOR, ID_PANE_MACHINES, ID_PANE_IDLE})) return -1;
    SetStatusBar(m_wndStatusBar);
    m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    m_wndStatusBar->SetPaneInfo(1, ID_PANE_MACHINES, SBPS_NORMAL, kCountPaneWidth);
    m_wndStatusBar->SetPaneInfo(2, ID_PANE_IDLE, SBPS_NORMAL, kCountPaneWidth);
    m_wndStatusBar->SetPaneText(1, "机器数量：");
    m_wndStatusBar->SetPaneText(2, "空闲机器数量：");

    m_layout.SetSurface(this);
    m_view->onResize = [this] { m_layout.Draw(); };
    m_view->onMouseMove = [this](QPoint point) {
        if (m_layout.Mode() != kPreviewMode) m_layout.HitTest(point);
    };

    StartRefreshTimer();
    // Without a receiver the states come from polling alone.
    CreateStateReceiver();
    return 0;
}

void CMainFrame::BuildMenus() {
    const auto notInUse = [this](CCmdUI* cmdUI) { cmdUI->Enable(m_layout.Mode() != kUseMode); };
    const auto inUse = [this](CCmdUI* cmdUI) { cmdUI->Enable(m_layout.Mode() == kUseMode); };

    QMenu* use = AddMenu("使用(&U)");
    AddMenuCommand(use, ID_USE_MODE, "使用模式(&U)...");
    AddMenuCommand(use, ID_EDIT_MODE, "编辑模式(&E)...");
    AddMenuCommand(use, ID_REFRESH, "刷新\tCtrl+R");
    // Shown, but it has no action, so it stays disabled.
    AddMenuCommand(use, ID_FIND, "查找...\tCtrl+F");
    AddMenuSeparator(use);
    AddMenuCommand(use, ID_SERVER_ADDRESS, "服务器IP地址...");
    AddMenuCommand(use, ID_REFRESH_PERIOD, "刷新周期");
    AddMenuSeparator(use);
    AddMenuCommand(use, ID_APP_EXIT, "退出(&X)");

    QMenu* edit = AddMenu("编辑(&E)");
    AddMenuCommand(edit, ID_ADD_MACHINE, "增加(&A)...");
    AddMenuCommand(edit, ID_DELETE_MACHINE, "删除(&D)...");
    AddMenuCommand(edit, ID_BACKGROUND, "设置背景图(&B)...");
    AddMenuSeparator(edit);
    QMenu* preview = AddSubMenu(edit, "预览(&P)");
    AddMenuCommand(preview, ID_PREVIEW_IN_USE, "使用中 && 连通");
    AddMenuCommand(preview, ID_PREVIEW_IDLE, "空闲 && 连通");
    AddMenuCommand(preview, ID_PREVIEW_IN_USE_CUT_OFF, "使用中 && 断开");
    AddMenuCommand(preview, ID_PREVIEW_IDLE_CUT_OFF, "空闲 && 断开");
    AddMenuCommand(edit, ID_BACK_TO_EDIT, "回到编辑(B)");
    AddMenuSeparator(edit);
    AddMenuCommand(edit, ID_SAVE_ALL, "保存全部(&S)");

    OnCommandId(ID_USE_MODE, [this] { m_layout.EnterUseMode(); });
    OnUpdateCommandId(ID_USE_MODE, notInUse);
    OnCommandId(ID_EDIT_MODE, [this] { m_layout.EnterEditMode(); });
    OnUpdateCommandId(ID_EDIT_MODE, inUse);
    OnCommandId(ID_REFRESH, [this] { OnRefresh(); });
    OnUpdateCommandId(ID_REFRESH, inUse);
    OnCommandId(ID_SERVER_ADDRESS, [this] { OnServerAddress(); });
    OnCommandId(ID_REFRESH_PERIOD, [this] { OnRefreshPeriod(); });
    OnCommandId(ID_APP_EXIT, [this] { MainWindow()->close(); });

    OnCommandId(ID_ADD_MACHINE, [this] { OnAddMachine(); });
    OnUpdateCommandId(ID_ADD_MACHINE, notInUse);
    OnCommandId(ID_DELETE_MACHINE, [this] { OnDeleteMachine(); });
    OnUpdateCommandId(ID_DELETE_MACHINE, notInUse);
    OnCommandId(ID_BACKGROUND, [this] { OnBackground(); });
    OnUpdateCommandId(ID_BACKGROUND, notInUse);
    const std::pair<UINT, int> previews[] = {{ID_PREVIEW_IN_USE, 1},
                                             {ID_PREVIEW_IDLE, 2},
                                             {ID_PREVIEW_IN_USE_CUT_OFF, 3},
                                             {ID_PREVIEW_IDLE_CUT_OFF, 4}};
    for (const auto& [id, state] : previews) {
        OnCommandId(id, [this, state = state] { m_layout.Preview(state); });
        OnUpdateCommandId(id, notInUse);
    }
    OnCommandId(ID_BACK_TO_EDIT, [this] { m_layout.EnterEditMode(); });
    OnUpdateCommandId(ID_BACK_TO_EDIT,
                      [this](CCmdUI* cmdUI) { cmdUI->Enable(m_layout.Mode() == kPreviewMode); });
    OnCommandId(ID_SAVE_ALL, [this] { OnSaveAll(); });
    OnUpdateCommandId(ID_SAVE_ALL, [this](CCmdUI* cmdUI) { cmdUI->Enable(m_layout.IsModified()); });
}

QImage& CMainFrame::Picture() { return m_view->Picture(); }

void CMainFrame::PictureChanged() { m_view->PictureChanged(); }

void CMainFrame::SetPaneText(int pane, const std::string& text) {
    if (m_wndStatusBar != nullptr) m_wndStatusBar->SetPaneText(pane, text);
}

void CMainFrame::StartRefreshTimer() {
    m_nRefreshTimerMs = static_cast<UINT>(m_nRefreshCyc < 0 ? 0 : m_nRefreshCyc) * 60000u;
    SetTimer(kRefreshTimer, m_nRefreshTimerMs);
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (id == kRefreshTimer) Poll(false);
}

void CMainFrame::OnRefresh() { Poll(true); }

void CMainFrame::Poll(bool withMessages) {
    ServerQueryRequest request;
    ServerQueryReply count;
    if (QueryServer(CmdGetMachineCount, request, count) != 0) {
        if (withMessages) MessageBox("无法与服务器连接！");
        return;
    }
    if (count.Count == 0) {
        if (withMessages) MessageBox("服务版没有添加网络成员！");
        return;
    }
    for (std::int32_t index = 0; index < count.Count; ++index) {
        request.Index = index;
        ServerQueryReply item;
        if (QueryServer(CmdGetMachineItem, request, item) != 0) {
            if (withMessages) MessageBox("部分机器没有刷新！");
            break;
        }
        if (item.Machine.Flag == 0) m_layout.UpdateMachine(item.Machine.MachineID, item.Machine);
    }
    SetPaneText(2, "空闲机器数量：" + std::to_string(m_layout.CountIdle()));
}

int CMainFrame::CreateStateReceiver() {
    if (m_pReceiver) return 0;
    auto receiver = std::make_unique<CStateReceiver>(
        [this](const std::string& machineID, const MachineStateRec& state) {
            m_layout.UpdateMachine(machineID, state);
        });
    if (!receiver->CreateReceiver(diagram_cfg::ReadLocalAddress(m_strCfgPath))) return 0;
    m_pReceiver = std::move(receiver);
    return 1;
}

void CMainFrame::OnAddMachine() {
    CAddMachineDlg dialog(m_strCfgPath, m_strProgramFolder, this);
    if (dialog.DoModal() != IDOK) return;
    m_layout.AddMachine(dialog.Record());
}

void CMainFrame::OnDeleteMachine() {
    CDeleteMachineDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    if (!m_layout.DeleteMachine(dialog.m_strMachineID)) MessageBox("没有该客户机！");
}

void CMainFrame::OnBackground() {
    CBackgroundDlg dialog(m_strProgramFolder, this);
    if (dialog.DoModal() != IDOK) return;
    m_layout.SetBackground(dialog.m_nWidth, dialog.m_nHeight, dialog.m_strPath);
}

void CMainFrame::OnServerAddress() {
    CMapServerIPDlg dialog(m_strCfgPath, this);
    dialog.DoModal();
}

void CMainFrame::OnRefreshPeriod() {
    CRefreshCycDlg dialog(m_strCfgPath, this);
    if (dialog.DoModal() != IDOK) return;
    m_nRefreshCyc = dialog.m_nTime;
    KillTimer(kRefreshTimer);
    StartRefreshTimer();
}

void CMainFrame::OnSaveAll() {
    std::string error;
    if (m_layout.SaveLayout(m_strCfgPath, m_strClientsPath, &error)) return;
    // The layout stays modified, so closing does not lose it unsaid.
    std::cerr << "diagram: the layout was not saved: " << error << "\n";
    MessageBox("保存布局失败！", ui::kCaptionError, MB_OK | MB_ICONSTOP);
}
