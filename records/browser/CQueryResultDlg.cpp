/*
 * Turns the records of a finished query into list rows, a caption and a count text, and saves the
 * result as a report page. ListOwnKind picks the listing by m_nKind; each listing inserts its rows
 * and returns the texts, adding up amounts where the count text shows a total. The two
 * stored-value listings and the totals per member read m_pRecordset forward to its end. The report
 * button later works on the same recordset, or on the filled list for the totals per member, so
 * the list has to be filled before that page can be written.
 */
#include "CQueryResultDlg.h"

#include <vector>

#include "CDatabaseHolder.h"
#include "YarrickPtr.h"
#include "common_binding/Binding.h"
#include "common_records/ListRows.h"
#include "common_records/RecordFields.h"
#include "common_records/RecordRows.h"
#include "common_reports/CHtmlReport.h"
#include "common_reports/ReportRun.h"
#include "common_reports/ReportValues.h"
#include "ui/list_ctrl.h"

using records::InsertColumns;
using records::RecordFields;
using records::ResultText;
using reports::AddMoney;
using reports::PageValues;

namespace {

constexpr SHORT kMemberCashIncome = 2;

}  // namespace

// The recordset is moved into the base, which holds it as m_pRecordset. The cafe and the two dates
// are kept because ListConsumeByMember queries the archive again for each member.
CQueryResultDlg::CQueryResultDlg(SHORT kind, _RecordsetPtr records, BOOL includeCash,
                                 DATE beginDate, DATE endDate, LONG dutyID,
                                 const std::string& pubTitle, SHORT settlement, CWnd* parent)
    : CQueryResultBase(kind, std::move(records), g_DatabaseHolder, true, parent),
      m_bIncludeCash(includeCash),
      m_BeginDate(beginDate),
      m_EndDate(endDate),
      m_nDutyID(dutyID),
      m_strPubTitle(pubTitle),
      m_nSettlement(settlement) {
    OnCommandId(IDC_RESULT_REPORT, [this] { OnSaveReport(); });
}

// An empty optional means that the kind is not listed here. A new kind of this dialog needs a case
// here and one in OnSaveReport.
std::optional<ResultText> CQueryResultDlg::ListOwnKind(CListCtrl& list) {
    switch (m_nKind) {
        case kResultSell:
            return ListSells(list);
        case kResultRsvSale:
            return ListRsvSales(list);
        case kResultRsvConsume:
            return ListRsvConsumes(list);
        case kResultConsumeByMember:
            return ListConsumeByMember(list);
        default:
            return std::nullopt;
    }
}

ResultText CQueryResultDlg::ListSells(CListCtrl& list) {
    // The shared listing fetches its records through the callback and gets the query's own
    // recordset, so nothing is queried twice. The count and the sum it returns make up the text.
    const records::ListedRows listed = records::ListSellRows(
        list, holder_, [this] { return m_pRecordset; }, true);
    const PageValues values(holder_.Currency());
    return {"“小卖部销售记录”查询结果",
            records::Count(listed.count) + "     累计金额：" + values.Money(listed.sum)};
}

ResultText CQueryResultDlg::ListRsvSales(CListCtrl& list) {
    InsertColumns(list, {{"会员编号", 84},
                         {"时间", 112},
                         {"金额", 70},
                         {"收入方式", 70},
                         {"班次编号", 98},
                         {"网吧名称", 140}});
    const _RecordsetPtr& rows = m_pRecordset;
    const PageValues values(holder_.Currency());
    // The numbers in the calls below are positions in this list of names: 2 is AddMoney, 6 is ID.
    // Reordering the names means renumbering those calls.
    const RecordFields sale(
        rows, {"MemberID", "EventTm", "AddMoney", "Event", "DutyID", "PubTitle", "ID"});
    CY sum{0};
    LONG shown = 0;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const CY amount = sale.MoneyOrZero(2);
        // Inserting at the current item count appends, which keeps the recordset's order. The
        // record's ID goes along as item data and has no column of its own.
        list.InsertItem(
            list.GetItemCount(),
            std::vector<std::string>{sale.TextOrEmpty(0), PageValues::Moment(sale.Date(1)),
                                     values.Money(amount), reports::RsvSaleEventName(sale.Short(3)),
                                     std::to_string(sale.Long(4)), sale.TextOrEmpty(5)},
            static_cast<DWORD_PTR>(sale.Long(6)));
        sum = AddMoney(sum, amount);
        ++shown;
    }
    return {"“会员储值卡销售记录”查询结果",
            "销售总额：" + values.Money(sum) + "\t记录总数：" + std::to_string(shown)};
}

ResultText CQueryResultDlg::ListRsvConsumes(CListCtrl& list) {
    InsertColumns(
        list, {{"会员编号", 84}, {"时间", 112}, {"金额", 70}, {"班次编号", 98}, {"网吧名称", 140}});
    const _RecordsetPtr& rows = m_pRecordset;
    const PageValues values(holder_.Currency());
    // There is no Event here as there is in the sales, so DutyID, PubTitle and ID each stand one
    // position earlier.
    const RecordFields consume(rows,
                               {"MemberID", "EventTm", "AddMoney", "DutyID", "PubTitle", "ID"});
    CY sum{0};
    LONG shown = 0;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const CY amount = consume.MoneyOrZero(2);
        list.InsertItem(
            list.GetItemCount(),
            std::vector<std::string>{consume.TextOrEmpty(0), PageValues::Moment(consume.Date(1)),
                                     values.Money(amount), std::to_string(consume.Long(3)),
                                     consume.TextOrEmpty(4)},
            static_cast<DWORD_PTR>(consume.Long(5)));
        sum = AddMoney(sum, amount);
        ++shown;
    }
    return {{}, "消费总额：" + values.Money(sum) + "\t记录总数：" + std::to_string(shown)};
}

ResultText CQueryResultDlg::ListConsumeByMember(CListCtrl& list) {
    InsertColumns(list, {{"会员编号", 84}, {"消费次数", 112}, {"金额", 70}});
    // Created once before the loop and used again for each member's cash query.
    const auto cashIncome = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    const _RecordsetPtr& rows = m_pRecordset;
    const PageValues values(holder_.Currency());
    const RecordFields member(rows, {"MemberID", "ConsumeCount", "TotalMoney"});
    LONG shown = 0;
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const std::string memberID = member.TextOrEmpty(0);
        CY total = member.MoneyOrZero(2);
        if (m_bIncludeCash) {
            // (1) by the moment of the income, not by its duty's date.
            const _RecordsetPtr cash = cashIncome.CalcTotalMoneyByQuery(
                m_strPubTitle.c_str(), m_BeginDate, m_EndDate, 0, 0, kMemberCashIncome,
                memberID.c_str(), "", 2, holder_.BusinessConnection());
            // Cash is added only when the query returns exactly one row. A null recordset or
            // another number of rows leaves the member's stored-value total as it was.
            if (cash && cash.GetRecordCount() == 1) {
                const RecordFields sum(cash, {"TotalFactMoney"});
                total = AddMoney(total, sum.MoneyOrZero(0));
            }
        }
        // (1) whole yuan, truncated.
        const LONGLONG yuan = total.int64 / 10000;
        list.InsertItem(
            list.GetItemCount(),
            std::vector<std::string>{memberID, std::to_string(member.Long(1)), values.Money(total)},
            static_cast<DWORD_PTR>(static_cast<LPARAM>(yuan)));
        ++shown;
    }
    // Sorting waits until all rows are in, because the comparison works on their item data alone.
    list.SortItems(&CQueryResultDlg::CompareAmounts, 0);
    return {{}, "共" + std::to_string(shown) + "条消费统计记录"};
}

// Returns 1 when the first is smaller, which puts the larger one ahead. Comparing instead of
// subtracting avoids overflow and the narrowing of an LPARAM difference to int.
int CQueryResultDlg::CompareAmounts(LPARAM first, LPARAM second, LPARAM) {
    if (first < second) return 1;
    if (first > second) return -1;
    return 0;
}

void CQueryResultDlg::OnSaveReport() {
    const reports::ReportRun run{holder_.ProgramFolder(), "", reports::kFailedCaption};
    // The lambda gets the chosen path and returns the writer's result, which is 1 for a written
    // page.
    reports::RunReport(this, run, [this](const std::string& path) -> SHORT {
        CHtmlReport report(holder_.Currency(), holder_.BusinessConnection(),
                           holder_.ProgramFolder());
        // A borrowed pointer: the dialog's m_pRecordset keeps the records alive during the call.
        // ListRsvSales and ListRsvConsumes read this same recordset to its end, so a writer cannot
        // count on finding it at the first record.
        _Recordset* rows = m_pRecordset.get();
        switch (m_nKind) {
            case kResultExchangeDuty:
                return report.WriteExchangeDuty(rows, path);
            case kResultCashIncome:
                return report.WriteCashIncome(rows, path);
            case kResultSell:
                return report.WriteSell(rows, path);
            case kResultEvent:
                return report.WriteEvent(rows, path);
            case kResultBadDebts:
                return report.WriteBadDebts(rows, path);
            case kResultStafferUse:
                return report.WriteStafferUse(rows, path);
            case kResultRsvSale:
                return report.WriteRsvSale(rows, path);
            case kResultRsvConsume:
                return report.WriteRsvConsume(rows, path);
            case kResultConsumeByMember:
                // Written from the list because the records hold neither the added cash nor the
                // sorted order.
                return report.WriteListCtrl(&GetList(), path);
            default:
                return 0;
        }
    });
}
