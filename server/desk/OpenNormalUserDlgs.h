// Opening an ordinary account: the number typed at the desk, then the account's prepayment, use
// mode and timer, or a fixed-period package in their place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SappetaPtr.h"
#include "desk/TimerKindButtons.h"
#include "ui/dialog.h"

class CColorStatic;
class CServerContext;
class DeskServices;

enum OpenNormalUserDlgId : UINT {
    IDD_OPEN_NORMAL_USER = 145,
    IDD_OPEN_USER_ID = 236,
    IDC_OPEN_USE_MODE = 1137,
    IDC_OPEN_CAPTION = 1140,
    IDC_OPEN_ADV_PAYMENT = 1141,
    IDC_OPEN_USER_ID = 1209,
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
    std::int16_t CheckedTimerType() const { return timer_->Checked(); }
    void OnFixedTm();

    CServerContext& context_;
    DeskServices& services_;
    std::string userID_;
    std::int16_t useMode_;
    std::uint8_t cardType_;
    CColorStatic* caption_;
    std::unique_ptr<TimerKindButtons> timer_;
};
