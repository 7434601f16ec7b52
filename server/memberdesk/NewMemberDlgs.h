// The data of a new member: typed at the desk (CNewMemberAccountDlg, every field) or taken from a
// one-card holder's record (CNewMemberDlg: the identity, the number and the password come from the
// card; the operator chooses the type, the deposit, the opening pub, the remark and the validity).
// Neither writes anything: on IDOK m_Record holds the new member (the deposit as typed, the
// opening time now) and m_ValidDate the validity date for a time-package member; the caller
// creates the member and books the deposit.
//
//     CNewMemberAccountDlg dialog(context, this);
//     if (dialog.DoModal() == IDOK) Create(dialog.m_Record, dialog.m_ValidDate);
//
// Both refuse a member number of fewer than 3 digits (the label asks for 3 to 9, and the
// member-number dialog would never find a shorter one), a number that is a member already, no
// opening pub, and a deposit below zero. From a card the identity is the card's as it stands:
// its fields are locked, so no typing limit is checked on them (the record cuts each to its
// slot), and an unknown certificate code is kept rather than turned into "00".
#pragma once

#include <cstdint>
#include <string>

#include "MemberRecord.h"
#include "com/types.h"
#include "common_cards/GCardHolderRecord.h"
#include "ui/dialog.h"

class CComboBox;
class CDateTimeCtrl;
class CServerContext;

enum NewMemberDlgId : UINT {
    IDD_NEW_MEMBER_ACCOUNT = 249,
    IDD_NEW_MEMBER = 279,
    IDC_NEWM_DEPOSIT = 1006,
    IDC_NEWM_PUB = 1007,
    IDC_NEWM_ID = 1008,
    IDC_NEWM_REMARK = 1015,
    IDC_NEWM_VALID_DATE = 1077,
    IDC_NEWM_PSWD = 1091,
    IDC_NEWM_NAME = 1093,
    IDC_NEWM_CERT_TYPE = 1102,
    IDC_NEWM_CERT_ID = 1103,
    IDC_NEWM_COUNTRY = 1104,
    IDC_NEWM_COMPANY = 1105,
    IDC_NEWM_DETAIL = 1106,
    IDC_NEWM_TYPE = 1139,
};

// What both dialogs share: the controls, the member types, the checks of OK.
class CNewMemberBaseDlg : public CDialog {
public:
    MemberRecord m_Record;
    DATE m_ValidDate = 0;

protected:
    CNewMemberBaseDlg(UINT templateId, const char* caption, CServerContext& context, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The member types of the settings file without the normal users' type, then the
    // time-package type; the validity date only when that is the one choice. The count of
    // [UserType].
    int FillMemberTypes();
    void FillPubTitle();
    void OnMemberTypeChange();
    // The identity of the new member: as typed, or the card's.
    virtual void TakeIdentity(MemberRecord& record);

    CServerContext& context_;
    CComboBox* memberType_;
    CComboBox* pub_;
    CComboBox* certType_;
    CComboBox* country_;
    CDateTimeCtrl* validDate_;
    const bool typedIdentity_;
    std::string memberID_, name_, certID_, company_, detail_, pswd_, remark_;
    std::int64_t deposit_ = 0;

private:
    void Refuse(const std::string& text, UINT focus);
};

class CNewMemberAccountDlg : public CNewMemberBaseDlg {
public:
    explicit CNewMemberAccountDlg(CServerContext& context, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
};

class CNewMemberDlg : public CNewMemberBaseDlg {
public:
    // The card's record is copied.
    CNewMemberDlg(CServerContext& context, const GCardHolderRecord& card, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void TakeIdentity(MemberRecord& record) override;

private:
    GCardHolderRecord card_;
};
