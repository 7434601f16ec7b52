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
    // The whole row at once: cell by cell, each text would be a change of its own to show.
    list.InsertItem(list.GetItemCount(), std::vector<std::string>(cells));
}

ListFill::ListFill(CListCtrl& list, IRecordsFrame& frame) : frame_(frame), wait_(frame) {
    frame.SetStatusText("正在查询数据，请等待...");
    list.DeleteAllItems();
    frame.SubView().ClearListCtrl();
    ClearRowsAndColumns(list);
}

}  // namespace records
