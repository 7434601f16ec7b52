/*
 * Supplies filter chains and single-table statements for the member event tables. The two
 * condition functions extend the caller's query and return that same object, so calls can be
 * chained and the caller decides how to run it. The other three build and run a command of their
 * own.
 */
#include "MemberEvents.h"

#include <string>

namespace kinnery {

using dbframe::DataCommand;
using dbframe::QueryCommand;

// Both bounds are inclusive, and giving only one leaves the period open on the other side. The
// names BeginTm and EndTm differ from the column EventTm without effect, since binding goes by
// position.
QueryCommand& MemberAndPeriod(QueryCommand& query, BSTR MemberID, DATE BeginTm, DATE EndTm) {
    return query.Text(" MemberID = ?", "MemberID", MemberID, 12)
        .Date(" EventTm >= ?", "BeginTm", BeginTm)
        .Date(" EventTm <= ?", "EndTm", EndTm);
}

QueryCommand& JournalConditions(QueryCommand& query, LONG DutyID, BSTR PubTitle, SHORT Settlement,
                                LONG Flag) {
    return query.Long(" DutyID = ?", "DutyID", DutyID)
        .Text(" PubTitle = ?", "PubTitle", PubTitle, 30)
        .Short(" Settlement = ?", "Settlement", Settlement, -1)
        .Long(" Flag = ?", "Flag", Flag, -1);
}

// The table name is joined into the text because a placeholder can stand only for a value.
HRESULT RemoveJournalRow(const char* table, LONG ID, _Connection* connection) {
    return DataCommand("DELETE * FROM " + std::string(table) + " WHERE ID = ?")
        .Long("ID", ID)
        .Execute(connection);
}

// Only the settlement mark changes; the row's Flag stays.
HRESULT SetJournalSettlement(const char* table, LONG ID, SHORT mark, _Connection* connection) {
    return DataCommand("UPDATE " + std::string(table) + " SET Settlement = ? WHERE ID = ?")
        .Short("Settlement", mark)
        .Long("ID", ID)
        .Execute(connection);
}

HRESULT ListJournalByDutyID(const char* table, LONG DutyID, _Connection* connection,
                            _Recordset** rows) {
    return DataCommand("SELECT * FROM " + std::string(table) + " WHERE DutyID = ?")
        .Long("DutyID", DutyID)
        .Open(connection, rows);
}

}  // namespace kinnery
