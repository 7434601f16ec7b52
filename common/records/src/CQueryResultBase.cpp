/*
 * Shows the records of a finished condition query in a dialog, under a title and a count worded
 * for their kind. The constructor builds the controls and keeps the recordset; OnInitDialog then
 * calls FillList, which offers the kind to ListSharedResult first and to ListOwnKind when that
 * returns nothing. The shared kinds pass the recordset on to the common row functions through a
 * small lambda, so opening the list runs no second query for them. Title and count travel back
 * together as a ResultText and reach the window only after the rows stand.
 */
#include "common_records/CQueryResultBase.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordRows.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"
#include "ui/wait_cursor.h"

using reports::AddMoney;
using reports::PageValues;

namespace records {

// The words "记录数目：" are a label of their own in the dialog, so this text holds the number alone:
// 12 gives "12条".
std::string Count(LONG count) { return std::to_string(count) + "条"; }

namespace {

// One row per duty with a recorded count of the drawer. The count is taken from the rows shown,
// not from the recordset, because skipped records must not be in it.
ResultText ListExchangeDuty(CListCtrl& list, const IRecordsHolder& holder,
                            const _RecordsetPtr& rows) {
    InsertColumns(list, {{"班次标识", 84},
                         {"交接班时间", 119},
                         {"班次所在日期", 84},
                         {"班次名称", 70},
                         {"应留存现金", 84},
                         {"实际点得现金", 84},
                         {"留给下一班现金", 98},
                         {"进帐现金", 84},
                         {"前班未结帐预付款(现金)", 147},
                         {"前班未结帐预付款(储值卡)", 161},
                         {"本班未结帐预收款(现金)", 147},
                         {"本班未结帐预收款(储值卡)", 161},
                         {"本班负责人", 84}});
    const PageValues values(holder.Currency());
    // The numbers passed to the reads below are positions in this list, so a name added or moved
    // here shifts them. Here 4 is the counted cash and 5 the cash left for the next duty.
    const RecordFields duty(
        rows, {"DutyID", "DutyDate", "DutyName", "CashOnHand", "FactCashOnHand",
               "CashRemainToNextDuty", "RemainedCashAdvPayment", "RemainedRsvAdvPayment",
               "CurCashAdvPayment", "CurRsvAdvPayment", "Principal"});
    LONG shown = 0;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        // A NULL amount reads as 0 and the duty is still listed; just a value below zero is passed
        // over.
        const CY counted = duty.MoneyOrZero(4);
        // (2) the running duty's marker.
        if (counted.int64 < 0) continue;
        const CY left = duty.MoneyOrZero(5);
        const LONG id = duty.Long(0);
        // The cells follow the columns inserted above one for one. Two of them have no field: the
        // hand-over time comes from the duty number, and the booked cash from the counted and the
        // left amounts.
        list.InsertItem(
            list.GetItemCount(),
            std::vector<std::string>{
                std::to_string(id), PageValues::HandOverTime(id), PageValues::Day(duty.Date(1)),
                duty.TextOrEmpty(2), values.Money(duty.MoneyOrZero(3)), values.Money(counted),
                values.Money(left), values.Money(reports::CashBookedIn(counted, left)),
                values.Money(duty.MoneyOrZero(6)), values.Money(duty.MoneyOrZero(7)),
                values.Money(duty.MoneyOrZero(8)), values.Money(duty.MoneyOrZero(9)),
                duty.TextOrEmpty(10)});
        ++shown;
    }
    return {"“班次记录”查询结果", Count(shown)};
}

// With kEveryIncomeType no record is filtered out, so the count and both totals cover the whole
// result. The final true adds the duty's date and the cafe as columns.
ResultText ListCashIncome(CListCtrl& list, const IRecordsHolder& holder,
                          const _RecordsetPtr& rows) {
    const IncomeSums sums = ListIncomeOfType(
        list, holder, {kEveryIncomeType, 105, "应收款", "实收款"}, [&] { return rows; }, true);
    const PageValues values(holder.Currency());
    return {"“现金收入记录”查询结果", Count(sums.count) + "     累计应收款：" +
                                          values.Money(sums.due) + "     累计实收款：" +
                                          values.Money(sums.received)};
}

}  // namespace

// An empty return means the kind is not handled here and the list is untouched, which leaves the
// caller free to fill it another way. A new shared kind needs its case here, or it falls through
// to the dialog's own.
std::optional<ResultText> ListSharedResult(SHORT kind, CListCtrl& list,
                                           const IRecordsHolder& holder,
                                           const _RecordsetPtr& rows) {
    switch (kind) {
        case kResultExchangeDuty:
            return ListExchangeDuty(list, holder, rows);
        case kResultCashIncome:
            return ListCashIncome(list, holder, rows);
        case kResultEvent:
            return ResultText{"“事件记录”查询结果", Count(ListEventRows(
                                                              list, [&] { return rows; }, true)
                                                              .count)};
        case kResultBadDebts:
            return ResultText{"“坏帐记录”查询结果",
                              Count(ListBadDebtRows(
                                        list, holder, [&] { return rows; }, 112, true)
                                        .count)};
        case kResultStafferUse:
            return ResultText{"“工作人员使用记录”查询结果",
                              Count(ListStafferUseRows(
                                        list, [&] { return rows; }, true)
                                        .count)};
        default:
            return std::nullopt;
    }
}

}  // namespace records

// Takes over the recordset but only refers to the holder, which must outlive the dialog. No rows
// are read yet.
CQueryResultBase::CQueryResultBase(SHORT kind, _RecordsetPtr records, const IRecordsHolder& holder,
                                   bool reportButton, CWnd* parent)
    : CDialog(IDD_QUERY_RESULT, parent),
      m_nKind(kind),
      m_pRecordset(std::move(records)),
      holder_(holder) {
    SetWindowText("查询结果");
    QDialog* window = Dialog();
    window->resize(714, 554);
    auto* layout = new QVBoxLayout(window);
    auto* list = new CListCtrl(window);
    ui::SetControlId(list, IDC_RESULT_LIST);
    list->ModifyStyle(0, LVS_REPORT | LVS_NOSORTHEADER);
    layout->addWidget(list, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("记录数目：", window));
    // This text stays when FillList finds no lister for the kind.
    auto* count = new QLabel("0条", window);
    ui::SetControlId(count, IDC_RESULT_COUNT);
    bottom->addWidget(count, 1);
    if (reportButton) {
        auto* report = new QPushButton("查询结果存为报表(&R)", window);
        AttachButton(report, IDC_RESULT_REPORT);
        bottom->addWidget(report);
    }
    layout->addLayout(bottom);
}

CQueryResultBase::~CQueryResultBase() = default;

// The cast relies on the constructor having given this id to a CListCtrl; the same holds for the
// label with the count.
CListCtrl& CQueryResultBase::GetList() const {
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_RESULT_LIST));
}

std::string CQueryResultBase::GetCountText() const {
    return static_cast<QLabel*>(GetDlgItem(IDC_RESULT_COUNT))->text().toStdString();
}

BOOL CQueryResultBase::OnInitDialog() {
    CDialog::OnInitDialog();
    CListCtrl& list = GetList();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    FillList();
    return TRUE;
}

// A dialog made without a recordset raises E_POINTER before the list is touched.
void CQueryResultBase::FillList() {
    if (!m_pRecordset) com::RaiseError(E_POINTER, IID__Recordset);
    CListCtrl& list = GetList();
    std::optional<records::ResultText> shown;
    {
        // The per-member totals run their queries without it, as they always have.
        std::optional<CWaitCursor> wait;
        // The optional makes the cursor conditional, and the enclosing block ends it before the
        // title and the count are set.
        if (m_nKind != kResultConsumeByMember) wait.emplace();
        shown = records::ListSharedResult(m_nKind, list, holder_, m_pRecordset);
        if (!shown) shown = ListOwnKind(list);
    }
    if (!shown) return;
    // An empty title from a lister keeps the constructor's "查询结果".
    if (!shown->title.empty()) SetWindowText(shown->title);
    static_cast<QLabel*>(GetDlgItem(IDC_RESULT_COUNT))
        ->setText(QString::fromStdString(shown->count));
}
