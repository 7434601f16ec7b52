// The member program's small dialogs: find a member by number, query members by conditions
// (the dialog runs the query and its total), and a member's new password.
#pragma once

#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

class CComboBox;

enum MemberDialogId : UINT {
    IDD_FIND_USER = 146,
    IDD_CHANGE_MEMBER_PSWD = 148,
    IDD_QUERY_MEMBER = 152,
    IDC_FIND_USER_ID = 1001,
    IDC_NEW_PASSWORD = 1001,
    IDC_PASSWORD_GROUP = 1079,
    IDC_QUERY_TYPE = 1004,
    IDC_QUERY_PUB = 1007,
    IDC_QUERY_NAME = 1009,
    IDC_QUERY_CERT_TYPE = 1010,
    IDC_QUERY_CERT_ID = 1011,
    IDC_QUERY_COMPANY = 1012,
    IDC_QUERY_COUNTRY = 1013,
};

inline constexpr const char* kAllText = "全部";

// The member types an account may have, in the settings' order: every readable user type but
// the normal user's, then the time-package member's. `configured`: the count of [UserType].
std::vector<std::string> MemberTypes(int* configured = nullptr);

class CFindUserDlg : public CDialog {
public:
    explicit CFindUserDlg(CWnd* parent = nullptr);
    std::string m_strUserID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CQueryMemberDlg : public CDialog {
public:
    explicit CQueryMemberDlg(CWnd* parent = nullptr);

    // After OK: the members found (the caller's) and their total stored value.
    _RecordsetPtr m_pRecords;
    CY m_Total{0};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Empty for "全部" selected, else the box's text (a typed text counts).
    static std::string Condition(const CComboBox* box);

    CComboBox* type_;
    CComboBox* pub_;
    CComboBox* certificate_;
    CComboBox* country_;
    std::string name_, certificateID_, company_;
};

class CChangeMemberPswdDlg : public CDialog {
public:
    explicit CChangeMemberPswdDlg(std::string memberID, CWnd* parent = nullptr);
    std::string m_strPassword;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::string memberID_;
};
