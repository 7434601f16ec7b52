/*
 * Collects a customer's identity data in a shared set of fields and puts two dialogs on top of it.
 * CRegisterFields builds the controls, fills the lists and translates between certificate type
 * names and codes; the derived constructors add their buttons to its layout. CRegisterInfoDlg
 * loads, confirms and reports the registration of an existing user, whose state decides which
 * controls are usable. CTempCardRegisterDlg only checks the input and leaves it in the members for
 * its caller. In both, FillLists must run before a type is selected or read.
 */
#include "RegisterDialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ADODBPtr.h"
#include "CServerContext.h"
#include "DeskCalls.h"
#include "com/variant.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace {

// Compared as text with the entries of CertificateTypeNames, so the spelling here has to match
// that list exactly.
constexpr const char* kGCardTypeName = "一卡通卡";

std::string FieldText(const _RecordsetPtr& records, const char* name) {
    return TextOf(FieldOf(records, name));
}

}  // namespace

CRegisterFields::CRegisterFields(UINT templateId, CServerContext& context, bool withGCardType,
                                 CWnd* parent)
    : CDialog(templateId, parent), context_(context), withGCardType_(withGCardType) {
    SetWindowText("身份登记");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("用户登记信息", Dialog());
    group_ = group;
    ui::SetControlId(group, IDC_REG_GROUP);
    auto* grid = new QGridLayout(group);
    auto edit = [&](UINT id) {
        auto* widget = new QLineEdit(group);
        ui::SetControlId(widget, id);
        return widget;
    };
    types_ = new CComboBox(group);
    ui::SetControlId(types_, IDC_REG_CERT_TYPE);
    // CBS_DROPDOWN makes this box editable, so a country outside the list can be typed or loaded.
    countries_ = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(countries_, IDC_REG_COUNTRY);
    grid->addWidget(new QLabel("姓名：", group), 0, 0);
    grid->addWidget(edit(IDC_REG_NAME), 0, 1);
    grid->addWidget(new QLabel("证件类型：", group), 1, 0);
    grid->addWidget(types_, 1, 1);
    grid->addWidget(new QLabel("证件编号：", group), 2, 0);
    grid->addWidget(edit(IDC_REG_CERT_ID), 2, 1);
    grid->addWidget(new QLabel("国家：", group), 3, 0);
    grid->addWidget(countries_, 3, 1);
    grid->addWidget(new QLabel("单位：", group), 4, 0);
    grid->addWidget(edit(IDC_REG_COMPANY), 4, 1);
    grid->addWidget(new QLabel("详细：", group), 5, 0);
    grid->addWidget(edit(IDC_REG_DETAIL), 5, 1);
    layout->addWidget(group);
}

// The certificate type is not exchanged here. The handlers set m_strCertificateType from
// SelectedTypeCode after UpdateData(TRUE), so it stays empty until then.
void CRegisterFields::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_REG_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 30);
    DDX_Text(pDX, IDC_REG_CERT_ID, m_strCertificateID);
    DDV_MaxChars(pDX, m_strCertificateID, 18);
    DDX_CBString(pDX, IDC_REG_COUNTRY, m_strCountry);
    DDX_Text(pDX, IDC_REG_COMPANY, m_strCompany);
    DDV_MaxChars(pDX, m_strCompany, 10);
    DDX_Text(pDX, IDC_REG_DETAIL, m_strDetail);
    DDV_MaxChars(pDX, m_strDetail, 30);
}

void CRegisterFields::FillLists() {
    // Cleared first, so that a repeated call does not double the entries.
    types_->ResetContent();
    for (const std::string& name : CServerContext::CertificateTypeNames()) {
        if (name == kGCardTypeName && !withGCardType_) continue;
        types_->AddString(name);
    }
    types_->SetCurSel(0);
    countries_->ResetContent();
    countries_->AddString("中国");
    countries_->SetCurSel(0);
}

// Goes from the displayed name to the code. The list position would not do, because leaving out
// the card type in FillLists shifts the entries that follow it.
std::string CRegisterFields::SelectedTypeCode() const {
    return context_.GetCertificateTypeCode(types_->GetLBText(types_->GetCurSel()));
}

void CRegisterFields::SelectTypeByCode(const std::string& code) {
    const int index = types_->FindStringExact(-1, context_.GetCertificateTypeName(code));
    // A code whose name is not in the list falls back to the first entry, so the box is not left
    // without a selection.
    types_->SetCurSel(index < 0 ? 0 : index);
}

CRegisterInfoDlg::CRegisterInfoDlg(CServerContext& context, DeskServices& services,
                                   std::string userID, CWnd* parent)
    : CRegisterFields(IDD_REGISTER_INFO, context, true, parent),
      services_(services),
      userID_(std::move(userID)) {
    // The cast relies on the base constructor having installed a QVBoxLayout; changing the layout
    // type there breaks both derived dialogs.
    auto* layout = static_cast<QVBoxLayout*>(Dialog()->layout());
    layout->addWidget(
        new QLabel("提示：登记信息可以在本地填写，也可以发送命令要求顾客填写；\n"
                   "登记信息要求服务员按顾客出示的证件进行验证。",
                   Dialog()));
    auto* row = new QHBoxLayout;
    auto button = [&](const char* text, UINT id) {
        auto* widget = new QPushButton(text, Dialog());
        AttachButton(widget, id);
        row->addWidget(widget);
    };
    button("验证通过(&G)", IDC_REG_VERIFIED);
    button("顾客填写(&F)", IDC_REG_CUSTOMER_FILL);
    button("刷新(&R)", IDC_REG_REFRESH);
    button("公安登记(S)", IDC_REG_REPORT);
    button("退出", IDCANCEL);
    layout->addLayout(row);
    // Reporting stays off until OnInitDialog finds the registration in state 2.
    GetDlgItem(IDC_REG_REPORT)->setEnabled(false);
    OnCommandId(IDC_REG_VERIFIED, [this] { OnVerified(); });
    OnCommandId(IDC_REG_CUSTOMER_FILL, [this] { OnCustomerFill(); });
    OnCommandId(IDC_REG_REFRESH, [this] { OnRefresh(); });
    OnCommandId(IDC_REG_REPORT, [this] { OnReportToMonitor(); });
}

BOOL CRegisterInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillLists();
    static_cast<QGroupBox*>(FieldsGroup())
        ->setTitle(QString::fromStdString("‘" + userID_ + "’用户登记信息"));
    auto user = FindDeskUser(context_, userID_);
    if (user) {
        LoadRegistration();
        const std::int16_t state = user.GetRegistered();
        // State 2 is what OnVerified stores: the data is final, so the fields and the buttons that
        // could alter or reload it are locked and only reporting opens up. States 1 and 3 merely
        // switch off the refresh; any other state leaves the controls as the constructor set them.
        if (state == 2) {
            GetDlgItem(IDC_REG_REPORT)->setEnabled(true);
            for (UINT id : {IDC_REG_NAME, IDC_REG_CERT_TYPE, IDC_REG_CERT_ID, IDC_REG_COUNTRY,
                            IDC_REG_COMPANY, IDC_REG_DETAIL, IDC_REG_VERIFIED,
                            IDC_REG_CUSTOMER_FILL, IDC_REG_REFRESH})
                GetDlgItem(id)->setEnabled(false);
        } else if (state == 1 || state == 3) {
            GetDlgItem(IDC_REG_REFRESH)->setEnabled(false);
        }
    }
    GetDlgItem(IDC_REG_NAME)->setFocus();
    return FALSE;
}

// Writes straight into the controls and not into the members, which are filled later by
// UpdateData(TRUE). Unless exactly one record comes back, the boxes keep what they hold; when one
// does, it replaces anything typed but not yet saved.
void CRegisterInfoDlg::LoadRegistration() {
    auto user = FindDeskUser(context_, userID_);
    if (!user) return;
    _RecordsetPtr records = user.GetRegisterInfo(userID_, context_.ConnControl.get());
    if (!records || records.GetRecordCount() != 1) return;
    SetDlgItemText(IDC_REG_NAME, FieldText(records, "Name"));
    SetDlgItemText(IDC_REG_CERT_ID, FieldText(records, "CertificateID"));
    SetDlgItemText(IDC_REG_COMPANY, FieldText(records, "Company"));
    SetDlgItemText(IDC_REG_DETAIL, FieldText(records, "Detail"));
    SelectTypeByCode(FieldText(records, "CertificateType"));
    // Set as edit text and not as a selection, since the list itself holds a single country.
    countries_->setEditText(QString::fromStdString(FieldText(records, "Country")));
}

// Tells whether the ID belongs to a machine in the published list; callers ask before sending a
// command to that machine.
bool CRegisterInfoDlg::MachineKnown(const std::string& machineID) const {
    auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context_.NetPub.GetMachines());
    return static_cast<bool>(InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(machineID)));
}

// Input checks come first, then the confirmation, then the save, because the stored state 2 locks
// the form the next time it opens.
void CRegisterInfoDlg::OnVerified() {
    if (!UpdateData(TRUE)) return;
    if (m_strName.empty() || m_strCertificateID.empty()) {
        AfxMessageBox("“姓名”和“证件编号”不能为空！");
        return;
    }
    if (MessageBox("验证通过后登记信息将不能被修改，请仔细核对是否填写正确！", "确认",
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Looked up after the question has been answered, since the user may have left while it was on
    // screen.
    auto user = FindDeskUser(context_, userID_);
    if (!user) return;
    m_strCertificateType = SelectedTypeCode();
    WithUserEvents(services_, user, [&] {
        user.UpdateRegisterInfo(userID_, m_strName, m_strCertificateType, m_strCertificateID,
                                m_strCompany, m_strCountry, m_strDetail, 2,
                                context_.ConnControl.get());
    });
    const std::string machineID = user.GetMachineID().utf8();
    // A user without a machine, or with an unknown one, is still saved as verified; only the
    // sending is left out.
    if (!machineID.empty() && MachineKnown(machineID))
        services_.SendRegisterInfoToGASoft(machineID);
    EndDialog(IDOK);
}

void CRegisterInfoDlg::OnCustomerFill() {
    auto user = FindDeskUser(context_, userID_);
    if (!user) return;
    const std::string machineID = user.GetMachineID().utf8();
    if (MachineKnown(machineID)) services_.ToRegister(machineID);
    AfxMessageBox("命令已经发出！");
    EndDialog(IDOK);
}

void CRegisterInfoDlg::OnRefresh() { LoadRegistration(); }

// Sends again what OnVerified sent at confirmation. It works from the stored registration, takes
// nothing from the boxes and leaves the dialog open.
void CRegisterInfoDlg::OnReportToMonitor() {
    auto user = FindDeskUser(context_, userID_);
    if (!user) {
        AfxMessageBox("该用户不存在！");
        return;
    }
    const std::string machineID = user.GetMachineID().utf8();
    if (machineID.empty()) {
        AfxMessageBox("该机器不存在！");
        return;
    }
    if (!MachineKnown(machineID)) return;
    services_.SendRegisterInfoToGASoft(machineID);
    AfxMessageBox("登记信息已经发出！");
}

CTempCardRegisterDlg::CTempCardRegisterDlg(CServerContext& context, CWnd* parent)
    : CRegisterFields(IDD_TEMP_CARD_REGISTER, context, false, parent) {
    AddOkCancel(*this, static_cast<QVBoxLayout*>(Dialog()->layout()));
}

BOOL CTempCardRegisterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillLists();
    GetDlgItem(IDC_REG_CERT_ID)->setFocus();
    return FALSE;
}

// Nothing is stored here: the checks run from the certificate to the name, and the confirmation
// comes last so that it is asked only about acceptable input. Each refusal keeps the dialog open.
void CTempCardRegisterDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_strCertificateType = SelectedTypeCode();
    // The type code must be set before this call, because the validity of a number is judged
    // together with its type.
    if (!context_.IsValidCertificateID(m_strCertificateID, m_strCertificateType)) {
        AfxMessageBox("“证件编号”无效，请重新填写！");
        GetDlgItem(IDC_REG_CERT_ID)->setFocus();
        return;
    }
    // The test of GCard comes first, so its console type is read only when there is such an
    // object. rfind with position 0 is a prefix test: a number beginning 320582 is refused, one
    // with those digits further in is not.
    if (context_.GCard && context_.GCard.GetCardConsoleType() == 1 &&
        (m_strCertificateID.rfind("320582", 0) == 0 ||
         m_strCertificateID.rfind("320521", 0) == 0)) {
        AfxMessageBox("张家港用户不允许使用临时卡！");
        GetDlgItem(IDC_REG_CERT_ID)->setFocus();
        return;
    }
    if (m_strName.empty()) {
        AfxMessageBox("“姓名”必须填写！");
        GetDlgItem(IDC_REG_NAME)->setFocus();
        return;
    }
    if (MessageBox("登记后信息将不能被修改，请仔细核对是否填写正确！", "确认",
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
