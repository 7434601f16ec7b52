#include "CNewMemberDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "HarroletPtr.h"
#include "SettingsRecords.h"
#include "clock/clock.h"
#include "common_settings/CorvalaConfig.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"
#include "ui/modal_driver.h"

namespace {

CComboBox* Combo(const CDialog& dialog, int id) {
    return static_cast<CComboBox*>(dialog.GetDlgItem(id));
}

// A labelled control in the next row of a grid.
template <class Control>
Control* Row(QGridLayout* grid, QWidget* parent, const char* label, UINT id, Control* control) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(control, row, 1);
    ui::SetControlId(control, id);
    return control;
}

}  // namespace

CNewMemberDlg::CNewMemberDlg(CServerContext& context, GCardHolderRecord card, CWnd* parent)
    : CDialog(IDD_NEW_MEMBER, parent), context_(context), card_(std::move(card)) {
    SetWindowText("新建会员");
    auto* layout = new QHBoxLayout(Dialog());
    auto* member = new QGroupBox("会员基本信息", Dialog());
    auto* memberGrid = new QGridLayout(member);
    auto* number = Row(memberGrid, member, "编号(3-9位)：", IDC_NEW_MEMBER_ID, new QLineEdit);
    number->setReadOnly(true);
    Row(memberGrid, member, "会员类型：", IDC_NEW_MEMBER_TYPE, new CComboBox);
    Row(memberGrid, member, "金额：", IDC_NEW_MEMBER_DEPOSIT, new QLineEdit);
    Row(memberGrid, member, "开户网吧：", IDC_NEW_MEMBER_PUB, new CComboBox(nullptr, CBS_DROPDOWN));
    Row(memberGrid, member, "备注：", IDC_NEW_MEMBER_REMARK, new QLineEdit);
    Row(memberGrid, member, "有效日期：", IDC_NEW_MEMBER_VALID, new CDateTimeCtrl);
    auto* password = Row(memberGrid, member, "会员口令：", IDC_NEW_MEMBER_PSWD, new QLineEdit);
    password->setEchoMode(QLineEdit::Password);
    auto* identity = new QGroupBox("身份登记信息", Dialog());
    auto* identityGrid = new QGridLayout(identity);
    Row(identityGrid, identity, "姓名：", IDC_NEW_MEMBER_NAME, new QLineEdit);
    Row(identityGrid, identity, "证件类型：", IDC_NEW_MEMBER_CERT_TYPE, new CComboBox);
    Row(identityGrid, identity, "证件编号：", IDC_NEW_MEMBER_CERT_ID, new QLineEdit);
    Row(identityGrid, identity, "单位名称：", IDC_NEW_MEMBER_COMPANY, new QLineEdit);
    Row(identityGrid, identity, "国家名：", IDC_NEW_MEMBER_COUNTRY,
        new CComboBox(nullptr, CBS_DROPDOWN));
    Row(identityGrid, identity, "详细描述：", IDC_NEW_MEMBER_DETAIL, new QLineEdit);
    // The identity is the card's: the operator does not change it here.
    for (UINT id : {IDC_NEW_MEMBER_NAME, IDC_NEW_MEMBER_CERT_TYPE, IDC_NEW_MEMBER_CERT_ID,
                    IDC_NEW_MEMBER_COMPANY, IDC_NEW_MEMBER_COUNTRY, IDC_NEW_MEMBER_DETAIL})
        GetDlgItem(id)->setEnabled(false);
    layout->addWidget(member);
    layout->addWidget(identity);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton("确定", Dialog());
    AttachButton(ok, IDOK);
    auto* cancel = new QPushButton("取消", Dialog());
    AttachButton(cancel, IDCANCEL);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
}

BOOL CNewMemberDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strMemberID = card_.CardNumber;
    m_strName = card_.Name;
    m_strCertificateID = card_.CertificateID;
    m_strCompany = card_.Company;
    m_strDetail = card_.Detail;
    m_strPswd = card_.Password;
    Combo(*this, IDC_NEW_MEMBER_CERT_TYPE)
        ->AddString(context_.GetCertificateTypeName(card_.CertificateType));
    Combo(*this, IDC_NEW_MEMBER_CERT_TYPE)->SetCurSel(0);
    Combo(*this, IDC_NEW_MEMBER_COUNTRY)->AddString(card_.Country);
    Combo(*this, IDC_NEW_MEMBER_COUNTRY)->SetCurSel(0);

    CComboBox* types = Combo(*this, IDC_NEW_MEMBER_TYPE);
    const CorvalaConfig file(context_.GetCfgPath());
    const int count = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < count; ++i) {
        const auto item =
            file.ReadRecord<UserTypeItem>("UserType", ("UserType" + std::to_string(i)).c_str());
        if (item && item->Name != context_.NormalUserTypeName) types->AddString(item->Name);
    }
    types->AddString(context_.LimitTmUserTypeName);
    types->SetCurSel(0);
    auto* valid = static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_NEW_MEMBER_VALID));
    valid->SetTime(timekeeping::NowDate());
    valid->setEnabled(types->GetCount() == 1);
    OnControlNotify(CBN_SELCHANGE, IDC_NEW_MEMBER_TYPE, [this] { OnTypeChange(); });

    CComboBox* pubs = Combo(*this, IDC_NEW_MEMBER_PUB);
    pubs->AddString(context_.ServerSetting.PubTitle);
    pubs->SetCurSel(0);
    pubs->LimitText(30);
    ui::LimitEditBytes(static_cast<QLineEdit*>(GetDlgItem(IDC_NEW_MEMBER_DEPOSIT)), 8);
    UpdateData(FALSE);
    GetDlgItem(IDC_NEW_MEMBER_ID)->setFocus();
    static_cast<QLineEdit*>(GetDlgItem(IDC_NEW_MEMBER_DEPOSIT))->selectAll();
    return FALSE;
}

void CNewMemberDlg::OnTypeChange() {
    GetDlgItem(IDC_NEW_MEMBER_VALID)
        ->setEnabled(Combo(*this, IDC_NEW_MEMBER_TYPE)->currentText().toStdString() ==
                     context_.LimitTmUserTypeName);
}

void CNewMemberDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEW_MEMBER_ID, m_strMemberID);
    DDV_MaxChars(pDX, m_strMemberID, 9);
    DDX_CBString(pDX, IDC_NEW_MEMBER_TYPE, m_strMemberType);
    DDX_Currency(pDX, IDC_NEW_MEMBER_DEPOSIT, m_cyDeposit);
    DDX_CBString(pDX, IDC_NEW_MEMBER_PUB, m_strPubTitle);
    DDX_Text(pDX, IDC_NEW_MEMBER_REMARK, m_strRemark);
    DDV_MaxChars(pDX, m_strRemark, 30);
    DDX_Text(pDX, IDC_NEW_MEMBER_PSWD, m_strPswd);
    DDV_MaxChars(pDX, m_strPswd, 10);
    // The card's identity, shown as the card gave it.
    DDX_Text(pDX, IDC_NEW_MEMBER_NAME, m_strName);
    DDX_Text(pDX, IDC_NEW_MEMBER_CERT_ID, m_strCertificateID);
    DDX_Text(pDX, IDC_NEW_MEMBER_COMPANY, m_strCompany);
    DDX_CBString(pDX, IDC_NEW_MEMBER_COUNTRY, m_strCountry);
    DDX_Text(pDX, IDC_NEW_MEMBER_DETAIL, m_strDetail);
}

void CNewMemberDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    _RecordsetPtr existing =
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery(m_strMemberID, "", "", "", "", "", "", "", context_.ConnMember.get());
    if (existing && existing.GetRecordCount() > 0) {
        std::string text = m_strMemberID + "会员已经存在，请重新填写会员编号！";
        AfxMessageBox(text);
        GetDlgItem(IDC_NEW_MEMBER_ID)->setFocus();
        return;
    }
    if (m_strPubTitle.empty()) {
        AfxMessageBox("开户网吧必须指定！");
        GetDlgItem(IDC_NEW_MEMBER_PUB)->setFocus();
        return;
    }
    m_strCertificateType = context_.GetCertificateTypeCode(
        Combo(*this, IDC_NEW_MEMBER_CERT_TYPE)->currentText().toStdString());
    m_OpenDate = timekeeping::NowDate();
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_NEW_MEMBER_VALID))->GetTime(m_ValidDate);
    EndDialog(IDOK);
}
