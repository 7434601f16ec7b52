/*
 * Records the money rows of BusTab_CashIncome, lists them and totals them. The totals share one
 * SELECT, kTotals, to which each method adds its own conditions, and they come back as a recordset
 * rather than as output values. ListByQuery and CalcTotalMoneyByQuery both pass through Filter, so
 * equal arguments describe the same rows in the list and in its total. No state is kept between
 * calls, and the caller supplies the connection.
 */
#include "db_CashIncomeB.h"

#include "dbframe/DataCommand.h"
#include "dbframe/QueryCommand.h"

using dbframe::DataCommand;
using dbframe::QueryCommand;

namespace {

// Both sums, as the database gives them: NULL where no row matches.
constexpr const char* kTotals =
    "SELECT SUM(ResultMoney) AS TotalResultMoney, SUM(FactMoney) AS TotalFactMoney "
    "FROM BusTab_CashIncome";

}  // namespace

// Parameters are bound by position, so the nine calls must stay in the order of the column list.
// ResultMoney and FactMoney are neighbours of the same type, and swapping them would raise no
// error.
HRESULT Cdb_CashIncomeB::Add(BSTR PubTitle, DATE Tm, DATE DutyDate, LONG DutyID, SHORT IncomeType,
                             BSTR UserID, BSTR UserType, CY ResultMoney, CY FactMoney,
                             _Connection* pConn_Business) {
    return DataCommand(
               "INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, "
               "IncomeType, UserID, UserType, ResultMoney, FactMoney) "
               "VALUES(?,?,?,?,?,?,?,?,?)")
        .Text("PubTitle", PubTitle, 30)
        .Date("Tm", Tm)
        .Date("DutyDate", DutyDate)
        .Long("DutyID", DutyID)
        .Short("IncomeType", IncomeType)
        .Text("UserID", UserID, 12)
        .Text("UserType", UserType, 16)
        .Money("ResultMoney", ResultMoney)
        .Money("FactMoney", FactMoney)
        .Execute(pConn_Business);
}

HRESULT Cdb_CashIncomeB::Remove(LONG ID, _Connection* pConn_Business) {
    return DataCommand("DELETE * FROM BusTab_CashIncome WHERE ID = ?")
        .Long("ID", ID)
        .Execute(pConn_Business);
}

HRESULT Cdb_CashIncomeB::ListByDutyID(LONG DutyID, _Connection* pConn_Business, _Recordset** ppRs) {
    return DataCommand("SELECT * FROM BusTab_CashIncome WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

// An aggregate without GROUP BY returns one row even for a duty with no income. Callers must
// therefore expect NULL in both sums, not an empty recordset.
HRESULT Cdb_CashIncomeB::CalcTotalMoneyByDutyID(LONG DutyID, _Connection* pConn_Business,
                                                _Recordset** ppRs) {
    // kTotals is a plain pointer, so it has to become a std::string before the condition can be
    // joined to it.
    return DataCommand(std::string(kTotals) + " WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(pConn_Business, ppRs);
}

// Adds conditions to a query that the caller has already given its SELECT, and leaves the opening
// to the caller. A condition added here changes the list and its total together.
void Cdb_CashIncomeB::Filter(QueryCommand& query, BSTR PubTitle, DATE BeginTm, DATE EndTm,
                             DATE BeginDutyDate, DATE EndDutyDate, SHORT IncomeType, BSTR UserID,
                             BSTR UserType, SHORT MoneyBalance) {
    // The balance condition compares two columns of the same row and so binds no parameter. A row
    // with ResultMoney 10 and FactMoney 8 meets the <> form, and one with 10 in both meets the =
    // form.
    query.Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Date(" Tm >= ?", "BeginTm", BeginTm)
        .Date(" Tm <= ?", "EndTm", EndTm)
        .Date(" DutyDate >= ?", "BeginDutyDate", BeginDutyDate)
        .Date(" DutyDate <= ?", "EndDutyDate", EndDutyDate)
        .Short(" IncomeType = ?", "IncomeType", IncomeType)
        .Text(" UserID = ?", "UserID", UserID, 12)
        .Text(" UserType = ?", "UserType", UserType, 16)
        .Balance(MoneyBalance, " ResultMoney = FactMoney", " ResultMoney <> FactMoney");
}

HRESULT Cdb_CashIncomeB::ListByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm, DATE BeginDutyDate,
                                     DATE EndDutyDate, SHORT IncomeType, BSTR UserID, BSTR UserType,
                                     SHORT MoneyBalance, _Connection* pConn_Business,
                                     _Recordset** ppRs) {
    QueryCommand query("SELECT * FROM BusTab_CashIncome");
    Filter(query, PubTitle, BeginTm, EndTm, BeginDutyDate, EndDutyDate, IncomeType, UserID,
           UserType, MoneyBalance);
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}

HRESULT Cdb_CashIncomeB::CalcTotalMoneyByQuery(BSTR PubTitle, DATE BeginTm, DATE EndTm,
                                               DATE BeginDutyDate, DATE EndDutyDate,
                                               SHORT IncomeType, BSTR UserID, BSTR UserType,
                                               SHORT MoneyBalance, _Connection* pConn_Business,
                                               _Recordset** ppRs) {
    // Only the SELECT differs from ListByQuery. The arguments must reach Filter in the same order,
    // because neighbouring dates and texts share a type and a swap would still compile.
    QueryCommand query(kTotals);
    Filter(query, PubTitle, BeginTm, EndTm, BeginDutyDate, EndDutyDate, IncomeType, UserID,
           UserType, MoneyBalance);
    return dbframe::OpenClearingFirst(query, pConn_Business, ppRs);
}

HRESULT Cdb_CashIncomeB::CalcTotalMoneyByType(LONG DutyID, SHORT IncomeType,
                                              _Connection* pConn_Business, _Recordset** ppRs) {
    // Both conditions are always in the statement, so an IncomeType of 0 is compared as a value
    // here and does not widen the total to the whole duty.
    return DataCommand(std::string(kTotals) + " WHERE DutyID = ? AND IncomeType = ?")
        .Long("DutyID", DutyID)
        .Short("IncomeType", IncomeType)
        .Open(pConn_Business, ppRs);
}
