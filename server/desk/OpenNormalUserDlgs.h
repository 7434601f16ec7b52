// Opening an ordinary account: the number typed at the desk, then the account's prepayment, use
// mode and timer, or a fixed-period package in their place.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "ui/dialog.h"

class CColorStatic;
class QButtonGroup;
class CServerContext;
class CSpinButtonCtrl;
class DeskServices;

enum OpenNormalUserDlgId : UINT {
    IDD_OPEN_NORMAL_USER = 145,
    IDD_OPEN_USER_ID = 236,
    IDC_TIMER_BY_TIME = 1001,
    IDC_TIMER_BY_PAYMENT = 1003,
    IDC_TIMER_NONE = 1004,
    IDC_TIMER_MINUTES = 1068,
    IDC_TIMER_SPIN = 1069,
    IDC_OPEN_USE_MODE = 1137,
    IDC_OPEN_CAPTION = 1140,
    IDC_OPEN_ADV_PAYMENT = 1141,
    IDC_OPEN_USER_ID = 1209,
    IDC_TIMER_FIXED = 1285,
};

class COpenUserIDDlg : public CDialog {
public:
    explicit COpenUserIDDlg(CWnd* parent = nullptr);
    std::string m_strUserID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class COpenNormalUserDlg : public CDialog {
public:
    COpenNormalUserDlg(CServerContext& context, DeskServices& services, std::string userID,
                       std::int16_t useMode, std::uint8_t cardType, CWnd* parent = nullptr);

    std::int64_t m_cyAdvPayment = 0;
    int m_nTimer = 0;

protected:
    // For the openings that mirror this one under their own template.
    COpenNormalUserDlg(UINT templateId, CServerContext& context, DeskServices& services,
                       std::string userID, std::int16_t useMode, std::uint8_t cardType,
                       CWnd* parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The package path's step after the card type is stored.
    virtual void AfterCardType(Ibus_UserCPtr&) {}

    void SelectDefaultTimer();
    void EnableMinutes(bool enable);
    std::int16_t CheckedTimerType() const;
    void OnFixedTm();

    CServerContext& context_;
    DeskServices& services_;
    std::string userID_;
    std::int16_t useMode_;
    std::uint8_t cardType_;
    CColorStatic* caption_;
    CSpinButtonCtrl* spin_;
    QButtonGroup* timerGroup_;
};
