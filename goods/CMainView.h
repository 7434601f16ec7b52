// The main list of the goods program: one of six kinds of records, chosen by the tree.
//
// (1) Each kind keeps the recordset it last showed (its kept result): a fill shows the kept
//     result again from its first record, and queries the database only when there is none.
// (2) A query command sets the kept result of its kind; commands drop the kept results their
//     writes made stale, so the next fill of that kind queries again. Switching nodes never
//     drops one.
// (3) Every fill empties the detail list, rows and columns.
#pragma once

#include "ADODBPtr.h"
#include "ui/views.h"

class CMainFrame;

enum class GoodsKind { Goods, Stock, Storage, Check, Sell, Discount };

class CMainView : public CListView {
public:
    explicit CMainView(CMainFrame& frame);
    ~CMainView() override;

    void OnInitialUpdate() override;

    void FillGoodsList();
    void FillDiscountList();
    void FillStockList();     // the stock of every good
    void FillPurchaseList();  // the purchases, each with its total
    void FillSellList();
    void FillCheckList();
    // The fill of a node's kind; nothing for any other number.
    void FillNode(int node);

    _RecordsetPtr& Kept(GoodsKind kind);
    void DropKept(GoodsKind kind) { Kept(kind).Reset(); }
    void DropAllKept();

    // The click of the operator: the detail list of the first selected row.
    void OnClick();

private:
    struct Column {
        const char* heading;
        int width;
    };
    // Steps 1 to 4 of every fill; the recordset, moved to its first record.
    _RecordsetPtr& BeginFill(GoodsKind kind, std::initializer_list<Column> columns,
                             const std::function<_RecordsetPtr()>& query);
    void EndFill(const _RecordsetPtr& rows, const char* countFormat);
    // Appends a row with its cells and item data.
    void AppendRow(const std::vector<std::string>& cells, DWORD_PTR data = 0);

    CMainFrame& frame_;
    _RecordsetPtr m_pGoodsRs, m_pStockRs, m_pStorageRs, m_pCheckRs, m_pSellRs, m_pDiscountRs;
};
