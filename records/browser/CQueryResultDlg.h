// Ledgrane's result of a condition query: the kinds it shares with the local query program,
// and its own (goods sales 4, stored-value sales 9 and consumption 10, the consumption totals
// per member 12), with the button that saves the result as a report page.
//
// (1) Kind 12 totals each member's stored-value consumption; with IncludeCash it adds the
//     member's cash income of type 2 recorded between the query's two dates (one query per
//     member, on the same cafe; the duty number and the settlement do not apply). Each row's
//     item data is the whole-yuan part of its total, truncated, and the rows are sorted by it,
//     larger first; equal totals keep no order of their own.
// (2) The report of kind 12 is the list as shown, sorted; every other kind's is the writer's
//     own page of the query's records.
#pragma once

#include <string>

#include "common_records/CQueryResultBase.h"

class CQueryResultDlg : public CQueryResultBase {
public:
    CQueryResultDlg(SHORT kind, _RecordsetPtr records, BOOL includeCash, DATE beginDate,
                    DATE endDate, LONG dutyID, const std::string& pubTitle, SHORT settlement,
                    CWnd* parent = nullptr);

    BOOL m_bIncludeCash;
    DATE m_BeginDate;
    DATE m_EndDate;
    LONG m_nDutyID;
    std::string m_strPubTitle;
    SHORT m_nSettlement;

    void OnSaveReport();
    // (1) the larger item data first.
    static int CompareAmounts(LPARAM first, LPARAM second, LPARAM sortData);

protected:
    std::optional<records::ResultText> ListOwnKind(CListCtrl& list) override;

private:
    records::ResultText ListSells(CListCtrl& list);
    records::ResultText ListRsvSales(CListCtrl& list);
    records::ResultText ListRsvConsumes(CListCtrl& list);
    records::ResultText ListConsumeByMember(CListCtrl& list);
};
