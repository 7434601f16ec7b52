// How the record lists lay out their columns and rows: left-aligned columns of a width in
// pixels, rows appended at the end with an empty first text and then each cell set; and the
// steps every fill begins and ends with.
#pragma once

#include <initializer_list>
#include <string>

#include "common_records/RecordsFrame.h"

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

// A fill from its start to its closing text: "正在查询数据，请等待..." in the status pane under
// the wait cursor, this list's rows, the lower list and this list's columns emptied. The wait
// cursor ends on every way out; the closing text only when Done is reached.
class ListFill {
public:
    ListFill(CListCtrl& list, IRecordsFrame& frame);
    void Done(const std::string& closing) { frame_.SetStatusText(closing); }

private:
    IRecordsFrame& frame_;
    FillWaitCursor wait_;
};

}  // namespace records
