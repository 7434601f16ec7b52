// The identity registration of a customer: of a logged-on user (the desk types the data or asks
// the customer's PC for it, then confirms it against the certificate, which fixes it), and at
// the opening of an ordinary account when the cafe requires it.
#pragma once

#include <string>

#include "ui/dialog.h"

class CComboBox;
class CServerContext;
class DeskServices;

enum RegisterDlgId : UINT {
    IDD_REGISTER_INFO = 220,
    IDD_TEMP_CARD_REGISTER = 287,
    IDC_REG_GROUP = 1092,
    IDC_REG_NAME = 1093,
    IDC_REG_CERT_TYPE = 1102,
    IDC_REG_CERT_ID = 1103,
    IDC_REG_COUNTRY = 1104,
    IDC_REG_COMPANY = 1105,
    IDC_REG_DETAIL = 1106,
    IDC_REG_VERIFIED = 1170,
    IDC_REG_REFRESH = 1171,
    IDC_REG_CUSTOMER_FILL = 1172,
    IDC_REG_REPORT = 1244,
};

// The six fields both dialogs share, with their limits.
class CRegisterFields : public CDialog {
public:
    std::string m_strName;
    std::string m_strCertificateID;
    std::string m_strCountry;
    std::string m_strCompany;
    std::string m_strDetail;
    // The code of the certificate type chosen at OK ("11", ...).
    std::string m_strCertificateType;

protected:
    CRegisterFields(UINT templateId, CServerContext& context, bool withGCardType, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;
    void FillLists();
    std::string SelectedTypeCode() const;
    void SelectTypeByCode(const std::string& code);
    QWidget* FieldsGroup() const { return group_; }

    CServerContext& context_;
    bool withGCardType_;
    CComboBox* types_;
    CComboBox* countries_;
    QWidget* group_;
};

class CRegisterInfoDlg : public CRegisterFields {
public:
    CRegisterInfoDlg(CServerContext& context, DeskServices& services, std::string userID,
                     CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    void LoadRegistration();
    void OnVerified();
    void OnCustomerFill();
    void OnRefresh();
    void OnReportToMonitor();
    bool MachineKnown(const std::string& machineID) const;

    DeskServices& services_;
    std::string userID_;
};

class CTempCardRegisterDlg : public CRegisterFields {
public:
    CTempCardRegisterDlg(CServerContext& context, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
