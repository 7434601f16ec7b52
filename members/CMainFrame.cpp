#include "CMainFrame.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMemberApp.h"
#include "CViewMembers.h"
#include "HarroletPtr.h"
#include "MemberDialogs.h"
#include "common_admin/AdminFrame.h"
#include "common_admin/CAboutDlg.h"
#include "common_binding/Binding.h"
#include "common_controls/LabelControl.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/ReportRun.h"
#include "ui/modal_driver.h"
#include "ui/rebar.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui/wait_cursor.h"

namespace {

constexpr admin::ToolButton kButtons[] = {
    {ID_MEMBER_NEW, 0, "新建"},
    {ID_MEMBER_DELETE, 1, "注销"},
    {ID_MEMBER_FIND, 2, "查找"},
    {ID_SEPARATOR, 0, ""},
    {ID_MEMBER_ADD_MONEY, 3, "增加金额"},
    {ID_MEMBER_VALIDITY, 4, "有效期"},
    {ID_MEMBER_PASSWORD, 5, "更改口令"},
    {ID_MEMBER_WITHDRAW, 9, "提取现金"},
    {ID_MEMBER_MODIFY, 6, "修改资料"},
    {ID_MEMBER_QUERY, 7, "查询"},
    {ID_SEPARATOR, 0, ""},
    {ID_MEMBER_MANAGE, 8, "管理", TBSTYLE_DROPDOWN},
};
constexpr UINT kToolBitmap = 131;
constexpr UINT kToolHotBitmap = 132;

// The items of the "管理" popup, 0 a separator; the menu bar and the toolbar's popup alike.
constexpr std::pair<UINT, const char*> kManageItems[] = {
    {ID_MEMBER_BACKUP, "备份数据..."},
    {ID_MEMBER_RESTORE, "从备份文件恢复数据..."},
    {ID_MEMBER_REPLAY_LOG, "从日志文件恢复数据..."},
    {ID_MEMBER_REPORT, "会员资料存为报表..."},
    {ID_MEMBER_CLEAR_LOG, "清除日志文件"},
    {0, nullptr},
    {ID_MEMBER_RECORDS, "营业记录维护..."},
    {0, nullptr},
    {ID_MEMBER_RESET_POINTS, "初始化全体会员积点"},
};

// The member context menu.
constexpr std::pair<UINT, const char*> kMemberItems[] = {
    {ID_MEMBER_ADD_MONEY, "增加金额..."}, {ID_MEMBER_VALIDITY, "有效期..."},
    {ID_MEMBER_PASSWORD, "更改口令..."},  {ID_MEMBER_WITHDRAW, "提取现金..."},
    {ID_MEMBER_MODIFY, "修改资料..."},    {ID_MEMBER_DELETE, "注销"},
};

}  // namespace

CMainFrame::CMainFrame(CMemberDoc& document)
    : m_DotRule(theHolder.GetCfgPath()), document_(document) {
    m_DotRule.Load();
    m_DotRule.Attach(theHolder.m_pConnMember.get(), {});
    m_wndStatusBar = new CStatusBar(MainWindow());
    RegisterCommands();
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
    if (MainWindow() == nullptr) return -1;
    BuildMenus();
    m_wndReBar = new CReBar(MainWindow());
    const bool rebar = m_wndReBar->Create(this, RBS_BANDBORDERS);
    if (rebar) {
        m_RebarImages.Create(16, 16, ILC_COLOR16 | ILC_MASK, 1, 0);
        m_RebarImages.Add(MemberTreeIcon(kMemberLevel));
        m_wndReBar->SetImageList(&m_RebarImages);
        m_wndToolBar = admin::AddToolBarBand(*this, *m_wndReBar, kButtons, kToolBitmap,
                                             kToolHotBitmap, 22, 10);
    }
    if (m_wndToolBar != nullptr) {
        m_wndToolBar->onDropDown = [this](UINT id, const QRect&) {
            // Only the manage button drops its menu down.
            if (id == ID_MEMBER_MANAGE) ShowManagePopup();
        };
        m_wndLabel =
            admin::AddBannerBand(*this, *m_wndReBar, {kBannerStart, 12, kBannerId, 200, 300, 0});
    }
    if (m_wndStatusBar->SetIndicators(
            {ID_SEPARATOR, kStatusPaneMember, kStatusPaneCount, kStatusPaneTotal})) {
        SetStatusBar(m_wndStatusBar);
        m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
        m_wndStatusBar->SetPaneInfo(1, kStatusPaneMember, SBPS_NORMAL, 150);
        m_wndStatusBar->SetPaneInfo(2, kStatusPaneCount, SBPS_NORMAL, 120);
        m_wndStatusBar->SetPaneInfo(3, kStatusPaneTotal, SBPS_NORMAL, 170);
        m_wndStatusBar->SetPaneText(1, "当前会员：");
        m_wndStatusBar->SetPaneText(2, "会员记录数量：");
        m_wndStatusBar->SetPaneText(3, "会员储值金总额：");
    }
    const QSize screen = admin::ScreenSize();
    if (!OnCreateClient(screen.width(), screen.height())) return -1;
    resizeWatch_ = admin::WatchClientSize(*this, [this](int cx, int cy) { OnSize(cx, cy); });
    return 0;
}

bool CMainFrame::OnCreateClient(int w, int h) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return false;
    m_pLeftView = m_wndSplitter.CreateView<CLeftView>(0, 0, QSize(w / 6 + 15, h - 20));
    if (m_pLeftView == nullptr) return false;
    if (!m_wndSplitter2.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                     static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1))))
        return false;
    m_pMembersView = m_wndSplitter2.CreateView<CViewMembers>(0, 0, QSize((w / 5) * 4, (h / 3) * 2));
    m_pHistorysView = m_wndSplitter2.CreateView<CViewHistorys>(1, 0, QSize(w / 4, h / 3));
    return m_pMembersView != nullptr && m_pHistorysView != nullptr;
}

void CMainFrame::OnInitialUpdate() {
    m_pMembersView->OnInitialUpdate();
    m_pHistorysView->OnInitialUpdate();
    m_pLeftView->OnInitialUpdate();
}

void CMainFrame::OnSize(int, int cy) {
    // Two fifths of the height for the member list, the rest for the history.
    m_wndSplitter2.SetRowInfo(0, (cy / 5) * 2, 20);
    m_wndSplitter2.RecalcLayout();
}

void CMainFrame::BuildMenus() {
    QMenu* account = AddMenu("帐户(&C)");
    AddMenuCommand(account, ID_MEMBER_NEW, "新建...\tCtrl+N");
    AddMenuCommand(account, ID_MEMBER_DELETE, "注销\tDel");
    AddMenuCommand(account, ID_MEMBER_FIND, "查找...\tCtrl+F");
    AddMenuSeparator(account);
    AddMenuCommand(account, ID_SORT_BY_POINTS, "按会员积点排序");
    AddMenuCommand(account, ID_SORT_BY_NUMBER, "按会员编号排序");
    AddMenuCommand(account, ID_SORT_BY_OPENING, "按开户时间排序");
    QMenu* upkeep = AddMenu("维护(&F)");
    AddMenuCommand(upkeep, ID_MEMBER_ADD_MONEY, "增加金额...\tCtrl+A");
    AddMenuCommand(upkeep, ID_MEMBER_VALIDITY, "有效期...");
    AddMenuCommand(upkeep, ID_MEMBER_PASSWORD, "更改口令...");
    AddMenuCommand(upkeep, ID_MEMBER_WITHDRAW, "提取现金...");
    AddMenuCommand(upkeep, ID_MEMBER_MODIFY, "修改资料...");
    AddMenuSeparator(upkeep);
    AddMenuCommand(upkeep, ID_MEMBER_QUERY, "查询...\tCtrl+Q");
    QMenu* manage = AddMenu("管理(&M)");
    for (const auto& [id, text] : kManageItems) {
        if (id == 0) {
            AddMenuSeparator(manage);
        } else {
            AddMenuCommand(manage, id, text);
        }
    }
    QMenu* help = AddMenu("帮助(&H)");
    AddMenuCommand(help, kAboutCommand, "关于 Member(&A)...");
    AddAccelerator("Ctrl+N", ID_MEMBER_NEW);
    AddAccelerator("Del", ID_MEMBER_DELETE);
    AddAccelerator("Ctrl+F", ID_MEMBER_FIND);
    AddAccelerator("Ctrl+A", ID_MEMBER_ADD_MONEY);
    AddAccelerator("Ctrl+Q", ID_MEMBER_QUERY);
}

QMenu* CMainFrame::ManageMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const auto& [id, text] : kManageItems) {
        if (id == 0) {
            menu->addSeparator();
        } else {
            AttachCommand(menu->addAction(QString::fromUtf8(text)), id);
        }
    }
    return menu;
}

QMenu* CMainFrame::MemberMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const auto& [id, text] : kMemberItems)
        AttachCommand(menu->addAction(QString::fromUtf8(text)), id);
    return menu;
}

void CMainFrame::RegisterCommands() {
    OnCommandId(ID_MEMBER_DELETE, [this] { OnDeleteMember(); });
    OnCommandId(ID_MEMBER_FIND, [this] { OnFindMember(); });
    OnCommandId(ID_MEMBER_PASSWORD, [this] { OnChangePassword(); });
    OnCommandId(ID_MEMBER_QUERY, [this] { OnQueryMembers(); });
    OnCommandId(ID_MEMBER_REPORT, [this] { OnMemberReport(); });
    OnCommandId(ID_MEMBER_MANAGE, [this] { OnManageMenu(); });
    OnCommandId(ID_MEMBER_RESET_POINTS, [this] { OnResetPoints(); });
    OnCommandId(ID_MEMBER_ADD_MONEY, [this] { OnAddMoney(); });
    OnCommandId(ID_MEMBER_VALIDITY, [this] { OnExtendValidity(); });
    OnCommandId(ID_MEMBER_WITHDRAW, [this] { OnWithdrawCash(); });
    OnCommandId(ID_MEMBER_REPLAY_LOG, [this] { OnReplayLog(); });
    OnCommandId(ID_MEMBER_CLEAR_LOG, [this] { OnClearLog(); });
    OnCommandId(ID_MEMBER_BACKUP, [this] { OnBackupMembers(); });
    OnCommandId(ID_MEMBER_RESTORE, [this] { OnRestoreMembers(); });
    OnCommandId(ID_MEMBER_RECORDS, [this] { OnRecordMaintain(); });
    OnCommandId(ID_MEMBER_NEW, [this] { OnNewMember(); });
    OnCommandId(ID_MEMBER_MODIFY, [this] { OnModifyMember(); });
    OnCommandRange(ID_SORT_BY_POINTS, ID_SORT_BY_OPENING, [this](UINT id) { OnSortMembers(id); });
    OnCommandId(kAboutCommand,
                [this] { CAboutDlg("关于 Member", "Member 1.0 版", this).DoModal(); });
    OnUpdateCommandRange(ID_SORT_BY_POINTS, ID_SORT_BY_OPENING, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        const int key = m_pMembersView != nullptr ? m_pMembersView->m_nMemberSortKey : 0;
        ui->SetCheck(static_cast<int>(ui->m_nID - ID_SORT_BY_POINTS) == key ? 1 : 0);
    });
    // Asked at every idle update: the member's type may change behind the program's back.
    OnUpdateCommandId(ID_MEMBER_VALIDITY,
                      [this](CCmdUI* ui) { ui->Enable(IsLimitTmCurrentMember()); });
    OnUpdateCommandId(ID_MEMBER_ADD_MONEY,
                      [this](CCmdUI* ui) { ui->Enable(!IsLimitTmCurrentMember()); });
}

bool CMainFrame::IsLimitTmCurrentMember() const {
    // No member, or one deleted meanwhile, has no type: the member objects fail the call.
    try {
        const std::string type = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                                     .GetMemberType(m_strCurMemberID, theHolder.m_pConnMember.get())
                                     .utf8();
        return theHolder.IsLimitTmMember(type);
    } catch (const com::ComError&) {
        return false;
    }
}

void CMainFrame::SetPaneText(int pane, const std::string& text) {
    if (pane == 0) {
        SetMessageText(text);
    } else if (m_wndStatusBar->GetCount() > pane) {
        m_wndStatusBar->SetPaneText(pane, text);
    }
}

void CMainFrame::SetCaption(const std::string& caption) {
    if (m_wndLabel != nullptr) m_wndLabel->SetCaption(caption);
}

std::string CMainFrame::GetCaption() const {
    return m_wndLabel != nullptr ? m_wndLabel->GetCaption() : std::string();
}

void CMainFrame::ShowMemberCount() {
    SetPaneText(2, "会员记录数量：" + std::to_string(m_nMemberCount));
}

void CMainFrame::OnContextMenu(CWnd* window, const QPoint& screenPoint) {
    if (window != m_pLeftView || m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.SelectHitItem(screenPoint);
    if (item == nullptr || tree.GetItemImage(item) != kMemberLevel) return;
    std::unique_ptr<QMenu> menu(MemberMenu(MainWindow()));
    TrackPopupMenu(menu.get(), screenPoint);
}

void CMainFrame::OnDeleteMember() {
    if (m_strCurMemberID.empty()) {
        AfxMessageBox("请选择删除的会员！", MB_OK);
        return;
    }
    const std::string id = m_strCurMemberID;
    if (MessageBox("真的删除" + id + "会员吗？", ui::kCaptionWarning, MB_YESNO | MB_ICONWARNING) !=
        IDYES)
        return;
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM).Remove(id, theHolder.m_pConnMember.get());
    m_pLeftView->RemoveMember(id);
    --m_nMemberCount;
    ShowMemberCount();
}

void CMainFrame::OnFindMember() {
    CFindUserDlg find(this);
    if (find.DoModal() != IDOK) return;
    m_pLeftView->FindMember(find.m_strUserID);
}

void CMainFrame::OnChangePassword() {
    if (m_strCurMemberID.empty()) {
        AfxMessageBox("请选择修改口令的会员！", MB_OK);
        return;
    }
    const std::string id = m_strCurMemberID;
    CChangeMemberPswdDlg change(id, this);
    if (change.DoModal() != IDOK) return;
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .UpdatePswd(id, change.m_strPassword, theHolder.m_pConnMember.get());
    m_pMembersView->ShowMember(id);
}

void CMainFrame::OnQueryMembers() {
    CQueryMemberDlg query(this);
    if (query.DoModal() != IDOK) return;
    SetPaneText(3, "会员储值金总额：￥" + theHolder.m_pCurrency.GetCYString(query.m_Total).utf8());
    m_pMembersView->FillMembers(query.m_pRecords);
}

void CMainFrame::OnMemberReport() {
    reports::ReportRun run;
    run.programFolder = theHolder.m_strAppDir;
    run.proposedName = "全体会员资料";
    run.failureCaption = reports::kErrorCaption;
    reports::RunReport(this, run, [](const std::string& path) -> SHORT {
        auto members =
            CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                .ListByQuery("", "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
        CHtmlReport report(theHolder.m_pCurrency, theHolder.m_pConnMember.get(),
                           theHolder.m_strAppDir);
        return report.WriteMemberArchive(members.get(), path);
    });
}

void CMainFrame::OnSortMembers(UINT id) {
    // Takes effect at the next fill: the list shown keeps its order.
    m_pMembersView->m_nMemberSortKey = static_cast<int>(id - ID_SORT_BY_POINTS);
}

void CMainFrame::OnManageMenu() { ShowManagePopup(); }

void CMainFrame::OnResetPoints() {
    if (MessageBox("真的将所有会员积点置“0”吗？", ui::kCaptionWarning, MB_YESNO | MB_ICONWARNING) !=
        IDYES)
        return;
    ResetAllPoints();
    AfxMessageBox("初始化积点完成！", MB_OK);
}

void CMainFrame::ResetAllPoints() {
    std::vector<std::string> ids;
    {
        CWaitCursor wait;
        auto members =
            CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                .ListByQuery("", "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
        if (members && members.GetRecordCount() > 0) {
            members.MoveFirst();
            const FieldPtr id = members.GetFields().GetItem(com::Variant::FromUtf8("MemberID"));
            for (; !members.GetEOF(); members.MoveNext()) {
                const com::Variant value = id.GetValue();
                if (value.vt == VT_BSTR) ids.push_back(com::Utf8FromBstr(value.bstrVal));
            }
        }
        const _ConnectionPtr& member = theHolder.m_pConnMember;
        auto points = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
        // One commit for all members, not one per member.
        member.BeginTrans();
        for (const std::string& memberID : ids) {
            // A member whose points cannot be written keeps them; the others go on.
            try {
                const _RecordsetPtr rows = points.GetDotRt(memberID, member.get());
                if (rows && rows.GetRecordCount() > 0)
                    points.UpdateMemberDot(memberID, 0, member.get());
                else
                    points.Add(memberID, 0.0, 0.0, 0, member.get());
            } catch (const com::ComError&) {
            }
        }
        try {
            member.CommitTrans();
        } catch (const com::ComError&) {
            member.RollbackTrans();
            throw;
        }
        m_nLastCommits = 1;
    }
}

void CMainFrame::ShowManagePopup() {
    if (m_wndToolBar == nullptr) return;
    const int index = m_wndToolBar->CommandToIndex(ID_MEMBER_MANAGE);
    QRect button;
    m_wndToolBar->GetItemRect(index, &button);
    // The button's left edge, one pixel below its bottom.
    const QPoint at =
        m_wndToolBar->mapToGlobal(QPoint(button.left(), button.top() + button.height() + 1));
    std::unique_ptr<QMenu> menu(ManageMenu(MainWindow()));
    TrackPopupMenu(menu.get(), at);
}
