// How the record lists lay out their columns and rows: left-aligned columns of a width in
// pixels, rows appended at the end with an empty first text and then each cell set.
#pragma once

#include <initializer_list>
#include <string>

#include "com/types.h"

class CListCtrl;

namespace records {

struct Column {
    const char* title;
    int width;
};

// Every row, then column 0 as many times as the heading holds columns.
void ClearRowsAndColumns(CListCtrl& list);
void InsertColumns(CListCtrl& list, std::initializer_list<Column> columns);
// Appends a row and sets its cells from column 0 on.
void AddRow(CListCtrl& list, std::initializer_list<std::string> cells);

// Cash paid in at a hand-over: the counted cash less the cash left to the next duty, 0 when
// that is negative. Raises DISP_E_OVERFLOW beyond the currency's range.
CY PaidInCash(CY counted, CY remainToNextDuty);

}  // namespace records
