// The form of the new-member dialogs, at the server's desk and at the remote cashier: a member
// typed in whole (IDD 249 "新建会员帐户") or taken from a one-card holder's record (IDD 279
// "新建会员": the number, the identity and the password are the card's, locked; the operator
// chooses the type, the deposit, the opening pub, the remark and the validity). The form writes
// nothing: on IDOK m_Record holds the new member (the deposit as typed, the opening time now)
// and m_ValidDate the date picker's date; the caller creates it. Each program says where the member
// types and the pub come from, how much each text may hold, and what its OK refuses besides a
// missing pub.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/types.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_members/MemberRecord.h"
#include "ui/dialog.h"

class CComboBox;
class CDateTimeCtrl;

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

// The most characters each typed text may hold (the program's record slots).
struct NewMemberLimits {
    int name;
    int company;
    int detail;
    int remark;
    bool digitsOnly;      // the number is digits alone
    bool passwordLocked;  // the card's password cannot be typed over
};

class CNewMemberFormDlg : public CDialog {
public:
    MemberRecord m_Record;
    DATE m_ValidDate = 0;

protected:
    // IDD_NEW_MEMBER_ACCOUNT, or IDD_NEW_MEMBER with the card it is filled from.
    CNewMemberFormDlg(UINT templateId, NewMemberLimits limits, const GCardHolderRecord* card,
                      CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The types offered: each named one that is not the normal users', then the time package's;
    // the validity date only while that is chosen (at start only when it is the only one).
    void FillMemberTypes(const std::vector<std::string>& types, const std::string& normalType,
                         const std::string& limitTmType);
    void FillPubTitle(const std::string& pubTitle);
    // The program's refusals before the pub is checked; false when refused (the program said
    // why, and ended the dialog or set the focus).
    virtual bool Accept() { return true; }
    // A refusal said, with the focus on the control.
    void Refuse(const std::string& text, UINT focus);
    bool FromCard() const { return fromCard_; }

    CComboBox* memberType_ = nullptr;
    CDateTimeCtrl* validDate_ = nullptr;
    std::string memberID_;
    std::int64_t deposit_ = 0;

private:
    void OnMemberTypeChange();

    const NewMemberLimits limits_;
    std::string limitTmType_;
    const bool fromCard_;
    GCardHolderRecord card_;
    CComboBox* pub_ = nullptr;
    CComboBox* certType_ = nullptr;
    CComboBox* country_ = nullptr;
    std::string name_, certID_, company_, detail_, pswd_, remark_;
};
