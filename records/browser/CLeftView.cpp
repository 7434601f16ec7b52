/*
 * Builds the archive tree of cafes, months, days, duties and record kinds, and turns a selected
 * node into what the frame shows beside it. The first update posts WM_FILLTREE, whose handler
 * reads the duties and hangs each closed one under its cafe, month and day. A node's image tells
 * its level and its item data holds the key for that level, so the code reads the image before it
 * interprets the data. A selection sets the frame's caption, list mode, band image and split, then
 * fills the main or the sub view. Selections are ignored while m_bFilling is set.
 */
#include "CLeftView.h"

#include <QPainter>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_records/RecordFields.h"
#include "text/ole_date.h"

namespace {

// One record node under a duty. AddDuty makes these nodes from kKindNodes in table order, so the
// cash-income entry must stand before those marked incomeType, which become its children.
struct KindNode {
    const char* text;
    int image;
    RecordKind kind;
    bool incomeType;  // a child of the cash-income node
};

// Under every duty, in this order.
constexpr KindNode kKindNodes[] = {
    {"现金收入记录", 0, kCashIncomeKind, false},
    {"普通用户消费收入", 1, kNormalUserIncomeKind, true},
    {"会员现金消费收入", 1, kMemberCashIncomeKind, true},
    {"会员储值卡预收金收入", 1, kMemberRsvAdvIncomeKind, true},
    {"包时间卡销售收入", 1, kTimeCardSaleIncomeKind, true},
    {"小商品销售(现结)", 1, kGoodsSaleIncomeKind, true},
    {"其他收入", 1, kOtherIncomeKind, true},
    {"会员提取现金", 1, kMemberCashWithdrawalKind, true},
    {"储值卡消费记录", 2, kRsvIncomeKind, false},
    {"小卖部销售记录", 3, kSellKind, false},
    {"事件记录", 4, kEventKind, false},
    {"坏帐记录", 5, kBadDebtsKind, false},
    {"工作人员使用记录", 6, kStafferUseKind, false},
    {"用户和机器使用详细记录", 7, kUserInfoKind, false},
};

// What a record-kind node shows: the caption's last words, the list kind, the band image, the
// share of the height in fifths and the record list's filler.
struct KindView {
    // The key by which SelectRecordKind finds the row, so the order of kKindViews is free. A kind
    // that is added to kKindNodes needs a row there too, or selecting its node does nothing.
    RecordKind kind;
    const char* name;
    SHORT listMode;
    int bandImage;
    int fifths;
    // A pointer to a member function, called on the frame's main view with the duty's number.
    void (CViewMain::*fill)(LONG);
};

constexpr KindView kKindViews[] = {
    {kCashIncomeKind, "现金收入记录", 0, 0, 5, &CViewMain::FillCashIncomeList},
    {kRsvIncomeKind, "储值卡消费记录", 0, 1, 5, &CViewMain::FillRsvIncomeList},
    {kSellKind, "小卖部销售记录", 0, 2, 5, &CViewMain::FillSellList},
    {kEventKind, "事件记录", 0, 3, 5, &CViewMain::FillEventList},
    {kBadDebtsKind, "坏帐记录", 0, 4, 5, &CViewMain::FillBadDebtsList},
    {kStafferUseKind, "工作人员使用记录", 0, 5, 5, &CViewMain::FillStafferUseHistoryList},
    {kUserInfoKind, "用户和机器使用详细记录", 1, 6, 3, &CViewMain::FillUserInfoList},
    {kNormalUserIncomeKind, "普通用户消费收入", 0, 8, 5, &CViewMain::FillNormalUserIncomeList},
    {kMemberCashIncomeKind, "会员现金消费收入", 0, 8, 5, &CViewMain::FillMemberCashIncomeList},
    {kMemberRsvAdvIncomeKind, "会员储值卡预收金收入", 0, 8, 5,
     &CViewMain::FillMemberRsvAdvIncomeList},
    {kOtherIncomeKind, "其他收入", 0, 8, 5, &CViewMain::FillOtherIncomeList},
    {kTimeCardSaleIncomeKind, "包时间卡销售收入", 0, 8, 5, &CViewMain::FillTimeCardSaleIncomeList},
    {kGoodsSaleIncomeKind, "小商品销售(现结)", 0, 8, 5, &CViewMain::FillGoodsSaleIncomeList},
    {kMemberCashWithdrawalKind, "会员提取现金", 0, 8, 5, &CViewMain::FillMemberCashWithdrawals},
};

constexpr const char* kDayFormat = "%Y年%m月%d日";

// Clears the filling flag on every way out of a fill.
struct FillEnd {
    // Held by reference, so the destructor clears the view's own flag, also when a database error
    // leaves the fill by an exception. Otherwise OnSelChanged would go on ignoring selections.
    LONG& flag;
    ~FillEnd() { flag = 0; }
};

}  // namespace

// Turns the time_t key of a month or day node back into a date in local time. A key at local
// midnight of 1 March 2026 gives 46082.0, as an OLE date counts days from 30 December 1899.
DATE KeyDate(std::time_t key) {
    std::tm local{};
    localtime_r(&key, &local);
    return timekeeping::OleDateFromLocal(local);
}

// Draws the icon in code, so no picture files are needed. Record kinds have no case of their own
// and share the sheet of records, whatever their image number.
QIcon NodeIcon(int image) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
        case kPubImage:  // a house
            painter.setPen(QColor(20, 70, 130));
            painter.setBrush(QColor(40, 110, 190));
            // The half coordinates put the one-pixel outline on pixel centres, which keeps it
            // sharp under antialiasing.
            painter.drawRect(QRectF(3.5, 7.5, 9, 7));
            painter.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(8, 1.5), QPointF(14.5, 8)}));
            break;
        case kMonthImage:
        case kDayImage:  // a calendar leaf
            painter.setPen(QColor(140, 90, 20));
            painter.setBrush(QColor(250, 240, 210));
            painter.drawRect(QRectF(2.5, 3.5, 11, 10));
            painter.setBrush(QColor(200, 60, 40));
            painter.drawRect(QRectF(2.5, 2.5, 11, 3));
            break;
        case kDutyImage:  // a clock
            painter.setPen(QColor(30, 100, 40));
            painter.setBrush(QColor(90, 170, 90));
            painter.drawEllipse(QRectF(2, 2, 12, 12));
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawLine(QPointF(8, 8), QPointF(8, 4));
            painter.drawLine(QPointF(8, 8), QPointF(11, 9));
            break;
        default:  // a sheet of records
            painter.setPen(QColor(90, 90, 90));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(3.5, 1.5, 9, 13));
            for (int line = 0; line < 3; ++line)
                painter.drawLine(QPointF(5, 5 + 3 * line), QPointF(11, 5 + 3 * line));
            break;
    }
    return QIcon(picture);
}

CLeftView::CLeftView() {
    GetTreeCtrl().onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT) { OnSelChanged(item); };
    OnMessage(WM_FILLTREE, [this](WPARAM, LPARAM) { return OnFillTree(); });
}

// The cast is unchecked, so this view must live in a CMainFrame.
CMainFrame* CLeftView::Frame() const { return static_cast<CMainFrame*>(GetParentFrame()); }

void CLeftView::OnInitialUpdate() {
    CTreeView::OnInitialUpdate();
    images_.Create(16, 16, ILC_COLOR16 | ILC_MASK, kNodeImageCount, 0);
    // The position in the image list is the image number stored in the nodes, so the icons must be
    // added in ascending order with none left out.
    for (int image = 0; image < kNodeImageCount; ++image) images_.Add(NodeIcon(image));
    GetTreeCtrl().SetImageList(&images_, TVSIL_NORMAL);
    GetTreeCtrl().setRootIsDecorated(true);
    // Posted and not called, so the fill runs from the message loop after the initial update has
    // returned.
    PostMessage(WM_FILLTREE);
}

LRESULT CLeftView::OnFillTree() {
    CMainFrame* frame = Frame();
    // Declared first and so destroyed last: the flag stays up through ExpandAll, and selection
    // changes during the whole fill are ignored.
    FillEnd end{m_bFilling};
    frame->SetStatusText("正在初始化列表，请等待...");
    {
        FillWaitCursor wait(*frame);
        CTreeCtrl& tree = GetTreeCtrl();
        // Built hidden: one repaint at the end, not one per node.
        tree.setUpdatesEnabled(false);
        // Switches repainting on again on every way out of the block, including an error while the
        // records are read. The tree would otherwise stay frozen.
        struct Shown {
            QWidget* widget;
            ~Shown() { widget->setUpdatesEnabled(true); }
        } shown{&tree};
        const _RecordsetPtr duties =
            CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                .ListByQuery("", 0, 0, "", "", 2, g_DatabaseHolder.m_pConn.get());
        // A missing recordset becomes a COM error here, before its fields are looked up.
        if (!duties) com::RaiseError(E_FAIL, IID__Recordset);
        // The numbers used below are positions in this list: 0 is DutyID, 1 DutyDate, 2 DutyName,
        // 3 PubTitle and 4 FactCashOnHand. Reordering the names means changing the calls too.
        const records::RecordFields fields(
            duties, {"DutyID", "DutyDate", "DutyName", "PubTitle", "FactCashOnHand"});
        // MoveFirst is an error on an empty recordset, so it is skipped when there are no duties.
        if (duties.GetRecordCount() > 0) duties.MoveFirst();
        for (; !duties.GetEOF(); duties.MoveNext()) {
            // The open duty's marker: counted cash of exactly -1.
            if (fields.MoneyOrZero(4).int64 == -10000) continue;
            AddDuty(fields.TextOrEmpty(2), fields.Long(0), fields.Date(1), fields.TextOrEmpty(3));
        }
    }
    frame->SetStatusText("帐目列表填写完成！");
    ExpandAll();
    return 0;
}

// The same image serves the normal and the selected state. The data is 0 for a cafe, a time_t key
// for a month or day, the DutyID for a duty and the RecordKind for a record node.
HTREEITEM CLeftView::Append(const std::string& text, int image, DWORD_PTR data, HTREEITEM parent) {
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.InsertItem(text, image, image, parent);
    tree.SetItemData(item, data);
    return item;
}

// Finds or creates the cafe, month and day, then appends the duty without a search, so two duties
// of one name on one day keep separate nodes. A duty of 一号店 on 13 March 2026 goes under 一号店,
// 2026年03月, 13日.
void CLeftView::AddDuty(const std::string& dutyName, LONG dutyID, DATE dutyDate,
                        const std::string& pubTitle) {
    std::time_t monthKey = 0, dayKey = 0;
    g_DatabaseHolder.GetMonthBegin(dutyDate, monthKey, dayKey);
    HTREEITEM pub = FindPubItem(pubTitle);
    if (pub == nullptr) pub = Append(pubTitle, kPubImage, 0, TVI_ROOT);
    // Months and days are matched by key and not by their text, and only among the children of the
    // given parent.
    HTREEITEM month = FindChildByData(static_cast<DWORD_PTR>(monthKey), pub);
    if (month == nullptr)
        month = Append(text::FormatDate(dutyDate, "%Y年%m月"), kMonthImage,
                       static_cast<DWORD_PTR>(monthKey), pub);
    HTREEITEM day = FindChildByData(static_cast<DWORD_PTR>(dayKey), month);
    if (day == nullptr)
        day = Append(text::FormatDate(dutyDate, "%d日"), kDayImage, static_cast<DWORD_PTR>(dayKey),
                     month);
    // The step through ULONG stops a negative number from being sign-extended on 64-bit platforms.
    // Reading it back as LONG gives the same number.
    HTREEITEM duty =
        Append(dutyName, kDutyImage, static_cast<DWORD_PTR>(static_cast<ULONG>(dutyID)), day);
    HTREEITEM cashIncome = nullptr;
    for (const KindNode& node : kKindNodes) {
        HTREEITEM item = Append(node.text, node.image, static_cast<DWORD_PTR>(node.kind),
                                node.incomeType ? cashIncome : duty);
        if (node.kind == kCashIncomeKind) cashIncome = item;
    }
}

HTREEITEM CLeftView::FindPubItem(const std::string& title) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == title) return item;
    return nullptr;
}

HTREEITEM CLeftView::FindChildByData(DWORD_PTR value, HTREEITEM parent) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemData(item) == value) return item;
    return nullptr;
}

// Opens the tree down to the days, so the duties are visible while their record nodes stay folded.
void CLeftView::ExpandAll() {
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM pub = tree.GetRootItem(); pub; pub = tree.GetNextSiblingItem(pub)) {
        tree.Expand(pub, TVE_EXPAND);
        for (HTREEITEM month = tree.GetChildItem(pub); month;
             month = tree.GetNextSiblingItem(month)) {
            tree.Expand(month, TVE_EXPAND);
            for (HTREEITEM day = tree.GetChildItem(month); day; day = tree.GetNextSiblingItem(day))
                tree.Expand(day, TVE_EXPAND);
        }
    }
}

// Climbs from the node to its cafe: one parent for a month, two for a day, three for a duty. Other
// images give an empty title, so callers with a record node must pass its duty.
std::string CLeftView::GetPubTitle(HTREEITEM item, int image) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    int levels = image == kMonthImage ? 1 : image == kDayImage ? 2 : image == kDutyImage ? 3 : 0;
    if (levels == 0) return {};
    while (levels-- > 0 && item != nullptr) item = tree.GetParentItem(item);
    return item != nullptr ? tree.GetItemText(item) : std::string();
}

// Gives the node's cafe, range or duty, and a name such as 一号店_2026年03月 for a month or
// 一号店_2026年03月13日_早班 for a duty. A record node returns false after the scope has been reset, so
// callers must check the result before using it.
bool CLeftView::GetNodeScope(HTREEITEM item, NodeScope& scope) const {
    if (item == nullptr) return false;
    const CTreeCtrl& tree = GetTreeCtrl();
    scope = NodeScope{};
    scope.image = tree.GetItemImage(item);
    const std::string text = tree.GetItemText(item);
    switch (scope.image) {
        case kPubImage:
            scope.name = scope.pubTitle = text;
            return true;
        case kMonthImage:
        case kDayImage: {
            const bool month = scope.image == kMonthImage;
            scope.pubTitle = GetPubTitle(item, scope.image);
            scope.begin = KeyDate(static_cast<std::time_t>(tree.GetItemData(item)));
            scope.end = month ? g_DatabaseHolder.GetMonthEnd(scope.begin)
                              : g_DatabaseHolder.GetDayEnd(scope.begin);
            scope.name = scope.pubTitle + "_" +
                         text::FormatDate(scope.begin, month ? "%Y年%m月" : kDayFormat);
            return true;
        }
        case kDutyImage: {
            scope.pubTitle = GetPubTitle(item, scope.image);
            // A duty's own data is its number, so the date has to come from the key of the day
            // above it.
            const DATE day =
                KeyDate(static_cast<std::time_t>(tree.GetItemData(tree.GetParentItem(item))));
            scope.name = scope.pubTitle + "_" + text::FormatDate(day, kDayFormat) + "_" + text;
            scope.dutyID = static_cast<LONG>(tree.GetItemData(item));
            return true;
        }
        default:
            return false;
    }
}

// Income types sit one level deeper, under the cash-income node. With the wrong incomeType the
// climb ends at the wrong node, and its data would be read as a duty's number.
CLeftView::RecordKindPath CLeftView::GetRecordKindPath(HTREEITEM item, bool incomeType) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM duty = tree.GetParentItem(item);
    if (incomeType) duty = tree.GetParentItem(duty);
    RecordKindPath path;
    path.dutyID = static_cast<LONG>(tree.GetItemData(duty));
    path.dutyName = tree.GetItemText(duty);
    path.dayKey = static_cast<std::time_t>(tree.GetItemData(tree.GetParentItem(duty)));
    path.pubTitle = GetPubTitle(duty, kDutyImage);
    return path;
}

void CLeftView::OnSelChanged(HTREEITEM item) {
    // A fill can change the selection while nodes are still being added, and answering that would
    // query and refill the views half-way.
    if (m_bFilling != 0 || item == nullptr) return;
    CMainFrame* frame = Frame();
    CTreeCtrl& tree = GetTreeCtrl();
    const int image = tree.GetItemImage(item);
    switch (image) {
        case kPubImage:
            // A cafe changes the caption and its image alone; the lists keep what they last
            // showed.
            frame->SetCaption(tree.GetItemText(item));
            frame->SetCaptionImage(kPubImage);
            break;
        case kMonthImage:
        case kDayImage:
            SelectRange(item, image);
            break;
        case kDutyImage: {
            const DATE day =
                KeyDate(static_cast<std::time_t>(tree.GetItemData(tree.GetParentItem(item))));
            frame->SetCaption(GetPubTitle(item, image) + " " + text::FormatDate(day, kDayFormat) +
                              " " + tree.GetItemText(item));
            frame->SetListMode(2);
            frame->SetCaptionImage(kDutyImage);
            // The split lies at two fifths of the height, in whole pixels: 702 gives 140 * 2 =
            // 280.
            frame->SplitAt((frame->ClientHeight() / 5) * 2);
            frame->GetViewMain()->FillExchangeDutyList(static_cast<LONG>(tree.GetItemData(item)));
            break;
        }
        default:
            SelectRecordKind(item);
            break;
    }
}

void CLeftView::SelectRange(HTREEITEM item, int image) {
    CMainFrame* frame = Frame();
    CTreeCtrl& tree = GetTreeCtrl();
    const bool month = image == kMonthImage;
    const std::string pub = GetPubTitle(item, image);
    const DATE begin = KeyDate(static_cast<std::time_t>(tree.GetItemData(item)));
    const DATE end =
        month ? g_DatabaseHolder.GetMonthEnd(begin) : g_DatabaseHolder.GetDayEnd(begin);
    // Declared outside the block so that the wait cursor covers the query and is gone before the
    // views change.
    _RecordsetPtr duties;
    {
        FillWaitCursor wait(*frame);
        duties = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                     .ListByQuery(pub, begin, end, "", "", 2, g_DatabaseHolder.m_pConn.get());
    }
    frame->SetCaption(pub + " " + text::FormatDate(begin, month ? "%Y年%m月" : kDayFormat));
    frame->SetListMode(month ? 3 : 4);
    frame->SetCaptionImage(image);
    frame->SplitAt(0);
    frame->GetViewSub()->FillSummaryList(duties);
    // Empties the main list, so that the records of the node selected before do not stay beside
    // the new summary.
    frame->GetViewMain()->ClearList();
}

void CLeftView::SelectRecordKind(HTREEITEM item) {
    CMainFrame* frame = Frame();
    CTreeCtrl& tree = GetTreeCtrl();
    const auto kind = static_cast<int>(tree.GetItemData(item));
    const KindView* view = nullptr;
    for (const KindView& candidate : kKindViews)
        if (candidate.kind == kind) view = &candidate;
    if (view == nullptr) return;  // kinds 7 and 14: no node carries them
    // Relies on the numbering of RecordKind: the kinds from kNormalUserIncomeKind upwards must be
    // the children of the cash-income node, and those below it direct children of the duty.
    const bool incomeType = kind >= kNormalUserIncomeKind;
    const RecordKindPath path = GetRecordKindPath(item, incomeType);
    frame->SetCaption(path.pubTitle + " " + text::FormatDate(KeyDate(path.dayKey), kDayFormat) +
                      " " + path.dutyName + " " + view->name);
    frame->SetListMode(view->listMode);
    frame->SetCaptionImage(view->bandImage);
    const int h = frame->ClientHeight();
    // Five fifths takes the height itself, because dividing first loses pixels: 702 / 5 * 5 is
    // 700. Three fifths of 702 gives 420.
    frame->SplitAt(view->fifths == 5 ? h : (h / 5) * view->fifths);
    (frame->GetViewMain()->*view->fill)(path.dutyID);
}
