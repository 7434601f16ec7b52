/*
 * Records machine uses of staff in BusTab_StafferUse and finds them again by duty or by filters.
 * Add stores the begin and the end of a use together, and no method here changes a row afterwards.
 * Each call runs one statement on the caller's connection and leaves no state behind.
 */
#include "db_StafferUseHistoryB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_StafferUseHistoryB::Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, BSTR UserID,
                                    DATE BeginTm, DATE EndTm, _Connection* pConn_Business) {
    return DataCommand(
               "INSERT INTO BusTab_StafferUse(PubTitle, DutyDate, DutyID, UserID, "
               "BeginTm, EndTm) VALUES(?,?,?,?,?,?)")
        .Text("PubTitle", PubTitle, 30)
        .Date("DutyDate", DutyDate)
        .Long("DutyID", DutyID)
        .Text("UserID", UserID, 12)
        .Date("BeginTm", BeginTm)
        .Date("EndTm", EndTm)
        .Execute(pConn_Business);
}

// Deletes by the row's own ID, not by user or duty.
HRESULT Cdb_StafferUseHistoryB::Remove(LONG ID, _Connection* pConn_Business) {
    return DataCommand("DELETE * FROM BusTab_StafferUse WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Business);
}

HRESULT Cdb_StafferUseHistoryB::ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                             _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_StafferUse WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

HRESULT Cdb_StafferUseHistoryB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                            DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                            _Connection* pConn_Business, _Recordset** ppRs) {
    // Both time bounds test EndTm: a staff use belongs to the time it ended.
    dbframe::QueryCommand query("SELECT * FROM BusTab_StafferUse");
    // The parameter names BeginTm and EndTm mean the bounds, not the columns. With bounds of 8:00
    // and 12:00, a use from 7:00 to 10:00 is listed and one from 9:00 to 13:00 is not.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" EndTm >= ?", "BeginTm", BeginTm)
        .Date(" EndTm <= ?", "EndTm", EndTm)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" UserID = ?", "UserID", UserID, 12);
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}
