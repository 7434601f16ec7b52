#include "MemberAccountDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>

#include "CDatabaseHolder.h"
#include "HarroletPtr.h"
#include "MemberDialogs.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_cards/CardTables.h"
#include "common_members/CMemberDotRule.h"
#include "common_reports/ReportValues.h"
#include "desk/DeskButtons.h"
#include "desk/MemberAmountForm.h"
#include "text/gbk.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"
#include "ui/modal_driver.h"

namespace {

QLineEdit* Edit(QWidget* parent, UINT id, std::size_t bytes) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    if (bytes > 0) ui::LimitEditBytes(edit, bytes);
    return edit;
}

CComboBox* Combo(QWidget* parent, UINT id, DWORD style) {
    auto* combo = new CComboBox(parent, style);
    ui::SetControlId(combo, id);
    return combo;
}

// Selects the text in the list, added first when the list lacks it.
void SelectOrAdd(CComboBox* box, const std::string& text) {
    int at = box->FindStringExact(-1, text);
    if (at < 0) at = box->AddString(text);
    box->SetCurSel(at);
}

// The columns of the member row the dialog shows, in this order.
const std::vector<const char*> kColumns = {
    "MemberType", "Name", "CertificateType", "CertificateID", "Company", "Country",
    "Detail",     "Pswd", "RemainMoney",     "PubTitle",      "Remark",  "OpenDate"};

}  // namespace

std::string SlotText(const char* slot, std::size_t size) {
    return text::Utf8FromGbk(text::ReadSlot(slot, size));
}

void SetSlotText(char* slot, std::size_t size, const std::string& utf8) {
    text::WriteSlot(slot, size, text::GbkFromUtf8(utf8));
}

CMemberAccountDlg::CMemberAccountDlg(const CMemberDotRule& rule, CWnd* parent)
    : CDialog(IDD_MEMBER_ACCOUNT, parent), rule_(rule) {
    SetWindowText("新建会员帐号");
    auto* layout = new QVBoxLayout(Dialog());
    auto row = [](QGridLayout* grid, int at, const char* label, QWidget* control) {
        grid->addWidget(new QLabel(label, control->parentWidget()), at, 0);
        grid->addWidget(control, at, 1);
    };

    auto* member = new QGroupBox("会员基本信息", Dialog());
    auto* grid = new QGridLayout(member);
    QLineEdit* number = Edit(member, IDC_ACCOUNT_ID, 10);
    ui::SetEditDigitsOnly(number, true);
    row(grid, 0, "编号(3-9位)：", number);
    type_ = Combo(member, IDC_ACCOUNT_TYPE, CBS_DROPDOWNLIST);
    row(grid, 1, "会员类型：", type_);
    QLineEdit* pswd = Edit(member, IDC_ACCOUNT_PSWD, 0);
    pswd->setEchoMode(QLineEdit::Password);
    row(grid, 2, "口令：", pswd);
    row(grid, 3, "金额：", Edit(member, IDC_ACCOUNT_MONEY, 8));
    pub_ = Combo(member, IDC_ACCOUNT_PUB, CBS_DROPDOWN);
    row(grid, 4, "开户网吧：", pub_);
    row(grid, 5, "备注：", Edit(member, IDC_ACCOUNT_REMARK, 30));
    QLineEdit* points = Edit(member, IDC_ACCOUNT_POINTS, 0);
    ui::SetEditDigitsOnly(points, true);
    row(grid, 6, "积点：", points);
    validDate_ = new CDateTimeCtrl(member);
    ui::SetControlId(validDate_, IDC_ACCOUNT_VALID_DATE);
    row(grid, 7, "有效日期：", validDate_);
    layout->addWidget(member);

    auto* identity = new QGroupBox("身份登记信息", Dialog());
    auto* idGrid = new QGridLayout(identity);
    row(idGrid, 0, "姓名：", Edit(identity, IDC_ACCOUNT_NAME, 0));
    certType_ = Combo(identity, IDC_ACCOUNT_CERT_TYPE, CBS_DROPDOWNLIST);
    row(idGrid, 1, "证件类型：", certType_);
    row(idGrid, 2, "证件编号：", Edit(identity, IDC_ACCOUNT_CERT_ID, 0));
    row(idGrid, 3, "单位名称：", Edit(identity, IDC_ACCOUNT_COMPANY, 0));
    country_ = Combo(identity, IDC_ACCOUNT_COUNTRY, CBS_DROPDOWN);
    row(idGrid, 4, "国家名：", country_);
    row(idGrid, 5, "详细描述：", Edit(identity, IDC_ACCOUNT_DETAIL, 0));
    layout->addWidget(identity);
    // The texts end in GBK slots: what GBK cannot hold is refused as it is typed.
    for (CComboBox* box : {pub_, country_})
        if (QLineEdit* edit = box->lineEdit()) ui::RefuseTextWithoutGbk(edit);
    AddOkCancel(*this, layout);

    OnControlNotify(CBN_SELCHANGE, IDC_ACCOUNT_TYPE, [this] { OnMemberTypeChange(); });
    OnControlNotify(EN_CHANGE, IDC_ACCOUNT_MONEY, [this] { OnAmountChange(); });
}

CMemberAccountDlg::CMemberAccountDlg(const CMemberDotRule& rule, std::string memberID, CWnd* parent)
    : CMemberAccountDlg(rule, parent) {
    memberID_ = std::move(memberID);
    modify_ = true;
}

bool CMemberAccountDlg::LimitTmChosen() const {
    return theHolder.IsLimitTmMember(type_->currentText().toStdString());
}

void CMemberAccountDlg::FillMemberTypes() {
    int count = 0;
    for (const std::string& type : MemberTypes(&count)) type_->AddString(type);
    type_->SetCurSel(0);
    // With no more than one user type there is no type a member could be opened with.
    if (count <= 1) GetDlgItem(IDOK)->setEnabled(false);
}

void CMemberAccountDlg::LoadMember() {
    // Modify mode holds only when the number names exactly one member.
    const bool wanted = modify_;
    modify_ = false;
    if (!wanted) return;
    auto rows =
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery(memberID_, "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
    if (!rows || rows.GetRecordCount() != 1) return;
    rows.MoveFirst();
    const reports::RecordColumns r(rows, kColumns);
    const std::string type = r.Text(0);
    SelectOrAdd(type_, type);
    name_ = r.Text(1);
    const std::string certificate = GetCertificateTypeName(r.Text(2));
    certID_ = r.Text(3);
    company_ = r.Text(4);
    country_->setEditText(QString::fromStdString(r.Text(5)));
    detail_ = r.Text(6);
    pswd_ = r.Text(7);
    money_ = r.Money(8).int64;
    pub_->setEditText(QString::fromStdString(r.Text(9)));
    remark_ = r.Text(10);
    openDate_ = r.Date(11).value_or(0);
    SelectOrAdd(certType_, certificate);
    _Connection* member = theHolder.m_pConnMember.get();
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    // A member without a validity row keeps the picker's day and shows 0 points.
    try {
        if (theHolder.IsLimitTmMember(type)) {
            points_ = 0;
            validDate_->SetTime(limits.GetValidRange(memberID_, member));
        } else {
            points_ = limits.GetMemberDot(memberID_, member);
        }
    } catch (const com::ComError&) {
    }
    modify_ = true;
    SetWindowText("修改会员资料");
}

BOOL CMemberAccountDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillMemberTypes();
    validDate_->SetTime(timekeeping::NowDate());
    pub_->AddString(theHolder.m_strPubTitle);
    pub_->SetCurSel(0);
    for (const std::string& name : cards::PersonCertificateTypeNames()) certType_->AddString(name);
    certType_->SetCurSel(0);
    country_->AddString("中国");
    country_->SetCurSel(0);
    if (!modify_) memberID_ = "000001";
    LoadMember();
    OnMemberTypeChange();
    UpdateData(FALSE);
    auto* number = static_cast<QLineEdit*>(GetDlgItem(IDC_ACCOUNT_ID));
    number->setFocus();
    number->selectAll();
    openedID_ = memberID_;
    return FALSE;
}

void CMemberAccountDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ACCOUNT_ID, memberID_);
    // Ten can be typed, nine are taken.
    if (pDX->m_bSaveAndValidate) DDV_MaxChars(pDX, memberID_, 9);
    DDX_Text(pDX, IDC_ACCOUNT_PSWD, pswd_);
    DDV_MaxChars(pDX, pswd_, 10);
    DDX_Currency(pDX, IDC_ACCOUNT_MONEY, money_);
    DDX_Text(pDX, IDC_ACCOUNT_REMARK, remark_);
    DDV_MaxChars(pDX, remark_, 30);
    DDX_Text(pDX, IDC_ACCOUNT_POINTS, points_);
    DDX_Text(pDX, IDC_ACCOUNT_NAME, name_);
    DDV_MaxChars(pDX, name_, 20);
    DDX_Text(pDX, IDC_ACCOUNT_CERT_ID, certID_);
    DDV_MaxChars(pDX, certID_, 18);
    DDX_Text(pDX, IDC_ACCOUNT_COMPANY, company_);
    DDV_MaxChars(pDX, company_, 30);
    DDX_Text(pDX, IDC_ACCOUNT_DETAIL, detail_);
    DDV_MaxChars(pDX, detail_, 30);
}

void CMemberAccountDlg::OnMemberTypeChange() { validDate_->setEnabled(LimitTmChosen()); }

void CMemberAccountDlg::OnAmountChange() {
    if (modify_ || rule_.Mode != CMemberDotRule::kModeAtTopUp) return;
    const auto amount = TypedAmount(*this, IDC_ACCOUNT_MONEY);
    if (!amount) return;
    points_ = rule_.CalcMemberDot(CY{*amount});
    SetDlgItemText(IDC_ACCOUNT_POINTS, std::to_string(points_));
}

void CMemberAccountDlg::Refuse(const std::string& text, UINT focus) {
    AfxMessageBox(text);
    GetDlgItem(focus)->setFocus();
}

void CMemberAccountDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (RefuseBelowZero(*this, money_, IDC_ACCOUNT_MONEY)) return;
    const std::string type = type_->currentText().toStdString();
    if (type.empty()) {
        AfxMessageBox("会员编号无效，请先到主程序“系统设置”中添加“用户类型”！");
        EndDialog(IDCANCEL);
        return;
    }
    // The label asks for 3 to 9 digits; the desk finds no shorter number.
    if (memberID_.size() < 3) return Refuse("会员编号无效，请重新输入会员编号！", IDC_ACCOUNT_ID);
    auto existing =
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery(memberID_, "", "", "", "", "", "", "", theHolder.m_pConnMember.get());
    if (existing && existing.GetRecordCount() > 0 && (!modify_ || memberID_ != openedID_))
        return Refuse(memberID_ + "会员已经存在，请重新填写会员编号！", IDC_ACCOUNT_ID);
    const std::string pub = pub_->currentText().toStdString();
    if (pub.empty()) return Refuse("开户网吧必须指定！", IDC_ACCOUNT_PUB);

    std::memset(&m_Record, 0, sizeof m_Record);
    SetSlotText(m_Record.MemberID, memberID_);
    SetSlotText(m_Record.MemberType, type);
    SetSlotText(m_Record.Name, name_);
    SetSlotText(m_Record.CertificateType,
                GetCertificateTypeCode(certType_->currentText().toStdString()));
    SetSlotText(m_Record.CertificateID, certID_);
    SetSlotText(m_Record.Company, company_);
    SetSlotText(m_Record.Country, country_->currentText().toStdString());
    SetSlotText(m_Record.Detail, detail_);
    SetSlotText(m_Record.Pswd, pswd_);
    // A modified member keeps its opening, so a moved one's history starts where it did.
    m_Record.OpenDate = modify_ ? openDate_ : timekeeping::NowDate();
    m_Record.RemainMoney = CY{money_};
    SetSlotText(m_Record.PubTitle, pub);
    SetSlotText(m_Record.Remark, remark_);
    validDate_->GetTime(m_ValidDate);
    m_nPoints = points_;
    EndDialog(IDOK);
}
