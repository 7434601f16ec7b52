/*
 * Writes and reads the rows of MemTab_RsvConsume through parameterised commands on the caller's
 * connection. The filtered list, the total and the per-member summary build their conditions with
 * ConsumeFilter, so the same arguments select the same rows in each. Steps that do not depend on
 * the table's own columns go to the kinnery journal helpers, which take the table name.
 */
#include "db_MemberRsvConsumeM.h"

#include "MemberEvents.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

namespace {

// Adds the conditions to the query it is given and returns that same query, so a caller may chain
// on the result or go on using its own variable. Member and period come first, the journal
// conditions after them.
QueryCommand& ConsumeFilter(QueryCommand& query, BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                            LONG DutyID, BSTR PubTitle, SHORT Settlement, LONG Flag) {
    kinnery::MemberAndPeriod(query, MemberID, BeginEventTm, EndEventTm);
    return kinnery::JournalConditions(query, DutyID, PubTitle, Settlement, Flag);
}

}  // namespace

HRESULT Cdb_MemberRsvConsumeM::Add(BSTR MemberID, DATE EventTm, CY AddMoney, LONG DutyID,
                                   BSTR PubTitle, SHORT Settlement, LONG Flag,
                                   _Connection* pConn_Member) {
    // The row's ID, by which Remove and SetSettlement find it, is not among the inserted columns.
    // The statement names only the journal; the balance in MemTab_Member is moved by a separate
    // call to Cdb_MemberM::SubMoney.
    return DataCommand(
               "INSERT INTO MemTab_RsvConsume(MemberID,EventTm,AddMoney,DutyID,PubTitle,"
               "Settlement,Flag) VALUES(?,?,?,?,?,?,?)")
        .Text("MemberID", MemberID, 12)
        .Date("EventTm", EventTm)
        .Money("AddMoney", AddMoney)
        .Long("DutyID", DutyID)
        .Text("PubTitle", PubTitle, 30)
        .Short("Settlement", Settlement)
        .Long("Flag", Flag)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberRsvConsumeM::Remove(LONG ID, _Connection* pConn_Member) {
    return kinnery::RemoveJournalRow("MemTab_RsvConsume", ID, pConn_Member);
}

// The mark arrives as Flag but is the settlement mark.
HRESULT Cdb_MemberRsvConsumeM::SetSettlement(LONG ID, SHORT Flag, _Connection* pConn_Member) {
    return kinnery::SetJournalSettlement("MemTab_RsvConsume", ID, Flag, pConn_Member);
}

HRESULT Cdb_MemberRsvConsumeM::ListByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                           LONG DutyID, BSTR PubTitle, SHORT Settlement, LONG Flag,
                                           _Connection* pConn_Member, _Recordset** ppRs) {
    QueryCommand query("SELECT * FROM MemTab_RsvConsume");
    // The result can be dropped because the conditions were added to `query` itself.
    ConsumeFilter(query, MemberID, BeginEventTm, EndEventTm, DutyID, PubTitle, Settlement, Flag);
    return dbframe::OpenClearingFirst(query, pConn_Member, ppRs);
}

HRESULT Cdb_MemberRsvConsumeM::GetSumMoneyByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                                  LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                                  LONG Flag, _Connection* pConn_Member,
                                                  CY* TotalMoney) {
    // With no matching payments SUM gives NULL, and Null::Maps makes the total 0.
    QueryCommand query("SELECT SUM(AddMoney) AS TotalMoney FROM MemTab_RsvConsume");
    return ConsumeFilter(query, MemberID, BeginEventTm, EndEventTm, DutyID, PubTitle, Settlement,
                         Flag)
        .Scalar(pConn_Member, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}

HRESULT Cdb_MemberRsvConsumeM::ListByDutyID(LONG DutyID, _Connection* pConn_Member,
                                            _Recordset** ppRs) {
    return kinnery::ListJournalByDutyID("MemTab_RsvConsume", DutyID, pConn_Member, ppRs);
}

// One row per member number: how many payments matched and what they came to.
HRESULT Cdb_MemberRsvConsumeM::ListConsumeDESMember(DATE BeginEventTm, DATE EndEventTm, LONG DutyID,
                                                    BSTR PubTitle, SHORT Settlement, LONG Flag,
                                                    _Connection* pConn_Member, _Recordset** ppRs) {
    QueryCommand query(
        "SELECT MemberID, Count(*) AS ConsumeCount, Sum(AddMoney) AS TotalMoney "
        "FROM MemTab_RsvConsume");
    // The null member number leaves the summary open to all members. GROUP BY has to follow the
    // WHERE conditions, so Tail comes after the filter. Payments of 10 and 5 by one member and 20
    // by another give the rows (2, 15) and (1, 20), while GetSumMoneyByQuery gives 35. A member
    // with no matching payment has no row.
    ConsumeFilter(query, nullptr, BeginEventTm, EndEventTm, DutyID, PubTitle, Settlement, Flag)
        .Tail(" GROUP BY MemberID");
    return dbframe::OpenClearingFirst(query, pConn_Member, ppRs);
}
