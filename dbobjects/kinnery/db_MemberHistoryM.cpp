/*
 * Carries out each method of the history object as one statement on MemTab_History. Fixed
 * statements use DataCommand, those with optional filters use QueryCommand. The listing and the
 * total share HistoryFilter, so for the same member, period and event they cover the same rows as
 * long as the listing is not narrowed further by duty or PubTitle.
 */
#include "db_MemberHistoryM.h"

#include "MemberEvents.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

namespace {

// The filters both queries share; a given member number narrows like any other filter.
QueryCommand& HistoryFilter(QueryCommand& query, BSTR MemberID, DATE BeginTm, DATE EndTm,
                            SHORT Event) {
    return kinnery::MemberAndPeriod(query, MemberID, BeginTm, EndTm)
        .Short(" Event = ?", "Event", Event);
}

}  // namespace

HRESULT Cdb_MemberHistoryM::Add(BSTR MemberID, DATE EventTm, SHORT Event, CY EventMoney,
                                LONG DutyID, DATE DutyDate, BSTR PubTitle,
                                _Connection* pConn_Member) {
    // The calls below must keep the order of the column list; the names do not steer the binding,
    // so two swapped calls would send values to the wrong columns.
    return DataCommand(
               "INSERT INTO MemTab_History(MemberID,EventTm,Event,EventMoney,DutyID,"
               "DutyDate,PubTitle) VALUES(?,?,?,?,?,?,?)")
        .Text("MemberID", MemberID, 12)
        .Date("EventTm", EventTm)
        .Short("Event", Event)
        .Money("EventMoney", EventMoney)
        .Long("DutyID", DutyID)
        .Date("DutyDate", DutyDate)
        .Text("PubTitle", PubTitle, 30)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberHistoryM::Remove(LONG ID, _Connection* pConn_Member) {
    return DataCommand("DELETE * FROM MemTab_History WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Member);
}

// The member number is not optional here: an empty one is still bound and compared, where
// ListByQuery would drop the condition. On failure *ppRs stays untouched.
HRESULT Cdb_MemberHistoryM::ListByMemberID(BSTR MemberID, _Connection* pConn_Member,
                                           _Recordset** ppRs) {
    return DataCommand("SELECT * FROM MemTab_History WHERE MemberID = ?")
        .Text("MemberID", MemberID, 12)
        .Open(pConn_Member, ppRs);
}

HRESULT Cdb_MemberHistoryM::ListByQuery(BSTR MemberID, DATE BeginTm, DATE EndTm, SHORT Event,
                                        LONG DutyID, BSTR PubTitle, _Connection* pConn_Member,
                                        _Recordset** ppRs) {
    QueryCommand query("SELECT * FROM MemTab_History");
    // The chain changes query in place, so its returned reference can be ignored.
    HistoryFilter(query, MemberID, BeginTm, EndTm, Event)
        .Long(" DutyID = ?", "DutyID", DutyID)
        .Text(" PubTitle = ?", "PubTitle", PubTitle, 30);
    return dbframe::OpenClearingFirst(query, pConn_Member, ppRs);
}

HRESULT Cdb_MemberHistoryM::CalcTotalMoneyByQuery(BSTR MemberID, DATE BeginTm, DATE EndTm,
                                                  SHORT Event, _Connection* pConn_Member,
                                                  CY* TotalMoney) {
    QueryCommand query("SELECT SUM(EventMoney) AS TotalMoney FROM MemTab_History");
    // SUM over no matching rows gives one row holding NULL, which Null::Maps turns into a total of
    // 0. Events of 10 and 25 give 35.
    return HistoryFilter(query, MemberID, BeginTm, EndTm, Event)
        .Scalar(pConn_Member, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}
