// The record kinds the records browser, the local query program and the shift viewer list
// alike: each sets the kind's columns, takes its records from `read` (called once the columns
// stand, so a read that fails leaves them), adds a row per record from the recordset's current
// record to its end, and gives the closing text. Where the recordset comes from, and whether it
// is kept, is the caller's.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "ADODBPtr.h"
#include "com/types.h"

class CListCtrl;
class IRecordsHolder;

namespace records {

using ReadRecords = std::function<_RecordsetPtr()>;

// "记录数目:%d条".
std::string RecordCount(LONG count);

// Bad debts; the two amounts' columns are amountWidth wide.
std::string ListBadDebts(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                         int amountWidth);
std::string ListEvents(CListCtrl& list, const ReadRecords& read);
std::string ListStafferUse(CListCtrl& list, const ReadRecords& read);
// Stored-value consumption; `read` also gives the total of the closing text.
std::string ListRsvIncome(CListCtrl& list, const IRecordsHolder& holder,
                          const std::function<_RecordsetPtr(CY& total)>& read);
// Goods sales, the closing text with the sum of the line amounts.
std::string ListSells(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read);
// One row per check-out, twenty columns.
std::string ListUserInfo(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read);

// What the rows of an income type add up to.
struct IncomeSums {
    LONG count = 0;
    CY due{0};       // ResultMoney
    CY received{0};  // FactMoney
};
struct IncomeColumns {
    SHORT type;
    int firstWidth;
    const char* dueTitle;
    const char* receivedTitle;
};
// The cash incomes of one type, the other records passed over; the caller words the closing
// text from the sums.
IncomeSums ListIncomeOfType(CListCtrl& list, const IRecordsHolder& holder,
                            const IncomeColumns& columns, const ReadRecords& read);
// The cash income summed by income type, one row per type in `order`, a separator and the
// total; types outside 1, 2, 4 to 8 count nowhere. The sums of types 0 to 8 are left in `byType`.
std::string ListIncomeSummary(CListCtrl& list, const IRecordsHolder& holder,
                              const ReadRecords& read, std::span<const SHORT> order,
                              std::array<IncomeSums, 9>& byType);

}  // namespace records
