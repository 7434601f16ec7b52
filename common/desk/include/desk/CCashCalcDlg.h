// The payment calculator: the amount due, what the customer hands over (100 yuan to start) and
// the change, recomputed as the operator types. Enter and Escape close it; its buttons are
// hidden.
#pragma once

#include <cstdint>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;

enum CashCalcDlgId : UINT {
    IDD_CASH_CALC = 211,
    IDC_CALC_RECEIVED = 1096,
    IDC_CALC_PAY_LABEL = 1154,
    IDC_CALC_RECEIVE_LABEL = 1156,
    IDC_CALC_DUE = 1157,
    IDC_CALC_CHANGE = 1158,
    IDC_CALC_CHANGE_LABEL = 1159,
};

class CCashCalcDlg : public CDialog {
public:
    CCashCalcDlg(Ibus_CurrencyCPtr currency, CY due, CWnd* parent = nullptr);

    CY m_cyDue;
    std::int64_t m_cyReceived = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnChangeReceived();
    void ShowChange(std::int64_t received);

    Ibus_CurrencyCPtr currency_;
    CColorStatic* labels_[5];
};
