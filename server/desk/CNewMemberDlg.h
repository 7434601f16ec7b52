// The new member from a card (template 279): the number, the identity data and the password come
// from the card holder's record a card program sent; the operator chooses the member type, the
// deposit, the opening pub, the remark and, for a time-package member, the validity date. The
// card handler books the member from the values the dialog holds after OK.
#pragma once

#include <string>

#include "GCardHolderRecord.h"
#include "com/types.h"
#include "ui/dialog.h"

class CServerContext;

enum NewMemberDlgId : UINT {
    IDD_NEW_MEMBER = 279,
    IDC_NEW_MEMBER_DEPOSIT = 1006,
    IDC_NEW_MEMBER_PUB = 1007,
    IDC_NEW_MEMBER_ID = 1008,
    IDC_NEW_MEMBER_REMARK = 1015,
    IDC_NEW_MEMBER_VALID = 1077,
    IDC_NEW_MEMBER_PSWD = 1091,
    IDC_NEW_MEMBER_NAME = 1093,
    IDC_NEW_MEMBER_CERT_TYPE = 1102,
    IDC_NEW_MEMBER_CERT_ID = 1103,
    IDC_NEW_MEMBER_COUNTRY = 1104,
    IDC_NEW_MEMBER_COMPANY = 1105,
    IDC_NEW_MEMBER_DETAIL = 1106,
    IDC_NEW_MEMBER_TYPE = 1139,
};

class CNewMemberDlg : public CDialog {
public:
    CNewMemberDlg(CServerContext& context, GCardHolderRecord card, CWnd* parent = nullptr);

    // After OK: the new member, the certificate type as its two-digit code.
    std::string m_strMemberID, m_strMemberType, m_strName, m_strCertificateType, m_strCertificateID,
        m_strCompany, m_strCountry, m_strDetail, m_strPswd, m_strPubTitle, m_strRemark;
    DATE m_OpenDate = 0;
    std::int64_t m_cyDeposit = 0;  // ten-thousandths
    DATE m_ValidDate = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnTypeChange();

    CServerContext& context_;
    GCardHolderRecord card_;
};
