// A lost member card: the lost number and the new one, refused in order when the account cannot
// be moved (a number too short, a member still logged on, a lost number that is no member, a new
// number that is a member and the operator does not want the transfer). The caller moves it.
#pragma once

#include <string>

#include "ui/dialog.h"

class CServerContext;

enum MemberCardLostDlgId : UINT {
    IDD_MEMBER_CARD_LOST = 289,
    IDC_LOST_NEW_ID = 1336,
    IDC_LOST_OLD_ID = 1348,
};

class CMemberCardLostDlg : public CDialog {
public:
    explicit CMemberCardLostDlg(CServerContext& context, CWnd* parent = nullptr);

    std::string m_strLostID;
    std::string m_strNewID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    bool IsOneMember(const std::string& id);
    void Refuse(const char* text, UINT focus);

    CServerContext& context_;
};
