// The fixed-period package: the charge and the end time, how the charge splits between the
// member's stored value and cash (with what the current use still costs), the cafe's limits,
// and the last confirmed charge and end time kept in section "FixedTm Defaults". It books
// nothing; its opener opens or converts the account with what it returns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;
class CServerContext;
class DeskServices;

enum BeginFixedTmDlgId : UINT {
    IDD_BEGIN_FIXED_TM = 272,
    IDC_FIXED_RSV = 1162,
    IDC_FIXED_CASH = 1165,
    IDC_FIXED_RSV_LABEL = 1166,
    IDC_FIXED_CASH_LABEL = 1167,
    IDC_FIXED_CHARGE = 1272,
    IDC_FIXED_DATE = 1273,
    IDC_FIXED_TIME = 1274,
};

class CBeginFixedTmDlg : public CDialog {
public:
    // The settlement of the current use, in this order: CashIncome, RsvIncome, stored value
    // left, computer charge, service charge, RsvPay, CashPay, actual cash. All zero at opening.
    using Settlement = std::array<CY, 8>;

    CBeginFixedTmDlg(CServerContext& context, DeskServices& services, std::int32_t mode,
                     std::string userID, const Settlement& amounts, CWnd* parent = nullptr);

    // After OK.
    DATE m_EndTm = 0.0;
    std::int64_t m_cyCharge = 0;
    CY m_cyCashPart{0};
    CY m_cyRsvPart{0};
    CY m_cyCashTotal{0};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void CalcAndShow();
    DATE PickedEndTime() const;

    CServerContext& context_;
    DeskServices& services_;
    std::int32_t mode_;
    std::string userID_;
    Settlement amounts_;
    CColorStatic* rsv_;
    CColorStatic* rsvLabel_;
    CColorStatic* cash_;
    CColorStatic* cashLabel_;
};
