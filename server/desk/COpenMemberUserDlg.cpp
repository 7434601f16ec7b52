#include "COpenMemberUserDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CBeginFixedTmDlg.h"
#include "CServerContext.h"
#include "CardHolderView.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/spin_button_ctrl.h"

CY CurrencyField(const _RecordsetPtr& records, const char* name) {
    const com::Variant value = FieldOf(records, name);
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) return CY{0};
    VARIANT money{};
    com::CheckResult(VariantChangeType(&money, &value, 0, VT_CY), IID_IUnknown);
    return money.cyVal;
}

COpenMemberUserDlg::COpenMemberUserDlg(CServerContext& context, DeskServices& services,
                                       _RecordsetPtr member, std::string memberType,
                                       std::uint8_t cardType, CWnd* parent)
    : COpenMemberUserDlg(IDD_OPEN_MEMBER_USER, context, services, std::move(member),
                         std::move(memberType), cardType, parent) {}

COpenMemberUserDlg::COpenMemberUserDlg(UINT templateId, CServerContext& context,
                                       DeskServices& services, _RecordsetPtr member,
                                       std::string memberType, std::uint8_t cardType, CWnd* parent)
    : CDialog(templateId, parent),
      context_(context),
      services_(services),
      member_(std::move(member)),
      memberType_(std::move(memberType)),
      cardType_(cardType) {
    SetWindowText("会员用户开户");
    layout_ = new QVBoxLayout(Dialog());
    caption_ = new CColorStatic(Dialog());
    ui::SetControlId(caption_, IDC_MEMBER_CAPTION);
    layout_->addWidget(caption_);
    info_ = new CListCtrl(Dialog());
    ui::SetControlId(info_, IDC_MEMBER_INFO);
    layout_->addWidget(info_);

    auto* params = new QGroupBox("开户参数", Dialog());
    auto* grid = new QGridLayout(params);
    auto* rsv = new QLineEdit(params);
    ui::SetControlId(rsv, IDC_MEMBER_RSV_ADV);
    auto* cash = new QLineEdit(params);
    ui::SetControlId(cash, IDC_MEMBER_CASH_ADV);
    auto* useModes = new CComboBox(params);
    ui::SetControlId(useModes, IDC_MEMBER_USE_MODE);
    grid->addWidget(new QLabel("储值金预付款：", params), 0, 0);
    grid->addWidget(rsv, 0, 1);
    grid->addWidget(new QLabel("现金预付款：", params), 1, 0);
    grid->addWidget(cash, 1, 1);
    grid->addWidget(new QLabel("使用方式：", params), 2, 0);
    grid->addWidget(useModes, 2, 1);
    layout_->addWidget(params);
    timer_ = std::make_unique<TimerKindButtons>(*this);
    layout_->addWidget(timer_->Frame());

    auto* row = new QHBoxLayout;
    auto* photo = new QPushButton("照片(&P)", Dialog());
    AttachButton(photo, IDC_MEMBER_PHOTO);
    row->addWidget(photo);
    row->addStretch();
    auto* ok = new QPushButton("确定", Dialog());
    AttachButton(ok, IDOK);
    row->addWidget(ok);
    auto* cancel = new QPushButton("取消", Dialog());
    AttachButton(cancel, IDCANCEL);
    row->addWidget(cancel);
    layout_->addLayout(row);

    OnCommandId(IDC_TIMER_FIXED, [this] { OnFixedTm(); });
    OnCommandId(IDC_MEMBER_PHOTO,
                [this] { ShowMemberPhoto(*this, context_.ProgramFolder, memberID_); });
}

COpenMemberUserDlg::~COpenMemberUserDlg() = default;

std::string COpenMemberUserDlg::Field(const char* name) const {
    return TextOf(FieldOf(member_, name));
}

BOOL COpenMemberUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    memberID_ = Field("MemberID");
    caption_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour);
    auto* useModes = static_cast<CComboBox*>(GetDlgItem(IDC_MEMBER_USE_MODE));
    useModes->AddString(context_.GetUseModeName(1));
    useModes->AddString(context_.GetUseModeName(2));
    useModes->SetCurSel(context_.ServerSetting.MemberUseMode == 1 ? 0 : 1);
    timer_->Select(context_.MemberOpenDefault.TimerType);
    m_nTimer = context_.MemberOpenDefault.Timer;
    timer_->Spin()->SetRange(0, 1440);
    points_ = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                  .GetMemberDot(memberID_, context_.ConnMember.get());
    m_cyRemainMoney = CurrencyField(member_, "RemainMoney");
    FillInfo();
    caption_->SetText(memberID_);
    m_cyRsvAdvPayment = m_cyRemainMoney.int64;
    m_cyCashAdvPayment = context_.ServerSetting.MemberAdvPayment.Amount.int64;
    UpdateData(FALSE);
    GetDlgItem(IDOK)->setFocus();
    return FALSE;
}

void COpenMemberUserDlg::FillInfo() {
    info_->InsertColumn(0, "项目", LVCFMT_LEFT, 70);
    info_->InsertColumn(1, "内容", LVCFMT_LEFT, 112);
    info_->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    info_->SetBkColor(RGB(192, 192, 192));
    info_->SetTextBkColor(RGB(192, 192, 192));
    const std::pair<const char*, std::string> rows[] = {
        {"会员编号：", memberID_},
        {"用户类型：", memberType_},
        {"", ""},
        {"    姓名：", Field("Name")},
        {"证件类型：", Field("CertificateType")},
        {"证件编号：", Field("CertificateID")},
        {"工作单位：", Field("Company")},
        {"    国籍：", Field("Country")},
        {"    详细：", Field("Detail")},
        {"", ""},
        {"开户日期：", text::FormatDate(FieldOf(member_, "OpenDate").date, "%Y/%m/%d %H:%M")},
        {"剩余金额：", desk::AmountText(context_.CurrencyUtil, m_cyRemainMoney)},
        {"开户网吧：", Field("PubTitle")},
        {"    备注：", Field("Remark")},
        {"    积点：", std::to_string(points_)},
    };
    for (const auto& [label, value] : rows) {
        const int at = info_->InsertItem(info_->GetItemCount(), label);
        info_->SetItemText(at, 1, value);
    }
}

void COpenMemberUserDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_MEMBER_RSV_ADV, m_cyRsvAdvPayment);
    DDX_Currency(pDX, IDC_MEMBER_CASH_ADV, m_cyCashAdvPayment);
    DDV_MaxChars(pDX, GetDlgItemText(IDC_MEMBER_CASH_ADV), 7);
    DDX_Text(pDX, IDC_TIMER_MINUTES, m_nTimer);
    DDV_MinMaxInt(pDX, m_nTimer, 0, 1440);
}

std::int16_t COpenMemberUserDlg::UseMode() const {
    return static_cast<std::int16_t>(
        static_cast<CComboBox*>(GetDlgItem(IDC_MEMBER_USE_MODE))->GetCurSel() + 1);
}

void COpenMemberUserDlg::OnOK() {
    if (FindDeskUser(context_, memberID_)) {
        AfxMessageBox("该用户已经存在！");
        EndDialog(IDCANCEL);
        return;
    }
    if (!UpdateData(TRUE)) return;
    // Zero is a prepayment too; less than nothing is not.
    for (auto [amount, id] : {std::pair{m_cyRsvAdvPayment, IDC_MEMBER_RSV_ADV},
                              std::pair{m_cyCashAdvPayment, IDC_MEMBER_CASH_ADV}}) {
        if (amount < 0) {
            AfxMessageBox("金额不能小于零！");
            GetDlgItem(id)->setFocus();
            return;
        }
    }
    if (m_cyRemainMoney.int64 < m_cyRsvAdvPayment) {
        AfxMessageBox("储值卡金额不够支付预付款，请重新填写“储值金预付款”！");
        GetDlgItem(IDC_MEMBER_RSV_ADV)->setFocus();
        return;
    }
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    users.AddMemberUser(memberID_, memberType_, timekeeping::NowDate(), m_nTimer, timer_->Checked(),
                        CY{m_cyCashAdvPayment}, CY{m_cyRsvAdvPayment}, UseMode(),
                        context_.CurDuty.get(), context_.ConnControl.get(),
                        context_.ConnMember.get());
    auto user = FindDeskUser(context_, memberID_);
    AfterOpening(user, false);
    services_.AddUser(user);
    SpeakDeskAmount(context_, services_, CY{m_cyCashAdvPayment});
    EndDialog(IDOK);
}

void COpenMemberUserDlg::AfterOpening(Ibus_UserCPtr& user, bool package) {
    if (!package) user.UpdateCardType(cardType_, context_.ConnControl.get());
}

void COpenMemberUserDlg::OnFixedTm() {
    CBeginFixedTmDlg package(context_, services_, 1, memberID_, {}, this);
    if (package.DoModal() != IDOK) {
        timer_->Select(context_.MemberOpenDefault.TimerType);
        return;
    }
    const DATE now = timekeeping::NowDate();
    if (FindDeskUser(context_, memberID_)) {
        AfxMessageBox("该用户已经存在！");
        EndDialog(IDCANCEL);
        return;
    }
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
    users.AddMemberUser(memberID_, memberType_, now, desk::MinutesBetween(now, package.m_EndTm), 6,
                        package.m_cyCashPart, package.m_cyRsvPart, UseMode(),
                        context_.CurDuty.get(), context_.ConnControl.get(),
                        context_.ConnMember.get());
    auto user = FindDeskUser(context_, memberID_);
    AfterOpening(user, true);
    services_.AddUser(user);
    EndDialog(IDOK);
}
