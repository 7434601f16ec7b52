// The check-out of an ordinary user: what is due (computer time rounded by the cafe's rule,
// goods, less the prepayment), shown and announced when the dialog opens and fixed from then
// on; payment, bad debt or conversion into a fixed-period package. Also the reason of a bad
// debt.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;
class CComboBox;
class CServerContext;
class DeskServices;

enum NormalCheckOutDlgId : UINT {
    IDD_NORMAL_CHECK_OUT = 147,
    IDD_BAD_DEBTS_REASON = 232,
    IDC_CHECK_CAPTION = 1140,
    IDC_CHECK_BAD_DEBTS = 1142,
    IDC_CHECK_DETAIL = 1143,
    IDC_CHECK_AMOUNT = 1147,
    IDC_CHECK_FACT = 1148,
    IDC_CHECK_PAY_LABEL = 1149,
    IDC_CHECK_FACT_GROUP = 1152,
    IDC_CHECK_CALC = 1153,
    IDC_BAD_DEBTS_REASON = 1208,
    IDC_CHECK_FIXED_TM = 1271,
};

class CBadDebtsReasonDlg : public CDialog {
public:
    CBadDebtsReasonDlg(CServerContext& context, CWnd* parent = nullptr);
    std::string m_strReason;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CServerContext& context_;
    CComboBox* reasons_;
};

class CNormalCheckOutDlg : public CDialog {
public:
    CNormalCheckOutDlg(CServerContext& context, DeskServices& services, std::string userID,
                       CWnd* parent = nullptr);

    std::int64_t m_cyFactPay = 0;
    DATE m_EndTm = 0.0;
    CY m_cyComputer{0};
    CY m_cyService{0};
    CY m_cyCashPay{0};
    CY m_cyCashIncome{0};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnBadDebts();
    void OnFixedTm();
    void OnDetail();
    void OnCalc();
    // The actual amount with the sign the booking needs.
    CY SignedFactPay() const;

    CServerContext& context_;
    DeskServices& services_;
    std::string userID_;
    CColorStatic* caption_;
    CColorStatic* payLabel_;
    CColorStatic* amount_;
};
