#include "desk/NewMemberForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "clock/clock.h"
#include "common_cards/CardTables.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"
#include "ui/modal_driver.h"

namespace {

QLineEdit* Edit(QWidget* parent, UINT id) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    return edit;
}

CComboBox* Combo(QWidget* parent, UINT id, DWORD style) {
    auto* combo = new CComboBox(parent, style);
    ui::SetControlId(combo, id);
    return combo;
}

}  // namespace

CNewMemberFormDlg::CNewMemberFormDlg(UINT templateId, NewMemberLimits limits,
                                     const GCardHolderRecord* card, CWnd* parent)
    : CDialog(templateId, parent), limits_(limits), fromCard_(card != nullptr) {
    SetWindowText(fromCard_ ? "新建会员" : "新建会员帐户");
    if (card != nullptr) {
        card_ = *card;
        memberID_ = card->CardNumber;
        name_ = card->Name;
        certID_ = card->CertificateID;
        company_ = card->Company;
        detail_ = card->Detail;
        pswd_ = card->Password;
    }
    auto* layout = new QVBoxLayout(Dialog());

    auto* member = new QGroupBox("会员基本信息", Dialog());
    auto* grid = new QGridLayout(member);
    auto row = [](QGridLayout* into, int at, const char* label, QWidget* control) {
        into->addWidget(new QLabel(label, control->parentWidget()), at, 0);
        into->addWidget(control, at, 1);
    };
    QLineEdit* number = Edit(member, IDC_NEWM_ID);
    if (limits_.digitsOnly) ui::SetEditDigitsOnly(number, true);
    number->setReadOnly(fromCard_);
    row(grid, 0, "编号(3-9位)：", number);
    memberType_ = Combo(member, IDC_NEWM_TYPE, CBS_DROPDOWNLIST);
    row(grid, 1, "会员类型：", memberType_);
    QLineEdit* deposit = Edit(member, IDC_NEWM_DEPOSIT);
    ui::LimitEditBytes(deposit, 8);
    row(grid, 2, "金额：", deposit);
    pub_ = Combo(member, IDC_NEWM_PUB, CBS_DROPDOWN);
    row(grid, 3, "开户网吧：", pub_);
    row(grid, 4, "备注：", Edit(member, IDC_NEWM_REMARK));
    validDate_ = new CDateTimeCtrl(member);
    ui::SetControlId(validDate_, IDC_NEWM_VALID_DATE);
    row(grid, 5, "有效日期：", validDate_);
    QLineEdit* pswd = Edit(member, IDC_NEWM_PSWD);
    pswd->setEchoMode(QLineEdit::Password);
    pswd->setReadOnly(limits_.passwordLocked);
    if (fromCard_) {
        row(grid, 6, "会员口令：", pswd);
    } else {
        // Opened here a member has no password until it is changed.
        pswd->hide();
        grid->addWidget(new QLabel("注意：会员口令默认为空，开户后请立即更改！", member), 6, 0, 1,
                        2);
    }
    layout->addWidget(member);

    auto* identity = new QGroupBox("身份登记信息", Dialog());
    auto* idGrid = new QGridLayout(identity);
    certType_ = Combo(identity, IDC_NEWM_CERT_TYPE, CBS_DROPDOWNLIST);
    country_ = Combo(identity, IDC_NEWM_COUNTRY, CBS_DROPDOWN);
    QWidget* fields[] = {
        Edit(identity, IDC_NEWM_NAME),    certType_, Edit(identity, IDC_NEWM_CERT_ID),
        Edit(identity, IDC_NEWM_COMPANY), country_,  Edit(identity, IDC_NEWM_DETAIL)};
    const char* labels[] = {"姓名：",     "证件类型：", "证件编号：",
                            "单位名称：", "国家名：",   "详细描述："};
    for (int i = 0; i < 6; ++i) {
        row(idGrid, i, labels[i], fields[i]);
        // From a card the identity is the card's.
        fields[i]->setEnabled(!fromCard_);
    }
    layout->addWidget(identity);
    AddOkCancel(*this, layout);
    OnControlNotify(CBN_SELCHANGE, IDC_NEWM_TYPE, [this] { OnMemberTypeChange(); });
}

BOOL CNewMemberFormDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (fromCard_) {
        certType_->AddString(cards::CertificateTypeName(card_.CertificateType));
        country_->AddString(card_.Country);
    } else {
        for (const std::string& type : cards::PersonCertificateTypeNames())
            certType_->AddString(type);
        country_->AddString("中国");
        country_->LimitText(10);
        memberID_ = "000001";
    }
    certType_->SetCurSel(0);
    country_->SetCurSel(0);
    UpdateData(FALSE);
    auto* number = static_cast<QLineEdit*>(GetDlgItem(IDC_NEWM_ID));
    number->setFocus();
    if (fromCard_)
        static_cast<QLineEdit*>(GetDlgItem(IDC_NEWM_DEPOSIT))->selectAll();
    else
        number->selectAll();
    return FALSE;
}

void CNewMemberFormDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEWM_ID, memberID_);
    DDV_MaxChars(pDX, memberID_, 9);
    DDX_Currency(pDX, IDC_NEWM_DEPOSIT, deposit_);
    DDX_Text(pDX, IDC_NEWM_REMARK, remark_);
    DDV_MaxChars(pDX, remark_, limits_.remark);
    DDX_Text(pDX, IDC_NEWM_NAME, name_);
    // A card's identity is taken as it stands: the record cuts each text to its slot.
    if (!fromCard_) DDV_MaxChars(pDX, name_, limits_.name);
    DDX_Text(pDX, IDC_NEWM_CERT_ID, certID_);
    if (!fromCard_) DDV_MaxChars(pDX, certID_, 18);
    DDX_Text(pDX, IDC_NEWM_COMPANY, company_);
    if (!fromCard_) DDV_MaxChars(pDX, company_, limits_.company);
    DDX_Text(pDX, IDC_NEWM_DETAIL, detail_);
    if (!fromCard_) DDV_MaxChars(pDX, detail_, limits_.detail);
    DDX_Text(pDX, IDC_NEWM_PSWD, pswd_);
    if (!limits_.passwordLocked) DDV_MaxChars(pDX, pswd_, 10);
}

void CNewMemberFormDlg::FillMemberTypes(const std::vector<std::string>& types,
                                        const std::string& normalType,
                                        const std::string& limitTmType) {
    limitTmType_ = limitTmType;
    for (const std::string& type : types)
        if (!type.empty() && type != normalType) memberType_->AddString(type);
    memberType_->AddString(limitTmType);
    memberType_->SetCurSel(0);
    validDate_->setEnabled(memberType_->GetCount() == 1);
    validDate_->SetTime(timekeeping::NowDate());
}

void CNewMemberFormDlg::FillPubTitle(const std::string& pubTitle) {
    pub_->AddString(pubTitle);
    pub_->SetCurSel(0);
    pub_->LimitText(30);
}

void CNewMemberFormDlg::OnMemberTypeChange() {
    validDate_->setEnabled(memberType_->currentText().toStdString() == limitTmType_);
}

void CNewMemberFormDlg::Refuse(const std::string& text, UINT focus) {
    AfxMessageBox(text);
    GetDlgItem(focus)->setFocus();
}

void CNewMemberFormDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!Accept()) return;
    const std::string pub = pub_->currentText().toStdString();
    if (pub.empty()) return Refuse("开户网吧必须指定！", IDC_NEWM_PUB);

    m_Record = MemberRecord{};
    m_Record.MemberID = memberID_;
    m_Record.MemberType = memberType_->currentText().toStdString();
    if (fromCard_) {
        m_Record.Name = card_.Name;
        m_Record.CertificateType = card_.CertificateType;
        m_Record.CertificateID = card_.CertificateID;
        m_Record.Company = card_.Company;
        m_Record.Country = card_.Country;
        m_Record.Detail = card_.Detail;
    } else {
        m_Record.Name = name_;
        m_Record.CertificateType =
            cards::CertificateTypeCode(certType_->currentText().toStdString());
        m_Record.CertificateID = certID_;
        m_Record.Company = company_;
        m_Record.Country = country_->currentText().toStdString();
        m_Record.Detail = detail_;
    }
    m_Record.Pswd = pswd_;
    m_Record.OpenDate = timekeeping::NowDate();
    m_Record.Deposit = CY{deposit_};
    m_Record.PubTitle = pub;
    m_Record.Remark = remark_;
    validDate_->GetTime(m_ValidDate);
    EndDialog(IDOK);
}
