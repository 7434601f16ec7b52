// The password check of every protected action: a prompt by kind (1 administrator, 2 owner,
// 3 member, 4 attendant, 5 hand-over, 6 viewing the shift data) and the expected password. OK
// ends the dialog only when the entry matches exactly; a wrong entry is reported, selected and
// keeps the focus.
#pragma once

#include <string>

#include "ui/dialog.h"

class QLabel;

enum VerifyPswdDlgId : UINT {
    IDD_VERIFY_PSWD = 214,
    IDC_PSWD = 1062,
    IDC_PSWD_PROMPT = 1063,
};

class CVerifyPswdDlg : public CDialog {
public:
    CVerifyPswdDlg(int kind, std::string expected, CWnd* parent = nullptr);

    static std::string PromptText(int kind);

    std::string m_strPswd;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int kind_;
    std::string expected_;
};
