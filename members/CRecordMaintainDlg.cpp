#include "CRecordMaintainDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "CDatabaseHolder.h"
#include "CViewMembers.h"
#include "HarroletPtr.h"
#include "RecordQueryDlgs.h"
#include "common_binding/Binding.h"
#include "common_controls/ColorButton.h"
#include "common_controls/ColorStatic.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/ReportRun.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/resources.h"
#include "ui/tree_ctrl.h"
#include "ui/wait_cursor.h"

using reports::PageValues;
using reports::RecordColumns;

namespace {

constexpr int kStatisticsLayout = 3;
constexpr UINT kCursorId = 159;
constexpr UINT kKindIcons[] = {180, 181, 169};
constexpr const char* kKindTexts[] = {"会员卡销售记录", "储值卡消费记录", "会员历史记录"};
// The records' own names, in the question and the report.
constexpr const char* kRecordNames[] = {"储值卡销售记录", "储值卡消费记录", "会员历史记录"};

struct ColumnLayout {
    const char* heading;
    int width;
};
const std::vector<ColumnLayout> kLayouts[] = {
    {{"会员编号", 84},
     {"时间", 112},
     {"金额", 70},
     {"收入方式", 105},
     {"班次编号", 84},
     {"网吧名称", 140},
     {"结算标志", 70}},
    {{"会员编号", 84},
     {"时间", 112},
     {"金额", 70},
     {"班次编号", 70},
     {"网吧名称", 140},
     {"结算标志", 63}},
    {{"会员编号", 84},
     {"时间", 112},
     {"事件", 168},
     {"金额", 70},
     {"班次编号", 77},
     {"网吧名称", 133}},
    {{"会员编号", 84}, {"消费次数", 112}, {"金额", 70}},
};

std::string IncomeWay(std::optional<SHORT> event) {
    static const char* const kWays[] = {"储值卡会员开户", "储值卡会员增加金额", "包时间会员开户",
                                        "包时间会员延长有效期"};
    return event && *event >= 1 && *event <= 4 ? kWays[*event - 1] : "";
}

std::string Settled(std::optional<SHORT> settlement) {
    return settlement.value_or(0) != 0 ? "已结算" : "未结算";
}

std::string Number(std::optional<LONG> value) { return PageValues::Number(value); }

QPushButton* AddButton(CDialog& dialog, QBoxLayout* row, const char* text, UINT id) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog.Dialog());
    dialog.AttachButton(button, id);
    row->addWidget(button);
    return button;
}

}  // namespace

CRecordMaintainDlg::CRecordMaintainDlg(CWnd* parent) : CDialog(IDD_RECORD_MAINTAIN, parent) {
    SetWindowText("营业记录维护");
    QDialog* window = Dialog();
    auto* layout = new QHBoxLayout(window);
    tree_ = new CTreeCtrl(window);
    ui::SetControlId(tree_, IDC_MAINTAIN_TREE);
    tree_->setFixedWidth(170);
    layout->addWidget(tree_);
    auto* right = new QVBoxLayout;
    title_ = new CColorStatic(window);
    ui::SetControlId(title_, IDC_MAINTAIN_TITLE);
    right->addWidget(title_);
    list_ = new CListCtrl(window);
    ui::SetControlId(list_, IDC_MAINTAIN_LIST);
    right->addWidget(list_, 1);
    totals_ = new CColorStatic(window);
    ui::SetControlId(totals_, IDC_MAINTAIN_TOTALS);
    right->addWidget(totals_);
    auto* row = new QHBoxLayout;
    AddButton(*this, row, "查询(&Q)...", IDC_MAINTAIN_QUERY);
    AddButton(*this, row, "删除查询结果(&D)", IDC_MAINTAIN_DELETE);
    AddButton(*this, row, "存为报表&T)...", IDC_MAINTAIN_REPORT);
    row->addStretch();
    AddButton(*this, row, "退出", IDOK);
    right->addLayout(row);
    layout->addLayout(right, 1);
    window->resize(780, 500);
    OnCommandId(IDC_MAINTAIN_QUERY, [this] { OnQuery(); });
    OnCommandId(IDC_MAINTAIN_DELETE, [this] { OnDelete(); });
    OnCommandId(IDC_MAINTAIN_REPORT, [this] { OnReport(); });
    tree_->onSelChanged = [this](HTREEITEM, HTREEITEM, UINT) { OnSelChanged(); };
}

CRecordMaintainDlg::~CRecordMaintainDlg() = default;

BOOL CRecordMaintainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    title_->SetText("查看数据请使用“查询”功能！")
        .SetFontSize(16)
        .SetFontBold(TRUE)
        .SetTextColor(RGB(255, 255, 255))
        .SetBkColor(RGB(120, 120, 120));
    totals_->SetText("统计数据：");

    const UINT ids[] = {IDC_MAINTAIN_QUERY, IDC_MAINTAIN_DELETE, IDC_MAINTAIN_REPORT, IDOK};
    const UINT icons[] = {155, 157, 156, 158};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new CColorButton;
        buttons_[i]->SubclassDlgItem(ids[i], this);
        buttons_[i]->LoadIcons(icons[i]);
        buttons_[i]->SetHoverCursor(static_cast<int>(kCursorId));
        // Room for the icon above the caption.
        buttons_[i]->setMinimumSize(112, 62);
    }

    images_.Create(16, 16, ILC_COLOR16 | ILC_MASK, 3, 0);
    for (UINT id : kKindIcons) {
        const auto icon = ui::LoadIconResource(id);
        images_.Add(icon ? *icon : QIcon());
    }
    tree_->SetImageList(&images_, TVSIL_NORMAL);
    tree_->setRootIsDecorated(true);
    list_->SetImageList(&images_, LVSIL_SMALL);
    list_->SetExtendedStyle(list_->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    HTREEITEM first = nullptr;
    for (int kind = kSalesKind; kind <= kHistoryKind; ++kind) {
        HTREEITEM item = tree_->InsertItem(kKindTexts[kind], kind, kind);
        tree_->SetItemData(item, static_cast<DWORD_PTR>(kind));
        if (first == nullptr) first = item;
    }
    tree_->SelectItem(first);
    OnSelChanged();
    return TRUE;
}

void CRecordMaintainDlg::OnSelChanged() {
    HTREEITEM item = tree_->GetSelectedItem();
    if (item == nullptr) return;
    m_nKind = tree_->GetItemImage(item);
    FillList();
    EnableDelete();
}

void CRecordMaintainDlg::EnableDelete() {
    const _RecordsetPtr& result = m_pResults[m_nKind];
    const bool rows = result && result.GetRecordCount() > 0;
    buttons_[1]->setEnabled(rows && !IsStatisticsLayout());
}

void CRecordMaintainDlg::FillList() {
    const int layout = IsStatisticsLayout() ? kStatisticsLayout : m_nKind;
    title_->SetText(kKindTexts[m_nKind]);
    list_->DeleteAllItems();
    while (list_->GetColumnCount() > 0) list_->DeleteColumn(0);
    int column = 0;
    for (const ColumnLayout& c : kLayouts[layout])
        list_->InsertColumn(column++, c.heading, LVCFMT_LEFT, c.width);
    _RecordsetPtr records = m_pResults[m_nKind];
    if (!records) {
        title_->SetText("请使用“查询”功能查询数据！");
        return;
    }
    const PageValues values(theHolder.m_pCurrency);
    int count = 0;
    if (records.GetRecordCount() > 0) {
        CWaitCursor wait;
        records.MoveFirst();
        if (layout == kStatisticsLayout) {
            const RecordColumns r(records, {"MemberID", "ConsumeCount", "TotalMoney"});
            for (; !records.GetEOF(); records.MoveNext(), ++count) {
                const CY total = r.Money(2);
                list_->InsertItem(count, {r.Text(0), Number(r.Long(1)), values.Money(total)},
                                  static_cast<DWORD_PTR>(static_cast<LPARAM>(total.int64 / 10000)),
                                  m_nKind);
            }
        } else if (m_nKind == kHistoryKind) {
            const RecordColumns r(records, {"ID", "MemberID", "EventTm", "Event", "EventMoney",
                                            "DutyID", "PubTitle"});
            for (; !records.GetEOF(); records.MoveNext(), ++count) {
                const std::optional<SHORT> event = r.Short(3);
                list_->InsertItem(
                    count,
                    {r.Text(1), PageValues::Moment(r.Date(2)), GetEventName(event.value_or(0)),
                     values.Money(r.Money(4)), Number(r.Long(5)), r.Text(6)},
                    static_cast<DWORD_PTR>(r.Long(0).value_or(0)), m_nKind);
            }
        } else {
            const bool sales = m_nKind == kSalesKind;
            const RecordColumns r(
                records, sales
                             ? std::vector<const char*>{"ID", "MemberID", "EventTm", "AddMoney",
                                                        "DutyID", "PubTitle", "Settlement", "Event"}
                             : std::vector<const char*>{"ID", "MemberID", "EventTm", "AddMoney",
                                                        "DutyID", "PubTitle", "Settlement"});
            for (; !records.GetEOF(); records.MoveNext(), ++count) {
                std::vector<std::string> cells = {r.Text(1), PageValues::Moment(r.Date(2)),
                                                  values.Money(r.Money(3))};
                if (sales) cells.push_back(IncomeWay(r.Short(7)));
                cells.insert(cells.end(), {Number(r.Long(4)), r.Text(5), Settled(r.Short(6))});
                list_->InsertItem(count, cells, static_cast<DWORD_PTR>(r.Long(0).value_or(0)),
                                  m_nKind);
            }
        }
    }
    const std::string counted = std::to_string(count);
    switch (layout) {
        case kSalesKind:
            totals_->SetText("销售总额：" + values.Money(m_SaleTotal) + "\t\t\t记录总数：" +
                             counted);
            break;
        case kConsumptionKind:
            totals_->SetText("消费总额：" + values.Money(m_ConsumeTotal) + "\t\t\t记录总数：" +
                             counted);
            break;
        case kHistoryKind:
            totals_->SetText("记录总数：" + counted);
            break;
        default:
            totals_->SetText("共" + counted + "条消费统计记录");
            // (2) Larger amounts first.
            list_->SortItems(CompareItemsDescending, 0);
            break;
    }
}

void CRecordMaintainDlg::OnQuery() {
    _Connection* member = theHolder.m_pConnMember.get();
    switch (m_nKind) {
        case kSalesKind: {
            CQueryRsvSaleDlg query(this);
            if (query.DoModal() == IDOK) {
                m_pResults[kSalesKind] = {};
                auto sales = CreateForCall<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM);
                m_pResults[kSalesKind] = sales.ListByQuery(
                    query.m_strMemberID, query.m_BeginTm, query.m_EndTm, query.m_nEvent,
                    query.m_nDutyID, query.m_strPubTitle, query.m_nSettlement, -1, member);
                m_SaleTotal = sales.GetSumMoneyByQuery(
                    query.m_strMemberID, query.m_BeginTm, query.m_EndTm, query.m_nEvent,
                    query.m_nDutyID, query.m_strPubTitle, query.m_nSettlement, -1, member);
            }
            break;
        }
        case kConsumptionKind: {
            CQueryCardSaleDlg query(this);
            if (query.DoModal() != IDOK) return;
            m_pResults[kConsumptionKind] = {};
            m_bStatistics = query.m_bStatistics != FALSE;
            auto consumption =
                CreateForCall<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM);
            if (m_bStatistics) {
                m_pResults[kConsumptionKind] = consumption.ListConsumeDESMember(
                    query.m_BeginTm, query.m_EndTm, query.m_nDutyID, query.m_strPubTitle,
                    query.m_nSettlement, -1, member);
            } else {
                m_pResults[kConsumptionKind] = consumption.ListByQuery(
                    query.m_strMemberID, query.m_BeginTm, query.m_EndTm, query.m_nDutyID,
                    query.m_strPubTitle, query.m_nSettlement, -1, member);
                m_ConsumeTotal = consumption.GetSumMoneyByQuery(
                    query.m_strMemberID, query.m_BeginTm, query.m_EndTm, query.m_nDutyID,
                    query.m_strPubTitle, query.m_nSettlement, -1, member);
            }
            break;
        }
        default: {
            CQueryMemberHistoryDlg query(this);
            if (query.DoModal() == IDOK) {
                m_pResults[kHistoryKind] = {};
                m_pResults[kHistoryKind] =
                    CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
                        .ListByQuery(query.m_strMemberID, query.m_BeginTm, query.m_EndTm,
                                     query.m_nEvent, query.m_nDutyID, query.m_strPubTitle, member);
            }
            break;
        }
    }
    // A cancelled sales or history query lists what the kind keeps all the same.
    FillList();
    EnableDelete();
}

void CRecordMaintainDlg::OnDelete() {
    if (MessageBox(std::string("是否真的删除列表中所有“") + kRecordNames[m_nKind] + "”？",
                   ui::kCaptionWarning, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    _Connection* member = theHolder.m_pConnMember.get();
    int failed = 0;
    {
        CWaitCursor wait;
        auto remove = [&](auto object) {
            for (int i = 0; i < list_->GetItemCount(); ++i) {
                try {
                    object.Remove(static_cast<LONG>(list_->GetItemData(i)), member);
                } catch (const com::ComError&) {
                    ++failed;
                }
            }
        };
        if (m_nKind == kSalesKind) {
            remove(CreateForCall<Ibus_MemberRsvSaleMPtr>(CLSID_bus_MemberRsvSaleM));
        } else if (m_nKind == kConsumptionKind) {
            remove(CreateForCall<Ibus_MemberRsvConsumeMPtr>(CLSID_bus_MemberRsvConsumeM));
        } else {
            remove(CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM));
        }
    }
    // (3)
    list_->DeleteAllItems();
    totals_->SetText("");
    m_pResults[m_nKind] = {};
    buttons_[1]->setEnabled(false);
    if (failed > 0)
        MessageBox(std::to_string(failed) + "条记录删除失败！", ui::kCaptionError,
                   MB_OK | MB_ICONERROR);
}

void CRecordMaintainDlg::OnReport() {
    reports::ReportRun run;
    run.programFolder = theHolder.m_strAppDir;
    run.proposedName = IsStatisticsLayout() ? "会员消费统计" : kRecordNames[m_nKind];
    run.failureCaption = reports::kErrorCaption;
    reports::RunReport(this, run, [this](const std::string& path) -> SHORT {
        CHtmlReport report(theHolder.m_pCurrency, theHolder.m_pConnMember.get(),
                           theHolder.m_strAppDir);
        _Recordset* records = m_pResults[m_nKind].get();
        if (IsStatisticsLayout()) return report.WriteListCtrl(list_, path);
        switch (m_nKind) {
            case kSalesKind:
                return report.WriteRsvSale(records, path);
            case kConsumptionKind:
                return report.WriteRsvConsume(records, path);
            default:
                return report.WriteMemberHistory(records, path);
        }
    });
}
