#include "CViewMembers.h"

#include <QResizeEvent>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "HarroletPtr.h"
#include "common_binding/Binding.h"
#include "common_reports/ReportValues.h"
#include "text/ole_date.h"
#include "ui/wait_cursor.h"

using reports::PageValues;
using reports::RecordColumns;

namespace {

constexpr int kItemImage = 0;
constexpr int kMemberImage = 1;

// The member columns the lists read, in this order.
const std::vector<const char*> kMemberColumns = {
    "MemberID",        "MemberType",    "OpenDate", "PubTitle", "RemainMoney", "Pswd",  "Name",
    "CertificateType", "CertificateID", "Company",  "Country",  "Detail",      "Remark"};
enum Column : std::size_t {
    kId,
    kType,
    kOpened,
    kPub,
    kMoney,
    kPassword,
    kName,
    kCertType,
    kCertId,
    kCompany,
    kCountry,
    kDetail,
    kRemark
};

// A value the layouts convert: without it the row cannot be shown.
template <class T>
T Required(std::optional<T> value) {
    if (!value) com::RaiseError(DISP_E_TYPEMISMATCH, IID_Field);
    return *value;
}

// The member number's leading digits as a number.
LONG NumberKey(const std::string& id) {
    long long n = 0;
    for (char c : id) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return static_cast<LONG>(n);
}

// The points of a member; 0 when it has no points row.
LONG PointsOf(const Ibus_MemberLimitTmMPtr& limits, const std::string& id) {
    try {
        return limits.GetMemberDot(id, theHolder.m_pConnMember.get());
    } catch (const com::ComError&) {
        return 0;
    }
}

// The list's columns as the layout has them, left-aligned, at the layout's widths. A list that
// shows the layout already keeps its columns: built again they make the list lay itself out and
// paint once more at every status message.
void SetLayout(CListCtrl& list, const std::vector<std::pair<const char*, int>>& layout) {
    bool same = list.GetColumnCount() == static_cast<int>(layout.size());
    for (int c = 0; same && c < list.GetColumnCount(); ++c)
        same = list.headerItem()->text(c).toStdString() == layout[c].first;
    if (!same) {
        while (list.GetColumnCount() > 0) list.DeleteColumn(0);
        int column = 0;
        for (const auto& [heading, width] : layout)
            list.InsertColumn(column++, heading, LVCFMT_LEFT, width);
        return;
    }
    for (int c = 0; c < list.GetColumnCount(); ++c) list.setColumnWidth(c, layout[c].second);
}

}  // namespace

int CompareItemsDescending(LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : (a > b ? -1 : 0); }

LONG LocalSeconds(DATE date) { return static_cast<LONG>(text::LocalCalendarTime(date)); }

CViewMembers::CViewMembers() {
    GetListCtrl().onClick = [this](int) { OnClick(); };
}

CMainFrame* CViewMembers::Frame() const { return static_cast<CMainFrame*>(GetParentFrame()); }

void CViewMembers::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    images_.Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 0);
    images_.Add(MemberTreeIcon(3));
    images_.Add(MemberTreeIcon(kMemberLevel));
    list.SetImageList(&images_, LVSIL_SMALL);
    list.InsertColumn(0, "会员记录列表", LVCFMT_LEFT, 350);
    // Owned by the list: it goes with it.
    struct Resized : QObject {
        Resized(CViewMembers* view, QObject* owner) : QObject(owner), view(view) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize)
                view->OnSize(static_cast<QResizeEvent*>(event)->size().width());
            return false;
        }
        CViewMembers* view;
    };
    list.installEventFilter(new Resized(this, &list));
}

std::string CViewMembers::PasswordShown(const std::string& stored) const {
    // The owner's setting: managers may see the members' passwords.
    return theHolder.m_nCheckMemberKey != 0 ? stored : "******";
}

void CViewMembers::FillMembers(const _RecordsetPtr& members) {
    CMainFrame* frame = Frame();
    CListCtrl& list = GetListCtrl();
    frame->SetPaneText(0, "正在执行查询任务，请等待...");
    list.DeleteAllItems();
    SetLayout(list, {{"会员编号", 84},
                     {"会员类型", 105},
                     {"开户时间", 112},
                     {"开户网吧", 112},
                     {"金额", 70},
                     {"口令", 70},
                     {"姓名", 70},
                     {"证件类型", 70},
                     {"证件编号", 98},
                     {"单位名称", 112},
                     {"国家名", 70},
                     {"详细描述", 112},
                     {"备注", 112},
                     {"积点", 112}});
    if (!members) {
        frame->SetPaneText(0, "查询结束！");
        return;
    }
    {
        CWaitCursor wait;
        auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
        const PageValues values(theHolder.m_pCurrency);
        list.setUpdatesEnabled(false);
        struct Shown {
            QWidget* widget;
            ~Shown() { widget->setUpdatesEnabled(true); }
        } shown{&list};
        if (members.GetRecordCount() > 0) members.MoveFirst();
        const RecordColumns r(members, kMemberColumns);
        while (!members.GetEOF()) {
            const std::string id = r.Text(kId);
            const DATE opened = Required(r.Date(kOpened));
            const LONG points = PointsOf(limits, id);
            const int row = list.InsertItem(list.GetItemCount(), id, kMemberImage);
            const std::string cells[] = {r.Text(kType),
                                         PageValues::Moment(opened),
                                         r.Text(kPub),
                                         values.Money(r.Money(kMoney)),
                                         PasswordShown(r.Text(kPassword)),
                                         r.Text(kName),
                                         GetCertificateTypeName(r.Text(kCertType)),
                                         r.Text(kCertId),
                                         r.Text(kCompany),
                                         r.Text(kCountry),
                                         r.Text(kDetail),
                                         r.Text(kRemark),
                                         std::to_string(points)};
            for (int c = 0; c < 13; ++c) list.SetItemText(row, c + 1, cells[c]);
            LONG key = points;
            if (m_nMemberSortKey == kSortByNumber) key = NumberKey(id);
            if (m_nMemberSortKey == kSortByOpening) key = LocalSeconds(opened);
            list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<LPARAM>(key)));
            members.MoveNext();
        }
        list.SortItems(CompareItemsDescending, 0);
    }
    frame->SetPaneText(0, "查询结束！");
    frame->GetHistorysView()->ShowHistory(list.GetItemCount() > 0 ? list.GetItemText(0, 0)
                                                                  : std::string());
}

void CViewMembers::ShowMember(const std::string& id) {
    CMainFrame* frame = Frame();
    CListCtrl& list = GetListCtrl();
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                       .ListByQuery(id, "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
    list.DeleteAllItems();
    int right = 0, minimum = 0;
    frame->GetInnerSplitter().GetColumnInfo(0, right, minimum);
    SetLayout(list, {{"会员资料项目", 112}, {"内容", right - 127}});
    if (!members || members.GetRecordCount() != 1) return;
    members.MoveFirst();
    const RecordColumns r(members, kMemberColumns);
    const PageValues values(theHolder.m_pCurrency);
    const std::string type = r.Text(kType);
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    std::vector<std::pair<const char*, std::string>> rows = {
        {"会员编号", r.Text(kId)},
        {"会员类型", type},
        {"开户时间", PageValues::Moment(Required(r.Date(kOpened)))},
        {"开户网吧", r.Text(kPub)},
        {"金额", values.Money(r.Money(kMoney))},
        {"口令", PasswordShown(r.Text(kPassword))},
        {"姓名", r.Text(kName)},
        {"证件类型", GetCertificateTypeName(r.Text(kCertType))},
        {"证件编号", r.Text(kCertId)},
        {"单位名称", r.Text(kCompany)},
        {"国家名", r.Text(kCountry)},
        {"详细描述", r.Text(kDetail)},
        {"备注", r.Text(kRemark)},
        {"积点：", std::to_string(PointsOf(limits, id))},
    };
    if (theHolder.IsLimitTmMember(type)) {
        DATE end = 0;
        try {
            end = limits.GetValidRange(id, theHolder.m_pConnMember.get());
        } catch (const com::ComError&) {
            end = 0;  // no validity row: the zero date
        }
        rows.emplace_back("有效日期", text::FormatDate(end, "%Y/%m/%d"));
    }
    for (const auto& [label, value] : rows) {
        const int row = list.InsertItem(list.GetItemCount(), label, kItemImage);
        list.SetItemText(row, 1, value);
    }
    frame->GetHistorysView()->ShowHistory(id);
}

void CViewMembers::OnClick() {
    if (IsOneMemberLayout()) return;
    CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    const std::string id = list.GetItemText(row, 0);
    Frame()->GetHistorysView()->ShowHistory(id);
    Frame()->SetCaption(id);
}

void CViewMembers::OnSize(int cx) {
    if (!IsOneMemberLayout()) return;
    CListCtrl& list = GetListCtrl();
    const int width = cx - list.columnWidth(0) - 15;
    list.setColumnWidth(1, width < 0 ? 50 : width);
}

CViewHistorys::CViewHistorys() = default;

CMainFrame* CViewHistorys::Frame() const { return static_cast<CMainFrame*>(GetParentFrame()); }

void CViewHistorys::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    CListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "会员历史记录列表", LVCFMT_LEFT, 350);
}

void CViewHistorys::ShowHistory(const std::string& id) {
    CMainFrame* frame = Frame();
    CListCtrl& list = GetListCtrl();
    frame->SetPaneText(1, "当前会员：" + id);
    frame->m_strCurMemberID = id;
    frame->SetPaneText(0, "正在执行查询任务，请等待...");
    auto history = CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
                       .ListByMemberID(id, theHolder.m_pConnMember.get());
    list.DeleteAllItems();
    SetLayout(list, {{"时间", 112}, {"事件", 182}, {"金额", 70}, {"班次编号", 98}, {"网吧", 140}});
    if (!id.empty() && history) {
        CWaitCursor wait;
        const PageValues values(theHolder.m_pCurrency);
        if (history.GetRecordCount() > 0) history.MoveFirst();
        const RecordColumns r(history, {"EventTm", "Event", "EventMoney", "DutyID", "PubTitle"});
        while (!history.GetEOF()) {
            const DATE at = Required(r.Date(0));
            const int row = list.InsertItem(list.GetItemCount(), PageValues::Moment(at));
            list.SetItemText(row, 1, GetEventName(Required(r.Short(1))));
            list.SetItemText(row, 2, values.Money(r.Money(2)));
            list.SetItemText(row, 3, std::to_string(Required(r.Long(3))));
            list.SetItemText(row, 4, r.Text(4));
            list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<LPARAM>(LocalSeconds(at))));
            history.MoveNext();
        }
        list.SortItems(CompareItemsDescending, 0);
    }
    frame->SetPaneText(0, "查询结束！");
}
