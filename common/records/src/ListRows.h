// How the record lists lay out their columns and rows: left-aligned columns of a width in
// pixels, rows appended at the end with an empty first text and then each cell set.
#pragma once

#include <initializer_list>
#include <string>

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

}  // namespace records
