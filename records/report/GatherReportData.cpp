/*
 * Adds up the money figures of a list of duties and has the summary page written from them.
 * GatherReportData first lets GatherSummaryFigures walk the whole recordset, then turns the
 * figures into texts, and only then makes the page writer, so an error while adding up comes
 * before any output. The figures travel as a fixed array whose index is the place on the page; the
 * table and index constants below must keep to that order.
 */
#include "GatherReportData.h"

#include "FeldspinPtr.h"
#include "YarrickPtr.h"
#include "com/activation.h"
#include "common_records/RecordsHolder.h"
#include "common_reports/ReportValues.h"

namespace {

using reports::AddMoney;
using reports::RecordColumns;

// Creates a business object or raises the failure as an error under the given interface, so
// callers need not test for null.
template <class Ptr>
Ptr Make(REFCLSID clsid, REFIID iid) {
    Ptr object;
    if (const HRESULT hr = com::CreateInstance(clsid, object); FAILED(hr)) com::RaiseError(hr, iid);
    return object;
}

// Where an income type's sums go: the index of its amount due (none for types 4 to 8) and of
// its amount received.
struct TypeFigures {
    SHORT type;
    // -1 where the amount due is not shown.
    int due;
    int received;
};
// The order of the entries is the order of the queries. Type 3 has no entry: its sums reach only
// the totals over all types.
constexpr TypeFigures kTypes[] = {{1, 0, 1},  {2, 2, 3},  {4, -1, 4}, {7, -1, 7},
                                  {5, -1, 5}, {6, -1, 6}, {8, -1, 8}};
constexpr int kAllDue = 9, kAllReceived = 10, kRsvConsumed = 11, kGoodsSold = 12;
constexpr int kCashOnHand = 13, kCounted = 14, kLeft = 15, kBookedIn = 16;
// The counted cash of a duty still open: -1.
constexpr LONGLONG kOpenDutyMarker = -10000;

// The two sums of a cash-income total, a NULL counting as 0; a total of no rows adds nothing.
void AddTotals(SummaryFigures& figures, const _RecordsetPtr& totals, int due, int received) {
    if (!totals || totals.GetRecordCount() == 0) return;
    totals.MoveFirst();
    const RecordColumns sums(totals, {"TotalResultMoney", "TotalFactMoney"});
    // Without this test an index of -1 would write in front of the array.
    if (due >= 0) figures[due] = AddMoney(figures[due], sums.Money(0));
    figures[received] = AddMoney(figures[received], sums.Money(1));
}

}  // namespace

SummaryFigures GatherSummaryFigures(_Recordset* duties, _Connection* archive) {
    SummaryFigures figures{};
    const _RecordsetPtr rows(duties);
    // (1)
    const auto incomes = Make<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB, IID_Ibus_CashIncomeB);
    const auto sales = Make<Ibus_SellOPtr>(CLSID_bus_SellO, IID_Ibus_SellO);
    const auto rsv = Make<Ibus_RsvIncomeBPtr>(CLSID_bus_RsvIncomeB, IID_Ibus_RsvIncomeB);
    // Tested after the objects are made, so one that cannot be created raises even when there are
    // no duties.
    if (!rows || rows.GetRecordCount() == 0) return figures;

    // Starts at the first record wherever the caller left the recordset.
    rows.MoveFirst();
    const RecordColumns duty(rows,
                             {"DutyID", "CashOnHand", "CashRemainToNextDuty", "FactCashOnHand"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const std::optional<LONG> id = duty.Long(0);
        // A duty without a number has no records to add up.
        if (!id) com::RaiseError(DISP_E_TYPEMISMATCH, IID_Field);
        const CY onHand = duty.Money(1);
        const CY left = duty.Money(2);
        // (3)
        const CY held = duty.Money(3);
        // CY counts ten-thousandths, so the marker -10000 is -1.00.
        const CY counted = held.int64 == kOpenDutyMarker ? CY{0} : held;
        figures[kCashOnHand] = AddMoney(figures[kCashOnHand], onHand);
        figures[kCounted] = AddMoney(figures[kCounted], counted);
        figures[kLeft] = AddMoney(figures[kLeft], left);
        // Must be worked out duty by duty. With 795.50 counted and 300.00 left, then 450.00
        // counted and 600.00 left, it gives 495.50 + 0; from the sums it would be 345.50.
        figures[kBookedIn] = AddMoney(figures[kBookedIn], reports::CashBookedIn(counted, left));

        // (2)
        for (const TypeFigures& t : kTypes)
            AddTotals(figures, incomes.CalcTotalMoneyByType(*id, t.type, archive), t.due,
                      t.received);
        // Asked for separately, since adding up the types above would miss type 3.
        AddTotals(figures, incomes.CalcTotalMoneyByDutyID(*id, archive), kAllDue, kAllReceived);
        figures[kGoodsSold] =
            AddMoney(figures[kGoodsSold], sales.CalcTotalMoneyByDutyID(*id, archive));
        figures[kRsvConsumed] =
            AddMoney(figures[kRsvConsumed], rsv.CalcTotalMoneyByDutyID(*id, archive));
    }
    return figures;
}

std::vector<std::string> SummaryTexts(const SummaryFigures& figures,
                                      const Ibus_CurrencyCPtr& currency) {
    const reports::PageValues values(currency);
    std::vector<std::string> texts;
    texts.reserve(figures.size());
    for (const CY& figure : figures) texts.push_back(values.Money(figure));
    return texts;
}

SHORT GatherReportData(const ReportArchive& archive, const std::string& title, _Recordset* duties,
                       const std::string& path) {
    const _RecordsetPtr rows(duties);
    // Also runs without duties and then gives zeros; the next line ends the call.
    const SummaryFigures figures = GatherSummaryFigures(rows.get(), archive.connection);
    if (!rows || rows.GetRecordCount() == 0) return 0;
    CHtmlReport writer(archive.currency, archive.connection, archive.programFolder);
    // The recordset is handed over standing at its end, where the gathering left it.
    return writer.WriteDutySummary(title, rows.get(), SummaryTexts(figures, archive.currency),
                                   path) == 1
               ? 1
               : 0;
}

SHORT GatherReportData(const IRecordsHolder& holder, const std::string& title, _Recordset* duties,
                       const std::string& path) {
    return GatherReportData(
        ReportArchive{holder.BusinessConnection(), holder.Currency(), holder.ProgramFolder()},
        title, duties, path);
}
