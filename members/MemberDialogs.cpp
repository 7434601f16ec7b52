/*
 * Builds the dialogs for finding a member, querying members and setting a new password, and reads
 * the list of member types from the settings. Each constructor creates the Qt widgets and gives
 * them control ids; OnInitDialog and DoDataExchange later find the widgets by these ids, so the
 * ids must agree. UpdateData moves the edits' texts into the members and checks their length
 * before a dialog closes with IDOK. The caller then reads the public members. Only the query
 * dialog calls the database, from its OnOK.
 */
#include "MemberDialogs.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CDatabaseHolder.h"
#include "HarroletPtr.h"
#include "common_binding/Binding.h"
#include "common_cards/CardTables.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"

namespace {

// The limit counts bytes, not characters, so a Chinese name reaches it with fewer characters than
// a Latin one. The matching DDV_MaxChars in the dialog's DoDataExchange must be changed together
// with it.
QLineEdit* AddEdit(QWidget* parent, QFormLayout* form, const char* label, UINT id, int bytes) {
    auto* edit = new QLineEdit(parent);
    ui::LimitEditBytes(edit, static_cast<std::size_t>(bytes));
    ui::SetControlId(edit, id);
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

// A limit of 0 bytes sets none; the certificate box uses it because a CBS_DROPDOWNLIST box takes
// no typed text.
CComboBox* AddCombo(QWidget* parent, QFormLayout* form, const char* label, UINT id, DWORD style,
                    int bytes) {
    auto* box = new CComboBox(parent, style);
    if (bytes > 0) box->LimitText(bytes);
    ui::SetControlId(box, id);
    form->addRow(QString::fromUtf8(label), box);
    return box;
}

}  // namespace

// `configured` receives the raw Count, which can differ from what is returned. With Count 3,
// UserType1 unreadable and UserType2 the normal user's, the result is UserType0's name and the
// time-package type, while `configured` is 3.
std::vector<std::string> MemberTypes(int* configured) {
    const CorvalaConfig file(theHolder.GetCfgPath());
    std::vector<std::string> types;
    const int count = file.ReadInt("UserType", "Count", 0);
    if (configured) *configured = count;
    for (int i = 0; i < count; ++i) {
        const auto item =
            file.ReadRecord<UserTypeItem>("UserType", ("UserType" + std::to_string(i)).c_str());
        if (item && item->Name != theHolder.m_strNormalUser) types.push_back(item->Name);
    }
    // Added outside the loop, so the list has this type even when Count is missing or 0.
    types.push_back(theHolder.m_strLimitTmUser);
    return types;
}

CFindUserDlg::CFindUserDlg(CWnd* parent) : CDialog(IDD_FIND_USER, parent) {
    SetWindowText("查找用户");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("请输入用户编号：", Dialog()));
    auto* edit = new QLineEdit(Dialog());
    ui::SetEditDigitsOnly(edit, true);
    ui::SetControlId(edit, IDC_FIND_USER_ID);
    layout->addWidget(edit);
    AddOkCancel(*this, layout);
}

BOOL CFindUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* edit = static_cast<QLineEdit*>(GetDlgItem(IDC_FIND_USER_ID));
    ui::LimitEditBytes(edit, 9);
    edit->setFocus();
    // FALSE tells the dialog that the focus has been set here; TRUE would let it choose the first
    // control.
    return FALSE;
}

void CFindUserDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FIND_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 9);
}

void CFindUserDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The size is in bytes, and the edit takes digits only: "12" is refused and the dialog stays
    // open, "123" is accepted.
    if (m_strUserID.size() < 3) {
        MessageBox("无效会员编号！", {}, MB_OK);
        GetDlgItem(IDC_FIND_USER_ID)->setFocus();
        return;
    }
    EndDialog(IDOK);
}

// The combo boxes are kept as pointers because OnOK reads them directly; the edits are reached by
// id through DoDataExchange.
CQueryMemberDlg::CQueryMemberDlg(CWnd* parent) : CDialog(IDD_QUERY_MEMBER, parent) {
    SetWindowText("按条件查询“会员”");
    auto* layout = new QVBoxLayout(Dialog());
    auto* form = new QFormLayout;
    type_ = AddCombo(Dialog(), form, "会员类型：", IDC_QUERY_TYPE, CBS_DROPDOWN, 16);
    pub_ = AddCombo(Dialog(), form, "开户网吧：", IDC_QUERY_PUB, CBS_DROPDOWN, 30);
    AddEdit(Dialog(), form, "姓名：", IDC_QUERY_NAME, 10);
    certificate_ = AddCombo(Dialog(), form, "证件类型：", IDC_QUERY_CERT_TYPE, CBS_DROPDOWNLIST, 0);
    AddEdit(Dialog(), form, "证件编号：", IDC_QUERY_CERT_ID, 18);
    country_ = AddCombo(Dialog(), form, "国家名：", IDC_QUERY_COUNTRY, CBS_DROPDOWN, 10);
    AddEdit(Dialog(), form, "单位名称：", IDC_QUERY_COMPANY, 30);
    layout->addLayout(form);
    layout->addWidget(new QLabel("注意：空字符串表示全部匹配！", Dialog()));
    AddOkCancel(*this, layout);
}

BOOL CQueryMemberDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // "全部" must be added first in each box: Condition and the certificate test in OnOK take index
    // 0 for "no condition".
    for (CComboBox* box : {type_, pub_, certificate_, country_}) {
        box->ResetContent();
        box->AddString(kAllText);
    }
    for (const std::string& type : MemberTypes()) type_->AddString(type);
    pub_->AddString(theHolder.m_strPubTitle);
    for (const std::string& name : cards::PersonCertificateTypeNames())
        certificate_->AddString(name);
    country_->AddString("中国");
    for (CComboBox* box : {type_, pub_, certificate_, country_}) box->SetCurSel(0);
    type_->setFocus();
    return FALSE;
}

void CQueryMemberDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_NAME, name_);
    DDV_MaxChars(pDX, name_, 10);
    DDX_Text(pDX, IDC_QUERY_CERT_ID, certificateID_);
    DDV_MaxChars(pDX, certificateID_, 18);
    DDX_Text(pDX, IDC_QUERY_COMPANY, company_);
    DDV_MaxChars(pDX, company_, 30);
}

// Both tests are needed: text typed over the first entry may leave index 0 selected, and must
// still count as a condition. An emptied box also gives an empty string, which matches everything.
std::string CQueryMemberDlg::Condition(const CComboBox* box) {
    const std::string text = box->currentText().toStdString();
    if (box->GetCurSel() == 0 && text == kAllText) return {};
    return text;
}

// The list and the total are asked for with the same conditions, so m_Total belongs to the members
// in m_pRecords. A condition added to one call must be added to the other.
void CQueryMemberDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const std::string type = Condition(type_);
    const std::string pub = Condition(pub_);
    const std::string country = Condition(country_);
    // The box shows names but the query takes codes. Index 0 is "全部" and a negative index is no
    // selection; both give no condition.
    const std::string certificate =
        certificate_->GetCurSel() <= 0
            ? std::string()
            : GetCertificateTypeCode(certificate_->currentText().toStdString());
    // A failed call goes to the top-level handler: the dialog stays open.
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    m_pRecords = members.ListByQuery("", type, name_, certificate, certificateID_, company_,
                                     country, pub, theHolder.m_pConnMember.get());
    m_Total = members.GetSumMoneyByQuery("", type, name_, certificate, certificateID_, company_,
                                         country, pub, theHolder.m_pConnMember.get());
    EndDialog(IDOK);
}

CChangeMemberPswdDlg::CChangeMemberPswdDlg(std::string memberID, CWnd* parent)
    : CDialog(IDD_CHANGE_MEMBER_PSWD, parent), memberID_(std::move(memberID)) {
    SetWindowText("修改会员口令");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("会员 888000001", Dialog());
    // The group has an id of its own so that OnInitDialog can find it and put the member's number
    // in its title.
    ui::SetControlId(group, IDC_PASSWORD_GROUP);
    auto* form = new QFormLayout(group);
    auto* edit = AddEdit(group, form, "新口令：", IDC_NEW_PASSWORD, 10);
    edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CChangeMemberPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static_cast<QGroupBox*>(GetDlgItem(IDC_PASSWORD_GROUP))
        ->setTitle(QString::fromUtf8("会员 " + memberID_));
    GetDlgItem(IDC_NEW_PASSWORD)->setFocus();
    return FALSE;
}

// There is no OnOK here, so the inherited one runs this exchange. The password is handed over in
// m_strPassword; the dialog does not store it.
void CChangeMemberPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEW_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, 10);
}
