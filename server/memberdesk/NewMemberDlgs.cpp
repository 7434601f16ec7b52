#include "NewMemberDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "HarroletPtr.h"
#include "SettingsRecords.h"
#include "clock/clock.h"
#include "common_cards/CardTables.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_settings/CorvalaConfig.h"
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

CNewMemberBaseDlg::CNewMemberBaseDlg(UINT templateId, const char* caption, CServerContext& context,
                                     CWnd* parent)
    : CDialog(templateId, parent), context_(context), typedIdentity_(templateId != IDD_NEW_MEMBER) {
    SetWindowText(caption);
    const bool fromCard = !typedIdentity_;
    auto* layout = new QVBoxLayout(Dialog());

    auto* member = new QGroupBox("会员基本信息", Dialog());
    auto* grid = new QGridLayout(member);
    auto row = [](QGridLayout* into, int at, const char* label, QWidget* control) {
        into->addWidget(new QLabel(label, control->parentWidget()), at, 0);
        into->addWidget(control, at, 1);
    };
    QLineEdit* number = Edit(member, IDC_NEWM_ID);
    ui::SetEditDigitsOnly(number, true);
    number->setReadOnly(fromCard);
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
    if (fromCard) {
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
        fields[i]->setEnabled(!fromCard);
    }
    layout->addWidget(identity);
    AddOkCancel(*this, layout);
    OnControlNotify(CBN_SELCHANGE, IDC_NEWM_TYPE, [this] { OnMemberTypeChange(); });
}

void CNewMemberBaseDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEWM_ID, memberID_);
    DDV_MaxChars(pDX, memberID_, 9);
    DDX_Currency(pDX, IDC_NEWM_DEPOSIT, deposit_);
    DDX_Text(pDX, IDC_NEWM_REMARK, remark_);
    DDV_MaxChars(pDX, remark_, 30);
    DDX_Text(pDX, IDC_NEWM_NAME, name_);
    if (typedIdentity_) DDV_MaxChars(pDX, name_, 20);
    DDX_Text(pDX, IDC_NEWM_CERT_ID, certID_);
    if (typedIdentity_) DDV_MaxChars(pDX, certID_, 18);
    DDX_Text(pDX, IDC_NEWM_COMPANY, company_);
    if (typedIdentity_) DDV_MaxChars(pDX, company_, 30);
    DDX_Text(pDX, IDC_NEWM_DETAIL, detail_);
    if (typedIdentity_) DDV_MaxChars(pDX, detail_, 30);
    DDX_Text(pDX, IDC_NEWM_PSWD, pswd_);
    DDV_MaxChars(pDX, pswd_, 10);
}

int CNewMemberBaseDlg::FillMemberTypes() {
    const CorvalaConfig file(context_.GetCfgPath());
    const int count = file.ReadInt("UserType", "Count", 0);
    for (int i = 0; i < count; ++i) {
        const auto item =
            file.ReadRecord<UserTypeItem>("UserType", ("UserType" + std::to_string(i)).c_str());
        if (item && item->Name != context_.NormalUserTypeName) memberType_->AddString(item->Name);
    }
    memberType_->AddString(context_.LimitTmUserTypeName);
    memberType_->SetCurSel(0);
    validDate_->setEnabled(memberType_->GetCount() == 1);
    validDate_->SetTime(timekeeping::NowDate());
    return count;
}

void CNewMemberBaseDlg::FillPubTitle() {
    pub_->AddString(context_.ServerSetting.PubTitle);
    pub_->SetCurSel(0);
    pub_->LimitText(30);
}

void CNewMemberBaseDlg::OnMemberTypeChange() {
    validDate_->setEnabled(memberType_->currentText().toStdString() ==
                           context_.LimitTmUserTypeName);
}

void CNewMemberBaseDlg::Refuse(const std::string& text, UINT focus) {
    AfxMessageBox(text);
    GetDlgItem(focus)->setFocus();
}

void CNewMemberBaseDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (memberID_.size() < 3) return Refuse("会员编号无效，请重新输入会员编号！", IDC_NEWM_ID);
    // A deposit below zero would open the account with a debt and book negative cash.
    if (deposit_ < 0) return Refuse("金额不能小于零！", IDC_NEWM_DEPOSIT);
    auto existing =
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery(memberID_, "", "", "", "", "", "", "", context_.ConnMember.get());
    if (existing && !existing.GetEOF())
        return Refuse(memberID_ + "会员已经存在，请重新填写会员编号！", IDC_NEWM_ID);
    const std::string pub = pub_->currentText().toStdString();
    if (pub.empty()) return Refuse("开户网吧必须指定！", IDC_NEWM_PUB);

    m_Record = MemberRecord{};
    m_Record.MemberType = memberType_->currentText().toStdString();
    m_Record.MemberID = memberID_;
    TakeIdentity(m_Record);
    m_Record.Pswd = pswd_;
    m_Record.OpenDate = timekeeping::NowDate();
    m_Record.Deposit = CY{deposit_};
    m_Record.PubTitle = pub;
    m_Record.Remark = remark_;
    validDate_->GetTime(m_ValidDate);
    EndDialog(IDOK);
}

void CNewMemberBaseDlg::TakeIdentity(MemberRecord& record) {
    record.Name = name_;
    record.CertificateType =
        context_.GetCertificateTypeCode(certType_->currentText().toStdString());
    record.CertificateID = certID_;
    record.Company = company_;
    record.Country = country_->currentText().toStdString();
    record.Detail = detail_;
}

CNewMemberAccountDlg::CNewMemberAccountDlg(CServerContext& context, CWnd* parent)
    : CNewMemberBaseDlg(IDD_NEW_MEMBER_ACCOUNT, "新建会员帐户", context, parent) {}

BOOL CNewMemberAccountDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // With no member type in the settings there is nothing to open but a time package.
    if (FillMemberTypes() <= 1) GetDlgItem(IDOK)->setEnabled(false);
    FillPubTitle();
    for (const std::string& type : cards::PersonCertificateTypeNames()) certType_->AddString(type);
    certType_->SetCurSel(0);
    country_->AddString("中国");
    country_->SetCurSel(0);
    country_->LimitText(10);
    memberID_ = "000001";
    UpdateData(FALSE);
    auto* number = static_cast<QLineEdit*>(GetDlgItem(IDC_NEWM_ID));
    number->setFocus();
    number->selectAll();
    return FALSE;
}

CNewMemberDlg::CNewMemberDlg(CServerContext& context, const GCardHolderRecord& card, CWnd* parent)
    : CNewMemberBaseDlg(IDD_NEW_MEMBER, "新建会员", context, parent), card_(card) {
    memberID_ = card.CardNumber;
    name_ = card.Name;
    certID_ = card.CertificateID;
    company_ = card.Company;
    detail_ = card.Detail;
    pswd_ = card.Password;
}

BOOL CNewMemberDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillMemberTypes();
    FillPubTitle();
    certType_->AddString(context_.GetCertificateTypeName(card_.CertificateType));
    certType_->SetCurSel(0);
    country_->AddString(card_.Country);
    country_->SetCurSel(0);
    UpdateData(FALSE);
    GetDlgItem(IDC_NEWM_ID)->setFocus();
    static_cast<QLineEdit*>(GetDlgItem(IDC_NEWM_DEPOSIT))->selectAll();
    return FALSE;
}

void CNewMemberDlg::TakeIdentity(MemberRecord& record) {
    record.Name = card_.Name;
    record.CertificateType = card_.CertificateType;
    record.CertificateID = card_.CertificateID;
    record.Company = card_.Company;
    record.Country = card_.Country;
    record.Detail = card_.Detail;
}
