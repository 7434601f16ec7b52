#include "NormalCheckOutDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CBeginFixedTmDlg.h"
#include "CServerContext.h"
#include "CUserDetailDlg.h"
#include "CheckOutSteps.h"
#include "DeskCalls.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/CCashCalcDlg.h"
#include "desk/DeskAmounts.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

CBadDebtsReasonDlg::CBadDebtsReasonDlg(CServerContext& context, CWnd* parent)
    : CDialog(IDD_BAD_DEBTS_REASON, parent), context_(context) {
    SetWindowText("坏帐原因");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("坏帐原因：", Dialog()));
    reasons_ = new CComboBox(Dialog(), CBS_DROPDOWN);
    ui::SetControlId(reasons_, IDC_BAD_DEBTS_REASON);
    layout->addWidget(reasons_);
    AddOkCancel(*this, layout);
}

BOOL CBadDebtsReasonDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& reason : ReadCfgList(context_, "BadDebts", "BadDebts"))
        reasons_->AddString(reason);
    reasons_->SetCurSel(0);
    reasons_->LimitText(30);
    reasons_->setFocus();
    return FALSE;
}

void CBadDebtsReasonDlg::OnOK() {
    m_strReason = reasons_->currentText().toStdString();
    EndDialog(IDOK);
}

CNormalCheckOutDlg::CNormalCheckOutDlg(CServerContext& context, DeskServices& services,
                                       std::string userID, CWnd* parent)
    : CDialog(IDD_NORMAL_CHECK_OUT, parent),
      context_(context),
      services_(services),
      userID_(std::move(userID)) {
    SetWindowText("普通用户结帐");
    auto* layout = new QVBoxLayout(Dialog());
    auto* numberGroup = new QGroupBox("用户编号", Dialog());
    auto* numberRow = new QHBoxLayout(numberGroup);
    caption_ = new CColorStatic(numberGroup);
    ui::SetControlId(caption_, IDC_CHECK_CAPTION);
    numberRow->addWidget(caption_);
    layout->addWidget(numberGroup);

    auto* dueGroup = new QGroupBox("应收款", Dialog());
    auto* dueRow = new QHBoxLayout(dueGroup);
    payLabel_ = new CColorStatic(dueGroup);
    payLabel_->SetText("付款：");
    ui::SetControlId(payLabel_, IDC_CHECK_PAY_LABEL);
    amount_ = new CColorStatic(dueGroup);
    ui::SetControlId(amount_, IDC_CHECK_AMOUNT);
    dueRow->addWidget(payLabel_);
    dueRow->addWidget(amount_, 1);
    layout->addWidget(dueGroup);

    auto* factGroup = new QGroupBox("实收款", Dialog());
    ui::SetControlId(factGroup, IDC_CHECK_FACT_GROUP);
    auto* factRow = new QHBoxLayout(factGroup);
    auto* fact = new QLineEdit(factGroup);
    ui::SetControlId(fact, IDC_CHECK_FACT);
    auto* calc = new QPushButton(factGroup);
    calc->setText("计算");
    AttachButton(calc, IDC_CHECK_CALC);
    factRow->addWidget(new QLabel("金额(元)：", factGroup));
    factRow->addWidget(fact, 1);
    factRow->addWidget(calc);
    layout->addWidget(factGroup);

    AddCheckOutButtons(*this, layout);

    OnCommandId(IDC_CHECK_BAD_DEBTS, [this] { OnBadDebts(); });
    OnCommandId(IDC_CHECK_FIXED_TM, [this] { OnFixedTm(); });
    OnCommandId(IDC_CHECK_DETAIL, [this] { OnDetail(); });
    OnCommandId(IDC_CHECK_CALC, [this] { OnCalc(); });
}

BOOL CNormalCheckOutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_EndTm = timekeeping::NowDate();
    caption_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(userID_);
    payLabel_->SetFontSize(16).SetFontBold(TRUE).SetTextColor(desk::kBannerColour);
    amount_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour);

    auto user = FindDeskUser(context_, userID_);
    if (!user) com::RaiseError(E_POINTER);
    const std::int16_t machineType = UserMachineType(context_, user);
    CY computer = user.CalcComputerConsume(context_.PriceStandard.get(), machineType, m_EndTm,
                                           context_.ConnControl.get());
    m_cyService = user.CalcServiceConsume(context_.ConnControl.get());
    m_cyComputer =
        context_.CurrencyUtil.GetResultCY(computer, context_.PriceStandard.GetPrecisionDegree(),
                                          context_.PriceStandard.GetCarryAmount());
    auto payment = PaymentDataOf(user.CalcPayment(0, m_cyComputer, m_cyService, CY{0}));
    m_cyCashPay = payment.GetCashPay();
    m_cyCashIncome = payment.GetCashIncome();
    SpeakDeskAmount(context_, services_, m_cyCashPay);

    const auto shown = desk::PayOrChange(m_cyCashPay);
    payLabel_->SetTextColor(shown.colour);
    amount_->SetTextColor(shown.colour);
    if (shown.change) {
        payLabel_->SetText("找零：");
        static_cast<QGroupBox*>(GetDlgItem(IDC_CHECK_FACT_GROUP))->setTitle("实际找零");
        GetDlgItem(IDC_CHECK_CALC)->setEnabled(false);
    }
    amount_->SetText(desk::AmountText(context_.CurrencyUtil, shown.amount));
    m_cyFactPay = shown.amount.int64;
    UpdateData(FALSE);
    if (context_.ChangeFactPay == 0) GetDlgItem(IDC_CHECK_FACT)->setEnabled(false);
    GetDlgItem(IDOK)->setFocus();
    return FALSE;
}

void CNormalCheckOutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_CHECK_FACT, m_cyFactPay);
}

CY CNormalCheckOutDlg::SignedFactPay() const {
    return CY{m_cyCashPay.int64 < 0 ? -m_cyFactPay : m_cyFactPay};
}

void CNormalCheckOutDlg::OnOK() {
    auto user = UserOrGone(*this, context_, userID_);
    if (!user) return;
    if (!UpdateData(TRUE)) return;
    const CY fact = SignedFactPay();
    WithUserEvents(services_, user, [&] {
        user.Payment(context_.CurDuty.get(), context_.ConnControl.get(),
                     context_.ConnBusiness.get(), context_.ConnCommodity.get(),
                     context_.ConnMember.get(), m_cyCashIncome, CY{0}, CY{0}, m_cyComputer,
                     m_cyService, CY{0}, m_cyCashPay, fact);
    });
    InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers()).Remove(userID_);
    EndDialog(IDOK);
}

void CNormalCheckOutDlg::OnBadDebts() {
    CBadDebtsReasonDlg reason(context_, this);
    if (reason.DoModal() != IDOK) return;
    auto user = UserOrGone(*this, context_, userID_);
    if (!user) return;
    WithUserEvents(services_, user, [&] {
        user.BadDebtsPay(context_.CurDuty.get(), m_cyComputer, m_cyService, m_EndTm,
                         reason.m_strReason, context_.ConnControl.get(),
                         context_.ConnBusiness.get(), context_.ConnCommodity.get());
    });
    InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers()).Remove(userID_);
    EndDialog(IDOK);
}

void CNormalCheckOutDlg::OnFixedTm() {
    if (!UpdateData(TRUE)) return;
    const CY fact = SignedFactPay();
    const CBeginFixedTmDlg::Settlement amounts = {m_cyCashIncome, CY{0}, CY{0},       m_cyComputer,
                                                  m_cyService,    CY{0}, m_cyCashPay, fact};
    CBeginFixedTmDlg package(context_, services_, 0, userID_, amounts, this);
    if (package.DoModal() == IDOK) {
        auto user = UserOrGone(*this, context_, userID_);
        if (!user) return;
        ConvertToFixedTm(context_, services_, user, amounts, package);
    }
    EndDialog(IDOK);
}

void CNormalCheckOutDlg::OnDetail() {
    CUserDetailDlg detail(context_, services_, userID_, this);
    detail.DoModal();
}

void CNormalCheckOutDlg::OnCalc() {
    if (!UpdateData(TRUE)) return;
    ShowCashCalculator(*this, context_, CY{m_cyFactPay}, IDC_CHECK_FACT);
}
