// The automatic log-on data and the About box.
//
// (1) No log-on password is kept: the kiosk session logs on without one, so the password field
//     is shown disabled and OK deletes any DefaultPassword value it finds.
// (2) The About box's maker lines are the installation's: [Install] Maker1..Maker3 of
//     install.cfg.
#pragma once

#include <string>

#include "ui/dialog.h"

class CSysUtility;

inline constexpr int IDD_CLIENTABOUT = 100;
inline constexpr int IDD_AUTOLOGON = 156;
inline constexpr int IDC_AUTOLOGON_DOMAIN = 1013;
inline constexpr int IDC_AUTOLOGON_USER = 1014;
inline constexpr int IDC_AUTOLOGON_PASSWORD = 1015;
inline constexpr int IDC_AUTOLOGON_NOTE = 1016;
inline constexpr int IDC_ABOUT_VERSION = 1241;
inline constexpr int IDC_ABOUT_MAKER = 1242;
inline constexpr int IDC_ABOUT_POWEROFF = 1243;

class CAutoLogonDlg : public CDialog {
public:
    static constexpr const char* kWinlogonKey =
        "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
    explicit CAutoLogonDlg(CWnd* parent = nullptr);
    std::string m_strDomain, m_strUser;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CClientAboutDlg : public CDialog {
public:
    explicit CClientAboutDlg(CSysUtility& utility, CWnd* parent = nullptr);

protected:
    BOOL PreTranslateKey(QKeyEvent* event) override;

private:
    void OnPowerOff();
    CSysUtility& utility_;
};
