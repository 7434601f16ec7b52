// The record kinds the records browser, the local query program and the shift viewer list
// alike: each sets the kind's columns, takes its records from `read` (called once the columns
// stand, so a read that fails leaves them), adds a row per record from the recordset's current
// record to its end, and gives the closing text. Where the recordset comes from, and whether it
// is kept, is the caller's.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"
#include "common_records/RecordFields.h"
#include "common_reports/ReportValues.h"

class CListCtrl;
class IRecordsHolder;

namespace records {

using ReadRecords = std::function<_RecordsetPtr()>;

// "记录数目:%d条".
std::string RecordCount(LONG count);

// What a list of records added up to: its rows and, where the kind has one, its money.
struct ListedRows {
    LONG count = 0;
    CY sum{0};
};
// The record lists' rows alone; withDuty adds the duty's date and the cafe as two more
// columns, as the query results show them.
ListedRows ListBadDebtRows(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                           int amountWidth, bool withDuty);
ListedRows ListEventRows(CListCtrl& list, const ReadRecords& read, bool withDuty);
ListedRows ListStafferUseRows(CListCtrl& list, const ReadRecords& read, bool withDuty);
// The sum is that of the listed amounts.
ListedRows ListRsvIncomeRows(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                             bool withDuty);
// The sum is that of the line amounts.
ListedRows ListSellRows(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read,
                        bool withDuty);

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
// The user records' columns: the twenty of the duty's list, or the query result's with wider
// amounts and the duty's date and the cafe after them.
void InsertUserInfoColumns(CListCtrl& list, bool forResult);
// One row per check-out, twenty columns.
std::string ListUserInfo(CListCtrl& list, const IRecordsHolder& holder, const ReadRecords& read);

// The cells of the current user record: the twenty the duty's list shows, and with
// withDutyAndPub its duty date and cafe after them.
class UserInfoCells {
public:
    UserInfoCells(const _RecordsetPtr& rows, const IRecordsHolder& holder, bool withDutyAndPub);
    void Read(std::vector<std::string>& cells) const;

private:
    const IRecordsHolder& holder_;
    reports::PageValues values_;
    RecordFields user_;
    std::optional<RecordFields> more_;
};

// The six columns of the machine use of one check-out and a row per period, read through a
// new bus_UseHistoryB on the holder's business connection.
void ListUseHistory(CListCtrl& list, const IRecordsHolder& holder, LONG checkOutID);
void InsertUseHistoryColumns(CListCtrl& list);
void AddUseHistoryRows(CListCtrl& list, const IRecordsHolder& holder, LONG checkOutID);

// What the rows of an income type add up to.
struct IncomeSums {
    LONG count = 0;
    CY due{0};       // ResultMoney
    CY received{0};  // FactMoney
};
// An income type that lists every type, each row named by its own.
inline constexpr SHORT kEveryIncomeType = 0;
struct IncomeColumns {
    SHORT type;
    int firstWidth;
    const char* dueTitle;
    const char* receivedTitle;
};
// The cash incomes of one type (or of every type), the other records passed over; the caller words
// the closing text from the sums.
IncomeSums ListIncomeOfType(CListCtrl& list, const IRecordsHolder& holder,
                            const IncomeColumns& columns, const ReadRecords& read,
                            bool withDuty = false);
// The cash income summed by income type, one row per type in `order`, a separator and the
// total; types outside 1, 2, 4 to 8 count nowhere. The sums of types 0 to 8 are left in `byType`.
std::string ListIncomeSummary(CListCtrl& list, const IRecordsHolder& holder,
                              const ReadRecords& read, std::span<const SHORT> order,
                              std::array<IncomeSums, 9>& byType);

}  // namespace records
