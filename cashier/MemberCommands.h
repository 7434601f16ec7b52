// The member menu's commands and the member a card becomes: each asks the server about the
// member, shows a dialog, sends one changing request and logs one record on success; a failed
// exchange, a refused query or a refused change logs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/types.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_net/CashierBodies.h"
#include "desk/MemberInfoForm.h"
#include "desk/NewMemberForm.h"
#include "ui/dialog.h"

class CMainFrame;

enum MemberDialogIds : UINT {
    IDD_CHANGE_MEMBER_PSWD = 251,
    IDD_ADD_MEMBER_RSV = 252,
    IDD_SHOW_MEMBER_INFO = 253,
    IDC_MEMBER_GROUP = 1092,
    IDC_RSV_AMOUNT = 1001,
    IDC_RSV_BALANCE = 1017,
    IDC_RSV_AFTER = 1018,
    IDC_PSWD_OLD = 1002,
    IDC_PSWD_NEW = 1003,
    IDC_PSWD_NEW2 = 1004,
    IDC_MEMBER_INFO_LIST = 1125,
};

// IDD 249 and 279 with the server's member types and pub (104). A member number of any length
// goes to the server, which decides.
class CCashierNewMemberDlg : public CNewMemberFormDlg {
public:
    CCashierNewMemberDlg(const requestbody::MemberTypesReply& types,
                         const GCardHolderRecord* card = nullptr, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    bool Accept() override;

private:
    requestbody::MemberTypesReply types_;
};

// 96's body from the form's record and validity.
requestbody::MemberInfoRecord MemberInfoOf(const MemberRecord& member, DATE validDate);

// IDD 252: the stored value to add, the balance after it shown as typed (the server's bonus
// is not foreseen).
class CAddMemberRsvDlg : public CDialog {
public:
    CAddMemberRsvDlg(std::string memberID, std::string name, std::int64_t balance,
                     CWnd* parent = nullptr);

    std::int64_t m_cyAmount = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnAmountChange();

    std::string memberID_, name_;
    std::int64_t balance_;
};

// IDD 251: the old password and the new one twice; the server checks the old one.
class CChangeMemberPswdDlg : public CDialog {
public:
    CChangeMemberPswdDlg(std::string memberID, std::string name, CWnd* parent = nullptr);

    std::string m_strOld, m_strNew, m_strNew2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    std::string memberID_, name_;
};

// The rows IDD 253 shows of 102's reply, labels with their leading blanks.
MemberInfoRows RowsOfMember(const requestbody::MemberInfoRecord& member);

// Commands 32813, 32793, 32819, 32794, 32795 and 32822.
void RunNewMember(CMainFrame& frame);
void RunAddMemberRsv(CMainFrame& frame);
void RunExtendLimitTm(CMainFrame& frame);
void RunChangeMemberPswd(CMainFrame& frame);
void RunShowMemberInfo(CMainFrame& frame);
void RunDrawCash(CMainFrame& frame);

// A card that becomes a member (5153, and 5160 as its holder record): its password checked,
// IDD 279, 96. True when the member was created.
bool RunCardToMember(CMainFrame& frame, const GCardHolderRecord& card);
