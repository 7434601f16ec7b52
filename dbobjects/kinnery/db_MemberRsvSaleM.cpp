/*
 * Writes and reads the rows of MemTab_RsvSale through parameterised commands on the caller's
 * connection. ListByQuery and GetSumMoneyByQuery share SaleFilter, so a list and a total asked for
 * with the same arguments cover the same rows. Removal, the settlement mark and the list by duty
 * go to the kinnery journal helpers with this table's name.
 */
#include "db_MemberRsvSaleM.h"

#include "MemberEvents.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

namespace {

QueryCommand& SaleFilter(QueryCommand& query, BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                         SHORT Event, LONG DutyID, BSTR PubTitle, SHORT Settlement, LONG Flag) {
    // Event is the one condition this journal has beyond the payments journal, and it sits between
    // the period and the journal conditions. Since parameters bind by position, each call adds its
    // text and its value together; the chain changes `query` in place, so its result is not
    // needed.
    kinnery::MemberAndPeriod(query, MemberID, BeginEventTm, EndEventTm)
        .Short(" Event = ?", "Event", Event);
    return kinnery::JournalConditions(query, DutyID, PubTitle, Settlement, Flag);
}

}  // namespace

HRESULT Cdb_MemberRsvSaleM::Add(BSTR MemberID, DATE EventTm, CY AddMoney, SHORT Event, LONG DutyID,
                                BSTR PubTitle, SHORT Settlement, LONG Flag,
                                _Connection* pConn_Member) {
    // The eight values follow the column list, with Event between AddMoney and DutyID. Only the
    // journal row is written here: raising the member's balance takes a separate call to
    // Cdb_MemberM::AddMoney.
    return DataCommand(
               "INSERT INTO MemTab_RsvSale(MemberID,EventTm,AddMoney,Event,DutyID,"
               "PubTitle,Settlement,Flag) VALUES(?,?,?,?,?,?,?,?)")
        .Text("MemberID", MemberID, 12)
        .Date("EventTm", EventTm)
        .Money("AddMoney", AddMoney)
        .Short("Event", Event)
        .Long("DutyID", DutyID)
        .Text("PubTitle", PubTitle, 30)
        .Short("Settlement", Settlement)
        .Long("Flag", Flag)
        .Execute(pConn_Member);
}

HRESULT Cdb_MemberRsvSaleM::Remove(LONG ID, _Connection* pConn_Member) {
    return kinnery::RemoveJournalRow("MemTab_RsvSale", ID, pConn_Member);
}

// The mark arrives as Flag but is the settlement mark.
HRESULT Cdb_MemberRsvSaleM::SetSettlement(LONG ID, SHORT Flag, _Connection* pConn_Member) {
    return kinnery::SetJournalSettlement("MemTab_RsvSale", ID, Flag, pConn_Member);
}

HRESULT Cdb_MemberRsvSaleM::ListByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                        SHORT Event, LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                        LONG Flag, _Connection* pConn_Member, _Recordset** ppRs) {
    QueryCommand query("SELECT * FROM MemTab_RsvSale");
    SaleFilter(query, MemberID, BeginEventTm, EndEventTm, Event, DutyID, PubTitle, Settlement,
               Flag);
    // Clears the caller's pointer before opening, so a failure does not leave an earlier recordset
    // in it.
    return dbframe::OpenClearingFirst(query, pConn_Member, ppRs);
}

HRESULT Cdb_MemberRsvSaleM::GetSumMoneyByQuery(BSTR MemberID, DATE BeginEventTm, DATE EndEventTm,
                                               SHORT Event, LONG DutyID, BSTR PubTitle,
                                               SHORT Settlement, LONG Flag,
                                               _Connection* pConn_Member, CY* TotalMoney) {
    QueryCommand query("SELECT SUM(AddMoney) AS TotalMoney FROM MemTab_RsvSale");
    // SUM over no rows is NULL, which Null::Maps turns into a total of 0. The name read must match
    // the alias in the SELECT.
    return SaleFilter(query, MemberID, BeginEventTm, EndEventTm, Event, DutyID, PubTitle,
                      Settlement, Flag)
        .Scalar(pConn_Member, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}

HRESULT Cdb_MemberRsvSaleM::ListByDutyID(LONG DutyID, _Connection* pConn_Member,
                                         _Recordset** ppRs) {
    return kinnery::ListJournalByDutyID("MemTab_RsvSale", DutyID, pConn_Member, ppRs);
}
