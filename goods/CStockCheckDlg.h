// A stock-taking: the count of the shelves against the book stock, with one item per good
// that differs. Stored whole at OK (the record, its items and the stock they correct, in one
// transaction on the goods connection), or not at all.
#pragma once

#include <string>

#include "com/types.h"
#include "ui/dialog.h"

enum StockCheckDlgId : UINT {
    IDD_STOCK_CHECK = 142,
    IDC_CHECK_PRINCIPAL = 1013,
    IDC_CHECK_ADD = 1015,
    IDC_CHECK_REMOVE = 1016,
    IDC_CHECK_QUANTITY = 1021,
    IDC_CHECK_REMARK = 1030,
    IDC_CHECK_ITEMS = 1031,
    IDC_CHECK_DIRECTION = 1032,
    IDC_CHECK_STORAGE = 1035,
    IDC_CHECK_ID = 1037,
    IDC_CHECK_GOOD = 1038,
};

class CStockCheckDlg : public CDialog {
public:
    explicit CStockCheckDlg(CWnd* parent = nullptr);

    LONG m_nCheckID = 0;  // after OK: the number stored
    std::string m_strPrincipal;
    std::string m_strRemark;
    short m_nQuantity = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnStorageChanged();
    void OnAddItem();
    void OnRemoveItems();
    // The first number from m_nCheckID up that no stored stock-taking has.
    LONG FreeCheckID() const;
    void Store(DATE checkDate);
};
