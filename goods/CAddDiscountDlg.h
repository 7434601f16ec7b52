// The goods discount of one user type, in percent. The dialog checks that the type has no rate
// yet and stores nothing.
#pragma once

#include <string>

#include "ui/dialog.h"

enum AddDiscountDlgId : UINT {
    IDD_ADD_DISCOUNT = 137,
    IDC_DISCOUNT_USER_TYPE = 1005,
    IDC_DISCOUNT_RATE = 1006,
    IDC_DISCOUNT_SPIN = 1008,
};

class CAddDiscountDlg : public CDialog {
public:
    explicit CAddDiscountDlg(CWnd* parent = nullptr);

    std::string m_strUserType;
    short m_nDiscountRate = 80;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
