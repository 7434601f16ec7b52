// The report command's data: the money figures of the duties of a scope (a pub, a month, a day
// or one duty), gathered duty by duty through the business objects on the archive, and the
// summary page written from them with the duties' own hand-over blocks.
//
// (1) The cash-income, goods-sale and stored-value objects are made once per call; every call
//     they make goes to the archive connection, which holds all record tables.
// (2) Each duty costs ten queries: its cash income by type in the order 1, 2, 4, 7, 5, 6, 8 and
//     of all types, its goods sales and its stored-value consumption. A summed NULL is 0. The
//     amounts due of types 4 to 8 are no figure of the page.
// (3) A duty still open carries the counted cash -1 as a marker, not as money: it adds nothing
//     to the counted cash nor to the cash booked in. Its other figures count like any duty's,
//     and its own block on the page shows what it holds.
// (4) A business call that fails raises its error (com::ComError) out of the gathering before
//     the page's file is touched, so nothing is created or changed; the program's error box
//     tells the operator.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "common_reports/CHtmlReport.h"

class IRecordsHolder;

// What the gathering works on, as the archive holder keeps it.
struct ReportArchive {
    _Connection* connection = nullptr;
    // The holder's currency object: the figures' texts and the page's amounts.
    Ibus_CurrencyCPtr currency;
    // The program folder, where the page writer finds the settings file's code tables.
    std::string programFolder;
};

// The figures in the page's order: 0-8 the cash income by type, 9-10 all cash income due and
// received, 11 stored-value consumption, 12 goods sales, 13-16 the cash due, counted, left to
// the next duty and booked in.
using SummaryFigures = std::array<CY, kSummaryFigureCount>;

// (1)-(4): the figures of the duties from the first record to the end, where the recordset is
// left. No recordset or no records: all zero, and no query is made.
SummaryFigures GatherSummaryFigures(_Recordset* duties, _Connection* archive);

// Each figure as the page shows it: "￥" and the currency object's text.
std::vector<std::string> SummaryTexts(const SummaryFigures& figures,
                                      const Ibus_CurrencyCPtr& currency);

// The report command's call: 1 when the summary page was written at path, 0 when there is no
// duty (nothing written) or the page could not be written. A failed business call raises (4).
SHORT GatherReportData(const ReportArchive& archive, const std::string& title, _Recordset* duties,
                       const std::string& path);
// The same over the records browser's holder (g_DatabaseHolder), whose one connection is the
// archive: its connection, currency object and program folder.
SHORT GatherReportData(const IRecordsHolder& holder, const std::string& title, _Recordset* duties,
                       const std::string& path);
