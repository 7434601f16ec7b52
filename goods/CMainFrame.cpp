/*
 * Assembles the main window and carries out its commands. Tree, main list and detail list sit in
 * two nested splitters, and SwitchToNode is where they meet: a choice in the tree and a finished
 * command both go through it. A command typically runs a dialog, stores or queries through
 * theHolder's connection, drops the kept records that are out of date and ends on the node that
 * shows the result. The constructor only registers accelerators and handlers; OnCreate must
 * succeed before a command runs, since it creates the views they use.
 */
#include "CMainFrame.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include "CAddDiscountDlg.h"
#include "CDatabaseHolder.h"
#include "CDefineCommodityDlg.h"
#include "CLeftView.h"
#include "CMainView.h"
#include "CStockCheckDlg.h"
#include "CStockDlg.h"
#include "CSubView.h"
#include "FeldspinPtr.h"
#include "GoodsIds.h"
#include "GoodsQueryDlgs.h"
#include "common_admin/AdminFrame.h"
#include "common_binding/Binding.h"
#include "common_controls/LabelControl.h"
#include "ui/command_prompts.h"
#include "ui/rebar.h"
#include "ui/resources.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui/tree_ctrl.h"

namespace {

// Stands in the banner until the first SwitchToNode replaces it with the node's text.
constexpr const char* kFirstCaption = "请从列表中选择查看的项目";

struct Prompt {
    UINT id;
    const char* text;
};
constexpr Prompt kPrompts[] = {
    {ID_DEFINE_COMMODITY, "定义商品"},
    {ID_SET_DISCOUNT, "对不同用户类型设置不同折扣"},
    {ID_STOCK, "进货"},
    {ID_STOCK_CHECK, "核对库存商品数量和实际存货数量"},
    {ID_DATA_DELETE, "删除"},
    {ID_DATA_BACKUP, "备份数据"},
    {ID_DATA_RESTORE, "从备份中恢复数据"},
    {ID_DATA_REPORT, "生成报表"},
    {ID_QUERY_STOCK, "查询进货记录"},
    {ID_QUERY_SELL, "查询销售记录"},
    {ID_QUERY_CHECK, "查询盘点记录"},
    {ID_QUERY, "查询"},
};

// Each node's context menu: its resource's first popup.
struct PopupItem {
    UINT id;
    const char* text;
};
// Indexed by node number, so the rows must keep the order of the node constants. BuildMenus turns
// each row into one popup menu.
const std::vector<PopupItem> kNodePopups[kNodeCount] = {
    {{ID_DEFINE_COMMODITY, "定义商品...\t\tCtrl+D"}},
    {{ID_SET_DISCOUNT, "设置折扣..."}},
    {{ID_STOCK, "进货...\t\tCtrl+S"},
     {ID_STOCK_CHECK, "盘点..."},
     {ID_DATA_REPORT, "报表\t\tCtrl+R"}},
    {{ID_STOCK, "进货...\t\tCtrl+S"}, {ID_DATA_REPORT, "报表\t\tCtrl+R"}},
    {{ID_DATA_REPORT, "报表\t\tCtrl+R"}},
    {{ID_STOCK_CHECK, "盘点..."}, {ID_DATA_REPORT, "报表\t\tCtrl+R"}},
};

}  // namespace

CMainFrame::CMainFrame(CCommodityDoc& document) : document_(document) {
    // The accelerator table.
    AddAccelerator("Ctrl+D", ID_DEFINE_COMMODITY);
    AddAccelerator("Ctrl+S", ID_STOCK);
    AddAccelerator("Delete", ID_DATA_DELETE);
    AddAccelerator("Ctrl+R", ID_DATA_REPORT);
    BuildCommands();
}

CMainFrame::~CMainFrame() = default;

// Ties each command id to its status text and its handler. Menus, toolbar and accelerators refer
// to the same ids, so a command behaves alike from wherever it is given.
void CMainFrame::BuildCommands() {
    for (const Prompt& prompt : kPrompts) ui::SetCommandPrompt(prompt.id, prompt.text);
    OnCommandId(ID_DEFINE_COMMODITY, [this] { OnDefineCommodity(); });
    OnCommandId(ID_SET_DISCOUNT, [this] { OnSetDiscount(); });
    OnCommandId(ID_STOCK, [this] { OnStock(); });
    OnCommandId(ID_STOCK_CHECK, [this] { OnStockCheck(); });
    OnCommandId(ID_DATA_DELETE, [this] { OnDataDelete(); });
    OnCommandId(ID_DATA_BACKUP, [this] { OnDataBackup(); });
    OnCommandId(ID_DATA_RESTORE, [this] { OnDataRestore(); });
    OnCommandId(ID_DATA_REPORT, [this] { OnDataReport(); });
    OnCommandId(ID_QUERY_STOCK, [this] { OnQueryStock(); });
    OnCommandId(ID_QUERY_SELL, [this] { OnQuerySell(); });
    OnCommandId(ID_QUERY_CHECK, [this] { OnQueryCheck(); });
    OnCommandId(ID_QUERY, [this] { OnQueryButton(); });
    // (2) The rule of each command, for commands that have a handler.
    OnUpdateCommandRange(ID_DEFINE_COMMODITY, ID_QUERY_CHECK, [this](CCmdUI* cmdUI) {
        // Delete and report are the two commands that depend on the current node; the others in
        // the range need only a handler.
        bool allowed = true;
        if (cmdUI->m_nID == ID_DATA_DELETE) allowed = m_nCurrentNode != kNodeStorage;
        // A range test, so it relies on the nodes from storage to check having consecutive
        // numbers. The goods and discount nodes lie outside it, and their context menus offer no
        // report either.
        if (cmdUI->m_nID == ID_DATA_REPORT)
            allowed = m_nCurrentNode >= kNodeStorage && m_nCurrentNode <= kNodeCheck;
        cmdUI->Enable(allowed && CommandHandled(cmdUI->m_nID));
    });
}

// Builds the window from the outside in and returns 0, or -1 when the window, the status bar's
// indicators or the views cannot be had; CCommodityApp then gives up the start. A rebar that
// cannot be created does not stop it: the frame goes on without toolbar and banner, which is why
// later methods test those pointers.
int CMainFrame::OnCreate() {
    QMainWindow* window = MainWindow();
    if (window == nullptr) return -1;
    window->setWindowIcon(ui::LoadIconResource(IDR_MAINFRAME).value_or(QIcon()));

    m_wndReBar = new CReBar(window);
    if (m_wndReBar->Create(this)) {
        static constexpr admin::ToolButton kButtons[] = {
            {ID_DEFINE_COMMODITY, 0, "定义商品"},
            {ID_SET_DISCOUNT, 1, "设置折扣"},
            {ID_STOCK, 2, "进货"},
            {ID_STOCK_CHECK, 3, "盘点"},
            {ID_SEPARATOR, 0, ""},
            {ID_DATA_DELETE, 4, "删除"},
            {ID_DATA_REPORT, 5, "报表"},
            {ID_SEPARATOR, 0, ""},
            {ID_QUERY, 6, "查询", TBSTYLE_DROPDOWN},
        };
        m_wndToolBar = admin::AddToolBarBand(*this, *m_wndReBar, kButtons, IDB_TOOLBAR,
                                             IDB_TOOLBAR_HOT, 22, 9);
        // One image is added per node, in node order and with an empty icon for a missing one, so
        // that SetNodeImage can pass the node number as the image index. The list is a member
        // because the rebar is given its address and goes on using it after this method.
        m_NodeImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, kNodeCount, 0);
        for (int node = 0; node < kNodeCount; ++node)
            m_NodeImages.Add(ui::LoadIconResource(NodeIcon(node)).value_or(QIcon()));
        m_wndReBar->SetImageList(&m_NodeImages);
        m_wndBanner = admin::AddBannerBand(*this, *m_wndReBar, {kFirstCaption, 11, 0, 200, 0, 0});
        if (m_wndToolBar != nullptr) {
            // The arrow of the query button opens the same menu as a click on the button itself,
            // which arrives as the ID_QUERY command.
            m_wndToolBar->onDropDown = [this](UINT id, const QRect&) {
                if (id == ID_QUERY) OnQueryButton();
            };
        }
    }

    m_wndStatusBar = new CStatusBar(window);
    if (!m_wndStatusBar->SetIndicators({ID_SEPARATOR})) return -1;
    SetStatusBar(m_wndStatusBar);
    m_wndStatusBar->SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    SetMessageText("就绪");

    BuildMenus();
    // The views must exist before the initial updates below, which call them without a test.
    if (!OnCreateClient()) return -1;
    // The first display: report lists, then the goods list (no node chosen yet).
    m_pSubView->OnInitialUpdate();
    m_pLeftView->OnInitialUpdate();
    m_pMainView->OnInitialUpdate();
    return 0;
}

// Puts the tree in the left column and a second splitter in the right one, with the main list
// above the detail list. On a screen of 1920 x 1080 the tree starts at 320 x 1060.
BOOL CMainFrame::OnCreateClient() {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return FALSE;
    m_pLeftView = m_wndSplitter.CreateView<CLeftView>(
        0, 0, QSize(screen.width() / 6, screen.height() - 20), *this);
    if (m_pLeftView == nullptr) return FALSE;
    // The inner splitter takes the id of the outer one's right pane, because a splitter finds its
    // panes by id; with another id that column would have no window.
    if (!m_wndInnerSplitter.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                         static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 1))))
        return FALSE;
    m_pMainView = m_wndInnerSplitter.CreateView<CMainView>(0, 0, screen, *this);
    // The detail list starts without height and gets room from SwitchToNode, on the nodes that
    // have details.
    m_pSubView = m_wndInnerSplitter.CreateView<CSubView>(1, 0, QSize(0, 0));
    return m_pMainView != nullptr && m_pSubView != nullptr;
}

void CMainFrame::BuildMenus() {
    QMenu* goods = AddMenu("商品管理(&C)");
    AddMenuCommand(goods, ID_DEFINE_COMMODITY, "定义商品...\tCtrl+D");
    AddMenuCommand(goods, ID_SET_DISCOUNT, "设置折扣...");
    AddMenuSeparator(goods);
    AddMenuCommand(goods, ID_STOCK, "进货...\tCtrl+S");
    AddMenuCommand(goods, ID_STOCK_CHECK, "盘点...");
    QMenu* data = AddMenu("数据维护(&M)");
    AddMenuCommand(data, ID_DATA_DELETE, "删除\tDel");
    AddMenuSeparator(data);
    AddMenuCommand(data, ID_DATA_BACKUP, "备份...");
    AddMenuCommand(data, ID_DATA_RESTORE, "恢复...");
    AddMenuSeparator(data);
    AddMenuCommand(data, ID_DATA_REPORT, "报表\tCtrl+R");
    QMenu* query = AddMenu("查询(&Q)");
    AddMenuCommand(query, ID_QUERY_STOCK, "进货记录...");
    AddMenuCommand(query, ID_QUERY_SELL, "销售记录...");
    AddMenuCommand(query, ID_QUERY_CHECK, "盘点记录...");

    // A separate popup for the toolbar button. It repeats the ids of the query menu, so the same
    // handlers run, and belongs to the frame because no menu bar holds it.
    m_pQueryMenu = std::make_unique<QMenu>("查询");
    AddMenuCommand(m_pQueryMenu.get(), ID_QUERY_STOCK, "进货记录...");
    AddMenuCommand(m_pQueryMenu.get(), ID_QUERY_SELL, "销售记录...");
    AddMenuCommand(m_pQueryMenu.get(), ID_QUERY_CHECK, "盘点记录...");
    for (int node = 0; node < kNodeCount; ++node) {
        m_pNodeMenus[node] = std::make_unique<QMenu>();
        for (const PopupItem& item : kNodePopups[node])
            AddMenuCommand(m_pNodeMenus[node].get(), item.id, item.text);
    }
}

QMenu* CMainFrame::NodeMenu(int node) const {
    return node >= 0 && node < kNodeCount ? m_pNodeMenus[node].get() : nullptr;
}

void CMainFrame::SetNodeImage(int node) {
    if (m_wndReBar != nullptr) admin::SetBannerImage(*m_wndReBar, node);
}

// Brings banner, command state, row heights and main list to one node. The node number is stored
// before the list is filled, so the update rule in BuildCommands already judges delete and report
// by the new node.
void CMainFrame::SwitchToNode(int node) {
    if (m_wndBanner != nullptr) m_wndBanner->SetCaption(NodeText(node));
    m_nCurrentNode = node;
    SetNodeImage(node);
    const QWidget* client = MainWindow()->centralWidget();
    const int height = client != nullptr ? client->height() : 0;
    // Purchases and checks have a detail list: of a height of 700 the main list then gets 280 and
    // the rest goes to the details. On other nodes it gets the full 700.
    const bool detail = node == kNodeStock || node == kNodeCheck;
    m_wndInnerSplitter.SetRowInfo(0, detail ? (height / 5) * 2 : height, 50);
    m_wndInnerSplitter.RecalcLayout();
    m_pMainView->FillNode(node);
}

// Switches directly instead of relying on the tree: when the node is already the current one,
// selecting it again need not report a change, and the list would keep its old rows. When the
// selection does move, the tree's handler may call SwitchToNode again with the same number, which
// only repeats the work.
void CMainFrame::EndOnNode(int node) {
    SwitchToNode(node);
    m_pLeftView->SelectNode(node);
}

void CMainFrame::OnContextMenu(CWnd* window, const QPoint& screenPoint) {
    // Only the tree has menus: its item under the point is chosen first.
    if (window != m_pLeftView || m_pLeftView == nullptr) return;
    CTreeCtrl& tree = m_pLeftView->GetTreeCtrl();
    HTREEITEM item = tree.SelectHitItem(screenPoint);
    // A point beside the items opens no menu.
    if (item == nullptr) return;
    TrackPopupMenu(NodeMenu(static_cast<int>(tree.GetItemData(item))), screenPoint);
}

void CMainFrame::OnQueryButton() {
    if (m_wndToolBar == nullptr) return;
    QRect button;
    m_wndToolBar->GetItemRect(m_wndToolBar->CommandToIndex(ID_QUERY), &button);
    // The menu opens one pixel under the button: a top of 2 and a height of 38 put it at 41, in
    // toolbar coordinates, which are then mapped to the screen.
    const QPoint below(button.left(), button.top() + button.height() + 1);
    TrackPopupMenu(m_pQueryMenu.get(), m_wndToolBar->mapToGlobal(below));
}

// The dialog has checked that code and name are new but has stored nothing, so the article is
// added here, and only after OK.
void CMainFrame::OnDefineCommodity() {
    CDefineCommodityDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const auto goods = CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO);
    // The price needs no conversion, since CY also counts in 1/10,000: 25000 is 2.50.
    goods.Add(dialog.m_strCommodityID, dialog.m_strCommodityName, dialog.m_strUnitName,
              CY{dialog.m_UnitPrice}, dialog.m_bChangeStock ? VARIANT_TRUE : VARIANT_FALSE,
              theHolder.m_pConn.get());
    // The kept goods and storage records predate the new article. They are dropped before
    // EndOnNode, because that call fills the main list again.
    m_pMainView->DropKept(GoodsKind::Goods);
    m_pMainView->DropKept(GoodsKind::Storage);
    EndOnNode(kNodeGoods);
}

void CMainFrame::OnSetDiscount() {
    CAddDiscountDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const auto discounts = CreateForCall<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO);
    discounts.Add(dialog.m_strUserType, dialog.m_nDiscountRate, theHolder.m_pConn.get());
    // A discount makes the kept goods records out of date as well as the discount records.
    m_pMainView->DropKept(GoodsKind::Goods);
    m_pMainView->DropKept(GoodsKind::Discount);
    EndOnNode(kNodeDiscount);
}

// Nothing is added here, unlike in OnDefineCommodity: the frame takes only the purchase number
// from the dialog. A purchase touches two lists, the purchases and the storage.
void CMainFrame::OnStock() {
    CStockDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    m_pMainView->DropKept(GoodsKind::Stock);
    m_pMainView->DropKept(GoodsKind::Storage);
    EndOnNode(kNodeStock);
    // Comes after EndOnNode, which has by then given the detail list its height; it shows the
    // items of the purchase just made.
    m_pSubView->FillStockItemList(dialog.m_nStockID);
}

// Works like OnStock, with the check's number and the check list in place of the purchase's.
void CMainFrame::OnStockCheck() {
    CStockCheckDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    m_pMainView->DropKept(GoodsKind::Check);
    m_pMainView->DropKept(GoodsKind::Storage);
    EndOnNode(kNodeCheck);
    m_pSubView->FillCheckItemList(dialog.m_nCheckID);
}

// Puts the query's records in the slot from which the purchase node is shown, then switches to
// that node. The slot is emptied first, so an error raised by ListByQuery does not leave an
// earlier result in it. Storage stays kept, because a query changes no quantities.
void CMainFrame::OnQueryStock() {
    CQueryStockDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    m_pMainView->DropKept(GoodsKind::Stock);
    const auto purchases = CreateForCall<Ibus_StockOPtr>(CLSID_bus_StockO);
    m_pMainView->Kept(GoodsKind::Stock) = purchases.ListByQuery(
        dialog.m_nStockID, dialog.m_BeginDate, dialog.m_EndDate, dialog.m_strPrincipal,
        dialog.m_strBillID, dialog.m_strVender, theHolder.m_pConn.get());
    EndOnNode(kNodeStock);
}

// Same course as OnQueryStock for the sales slot; the sell node has no detail list, so the result
// gets the full height.
void CMainFrame::OnQuerySell() {
    CQuerySellDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    m_pMainView->DropKept(GoodsKind::Sell);
    const auto sales = CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO);
    m_pMainView->Kept(GoodsKind::Sell) = sales.ListByQuery(
        dialog.m_strPubTitle, dialog.m_BeginDutyDate, dialog.m_EndDutyDate,
        dialog.m_strCommodityName, dialog.m_nPaymentMode, theHolder.m_pConn.get());
    EndOnNode(kNodeSell);
}

// Same course again for the checks. The detail list is not filled here, since a query can return
// several checks and none is chosen yet.
void CMainFrame::OnQueryCheck() {
    CQueryCheckDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    m_pMainView->DropKept(GoodsKind::Check);
    const auto checks = CreateForCall<Ibus_CheckOPtr>(CLSID_bus_CheckO);
    m_pMainView->Kept(GoodsKind::Check) =
        checks.ListByQuery(dialog.m_nCheckID, dialog.m_BeginDate, dialog.m_EndDate,
                           dialog.m_strPrincipal, theHolder.m_pConn.get());
    EndOnNode(kNodeCheck);
}
