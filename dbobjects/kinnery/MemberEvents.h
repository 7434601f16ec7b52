// What the member's event tables share: the history and the two stored-value journals are
// all queried by member number and period first, and the two journals also share their
// further conditions and the members that address one row or one duty.
#pragma once

#include "dbframe/QueryCommand.h"

namespace kinnery {

// " MemberID = ?", " EventTm >= ?", " EventTm <= ?", each when given.
dbframe::QueryCommand& MemberAndPeriod(dbframe::QueryCommand& query, BSTR MemberID, DATE BeginTm,
                                       DATE EndTm);

// A journal's conditions after the member, period (and kind of sale): duty, cafe, then the
// two marks, which -1 leaves out since 0 is the mark of every new row.
dbframe::QueryCommand& JournalConditions(dbframe::QueryCommand& query, LONG DutyID, BSTR PubTitle,
                                         SHORT Settlement, LONG Flag);

// The members both journals offer alike, on the journal's table.
HRESULT RemoveJournalRow(const char* table, LONG ID, _Connection* connection);
HRESULT SetJournalSettlement(const char* table, LONG ID, SHORT mark, _Connection* connection);
HRESULT ListJournalByDutyID(const char* table, LONG DutyID, _Connection* connection,
                            _Recordset** rows);

}  // namespace kinnery
