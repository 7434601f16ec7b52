// The small modal dialogs the cashier's commands and card flows share: the two address
// dialogs, the administrator's password, the number and the member's password.
#pragma once

#include <optional>
#include <string>

#include "ui/dialog.h"

class CardMap;

enum SmallDialogIds : UINT {
    IDD_SERVER_IP = 133,
    IDD_ADMIN_PSWD = 134,
    IDD_VERIFY_PSWD = 214,
    IDD_USER_ID = 250,
    IDD_MONITOR_IP = 287,
    IDC_IP_ADDRESS = 1000,
    IDC_USER_ID = 1096,
    IDC_PSWD = 1159,
};

// IDD 133 and 287: an address of Desk.cfg into the address control, the one taken out of it on
// OK as dotted text. Neither writes anything.
class CIPAddressDlg : public CDialog {
public:
    enum class Kind { Server, Monitor };
    CIPAddressDlg(Kind kind, std::string cfgPath, CWnd* parent = nullptr);
    std::string m_strIPAddr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Kind kind_;
    std::string cfgPath_;
};

// IDD 134: the administrator's password as typed; it goes to the server to be checked.
class CAdminPswdDlg : public CDialog {
public:
    explicit CAdminPswdDlg(CWnd* parent = nullptr);
    std::string m_strPswd;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// IDD 250: a user or member number, typed, mapped from a typed card number, or read by the
// card-reader program (OnCardRecord while the dialog is open).
class CUserIDDlg : public CDialog {
public:
    CUserIDDlg(const CardMap& cards, CWnd* parent = nullptr);
    std::string m_strUserID;

    // A card record arrived: its first 11 bytes become the number and the dialog is confirmed.
    void OnCardRecord(const std::string& bytes);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnChangeNumber();
    const CardMap& cards_;
};

// IDD 214: OK only when the typed password equals the expected one (a card's), byte for byte;
// made without one it only collects the text, which the server then checks (a member's).
class CMemberPswdDlg : public CDialog {
public:
    CMemberPswdDlg(std::string expected, CWnd* parent = nullptr);
    explicit CMemberPswdDlg(CWnd* parent = nullptr);
    std::string m_strPswd;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::optional<std::string> expected_;
};
