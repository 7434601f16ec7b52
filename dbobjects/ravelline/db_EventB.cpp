/*
 * Writes, deletes and lists rows of BusTab_Event through parameterised SQL on the ADO connection
 * the caller passes in; the methods keep no state between calls. Add and Remove run a fixed
 * statement, ListByDutyID opens one fixed filter, and ListByQuery builds its WHERE clause from the
 * filters it is given. Rows reach the caller as a recordset, the outcome as an HRESULT.
 */
#include "db_EventB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;

HRESULT Cdb_EventB::Add(BSTR PubTitle, DATE DutyDate, LONG DutyID, DATE Tm, BSTR Principal,
                        BSTR EventName, BSTR Remark, SHORT EventLevel,
                        _Connection* pConn_Business) {
    // The question marks are filled by position, so the column list and the calls below must keep
    // the same order; the names in the calls do not match them up.
    return DataCommand(
               "INSERT INTO BusTab_Event(PubTitle, DutyDate, DutyID, Tm, Principal, "
               "EventName, Remark, EventLevel) VALUES(?,?,?,?,?,?,?,?)")
        .Text("PubTitle", PubTitle, 30)
        .Date("DutyDate", DutyDate)
        .Long("DutyID", DutyID)
        .Date("Tm", Tm)
        .Text("Principal", Principal, 30)
        .Text("EventName", EventName, 30)
        .Text("Remark", Remark, 30)
        .Short("EventLevel", EventLevel)
        .Execute(pConn_Business);
}

HRESULT Cdb_EventB::Remove(LONG ID, _Connection* pConn_Business) {
    return DataCommand("DELETE * FROM BusTab_Event WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Business);
}

HRESULT Cdb_EventB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_Event WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

HRESULT Cdb_EventB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                DATE EndDutyDate, BSTR Principal, BSTR EventName, SHORT EventLevel,
                                _Connection* pConn_Business, _Recordset** ppRs) {
    dbframe::QueryCommand query("SELECT * FROM BusTab_Event");
    // Tm and DutyDate have separate inclusive bounds: a duty opened at 20:00 can hold an event of
    // the next day at 1:00.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" Tm >= ?", "BeginTm", BeginTm)
        .Date(" Tm <= ?", "EndTm", EndTm)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" Principal = ?", "Principal", Principal, 30)
        .Text(" EventName = ?", "EventName", EventName, 30)
        .Short(" EventLevel = ?", "EventLevel", EventLevel);
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}
