#include "common_records/ListRows.h"

#include "common_records/CViewSub.h"
#include "ui/list_ctrl.h"

namespace records {

void ClearRowsAndColumns(CListCtrl& list) {
    list.DeleteAllItems();
    if (CHeaderCtrl* header = list.GetHeaderCtrl()) {
        for (int n = header->GetItemCount(); n > 0; --n) list.DeleteColumn(0);
    }
}

void InsertColumns(CListCtrl& list, std::initializer_list<Column> columns) {
    int index = 0;
    for (const Column& column : columns)
        list.InsertColumn(index++, column.title, LVCFMT_LEFT, column.width);
}

void AddRow(CListCtrl& list, std::initializer_list<std::string> cells) {
    const int row = list.InsertItem(list.GetItemCount(), std::string());
    int column = 0;
    for (const std::string& cell : cells) list.SetItemText(row, column++, cell);
}

ListFill::ListFill(CListCtrl& list, IRecordsFrame& frame) : frame_(frame), wait_(frame) {
    frame.SetStatusText("正在查询数据，请等待...");
    list.DeleteAllItems();
    frame.SubView().ClearListCtrl();
    ClearRowsAndColumns(list);
}

}  // namespace records
