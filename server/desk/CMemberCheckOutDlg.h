// The check-out of a logged-on member: the computer time after the points rule and the member
// rounding, the goods, split by the control objects between the stored value and cash, fixed
// when the dialog opens; payment, bad debt or conversion into a fixed-period package.
//
// A booking debits the stored value once: when the payment (or the bad debt) that follows the
// stored-value change fails, the change and the points are put back before the failure goes on
// to the operator, so the check-out can simply be tried again.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;
class CServerContext;
class DeskServices;

enum MemberCheckOutDlgId : UINT {
    IDD_MEMBER_CHECK_OUT = 204,
    IDC_MCHECK_CAPTION = 1140,
    IDC_MCHECK_BAD_DEBTS = 1142,
    IDC_MCHECK_DETAIL = 1143,
    IDC_MCHECK_FACT = 1148,
    IDC_MCHECK_CALC = 1153,
    IDC_MCHECK_RSV = 1162,
    IDC_MCHECK_REMAIN = 1163,
    IDC_MCHECK_REMAIN_AFTER = 1164,
    IDC_MCHECK_CASH = 1165,
    IDC_MCHECK_RSV_LABEL = 1166,
    IDC_MCHECK_CASH_LABEL = 1167,
    IDC_MCHECK_FACT_LABEL = 1168,
    IDC_MCHECK_FIXED_TM = 1271,
};

class CMemberCheckOutDlg : public CDialog {
public:
    CMemberCheckOutDlg(CServerContext& context, DeskServices& services, std::string userID,
                       CWnd* parent = nullptr);

    std::int64_t m_cyFactPay = 0;
    DATE m_EndTm = 0.0;
    CY m_cyRawComputer{0};
    CY m_cyComputer{0};
    CY m_cyService{0};
    CY m_cyRemainMoney{0};
    CY m_cyRsvPay{0}, m_cyCashPay{0}, m_cyRsvIncome{0}, m_cyCashIncome{0};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnBadDebts();
    void OnFixedTm();
    void OnDetail();
    void OnCalc();
    CY SignedFactPay() const;
    void AddMoney(CY amount);

    CServerContext& context_;
    DeskServices& services_;
    std::string userID_;
    CColorStatic *caption_, *rsvLabel_, *rsv_, *cashLabel_, *cash_;
};
