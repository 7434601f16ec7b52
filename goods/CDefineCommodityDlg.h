// The definition of a new kind of goods: code, name, unit, price and whether its stock is kept.
// The dialog checks the code and the name against the goods database and stores nothing.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

enum DefineCommodityDlgId : UINT {
    IDD_DEFINE_COMMODITY = 136,
    IDC_COMMODITY_ID = 1000,
    IDC_COMMODITY_NAME = 1001,
    IDC_UNIT_PRICE = 1002,
    IDC_CHANGE_STOCK = 1003,
    IDC_UNIT_NAME = 1004,
};

class CDefineCommodityDlg : public CDialog {
public:
    explicit CDefineCommodityDlg(CWnd* parent = nullptr);

    std::string m_strCommodityID;
    std::string m_strCommodityName;
    std::string m_strUnitName;
    std::int64_t m_UnitPrice = 0;  // 1/10,000
    int m_bChangeStock = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
