/*
 * Stores, closes, deletes and lists duties; whether a duty is open is held in the FactCashOnHand
 * column, not in the object. Add with -1 there opens a duty. GetCurrent, UpdateDutyName and
 * UpdatePrincipal find it by that value, and FinishCurDuty overwrites it with the counted cash,
 * after which they no longer match the row. The other lookups and the deletions do not ask for the
 * open state.
 */
#include "db_ExchangeDutyB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;

// DutyID is supplied by the caller, not numbered here. FactCashOnHand decides the state of the new
// row: -1 stores an open duty, 120 one that is already closed.
HRESULT Cdb_ExchangeDutyB::Add(LONG DutyID, BSTR PubTitle, DATE DutyDate, BSTR DutyName,
                               CY CashOnHand, CY CashRemainToNextDuty, CY RemainedCashAdvPayment,
                               CY RemainedRsvAdvPayment, CY CurCashAdvPayment, CY CurRsvAdvPayment,
                               BSTR Principal, CY FactCashOnHand, _Connection* pConn_Business) {
    return DataCommand(
               "INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, "
               "CashOnHand, CashRemainToNextDuty, RemainedCashAdvPayment, "
               "RemainedRsvAdvPayment, CurCashAdvPayment, CurRsvAdvPayment, Principal, "
               "FactCashOnHand) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)")
        .Long("DutyID", DutyID)
        .Text("PubTitle", PubTitle, 30)
        .Date("DutyDate", DutyDate)
        .Text("DutyName", DutyName, 16)
        .Money("CashOnHand", CashOnHand)
        .Money("CashRemainToNextDuty", CashRemainToNextDuty)
        .Money("RemainedCashAdvPayment", RemainedCashAdvPayment)
        .Money("RemainedRsvAdvPayment", RemainedRsvAdvPayment)
        .Money("CurCashAdvPayment", CurCashAdvPayment)
        .Money("CurRsvAdvPayment", CurRsvAdvPayment)
        .Text("Principal", Principal, 30)
        .Money("FactCashOnHand", FactCashOnHand)
        .Execute(pConn_Business);
}

HRESULT Cdb_ExchangeDutyB::Remove(LONG DutyID, _Connection* pConn_Business) {
    return DataCommand("DELETE * FROM BusTab_Duty WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Execute(pConn_Business);
}

// Each bound counts on its own: with only BeginDate given, every duty from that moment on goes,
// the open one included.
HRESULT Cdb_ExchangeDutyB::RemoveByDate(DATE BeginDate, DATE EndDate, _Connection* pConn_Business) {
    // Neither bound given deletes every duty.
    return dbframe::QueryCommand("DELETE * FROM BusTab_Duty")
        .Date(" DutyDate >= ?", "BeginDate", BeginDate)
        .Date(" DutyDate <= ?", "EndDate", EndDate)
        .Execute(pConn_Business);
}

HRESULT Cdb_ExchangeDutyB::ListByDutyDate(DATE DutyDate, _Connection* pConn_Business,
                                          _Recordset** ppRs) {
    // Matches the exact moment: midnight of a day does not find a duty opened that day at 9:00.
    // The bounds of ListByQuery can span the whole day.
    return DataCommand("SELECT * FROM BusTab_Duty WHERE DutyDate = ?")
        .Date("DutyDate", DutyDate)
        .Open(pConn_Business, ppRs);
}

HRESULT Cdb_ExchangeDutyB::ListByQuery(BSTR PubTitle, DATE BeginDutyDate, DATE EndDutyDate,
                                       BSTR DutyName, BSTR Principal, SHORT MoneyBalance,
                                       _Connection* pConn_Business, _Recordset** ppRs) {
    // The open duty (-1 counted) differs from its records unless they are -1 too.
    dbframe::QueryCommand query("SELECT * FROM BusTab_Duty");
    // Both date bounds are inclusive, so an EndDutyDate at midnight leaves out a duty opened at
    // 9:00 of that same day. The last condition compares two columns and binds no value.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" DutyName = ?", "DutyName", DutyName, 16)
        .Text(" Principal = ?", "Principal", Principal, 30)
        .Balance(MoneyBalance, " CashOnHand = FactCashOnHand", " CashOnHand <> FactCashOnHand");
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}

// Nothing calls it; it runs nothing and leaves the caller's variable as it was.
HRESULT Cdb_ExchangeDutyB::ListMonths(_Connection*, _Recordset**) { return S_OK; }

// The result has the single column Days, the name a reader must ask for; duties sharing one exact
// DutyDate collapse into one row.
HRESULT Cdb_ExchangeDutyB::ListDays(_Connection* pConn_Business, _Recordset** ppRs) {
    // DutyDate carries the time of day, so this is one row per moment a duty opened.
    DataCommand command("SELECT DISTINCT DutyDate AS Days FROM BusTab_Duty");
    return dbframe::OpenClearingFirst(command, pConn_Business, ppRs);
}

// With no duty open the recordset is empty, so the caller must test for a row before reading one.
HRESULT Cdb_ExchangeDutyB::GetCurrent(_Connection* pConn_Business, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_Duty WHERE FactCashOnHand = -1")
        .Open(pConn_Business, ppRs);
}

// The new values are bound in the order of the SET list. Storing 120 as FactCashOnHand takes the
// row out of reach of GetCurrent and of this statement, so a second call does not change it again.
HRESULT Cdb_ExchangeDutyB::FinishCurDuty(CY CashOnHand, CY CashRemainToNextDuty,
                                         CY CurCashAdvPayment, CY CurRsvAdvPayment,
                                         CY FactCashOnHand, _Connection* pConn_Business) {
    // Every row still negative is closed, not only the one open duty.
    return DataCommand(
               "UPDATE BusTab_Duty SET CashOnHand = ?,CashRemainToNextDuty = ?,"
               "CurCashAdvPayment = ?,CurRsvAdvPayment = ?,FactCashOnHand = ? "
               "WHERE FactCashOnHand < 0")
        .Money("CashOnHand", CashOnHand)
        .Money("CashRemainToNextDuty", CashRemainToNextDuty)
        .Money("CurCashAdvPayment", CurCashAdvPayment)
        .Money("CurRsvAdvPayment", CurRsvAdvPayment)
        .Money("FactCashOnHand", FactCashOnHand)
        .Execute(pConn_Business);
}

// Reaches the row through its open state and takes no duty number, so the name has to be changed
// before FinishCurDuty runs; with no open duty no row changes.
HRESULT Cdb_ExchangeDutyB::UpdateDutyName(BSTR DutyName, _Connection* pConn_Business) {
    return DataCommand("UPDATE BusTab_Duty SET DutyName = ? WHERE FactCashOnHand = -1")
        .Text("DutyName", DutyName, 16)
        .Execute(pConn_Business);
}

// Has the same reach as UpdateDutyName: a closed duty keeps the principal it had.
HRESULT Cdb_ExchangeDutyB::UpdatePrincipal(BSTR Principal, _Connection* pConn_Business) {
    return DataCommand("UPDATE BusTab_Duty SET Principal = ? WHERE FactCashOnHand = -1")
        .Text("Principal", Principal, 30)
        .Execute(pConn_Business);
}

HRESULT Cdb_ExchangeDutyB::ListByDutyID(LONG DutyID, _Connection* pConn_Business,
                                        _Recordset** ppRs) {
    return dbframe::OpenClearingFirst(
        DataCommand("SELECT * FROM BusTab_Duty WHERE DutyID = ?").Long("DutyID", DutyID),
        pConn_Business, ppRs);
}
