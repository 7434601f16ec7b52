/*
 * Turns recordsets into rows of the main list, along one path for each kind of record. BeginFill
 * clears both lists, sets the headings and hands back the kept recordset or runs the query given
 * to it; the fill then walks the records to the end, one row each, and EndFill puts the count in
 * the status pane. Purchases, sales and stock-takings also leave their record number in the row's
 * item data. OnClick reads that number together with the frame's current node, so the node must be
 * the one whose list is shown.
 */
#include "CMainView.h"

#include <cstdio>
#include <functional>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CSubView.h"
#include "FeldspinPtr.h"
#include "GoodsIds.h"
#include "RecordFields.h"
#include "common_binding/Binding.h"
#include "ui/list_ctrl.h"
#include "ui/wait_cursor.h"

namespace {

// The format must hold exactly one %d. The longest result of the formats used here is 27 bytes in
// UTF-8 (12 for the four characters, 1 for the colon, up to 11 for the number, 3 for the last
// character), well within the buffer; anything longer would be cut, not overrun.
std::string CountText(const char* format, LONG count) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(count));
    return text;
}

}  // namespace

CMainView::CMainView(CMainFrame& frame) : frame_(frame) {
    // The int handed over is ignored: OnClick looks up the selection itself.
    GetListCtrl().onClick = [this](int) { OnClick(); };
}

CMainView::~CMainView() = default;

// Clears the type bits before setting the report style, and clears single selection, so several
// rows can be selected at once. The goods list is filled directly, whatever node the frame holds
// at that time.
void CMainView::OnInitialUpdate() {
    CListCtrl& list = GetListCtrl();
    list.ModifyStyle(LVS_TYPEMASK | LVS_SINGLESEL, LVS_REPORT);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    FillGoodsList();
}

// Returns the slot itself, not a copy, so a caller can set or reset the kept result through it.
// Mind the names: Stock is the purchases, Storage is the quantities on hand. Discount leaves the
// switch and shares the final return.
_RecordsetPtr& CMainView::Kept(GoodsKind kind) {
    switch (kind) {
        case GoodsKind::Goods:
            return m_pGoodsRs;
        case GoodsKind::Stock:
            return m_pStockRs;
        case GoodsKind::Storage:
            return m_pStorageRs;
        case GoodsKind::Check:
            return m_pCheckRs;
        case GoodsKind::Sell:
            return m_pSellRs;
        case GoodsKind::Discount:
            break;
    }
    return m_pDiscountRs;
}

// The kinds are written out by hand, so a new GoodsKind must be added here as well as in Kept.
void CMainView::DropAllKept() {
    for (GoodsKind kind : {GoodsKind::Goods, GoodsKind::Stock, GoodsKind::Storage, GoodsKind::Check,
                           GoodsKind::Sell, GoodsKind::Discount})
        DropKept(kind);
}

// The reference returned is the kept slot, so the walk of a fill moves the kept recordset itself
// and leaves it at its end. The order of the columns given here must be the order of the cells
// later passed to AppendRow.
_RecordsetPtr& CMainView::BeginFill(GoodsKind kind, std::initializer_list<Column> columns,
                                    const std::function<_RecordsetPtr()>& query) {
    frame_.SetMessageText("正在查询数据，请等待...");
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    // The frame's pointer to the detail view starts out null, so a fill has to work without one.
    if (CSubView* sub = frame_.SubView()) sub->ClearList();
    while (list.GetColumnCount() > 0) list.DeleteColumn(0);
    int index = 0;
    for (const Column& column : columns)
        list.InsertColumn(index++, column.heading, LVCFMT_LEFT, column.width);
    _RecordsetPtr& rows = Kept(kind);
    // In ADO a MoveFirst on an empty recordset is an error, hence the count is tested before
    // rewinding.
    if (rows) {
        // (1)
        if (rows.GetRecordCount() != 0) rows.MoveFirst();
    } else {
        // The slot is assigned only once the query has returned. If the query throws, the slot
        // stays empty and the next fill queries again, though both lists are already cleared.
        rows = query();
    }
    return rows;
}

// Replaces the waiting text of BeginFill, so it comes after the last row. The number is the
// recordset's own count, not a count of the rows appended.
void CMainView::EndFill(const _RecordsetPtr& rows, const char* countFormat) {
    frame_.SetMessageText(CountText(countFormat, rows.GetRecordCount()));
}

// Appends at the end, which keeps the order of the recordset. Rows given no data carry 0.
void CMainView::AppendRow(const std::vector<std::string>& cells, DWORD_PTR data) {
    CListCtrl& list = GetListCtrl();
    list.InsertItem(list.GetItemCount(), cells, data);
}

void CMainView::FillGoodsList() {
    CWaitCursor wait;
    _RecordsetPtr& rows =
        BeginFill(GoodsKind::Goods,
                  {{"商品编码", 112},
                   {"商品名称", 126},
                   {"计价单位", 84},
                   {"单价", 112},
                   {"是否参与库存盘点", 112}},
                  [] {
                      return CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO)
                          .ListAll(theHolder.m_pConn.get());
                  });
    // The fields are read by their position in this list of names: Money(3) is UnitPrice.
    // Inserting a name shifts every index after it.
    const RecordFields fields(
        rows, {"CommodityID", "CommodityName", "UnitName", "UnitPrice", "ChangeStock"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        AppendRow({fields.Text(0), fields.Text(1), fields.Text(2), AmountText(fields.Money(3)),
                   fields.Bool(4) ? "是" : "否"});
    }
    EndFill(rows, "商品数目:%d条");
}

void CMainView::FillDiscountList() {
    CWaitCursor wait;
    _RecordsetPtr& rows = BeginFill(GoodsKind::Discount, {{"用户类型", 112}, {"折扣率", 126}}, [] {
        return CreateForCall<Ibus_CommodityDiscountOPtr>(CLSID_bus_CommodityDiscountO)
            .ListAll(theHolder.m_pConn.get());
    });
    const RecordFields fields(rows, {"UserType", "DiscountRate"});
    // The rate is stored as a whole percentage and only gets its sign here: 85 is shown as 85%.
    for (; !rows.GetEOF(); rows.MoveNext())
        AppendRow({fields.Text(0), NumberText(fields.Short(1)) + "%"});
    EndFill(rows, "记录数目:%d条");
}

// Works on the Storage kind. To have this list queried again, drop Storage; dropping Stock affects
// the purchases instead.
void CMainView::FillStockList() {
    CWaitCursor wait;
    _RecordsetPtr& rows = BeginFill(GoodsKind::Storage, {{"商品名称", 126}, {"数量", 140}}, [] {
        return CreateForCall<Ibus_StorageOPtr>(CLSID_bus_StorageO).ListAll(theHolder.m_pConn.get());
    });
    const RecordFields fields(rows, {"CommodityName", "Quantity"});
    for (; !rows.GetEOF(); rows.MoveNext()) AppendRow({fields.Text(0), NumberText(fields.Long(1))});
    EndFill(rows, "记录数目:%d条");
}

void CMainView::FillPurchaseList() {
    CWaitCursor wait;
    _RecordsetPtr& rows =
        BeginFill(GoodsKind::Stock,
                  {{"进货编号", 70},
                   {"日期", 126},
                   {"经手人", 84},
                   {"单据编号", 112},
                   {"供应商", 112},
                   {"总额", 84}},
                  [] {
                      return CreateForCall<Ibus_StockOPtr>(CLSID_bus_StockO)
                          .ListByQuery(0, 0, 0, "", "", "", theHolder.m_pConn.get());
                  });
    // One object for the totals of the whole fill, asked row by row.
    const auto items = CreateForCall<Ibus_StockItemOPtr>(CLSID_bus_StockItemO);
    const RecordFields fields(rows, {"StockID", "StockDate", "Principal", "BillID", "Vender"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const LONG stockID = fields.Long(0);
        // The totals are not part of the recordset, so they are asked for again even when the kept
        // result is shown: 200 purchases mean 200 calls at every fill.
        const CY total = items.GetTotalMoneyByStockID(stockID, theHolder.m_pConn.get());
        // The purchase number travels as item data for OnClick, which hands it to the detail list.
        AppendRow({NumberText(stockID), MomentText(fields.Date(1)), fields.TextOrEmpty(2),
                   fields.TextOrEmpty(3), fields.TextOrEmpty(4), AmountText(total)},
                  static_cast<DWORD_PTR>(stockID));
    }
    EndFill(rows, "记录数目:%d条");
}

void CMainView::FillSellList() {
    CWaitCursor wait;
    _RecordsetPtr& rows = BeginFill(GoodsKind::Sell,
                                    {{"商品名称", 105},
                                     {"单价", 70},
                                     {"数量", 70},
                                     {"总金额", 84},
                                     {"结算方式", 105},
                                     {"结算时间", 126},
                                     {"结帐编号", 70},
                                     {"备注", 175},
                                     {"班次标识", 84}},
                                    [] {
                                        return CreateForCall<Ibus_SellOPtr>(CLSID_bus_SellO)
                                            .ListByQuery("", 0, 0, "", 0, theHolder.m_pConn.get());
                                    });
    // ID has no column of its own; it goes into the item data, so the first cell is field 1.
    const RecordFields fields(rows, {"ID", "CommodityName", "UnitPriceAfterDiscount", "Quantity",
                                     "PaymentMode", "DealTm", "CheckOutID", "Remark", "DutyID"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const CY price = fields.Money(2);
        const SHORT quantity = fields.Short(3);
        // The price is already the one after discount, so the amount is just price times quantity:
        // 2.50 and 4 give 10.00.
        AppendRow({fields.Text(1), AmountText(price), NumberText(quantity),
                   AmountText(PriceTimes(price, quantity)),
                   theHolder.GetPaymentModeName(fields.Short(4)), MomentText(fields.Date(5)),
                   NumberText(fields.Long(6)), fields.TextOrEmpty(7), NumberText(fields.Long(8))},
                  static_cast<DWORD_PTR>(fields.Long(0)));
    }
    EndFill(rows, "记录数目:%d条");
}

void CMainView::FillCheckList() {
    CWaitCursor wait;
    _RecordsetPtr& rows = BeginFill(
        GoodsKind::Check, {{"盘点编号", 84}, {"时间", 126}, {"经手人", 112}, {"备注", 210}}, [] {
            return CreateForCall<Ibus_CheckOPtr>(CLSID_bus_CheckO)
                .ListByQuery(0, 0, 0, "", theHolder.m_pConn.get());
        });
    const RecordFields fields(rows, {"CheckID", "CheckDate", "Principal", "Remark"});
    for (; !rows.GetEOF(); rows.MoveNext()) {
        const LONG checkID = fields.Long(0);
        AppendRow({NumberText(checkID), MomentText(fields.Date(1)), fields.TextOrEmpty(2),
                   fields.TextOrEmpty(3)},
                  static_cast<DWORD_PTR>(checkID));
    }
    EndFill(rows, "记录数目:%d条");
}

// For a number that is no node the list, the headings and the status text stay as they were.
void CMainView::FillNode(int node) {
    switch (node) {
        case kNodeGoods:
            return FillGoodsList();
        case kNodeDiscount:
            return FillDiscountList();
        case kNodeStorage:
            return FillStockList();
        case kNodeStock:
            return FillPurchaseList();
        case kNodeSell:
            return FillSellList();
        case kNodeCheck:
            return FillCheckList();
        default:
            return;
    }
}

void CMainView::OnClick() {
    const CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    // With no row selected the detail list keeps what it shows.
    if (row < 0) return;
    // The item data began as a LONG, so narrowing it back gives the same number.
    const auto number = static_cast<LONG>(list.GetItemData(row));
    CSubView* sub = frame_.SubView();
    if (sub == nullptr) return;
    // Only purchases and stock-takings have details. A sales row carries a number too, but a click
    // on it changes nothing, as does a click on goods, stock or discount rows.
    if (frame_.CurrentNode() == kNodeStock) {
        sub->FillStockItemList(number);
    } else if (frame_.CurrentNode() == kNodeCheck) {
        sub->FillCheckItemList(number);
    }
}
