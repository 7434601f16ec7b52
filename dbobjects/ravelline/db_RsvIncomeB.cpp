/*
 * Journals stored-value income in BusTab_RsvIncome and totals it, per duty or per query. The list
 * and the total by query share Filter, so the same arguments select the same rows in both. Both
 * totals start from kTotal and read its one column as a single value. The methods work on the
 * caller's connection and keep nothing between calls.
 */
#include "db_RsvIncomeB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

namespace {

// Ends before any WHERE because its two users add their own: one appends fixed text, the other
// leaves it to QueryCommand. The alias TotalMoney must stay equal to the name passed to Scalar.
constexpr const char* kTotal = "SELECT SUM(SubMoney) AS TotalMoney FROM BusTab_RsvIncome";

}  // namespace

HRESULT Cdb_RsvIncomeB::Add(BSTR PubTitle, DATE Tm, DATE DutyDate, LONG DutyID, BSTR UserID,
                            BSTR UserType, CY SubMoney, _Connection* pConn_Business) {
    return DataCommand(
               "INSERT INTO BusTab_RsvIncome(PubTitle, Tm, DutyDate, DutyID, UserID, "
               "UserType, SubMoney) VALUES(?,?,?,?,?,?,?)")
        .Text("PubTitle", PubTitle, 30)
        .Date("Tm", Tm)
        .Date("DutyDate", DutyDate)
        .Long("DutyID", DutyID)
        .Text("UserID", UserID, 12)
        .Text("UserType", UserType, 16)
        .Money("SubMoney", SubMoney)
        .Execute(pConn_Business);
}

// The number is the row's own ID, which Add neither takes nor returns; it has to be read from a
// listed row.
HRESULT Cdb_RsvIncomeB::Remove(LONG ID, _Connection* pConn_Business) {
    return DataCommand("DELETE * FROM BusTab_RsvIncome WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Business);
}

HRESULT Cdb_RsvIncomeB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_RsvIncome WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

HRESULT Cdb_RsvIncomeB::CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Business,
                                               CY* TotalMoney) {
    // A duty without stored-value income totals 0.
    return DataCommand(std::string(kTotal) + " WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Scalar(pConn_Business, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}

// Adds conditions to the query it is handed and runs nothing, so it must be called before the
// query is opened or totalled. A condition added here narrows the list and the total together.
void Cdb_RsvIncomeB::Filter(QueryCommand& query, BSTR PubTitle, DATE BeginTm, DATE EndTm,
                            DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID, BSTR UserType) {
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" Tm >= ?", "BeginTm", BeginTm)
        .Date(" Tm <= ?", "EndTm", EndTm)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Text(" UserID = ?", "UserID", UserID, 12)
        .Text(" UserType = ?", "UserType", UserType, 16);
}

HRESULT Cdb_RsvIncomeB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                    DATE EndDutyDate, BSTR UserID, BSTR UserType,
                                    _Connection* pConn_Business, _Recordset** ppRs) {
    QueryCommand query("SELECT * FROM BusTab_RsvIncome");
    Filter(query, PubTitle, BeginTm, EndTm, BeginDutyDate, EndDutyDate, UserID, UserType);
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}

HRESULT Cdb_RsvIncomeB::CalcTotalMoneyByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                              DATE BeginDutyDate, DATE EndDutyDate, BSTR UserID,
                                              BSTR UserType, _Connection* pConn_Business,
                                              CY* TotalMoney) {
    QueryCommand query(kTotal);
    Filter(query, PubTitle, BeginTm, EndTm, BeginDutyDate, EndDutyDate, UserID, UserType);
    // SUM over no matching row yields Null, which Null::Maps turns into 0; rows of 3 and 2 give 5.
    return query.Scalar(pConn_Business, "TotalMoney", dbframe::Null::Maps, TotalMoney);
}
