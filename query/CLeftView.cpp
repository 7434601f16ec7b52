/*
 * Fills a tree of months, days and duties from the Business database and shows the selected node's
 * records in the frame's lists. The fill is started by a posted message, reads the duties and
 * hangs them under their dates. A node's item data is its key: the local start time of a month or
 * day, the id of a duty, the kind number of a record node. On a selection the image tells which
 * level was hit, and the keys are turned back into dates, ids and captions. Whoever changes a key
 * or an image must change both sides.
 */
#include "CLeftView.h"

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_controls/LabelControl.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "common_records/RecordFields.h"
#include "text/ole_date.h"
#include "ui/wait_cursor.h"

// Drives both the nodes under a duty and the list that each opens. The first number is the image,
// the second the kind: 小商品销售(现结) has image 1 and kind 13. The row of kind 0 must stand before the
// rows marked true, because AddDutyNodes hangs those under its node. A new row also needs a case
// in ShowRecordKind.
const RecordKindNode kRecordKindNodes[14] = {
    {"现金收入记录", 0, 0, false, "%s %s 现金收入记录", 0, kListRecords},
    {"普通用户消费收入", 1, 8, true, "%s %s 普通用户消费收入", 8, kListRecords},
    {"会员现金消费收入", 1, 9, true, "%s %s 会员现金消费收入", 8, kListRecords},
    {"会员储值卡预收金收入", 1, 10, true, "%s %s 会员储值卡预收金收入", 8, kListRecords},
    {"包时间卡销售收入", 1, 12, true, "%s %s 包时间卡销售收入", 8, kListRecords},
    {"小商品销售(现结)", 1, 13, true, "%s %s 小商品销售(现结)", 8, kListRecords},
    {"其他收入", 1, 11, true, "%s %s 其他收入", 8, kListRecords},
    {"会员提取现金", 1, 14, true, "%s %s 会员提取现金", 8, kListRecords},
    {"储值卡消费记录", 2, 1, false, "%s %s 储值卡消费记录", 1, kListRecords},
    {"小卖部销售记录", 3, 2, false, "%s %s 小卖部销售记录", 2, kListRecords},
    {"事件记录", 4, 3, false, "%s %s 事件记录", 3, kListRecords},
    {"坏帐记录", 5, 4, false, "%s %s 坏帐记录", 4, kListRecords},
    {"工作人员使用记录", 6, 5, false, "%s %s 工作人员使用记录", 5, kListRecords},
    {"用户和机器使用详细记录", 7, 6, false, "%s %s 用户和机器使用详细记录", 6, kListUserDetails},
};

const RecordKindNode* FindRecordKindNode(int kind) {
    // The kind is not the row's position: kind 8 stands at index 1. A number without a row, such
    // as 7, gives null.
    for (const RecordKindNode& node : kRecordKindNodes)
        if (node.kind == kind) return &node;
    return nullptr;
}

namespace {

// "%s %s <kind>" with the day text and the duty name.
std::string KindCaption(const char* format, const std::string& day, const std::string& duty) {
    std::string caption = format;
    caption.replace(caption.find("%s"), 2, day);
    // The search starts behind the inserted day, so nothing in that text is taken for the second
    // placeholder. This counts on the format starting with "%s", and both placeholders must be
    // there, since replace throws on a position that was not found. "%s %s 其他收入" with
    // "2024年05月03日" and "A" becomes "2024年05月03日 A 其他收入".
    caption.replace(caption.find("%s", day.size()), 2, duty);
    return caption;
}

}  // namespace

// Turns a month or day key back into a date in local time, the same zone the keys were made in.
// The C library counts years from 1900 and months from 0: 124 and 4 become 2024 and 5.
DATE LocalKeyDate(std::time_t key) {
    std::tm local{};
    localtime_r(&key, &local);
    text::DateParts parts{};
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec;
    DATE date = 0;
    text::PartsToDate(parts, &date);
    return date;
}

std::string FormatKey(std::time_t key, const char* format) {
    return text::FormatDate(LocalKeyDate(key), format);
}

CLeftView::CLeftView() {
    GetTreeCtrl().onSelChanged = [this](HTREEITEM, HTREEITEM item, UINT action) {
        OnSelChanged(item, action);
    };
    // Registered in the constructor, so the handler is there before OnInitialUpdate posts the
    // message.
    OnMessage(WM_FILLTREE, [this](WPARAM, LPARAM) { return OnFillTree(); });
}

CMainFrame* CLeftView::Frame() const { return static_cast<CMainFrame*>(GetParentFrame()); }

void CLeftView::OnInitialUpdate() {
    CTreeView::OnInitialUpdate();
    AddFindarrImages(images_);
    GetTreeCtrl().SetImageList(&images_, TVSIL_NORMAL);
    // Buttons, lines and lines at the root.
    GetTreeCtrl().setRootIsDecorated(true);
    // Posted, not called: the fill runs from the message loop, after this method has returned.
    PostMessage(WM_FILLTREE);
}

LRESULT CLeftView::OnFillTree() {
    CMainFrame* frame = Frame();
    frame->SetStatusText("正在初始化列表，请等待...");
    CTreeCtrl& tree = GetTreeCtrl();
    {
        CWaitCursor wait;
        // Built hidden: one repaint at the end, not one per node.
        tree.setUpdatesEnabled(false);
        struct Shown {
            QWidget* widget;
            // Runs on each way out of the block, the return in the handler included; without it
            // the tree would stay unpainted after a failed query.
            ~Shown() { widget->setUpdatesEnabled(true); }
        } shown{&tree};
        try {
            const _RecordsetPtr duties =
                CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                    .ListByQuery("", 0, 0, "", "", 2, g_DatabaseHolder.m_pConnBusiness.get());
            // ADO raises an error on MoveFirst when the recordset is empty.
            if (duties.GetRecordCount() != 0) duties.MoveFirst();
            // The numbers used below are positions in this name list: 0 is DutyID, 3 is
            // FactCashOnHand.
            const records::RecordFields duty(duties,
                                             {"DutyID", "DutyDate", "DutyName", "FactCashOnHand"});
            for (; !duties.GetEOF(); duties.MoveNext()) {
                const LONG id = duty.Long(0);
                const DATE date = duty.Date(1);
                const std::string name = duty.TextOrEmpty(2);
                // The open duty, the shift now running at the desk, counts -1.
                if (duty.Money(3).int64 == -10000) continue;
                AddDuty(name, id, date);
            }
        } catch (const com::ComError&) {
            // The tree stays as far as it was filled; the message below is not shown.
            return 0;
        }
    }
    frame->SetStatusText("帐目列表填写完成！");
    ExpandDates();
    return 0;
}

// Finds or makes the month and day nodes, then adds the duty. A duty of 3 May 2024, 14:20 has the
// month key 1 May 00:00 and the day key 3 May 00:00; a second duty of that day finds both nodes
// and adds just its own.
void CLeftView::AddDuty(const std::string& name, LONG dutyID, DATE dutyDate) {
    std::time_t monthKey = 0, dayKey = 0;
    g_DatabaseHolder.GetMonthBegin(dutyDate, monthKey, dayKey);
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM month = FindRootItem(static_cast<DWORD_PTR>(monthKey));
    // Days are searched within their month alone; a month not made yet has none, so both nodes are
    // made below.
    HTREEITEM day =
        month != nullptr ? FindChildItem(static_cast<DWORD_PTR>(dayKey), month) : nullptr;
    if (month == nullptr) {
        month = tree.InsertItem(text::FormatDate(dutyDate, "%Y年%m月"), kMonthImage, kMonthImage);
        // The key is what the next duty's search compares, not the text; a node without it would
        // be made again.
        tree.SetItemData(month, static_cast<DWORD_PTR>(monthKey));
    }
    if (day == nullptr) {
        day = tree.InsertItem(text::FormatDate(dutyDate, "%d日"), kDayImage, kDayImage, month);
        tree.SetItemData(day, static_cast<DWORD_PTR>(dayKey));
    }
    AddDutyNodes(day, name, dutyID);
}

HTREEITEM CLeftView::AddDutyNodes(HTREEITEM day, const std::string& name, LONG dutyID) {
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM duty = tree.InsertItem(name, kDutyImage, kDutyImage, day);
    // Widened through the unsigned type, so a negative id is not spread over the upper half of a
    // 64-bit value. The readers cast back the same way: -1 is stored as 4294967295 and read as -1.
    tree.SetItemData(duty, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(dutyID)));
    HTREEITEM income = nullptr;
    for (const RecordKindNode& kind : kRecordKindNodes) {
        HTREEITEM parent = kind.underIncome ? income : duty;
        HTREEITEM node = tree.InsertItem(kind.text, kind.image, kind.image, parent);
        tree.SetItemData(node, static_cast<DWORD_PTR>(kind.kind));
        // Remembered for the rows that follow with underIncome set.
        if (kind.kind == 0) income = node;
    }
    return duty;
}

HTREEITEM CLeftView::FindRootItem(DWORD_PTR key) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemData(item) == key) return item;
    return nullptr;
}

HTREEITEM CLeftView::FindChildItem(DWORD_PTR key, HTREEITEM parent) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemData(item) == key) return item;
    return nullptr;
}

// Opens months and days, so the duties are visible; the duties themselves stay closed.
void CLeftView::ExpandDates() {
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM month = tree.GetRootItem(); month; month = tree.GetNextSiblingItem(month)) {
        tree.Expand(month, TVE_EXPAND);
        for (HTREEITEM day = tree.GetChildItem(month); day; day = tree.GetNextSiblingItem(day))
            tree.Expand(day, TVE_EXPAND);
    }
}

// Climbs from a record node to its duty and day. An income type sits one level deeper: 其他收入, then
// 现金收入记录, then the duty, then the day. Returns false, with the results untouched, when the climb
// ends before a day.
bool CLeftView::GetLeafDuty(HTREEITEM item, bool incomeType, LONG& dutyID, std::string& name,
                            std::time_t& dayKey) const {
    const CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM duty = tree.GetParentItem(item);
    if (incomeType && duty != nullptr) duty = tree.GetParentItem(duty);
    HTREEITEM day = duty != nullptr ? tree.GetParentItem(duty) : nullptr;
    if (day == nullptr) return false;
    dutyID = static_cast<LONG>(static_cast<std::uint32_t>(tree.GetItemData(duty)));
    name = tree.GetItemText(duty);
    dayKey = static_cast<std::time_t>(tree.GetItemData(day));
    return true;
}

void CLeftView::OnSelChanged(HTREEITEM item, UINT action) {
    // A selection the program made (the context menu, a deleted node) shows nothing new.
    if (action != TVC_BYMOUSE && action != TVC_BYKEYBOARD) return;
    if (item == nullptr) return;
    try {
        // The image decides, because item data can be equal on different levels: a duty with id 8
        // and the record kind 8 hold the same number.
        switch (GetTreeCtrl().GetItemImage(item)) {
            case kMonthImage:
                ShowSummary(item, true);
                break;
            case kDayImage:
                ShowSummary(item, false);
                break;
            case kDutyImage:
                ShowDuty(item);
                break;
            default:
                ShowRecordKind(item);
                break;
        }
    } catch (const com::ComError&) {
        // The lists stay as far as they were filled; the wait cursor has ended.
    }
}

void CLeftView::ShowSummary(HTREEITEM item, bool month) {
    CMainFrame* frame = Frame();
    const auto key = static_cast<std::time_t>(GetTreeCtrl().GetItemData(item));
    const DATE begin = LocalKeyDate(key);
    const DATE end =
        month ? g_DatabaseHolder.GetMonthEnd(begin) : g_DatabaseHolder.GetDayEnd(begin);
    _RecordsetPtr duties;
    {
        CWaitCursor wait;
        // Queried before the frame is touched: if it raises, the caption, the banner and the lists
        // still show the earlier selection.
        duties =
            CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB)
                .ListByQuery("", begin, end, "", "", 2, g_DatabaseHolder.m_pConnBusiness.get());
    }
    frame->SetCaption(FormatKey(key, month ? "%Y年%m月" : "%Y年%m月%d日"));
    frame->m_nListKind = month ? kListMonth : kListDay;
    frame->SetBannerImage(month ? kMonthImage : kDayImage);
    // The summary goes to the sub view, so the upper part gets no height and the main list is
    // emptied.
    frame->SplitUpper(0);
    frame->GetViewSub()->FillSummaryList(duties);
    frame->GetViewMain()->ClearList();
}

void CLeftView::ShowDuty(HTREEITEM item) {
    CMainFrame* frame = Frame();
    const CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM day = tree.GetParentItem(item);
    if (day == nullptr) return;
    const LONG dutyID = static_cast<LONG>(static_cast<std::uint32_t>(tree.GetItemData(item)));
    const std::string dayText =
        FormatKey(static_cast<std::time_t>(tree.GetItemData(day)), "%Y年%m月%d日");
    frame->SetCaption(dayText + " " + tree.GetItemText(item));
    frame->m_nListKind = kListDuty;
    frame->SetBannerImage(kDutyImage);
    // Divided first, so the remainder is dropped: a height of 503 gives 100 * 2 = 200.
    frame->SplitUpper((frame->ClientHeight() / 5) * 2);
    frame->GetViewMain()->FillExchangeDutyList(dutyID);
}

void CLeftView::ShowRecordKind(HTREEITEM item) {
    CMainFrame* frame = Frame();
    const CTreeCtrl& tree = GetTreeCtrl();
    const RecordKindNode* kind = FindRecordKindNode(static_cast<int>(tree.GetItemData(item)));
    // OnSelChanged sends any other image here, so number and image must both match a row;
    // otherwise the frame stays as it is.
    if (kind == nullptr || tree.GetItemImage(item) != kind->image) return;
    LONG dutyID = 0;
    std::string name;
    std::time_t dayKey = 0;
    // The duty is found before the first change to the frame, so a node without one leaves the old
    // list with its own caption.
    if (!GetLeafDuty(item, kind->underIncome, dutyID, name, dayKey)) return;
    frame->SetCaption(KindCaption(kind->caption, FormatKey(dayKey, "%Y年%m月%d日"), name));
    frame->m_nListKind = kind->listKind;
    frame->SetBannerImage(kind->bannerImage);
    const int height = frame->ClientHeight();
    // The user details leave two fifths for the lower part: of 503 they take 300, while the other
    // lists take all 503.
    frame->SplitUpper(kind->listKind == kListUserDetails ? (height / 5) * 3 : height);
    CViewMain& list = *frame->GetViewMain();
    // These are the kind numbers of kRecordKindNodes, not row positions. A kind without a case
    // would change the caption and leave the old rows in the list.
    switch (kind->kind) {
        case 0:
            list.FillCashIncomeList(dutyID);
            break;
        case 1:
            list.FillRsvIncomeList(dutyID);
            break;
        case 2:
            list.FillSellList(dutyID);
            break;
        case 3:
            list.FillEventList(dutyID);
            break;
        case 4:
            list.FillBadDebtsList(dutyID);
            break;
        case 5:
            list.FillStafferUseHistoryList(dutyID);
            break;
        case 6:
            list.FillUserInfoList(dutyID);
            break;
        case 8:
            list.FillNormalUserIncomeList(dutyID);
            break;
        case 9:
            list.FillMemberCashIncomeList(dutyID);
            break;
        case 10:
            list.FillMemberRsvAdvIncomeList(dutyID);
            break;
        case 11:
            list.FillOtherIncomeList(dutyID);
            break;
        case 12:
            list.FillTimeCardSaleIncomeList(dutyID);
            break;
        case 13:
            list.FillGoodsSaleIncomeList(dutyID);
            break;
        case 14:
            list.FillMemberCashWithdrawals(dutyID);
            break;
        default:
            break;
    }
}
