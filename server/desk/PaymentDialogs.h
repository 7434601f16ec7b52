// Small money dialogs: a prepayment top-up with a new timer, a changed actual payment, and a
// machine number in place of one that clashes.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;
class CServerContext;
class CSpinButtonCtrl;
class DeskServices;

// IDC_FACT_LABEL serves two dialogs: the caption in CFactPayDlg and the message text in
// CChangeMachineIDDlg. Lookups go through the dialog's own controls, so an ID has to be unique
// only within one dialog.
enum PaymentDlgId : UINT {
    IDD_ADD_ADV_PAYMENT = 222,
    IDD_FACT_PAY = 227,
    IDD_CHANGE_MACHINE_ID = 231,
    IDC_ADV_TIMER_BY_TIME = 1001,
    IDC_ADV_TIMER_BY_PAYMENT = 1003,
    IDC_ADV_TIMER_NONE = 1004,
    IDC_ADV_MINUTES = 1068,
    IDC_ADV_SPIN = 1069,
    IDC_FACT_LABEL = 1092,
    IDC_FACT_NEW = 1096,
    IDC_ADV_CAPTION = 1140,
    IDC_ADV_CASH = 1146,
    IDC_ADV_RSV = 1161,
    IDC_ADV_RSV_NOW = 1173,
    IDC_ADV_CASH_NOW = 1174,
    IDC_FACT_CURRENT = 1192,
    IDC_NEW_MACHINE_ID = 1194,
    IDC_MACHINE_NOT_NOW = 1195,
};

class CAddAdvPaymentDlg : public CDialog {
public:
    CAddAdvPaymentDlg(CServerContext& context, DeskServices& services, std::string userID,
                      CWnd* parent = nullptr);

    // Amounts are in CY units of 1/10000, so 2.50 is stored as 25000.
    std::int64_t m_cyCash = 0;
    std::int64_t m_cyRsv = 0;
    // Minutes from now, 0 to 1440; OnOK adds the time already used before passing it on.
    int m_nTimer = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void EnableMinutes(bool enable);
    void OnChangeCash();

    // Both references are kept for the dialog's lifetime, so the context and the services must
    // outlive it.
    CServerContext& context_;
    DeskServices& services_;
    std::string userID_;
    CColorStatic* caption_;
    CSpinButtonCtrl* spin_;
};

class CFactPayDlg : public CDialog {
public:
    CFactPayDlg(Ibus_CurrencyCPtr currency, CY current, CWnd* parent = nullptr);

    // Negative for change, otherwise a payment.
    CY m_cyCurrent;
    // The magnitude shown in the edit; callers want m_cyResult, which is set only on OK.
    std::int64_t m_cyNew = 0;
    // Signed like the current amount.
    CY m_cyResult{0};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    Ibus_CurrencyCPtr currency_;
};

class CChangeMachineIDDlg : public CDialog {
public:
    CChangeMachineIDDlg(std::string ipAddr, std::string defaultMachineID, CWnd* parent = nullptr);

    std::string m_strMachineID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Both strings are used only to word the message about the clash.
    std::string ipAddr_;
    std::string defaultMachineID_;
};
