#include "CMainFrame.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>

#include <span>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "CDatabaseHolder.h"
#include "CLedgraneApp.h"
#include "CLeftView.h"
#include "CQueryResultDlg.h"
#include "CRtDataSheet.h"
#include "FeldspinPtr.h"
#include "GatherReportData.h"
#include "HarroletPtr.h"
#include "ShiftTransfer.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "com/variant.h"
#include "common_admin/AdminFrame.h"
#include "common_binding/Binding.h"
#include "common_controls/LabelControl.h"
#include "common_records/CUserInfoResultDlg.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_records/QueryConditionDlgs.h"
#include "common_reports/ReportRun.h"
#include "common_shift/ShiftDataFile.h"
#include "common_shift/ShiftExport.h"
#include "common_upload/UploadDialogs.h"
#include "shell/shell_runner.h"
#include "ui/cmd_ui.h"
#include "ui/command_prompts.h"
#include "ui/file_dialog.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui/tree_ctrl.h"

namespace {

constexpr admin::ToolButton kButtons[] = {
    {ID_IMPORT_SHIFT, 0, "导入数据"},
    {ID_EXPORT_SHIFT, 1, "导出数据"},
    {ID_DELETE_RECORDS, 2, "删除"},
    {ID_RECORDS_REPORT, 3, "报表"},
    {ID_SEPARATOR, 0, ""},
    {ID_QUERY_MENU, 4, "查询", TBSTYLE_DROPDOWN},
    {ID_SEPARATOR, 0, ""},
    {ID_ONLINE_MENU, 5, "在线查帐", TBSTYLE_DROPDOWN},
};
constexpr UINT kToolBitmap = 132;
constexpr UINT kToolHotBitmap = 133;
constexpr const char* kShiftFilter = "Nestiva数据备份文件(*.mdb)|*.mdb|";

struct MenuItem {
    UINT id;  // 0 a separator
    const char* text;
    const char* prompt = nullptr;
};

// The query and online-audit pop-ups (menus 135 and 134).
constexpr MenuItem kQueryItems[] = {
    {ID_QUERY_EXCHANGE_DUTY, "交接班记录...", "查询交接班记录"},
    {0, nullptr},
    {ID_QUERY_CASH_INCOME, "现金收入记录...", "查询现金收入记录"},
    {ID_QUERY_EVENT, "事件记录...", "查询事件记录"},
    {ID_QUERY_BAD_DEBTS, "坏帐记录...", "查询坏帐记录"},
    {ID_QUERY_STAFFER_USE, "工作人员使用记录...", "查询工作人员使用记录"},
    {ID_QUERY_USER_INFO, "用户和机器使用详细记录...", "查询用户和机器使用详细记录"},
    {0, nullptr},
    {ID_QUERY_RSV_SALE, "会员卡消售记录...", "查询会员储值卡消售记录"},
    {ID_QUERY_RSV_CONSUME, "会员储值卡消费记录...", "查询会员储值卡消费记录"},
    {0, nullptr},
    {ID_QUERY_SELL, "小商品销售记录...", "查询小商品销售记录"},
};
constexpr MenuItem kOnlineItems[] = {
    {ID_ONLINE_DUTY, "交接班数据..."},        {ID_ONLINE_CURRENT, "当前营业数据..."},
    {ID_ONLINE_COUNT, "上座率曲线图..."},     {0, nullptr},
    {ID_FTP_PASSWORD, "设置在线查帐口令..."},
};

void AddItems(CFrameWnd& frame, QMenu* menu, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            frame.AddMenuSeparator(menu);
        } else {
            frame.AddMenuCommand(menu, item.id, item.text);
        }
    }
}

QueryDialogSource ArchiveSource() { return {g_DatabaseHolder.GetCfgPath(), std::nullopt}; }

}  // namespace

CMainFrame::CMainFrame(CLedgraneDoc& document) : document_(document) {
    m_wndStatusBar = new CStatusBar(MainWindow());
    RegisterCommands();
}

CMainFrame::~CMainFrame() {
    while (waitDepth_ > 0) EndWaitCursor();
}

int CMainFrame::OnCreate() {
    if (MainWindow() == nullptr) return -1;
    BuildMenus();
    m_wndReBar = new CReBar(MainWindow());
    if (m_wndReBar->Create(this, RBS_BANDBORDERS)) {
        m_ImageList.Create(16, 16, ILC_COLOR16 | ILC_MASK, kNodeImageCount, 0);
        for (int image = 0; image < kNodeImageCount; ++image) m_ImageList.Add(NodeIcon(image));
        m_wndReBar->SetImageList(&m_ImageList);
        m_wndToolBar =
            admin::AddToolBarBand(*this, *m_wndReBar, kButtons, kToolBitmap, kToolHotBitmap, 22, 8);
    }
    if (m_wndToolBar != nullptr) {
        m_wndToolBar->onDropDown = [this](UINT id, const QRect&) { OnToolbarDropDown(id); };
        m_wndLabel =
            admin::AddBannerBand(*this, *m_wndReBar, {kBannerStart, 11, kBannerId, 200, 300, 0});
    }
    if (m_wndStatusBar->SetIndicators({ID_SEPARATOR})) {
        SetStatusBar(m_wndStatusBar);
        SetMessageText("就绪");
    }
    const QSize screen = admin::ScreenSize();
    if (!OnCreateClient(screen.width(), screen.height())) return -1;
    resizeWatch_ = admin::WatchClientSize(*this, [this](int cx, int cy) { OnSize(cx, cy); });
    return 0;
}

bool CMainFrame::OnCreateClient(int cx, int cy) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return false;
    m_pLeftView = m_wndSplitter.CreateView<CLeftView>(0, 0, QSize(cx / 6 + 15, cy - 20));
    if (m_pLeftView == nullptr) return false;
    if (!m_wndSplitter2.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1))))
        return false;
    IRecordsFrame& frame = *this;
    m_pViewMain =
        m_wndSplitter2.CreateView<CViewMain>(0, 0, QSize(cx, cy), g_DatabaseHolder, frame);
    m_pViewSub = m_wndSplitter2.CreateView<CViewSub>(1, 0, QSize(0, 0), g_DatabaseHolder, frame);
    return m_pViewMain != nullptr && m_pViewSub != nullptr;
}

void CMainFrame::OnInitialUpdate() {
    m_pViewMain->OnInitialUpdate();
    m_pViewSub->OnInitialUpdate();
    m_pLeftView->OnInitialUpdate();
}

void CMainFrame::OnSize(int, int cy) {
    // The banner keeps its place in its band: the rebar lays it out under the toolbar.
    const int height = listMode_ == 1 ? (cy / 5) * 3 : listMode_ > 1 ? (cy / 5) * 2 : cy;
    m_wndSplitter2.SetRowInfo(0, height, 50);
    m_wndSplitter2.RecalcLayout();
}

int CMainFrame::ClientHeight() const {
    const QWidget* client = MainWindow()->centralWidget();
    return client != nullptr ? client->height() : 0;
}

void CMainFrame::SplitAt(int height) {
    m_wndSplitter2.SetRowInfo(0, height, 50);
    m_wndSplitter2.RecalcLayout();
}

void CMainFrame::BeginWaitCursor() {
    ++waitDepth_;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CMainFrame::EndWaitCursor() {
    if (waitDepth_ == 0) return;
    --waitDepth_;
    QApplication::restoreOverrideCursor();
}

void CMainFrame::BuildMenus() {
    QMenu* upkeep = AddMenu("数据维护(&M)");
    AddMenuCommand(upkeep, ID_IMPORT_SHIFT, "导入数据...\tCtrl+I");
    AddMenuCommand(upkeep, ID_EXPORT_SHIFT, "导出数据...\tCtrl+E");
    AddMenuSeparator(upkeep);
    AddMenuCommand(upkeep, ID_DELETE_RECORDS, "删除\tDel");
    AddMenuCommand(upkeep, ID_RECORDS_REPORT, "报表\tCtrl+R");
    AddMenuSeparator(upkeep);
    AddMenuCommand(upkeep, ID_COMPACT_DATABASE, "整理压缩数据库...");
    AddItems(*this, AddMenu("查询(&Q)"), kQueryItems);
    AddItems(*this, AddMenu("在线查帐(&L)"), kOnlineItems);
    // Accelerator table 151.
    AddAccelerator("Ctrl+E", ID_EXPORT_SHIFT);
    AddAccelerator("Ctrl+I", ID_IMPORT_SHIFT);
    AddAccelerator("Ctrl+R", ID_RECORDS_REPORT);
    AddAccelerator("Del", ID_DELETE_RECORDS);
}

QMenu* CMainFrame::NodeMenu(QWidget* parent) {
    auto* menu = new QMenu(QString::fromUtf8("右键菜单"), parent);
    AttachCommand(menu->addAction(QString::fromUtf8("导出数据...")), ID_EXPORT_SHIFT);
    AttachCommand(menu->addAction(QString::fromUtf8("删除")), ID_DELETE_RECORDS);
    AttachCommand(menu->addAction(QString::fromUtf8("报表")), ID_RECORDS_REPORT);
    return menu;
}

void CMainFrame::RegisterCommands() {
    OnCommandId(ID_IMPORT_SHIFT, [this] { OnImportShift(); });
    OnCommandId(ID_EXPORT_SHIFT, [this] { OnExportShift(); });
    OnCommandId(ID_DELETE_RECORDS, [this] { OnDeleteRecords(); });
    OnCommandId(ID_COMPACT_DATABASE, [this] { OnCompactDatabase(); });
    OnCommandId(ID_ONLINE_DUTY, [this] { OnOnlineAudit(0); });
    OnCommandId(ID_ONLINE_CURRENT, [this] { OnOnlineAudit(1); });
    OnCommandId(ID_ONLINE_COUNT, [this] { OnOnlineAudit(2); });
    OnCommandId(ID_FTP_PASSWORD, [this] { OnFtpPassword(); });
    OnCommandId(ID_RECORDS_REPORT, [this] { OnReport(); });
    OnUpdateCommandRange(ID_EXPORT_SHIFT, ID_RECORDS_REPORT,
                         [this](CCmdUI* ui) { OnUpdateNodeCommand(ui); });
    ui::SetCommandPrompt(ID_RECORDS_REPORT, "生成报表");
    for (const MenuItem& item : kQueryItems)
        if (item.id != 0) ui::SetCommandPrompt(item.id, item.prompt);
    OnCommandId(ID_QUERY_EXCHANGE_DUTY, [this] { OnQueryExchangeDuty(); });
    OnCommandId(ID_QUERY_CASH_INCOME, [this] { OnQueryCashIncome(); });
    OnCommandId(ID_QUERY_EVENT, [this] { OnQueryEvent(); });
    OnCommandId(ID_QUERY_BAD_DEBTS, [this] { OnQueryBadDebts(); });
    OnCommandId(ID_QUERY_STAFFER_USE, [this] { OnQueryStafferUse(); });
    OnCommandId(ID_QUERY_USER_INFO, [this] { OnQueryUserInfo(); });
    OnCommandId(ID_QUERY_RSV_SALE, [this] { OnQueryRsvSale(); });
    OnCommandId(ID_QUERY_RSV_CONSUME, [this] { OnQueryRsvConsume(); });
    OnCommandId(ID_QUERY_SELL, [this] { OnQueryGoodsSale(); });
    OnCommandId(ID_QUERY_MENU, [this] { OnQueryDropDown(); });
    OnCommandId(ID_ONLINE_MENU, [this] { OnOnlineDropDown(); });
}

void CMainFrame::OnOnlineAudit(SHORT page) { CRtDataSheet::Open(*this, page); }

void CMainFrame::OnFtpPassword() {
    CFtpPswdDlg dialog(g_DatabaseHolder.GetCfgPath());
    dialog.DoModal();
}

void CMainFrame::OnUpdateNodeCommand(CCmdUI* ui) {
    bool node = false;
    if (m_pLeftView != nullptr) {
        const CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
        if (HTREEITEM item = tree.GetSelectedItem()) {
            const int image = tree.GetItemImage(item);
            node = image >= kDutyImage && image <= kPubImage;
        }
    }
    ui->Enable(node);
}

void CMainFrame::SetCaptionImage(int image) {
    if (m_wndReBar != nullptr) admin::SetBannerImage(*m_wndReBar, image);
}

void CMainFrame::SetCaption(const std::string& caption) {
    if (m_wndLabel != nullptr) m_wndLabel->SetCaption(caption);
}

std::string CMainFrame::GetCaption() const {
    return m_wndLabel != nullptr ? m_wndLabel->GetCaption() : std::string();
}

void CMainFrame::OnContextMenu(CWnd* window, const QPoint& screenPoint) {
    if (window != m_pLeftView || m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.SelectHitItem(screenPoint);
    if (item == nullptr) return;
    const int image = tree.GetItemImage(item);
    if (image < kDutyImage || image > kPubImage) return;
    std::unique_ptr<QMenu> menu(NodeMenu(MainWindow()));
    TrackPopupMenu(menu.get(), screenPoint);
}

void CMainFrame::ErrorBox(const std::string& text) {
    MessageBox(text, ui::kCaptionError, MB_OK | MB_ICONSTOP);
}

std::string CMainFrame::ChooseShiftFile(bool open, const std::string& name) {
    const std::string folder = g_DatabaseHolder.m_szAppDir;
    const DWORD flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING |
                        (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    CFileDialog dialog(open ? TRUE : FALSE, "mdb", name, flags, kShiftFilter, this);
    dialog.m_strInitialDir = folder + "/BackUp";
    if (dialog.DoModal() != IDOK) return {};
    const std::string path = dialog.GetPathName();
    if (ledgrane::IsArchiveFile(path, folder)) {
        ErrorBox("不允许选择源文件，请重新选择！");
        return {};
    }
    return path;
}

void CMainFrame::OnCompactDatabase() {
    // Started when present; its absence is not reported, and the archive stays open meanwhile.
    ShellExecute(nullptr, "open", "Mabbercot.exe", "2", g_DatabaseHolder.m_szAppDir.c_str());
}

void CMainFrame::OnExportShift() {
    if (m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (item == nullptr) return;
    SetStatusText("正在导出数据，时间可能较长，请等待...");
    FillWaitCursor wait(*this);
    const std::string folder = g_DatabaseHolder.m_szAppDir;
    _Connection* archive = g_DatabaseHolder.m_pConn.get();
    const auto exchange = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    CLeftView::NodeScope scope;
    if (!m_pLeftView->GetNodeScope(item, scope)) return;
    auto list = [&]() -> _RecordsetPtr {
        if (scope.image == kDutyImage) return exchange.ListByDutyID(scope.dutyID, archive);
        return exchange.ListByQuery(scope.pubTitle, scope.begin, scope.end, "", "", 2, archive);
    };
    const std::string path = ChooseShiftFile(false, shift::SafeNamePart(scope.name));
    if (path.empty()) return;
    if (!shift::CopyTemplate(folder, path)) {
        ErrorBox("复制模版文件失败！");
        return;
    }
    bool written = false;
    try {
        const _RecordsetPtr duties = list();
        if (!duties) com::RaiseError(E_FAIL, IID__Recordset);
        // No duty under the node: the bare template stays at the chosen path.
        if (duties.GetRecordCount() == 0) return;
        const _ConnectionPtr file = shift::OpenWithPassword(path, folder);
        written = ledgrane::WriteShiftData(duties, archive, file.get());
        file.Close();
    } catch (const com::ComError&) {
        written = false;
    }
    if (!written) {
        shift::RemoveFile(path);
        SetStatusText("导出数据失败！");
        ErrorBox("导出数据失败！");
        return;
    }
    AfxMessageBox("导出数据完成！");
    SetStatusText("导出数据完成！");
}

void CMainFrame::OnImportShift() {
    const std::string path = ChooseShiftFile(true, "");
    if (path.empty()) return;
    SetStatusText("正在导入数据，时间可能较长，请等待...");
    FillWaitCursor wait(*this);
    switch (ledgrane::ImportShiftFile(path, *this, *this)) {
        case ledgrane::FileImport::Stopped:
            return;
        case ledgrane::FileImport::Failed:
            SetStatusText("导入数据异常中断！");
            return;
        case ledgrane::FileImport::Imported:
            break;
    }
    AfxMessageBox("导入数据完成！");
    SetStatusText("导入数据完成！");
}

bool CMainFrame::RebuildTree() {
    m_pLeftView->GetTreeCtrl().DeleteAllItems();
    SetCaption(kBannerStart);
    m_pViewMain->GetListCtrl().DeleteAllItems();
    m_pViewSub->GetListCtrl().DeleteAllItems();
    m_pViewSub->ClearListCtrl();
    m_pLeftView->m_bFilling = 1;
    // The operator's pause before the rebuild; a test's fast clock shortens it.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(static_cast<long long>(3000 / timekeeping::TimerRate())));
    m_wndSplitter2.SetRowInfo(0, std::max(ClientHeight(), 0), 0);
    m_wndSplitter2.RecalcLayout();
    try {
        m_pLeftView->SendMessage(WM_FILLTREE);
    } catch (const com::ComError&) {
        m_pLeftView->m_bFilling = 0;
        return false;
    }
    return true;
}

namespace {

struct Parameter {
    const char* name;
    LONG type;
    LONG size;
    com::Variant value;
};

// One statement on the archive with its parameters in order; false when the archive refused it.
bool ExecuteOnArchive(const std::string& text, const std::vector<Parameter>& parameters) {
    try {
        _CommandPtr command;
        if (HRESULT hr = com::CreateInstance(CLSID_Command, command); FAILED(hr))
            com::RaiseError(hr, IID__Command);
        command.PutRefActiveConnection(g_DatabaseHolder.m_pConn.get());
        command.PutCommandText(text);
        command.PutCommandType(adCmdText);
        for (const Parameter& p : parameters)
            command.GetParameters().Append(
                command.CreateParameter(p.name, p.type, adParamInput, p.size, p.value));
        com::Variant affected, none;
        none.vt = VT_ERROR;
        none.scode = DISP_E_PARAMNOTFOUND;
        command.Execute(&affected, none, adCmdText);
        return true;
    } catch (const com::ComError&) {
        return false;
    }
}

}  // namespace

bool CMainFrame::DeleteDutiesByDate(const std::string& pubTitle, DATE beginDate, DATE endDate) {
    // The cafe always, then each bound that is set, in this order.
    std::string text = "DELETE * FROM BusTab_Duty WHERE PubTitle = ?";
    std::vector<Parameter> parameters = {
        {"PubTitle", adBSTR, 30, com::Variant::FromUtf8(pubTitle.c_str())}};
    if (beginDate != 0) {
        text += " AND DutyDate >= ?";
        parameters.push_back({"BeginDate", adDate, 8, com::Variant::FromDate(beginDate)});
    }
    if (endDate != 0) {
        text += " AND DutyDate <= ?";
        parameters.push_back({"EndDate", adDate, 8, com::Variant::FromDate(endDate)});
    }
    return ExecuteOnArchive(text, parameters);
}

bool CMainFrame::DeleteDuty(LONG dutyID) {
    return ExecuteOnArchive("DELETE * FROM BusTab_Duty WHERE DutyID = ?",
                            {{"DutyID", adInteger, 4, com::Variant::FromI4(dutyID)}});
}

void CMainFrame::OnDeleteRecords() {
    if (m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (item == nullptr) return;
    SetStatusText("正在删除数据，时间可能较长，请等待...");
    FillWaitCursor wait(*this);
    CLeftView::NodeScope scope;
    if (!m_pLeftView->GetNodeScope(item, scope)) return;
    if (MessageBox("真要删除“" + scope.name + "”结点下所有记录吗？", ui::kCaptionWarning,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    const bool deleted = scope.image == kDutyImage
                             ? DeleteDuty(scope.dutyID)
                             : DeleteDutiesByDate(scope.pubTitle, scope.begin, scope.end);
    if (!deleted) {
        ErrorBox("删除数据失败！");
        return;
    }
    tree.DeleteItem(item);
    AfxMessageBox("删除数据完成！");
    SetStatusText("删除数据完成！");
}

namespace {

void ShowResult(SHORT kind, const _RecordsetPtr& records) {
    CQueryResultDlg result(kind, records, FALSE, 0, 0, 0, "", 0);
    result.DoModal();
}

template <class Dialog>
void RunSharedQuery(SHORT kind) {
    RunConditionQuery<Dialog>(ArchiveSource(), g_DatabaseHolder.m_pConn.get(),
                              [kind](const _RecordsetPtr& records) { ShowResult(kind, records); });
}

}  // namespace

void CMainFrame::OnQueryExchangeDuty() {
    RunSharedQuery<CQueryExchangeDutyDlg>(kResultExchangeDuty);
}

void CMainFrame::OnQueryCashIncome() { RunSharedQuery<CQueryCashIncomeDlg>(kResultCashIncome); }

void CMainFrame::OnQueryEvent() { RunSharedQuery<CQueryEventDlg>(kResultEvent); }

void CMainFrame::OnQueryBadDebts() { RunSharedQuery<CQueryBadDebtsDlg>(kResultBadDebts); }

void CMainFrame::OnQueryStafferUse() {
    RunSharedQuery<CQueryStafferUseHistoryDlg>(kResultStafferUse);
}

void CMainFrame::OnQueryUserInfo() {
    RunConditionQuery<CQueryUserInfoDlg>(
        ArchiveSource(), g_DatabaseHolder.m_pConn.get(), [](const _RecordsetPtr& records) {
            CUserInfoResultDlg result(records, g_DatabaseHolder, true);
            result.DoModal();
        });
}

void CMainFrame::OnQueryRsvSale() {
    CQueryMemberRsvSaleDlg dialog(ArchiveSource());
    if (dialog.DoModal() != IDOK) return;
    const auto sales = CreateForCall<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM);
    // One call in both modes: the duty number is one more condition, 0 for every duty.
    ShowResult(kResultRsvSale,
               sales.ListByQuery(dialog.m_strMemberID.c_str(), dialog.m_BeginDate, dialog.m_EndDate,
                                 dialog.m_nEvent, dialog.m_nDutyID, dialog.m_strPubTitle.c_str(),
                                 dialog.m_nSettlement, -1, g_DatabaseHolder.m_pConn.get()));
}

void CMainFrame::OnQueryRsvConsume() {
    CQueryRsvConsumeDlg dialog(ArchiveSource());
    if (dialog.DoModal() != IDOK) return;
    const auto consumes = CreateForCall<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM);
    _Connection* archive = g_DatabaseHolder.m_pConn.get();
    if (!dialog.m_bByMember) {
        ShowResult(
            kResultRsvConsume,
            consumes.ListByQuery(dialog.m_strMemberID.c_str(), dialog.m_BeginDate, dialog.m_EndDate,
                                 dialog.m_nDutyID, dialog.m_strPubTitle.c_str(),
                                 dialog.m_nSettlement, -1, archive));
        return;
    }
    const _RecordsetPtr totals = consumes.ListConsumeDESMember(
        dialog.m_BeginDate, dialog.m_EndDate, dialog.m_nDutyID, dialog.m_strPubTitle.c_str(),
        dialog.m_nSettlement, -1, archive);
    CQueryResultDlg result(kResultConsumeByMember, totals, dialog.m_bIncludeCash,
                           dialog.m_BeginDate, dialog.m_EndDate, dialog.m_nDutyID,
                           dialog.m_strPubTitle, dialog.m_nSettlement);
    result.DoModal();
}

void CMainFrame::OnQueryGoodsSale() {
    CQueryGoodsSaleDlg dialog(ArchiveSource());
    if (dialog.DoModal() != IDOK) return;
    const auto sales = CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO);
    _Connection* archive = g_DatabaseHolder.m_pConn.get();
    ShowResult(
        kResultSell,
        dialog.m_nDutyID != 0
            ? sales.ListByDutyID(dialog.m_nDutyID, archive)
            : sales.ListByQuery(dialog.m_strPubTitle.c_str(), dialog.m_BeginDate, dialog.m_EndDate,
                                dialog.m_strCommodityName.c_str(), dialog.m_nPaymentMode, archive));
}

void CMainFrame::OnReport() {
    if (m_pLeftView == nullptr) return;
    CLeftView::NodeScope scope;
    if (!m_pLeftView->GetNodeScope(m_pLeftView->GetTreeCtrl().GetSelectedItem(), scope)) return;
    const auto exchange = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    _Connection* archive = g_DatabaseHolder.m_pConn.get();
    const reports::ReportRun run{g_DatabaseHolder.m_szAppDir, shift::SafeNamePart(scope.name),
                                 reports::kErrorCaption};
    reports::RunReport(this, run, [&](const std::string& path) {
        const _RecordsetPtr duties = scope.image == kDutyImage
                                         ? exchange.ListByDutyID(scope.dutyID, archive)
                                         : exchange.ListByQuery(scope.pubTitle.c_str(), scope.begin,
                                                                scope.end, "", "", 2, archive);
        return GatherReportData(g_DatabaseHolder, scope.name, duties.get(), path);
    });
}

void CMainFrame::OnQueryDropDown() { OnToolbarDropDown(ID_QUERY_MENU); }

void CMainFrame::OnOnlineDropDown() { OnToolbarDropDown(ID_ONLINE_MENU); }

void CMainFrame::OnToolbarDropDown(UINT id) {
    if (m_wndToolBar == nullptr || (id != ID_QUERY_MENU && id != ID_ONLINE_MENU)) return;
    QRect button;
    m_wndToolBar->GetItemRect(m_wndToolBar->CommandToIndex(id), &button);
    // At the button's left edge, one pixel below it.
    const QPoint corner =
        m_wndToolBar->mapToGlobal(QPoint(button.left(), button.top() + button.height() + 1));
    QMenu menu(MainWindow());
    if (id == ID_QUERY_MENU) {
        AddItems(*this, &menu, kQueryItems);
    } else {
        AddItems(*this, &menu, kOnlineItems);
    }
    TrackPopupMenu(&menu, corner);
}
