/*
 * Stores, deletes and lists the rows of BusTab_BadDebts, holding no state between calls and
 * running each statement on the connection the caller passes in. Statements with a fixed shape go
 * through DataCommand, while ListByQuery collects its conditions in a QueryCommand before opening
 * it.
 */
#include "db_BadDebtsB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;

// The ? marks are filled by position, so the chain must keep the order of the column list. A new
// column needs its name, its ? and its call at the same place.
HRESULT Cdb_BadDebtsB::Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, BSTR UserID, BSTR UserType,
                           DATE BeginTm, DATE EndTm, CY ComputerConsume, CY ServiceConsume,
                           BSTR Reason, _Connection* pConn_Business) {
    return DataCommand(
               "INSERT INTO BusTab_BadDebts(PubTitle, DutyDate, DutyID, UserID, "
               "UserType, BeginTm, EndTm, ComputerConsume, ServiceConsume, Reason) "
               "VALUES(?,?,?,?,?,?,?,?,?,?)")
        .Text("PubTitle", PubTitle, 30)
        .Date("DutyDate", DutyDate)
        .Long("DutyID", DutyID)
        .Text("UserID", UserID, 12)
        .Text("UserType", UserType, 16)
        .Date("BeginTm", BeginTm)
        .Date("EndTm", EndTm)
        .Money("ComputerConsume", ComputerConsume)
        .Money("ServiceConsume", ServiceConsume)
        .Text("Reason", Reason, 30)
        .Execute(pConn_Business);
}

HRESULT Cdb_BadDebtsB::Remove(LONG ID, _Connection* pConn_Business) {
    return DataCommand("DELETE * FROM BusTab_BadDebts WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Business);
}

HRESULT Cdb_BadDebtsB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_BadDebts WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

HRESULT Cdb_BadDebtsB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                   DATE EndDutyDate, BSTR UserID, BSTR UserType, BSTR Reason,
                                   _Connection* pConn_Business, _Recordset** ppRs) {
    // Both time bounds test EndTm: a debt belongs to the time its use ended.
    dbframe::QueryCommand query("SELECT * FROM BusTab_BadDebts");
    // BeginTm and EndTm are inclusive bounds on one column, and the DutyDate pair works
    // independently of them. A row must meet every condition that is added.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" EndTm >= ?", "BeginTm", BeginTm)
        .Date(" EndTm <= ?", "EndTm", EndTm)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" UserID = ?", "UserID", UserID, 12)
        .Text(" UserType = ?", "UserType", UserType, 16)
        .Text(" Reason = ?", "Reason", Reason, 30);
    // This opens through OpenClearingFirst, whereas ListByDutyID opens its DataCommand directly.
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}
