// The report writer: one HTML page per call, of the records an operator looked up, in the file
// the operator chose (GBK, declared gb2312, LF line ends, no byte-order mark).
//
// (1) One object per call, made over what the calling program's holder keeps: the currency
//     object, the connection the page reads through (the archive, or the Member or Commodity
//     database) and the program folder. It keeps nothing between calls.
// (2) A recordset operation takes its own counted reference, moves to the first record, reads
//     to the end and releases it on every way out.
// (3) The result is 1 when the page was written, 0 when not. No recordset, no records or an
//     empty list: 0, and the path is neither created nor changed. A file that cannot be
//     opened, or that another writer of the system holds: 0.
// (4) A database error while reading (a missing column, a value that does not convert, a
//     failed move or listing) or a failed write stops the page: the file is closed and
//     removed, the error goes to standard error and the result is 0.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "common_codes/CodeTables.h"
#include "common_reports/ReportValues.h"

class CListCtrl;

// The summary page's figures: income by type, the cash totals, stored value and goods, the
// duties' cash, in this order.
inline constexpr std::size_t kSummaryFigureCount = 17;

class CHtmlReport {
public:
    // (1) The connection is the one the user-details page lists machine uses through.
    CHtmlReport(Ibus_CurrencyCPtr currency, _Connection* connection,
                const std::string& programFolder);
    virtual ~CHtmlReport();

    SHORT WriteExchangeDuty(_Recordset* records, const std::string& path);
    SHORT WriteCashIncome(_Recordset* records, const std::string& path);
    SHORT WriteSell(_Recordset* records, const std::string& path);
    SHORT WriteEvent(_Recordset* records, const std::string& path);
    SHORT WriteBadDebts(_Recordset* records, const std::string& path);
    SHORT WriteStafferUse(_Recordset* records, const std::string& path);
    SHORT WriteRsvSale(_Recordset* records, const std::string& path);
    SHORT WriteRsvConsume(_Recordset* records, const std::string& path);
    // The summary of a scope of duties: its heading shows the title, its table the figures
    // (texts ready to show, exactly kSummaryFigureCount of them, else 0), then the hand-over
    // block of every duty, the open one too.
    SHORT WriteDutySummary(const std::string& title, _Recordset* duties,
                           const std::vector<std::string>& statistics, const std::string& path);
    // Users of the user-details result, with the machine uses of each check-out.
    SHORT WriteUserInfo(_Recordset* records, const std::string& path);
    // The member program's pages: every field of the members (the password never), and
    // members' history records.
    SHORT WriteMemberArchive(_Recordset* records, const std::string& path);
    SHORT WriteMemberHistory(_Recordset* records, const std::string& path);
    // The goods program's pages: the stock of each good, and the purchases and stock-takings,
    // each with its items (read through the connection).
    SHORT WriteStorage(_Recordset* records, const std::string& path);
    SHORT WriteStock(_Recordset* records, const std::string& path);
    SHORT WriteCheck(_Recordset* records, const std::string& path);
    // The member statistics list as shown: its first three columns.
    SHORT WriteListCtrl(const CListCtrl* list, const std::string& path);

private:
    reports::PageValues values_;
    _ConnectionPtr connection_;
    codes::CodeTables codes_;
};
