// A member's password change in three steps: the old password, the new one, the new one again.
// It writes the new password itself (the member record and a logged-on member's user object);
// success is said only once the record took it.
#pragma once

#include <string>

#include "ui/dialog.h"

class CServerContext;

enum MemberPswdDlgId : UINT {
    IDD_MEMBER_PSWD = 251,
    IDC_MPSWD_GROUP = 1092,
    IDC_MPSWD_EDIT = 1096,
    IDC_MPSWD_MEMBER = 1338,
};

class CMemberPswdDlg : public CDialog {
public:
    CMemberPswdDlg(CServerContext& context, std::string memberID, CWnd* parent = nullptr);

    int Step() const { return step_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void GoTo(int step);

    CServerContext& context_;
    std::string memberID_;
    int step_ = 0;
    std::string newPswd_;
};
