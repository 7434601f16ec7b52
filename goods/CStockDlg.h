// A purchase: the delivery's header and its items, stored whole at OK (header, items and the
// stock they add, in one transaction on the goods connection), or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/types.h"
#include "ui/dialog.h"

enum StockDlgId : UINT {
    IDD_STOCK = 138,
    IDI_ADD_ITEM = 139,
    IDI_REMOVE_ITEM = 140,
    IDD_ADD_STOCK_ITEM = 141,
    IDC_STOCK_ITEMS = 1009,
    IDC_STOCK_DATE = 1010,
    IDC_STOCK_BILL_ID = 1012,
    IDC_STOCK_PRINCIPAL = 1013,
    IDC_STOCK_VENDER = 1014,
    IDC_STOCK_ADD = 1015,
    IDC_STOCK_REMOVE = 1016,
    IDC_STOCK_ID = 1019,
    IDC_STOCK_TOTAL = 1025,
    IDC_ITEM_COMMODITY = 1020,
    IDC_ITEM_QUANTITY = 1021,
    IDC_ITEM_SPIN = 1022,
    IDC_ITEM_PRICE = 1023,
    IDC_ITEM_TOTAL = 1024,
};

// One item of a purchase: a defined good, its quantity and purchase price.
class CAddStockItemDlg : public CDialog {
public:
    explicit CAddStockItemDlg(CWnd* parent = nullptr);

    std::string m_strCommodityName;
    short m_nQuantity = 1;
    std::int64_t m_UnitPrice = 0;  // 1/10,000
    CY m_TotalMoney{};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Every change of quantity or price validates and shows the item's total.
    void OnAmountChanged();
    bool initialised_ = false;
};

class CStockDlg : public CDialog {
public:
    explicit CStockDlg(CWnd* parent = nullptr);

    LONG m_nStockID = 0;  // after OK: the number stored
    DATE m_StockDate = 0;
    std::string m_strPrincipal;
    std::string m_strBillID;
    std::string m_strVender;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    struct Item {
        std::string name;
        short quantity;
        CY price;
        CY total;
    };
    void OnAddItem();
    void OnRemoveItems();
    void ShowTotal();
    // The first number from m_nStockID up that no stored purchase has.
    LONG FreeStockID() const;
    void Store();

    std::vector<Item> items_;  // one per row of the item list
    CY total_{};
};
