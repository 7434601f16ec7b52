/*
 * Fills a report-style list with the items of one purchase or one stock-taking. Each fill rebuilds
 * the headings, asks a business object for the rows by record number on the program's shared
 * connection, and walks the recordset once to its end. Nothing is kept between fills, so the list
 * shows the last record asked for until it is cleared or filled again.
 */
#include "CSubView.h"

#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "RecordFields.h"
#include "common_binding/Binding.h"
#include "ui/list_ctrl.h"
#include "ui/wait_cursor.h"

CSubView::CSubView() = default;

void CSubView::OnInitialUpdate() {
    CListCtrl& list = GetListCtrl();
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CSubView::ClearList() {
    CListCtrl& list = GetListCtrl();
    // The rows go first; then column 0 is deleted until none is left, as the others move down one
    // place each time.
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
}

void CSubView::StartList(std::initializer_list<std::pair<const char*, int>> columns) {
    ClearList();
    int index = 0;
    for (const auto& [heading, width] : columns)
        GetListCtrl().InsertColumn(index++, heading, LVCFMT_LEFT, width);
}

void CSubView::FillStockItemList(LONG stockID) {
    CWaitCursor wait;
    StartList({{"商品名称", 126}, {"数量", 84}, {"进价(单价)", 112}, {"总计", 112}});
    CListCtrl& list = GetListCtrl();
    const _RecordsetPtr rows = CreateForCall<Ibus_StockItemOPtr>(CLSID_bus_StockItemO)
                                   .ListByStockID(stockID, theHolder.m_pConn.get());
    // The order of the names sets the indexes used below: 0 name, 1 quantity, 2 unit price.
    const RecordFields fields(rows, {"CommodityName", "Quantity", "UnitPrice"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const SHORT quantity = fields.Short(1);
        const CY price = fields.Money(2);
        // The total is worked out here, not read: a price of 2.50 is held as 25000, times 3 gives
        // 75000, that is 7.50.
        list.InsertItem(list.GetItemCount(),
                        {fields.Text(0), NumberText(quantity), AmountText(price),
                         AmountText(PriceTimes(price, quantity))});
    }
}

void CSubView::FillCheckItemList(LONG checkID) {
    CWaitCursor wait;
    StartList({{"商品名称", 126}, {"盘赢/盘亏", 84}, {"数量", 84}});
    CListCtrl& list = GetListCtrl();
    const _RecordsetPtr rows = CreateForCall<Ibus_CheckItemOPtr>(CLSID_bus_CheckItemO)
                                   .ListByCheckID(checkID, theHolder.m_pConn.get());
    const RecordFields fields(rows, {"CommodityName", "CheckResult", "Quantity"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        list.InsertItem(list.GetItemCount(), {fields.Text(0), fields.Bool(1) ? "盘赢" : "盘亏",
                                              NumberText(fields.Short(2))});
    }
}
