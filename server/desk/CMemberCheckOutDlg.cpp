/*
 * Settles a member's session: the charges and the split between stored value and cash are computed
 * once in OnInitDialog and kept in members. OnOK books those same figures, OnBadDebts writes the
 * charges off with a reason, and OnFixedTm passes them to the package dialog. These three look the
 * user up again before changing the account, since the session may have ended while a dialog was
 * open. Where a step outside the main booking has already changed points or stored value, a COM
 * error undoes it and is thrown on.
 */
#include "CMemberCheckOutDlg.h"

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
#include "HarroletPtr.h"
#include "NormalCheckOutDlgs.h"
#include "clock/clock.h"
#include "common_controls/ColorStatic.h"
#include "desk/CCashCalcDlg.h"
#include "desk/DeskAmounts.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

CMemberCheckOutDlg::CMemberCheckOutDlg(CServerContext& context, DeskServices& services,
                                       std::string userID, CWnd* parent)
    : CDialog(IDD_MEMBER_CHECK_OUT, parent),
      context_(context),
      services_(services),
      userID_(std::move(userID)) {
    SetWindowText("会员用户结帐");
    auto* layout = new QVBoxLayout(Dialog());
    auto colour = [&](QWidget* parent, UINT id) {
        auto* label = new CColorStatic(parent);
        ui::SetControlId(label, id);
        return label;
    };
    caption_ = colour(Dialog(), IDC_MCHECK_CAPTION);
    layout->addWidget(caption_);

    auto* rsvGroup = new QGroupBox("储值金", Dialog());
    auto* rsvGrid = new QGridLayout(rsvGroup);
    rsvLabel_ = colour(rsvGroup, IDC_MCHECK_RSV_LABEL);
    rsv_ = colour(rsvGroup, IDC_MCHECK_RSV);
    rsvGrid->addWidget(rsvLabel_, 0, 0);
    rsvGrid->addWidget(rsv_, 0, 1);
    auto* remain = new QLabel(rsvGroup);
    ui::SetControlId(remain, IDC_MCHECK_REMAIN);
    auto* after = new QLabel(rsvGroup);
    ui::SetControlId(after, IDC_MCHECK_REMAIN_AFTER);
    rsvGrid->addWidget(new QLabel("当前剩余金额(元)：", rsvGroup), 1, 0);
    rsvGrid->addWidget(remain, 1, 1);
    rsvGrid->addWidget(new QLabel("结帐后剩余金额(元)：", rsvGroup), 2, 0);
    rsvGrid->addWidget(after, 2, 1);
    layout->addWidget(rsvGroup);

    auto* cashGroup = new QGroupBox("现金", Dialog());
    auto* cashGrid = new QGridLayout(cashGroup);
    cashLabel_ = colour(cashGroup, IDC_MCHECK_CASH_LABEL);
    cash_ = colour(cashGroup, IDC_MCHECK_CASH);
    cashGrid->addWidget(cashLabel_, 0, 0);
    cashGrid->addWidget(cash_, 0, 1, 1, 2);
    auto* factLabel = new QLabel(cashGroup);
    ui::SetControlId(factLabel, IDC_MCHECK_FACT_LABEL);
    auto* fact = new QLineEdit(cashGroup);
    ui::SetControlId(fact, IDC_MCHECK_FACT);
    auto* calc = new QPushButton("计算", cashGroup);
    AttachButton(calc, IDC_MCHECK_CALC);
    cashGrid->addWidget(factLabel, 1, 0);
    cashGrid->addWidget(fact, 1, 1);
    cashGrid->addWidget(calc, 1, 2);
    layout->addWidget(cashGroup);

    AddCheckOutButtons(*this, layout);

    // The buttons are tied to their handlers by control id. OK needs no entry because it arrives
    // through the OnOK override.
    OnCommandId(IDC_MCHECK_BAD_DEBTS, [this] { OnBadDebts(); });
    OnCommandId(IDC_MCHECK_FIXED_TM, [this] { OnFixedTm(); });
    OnCommandId(IDC_MCHECK_DETAIL, [this] { OnDetail(); });
    OnCommandId(IDC_MCHECK_CALC, [this] { OnCalc(); });
}

BOOL CMemberCheckOutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    caption_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(userID_);
    for (CColorStatic* label : {rsvLabel_, cashLabel_}) label->SetFontSize(16).SetFontBold(TRUE);
    for (CColorStatic* amount : {rsv_, cash_}) amount->SetFontSize(23).SetFontBold(TRUE);

    auto user = FindDeskUser(context_, userID_);
    // Without a current user there is nothing to compute, so opening fails with an error instead
    // of showing empty amounts.
    if (!user) com::RaiseError(E_POINTER);
    const std::int16_t machineType = UserMachineType(context_, user);
    // Taken once, so that the computer charge and the end time later given to BadDebtsPay belong
    // to the same moment.
    m_EndTm = timekeeping::NowDate();
    // The charge before the member rule is kept apart because OnOK awards points on it, not on the
    // reduced or rounded amount.
    m_cyRawComputer = user.CalcComputerConsume(context_.PriceStandard.get(), machineType, m_EndTm,
                                               context_.ConnControl.get());
    const CY charged =
        services_.CalcMemberCharge(user.GetMemberDot(), user.GetUserType().utf8(), m_cyRawComputer);
    m_cyService = user.CalcServiceConsume(context_.ConnControl.get());
    // The precision and carry settings are applied after the member rule, so they act on the
    // amount the member really owes. m_cyComputer is the figure that gets booked.
    m_cyComputer = context_.CurrencyUtil.GetResultCY(
        charged, context_.PriceStandard.GetPrecisionDegreeMember(),
        context_.PriceStandard.GetCarryAmount());
    m_cyRemainMoney = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                          .GetMoney(userID_, context_.ConnMember.get());
    // The split depends on the balance, so GetMoney has to come first. The four amounts are stored
    // because OnOK passes them unchanged to Payment.
    auto payment = PaymentDataOf(user.CalcPayment(0, m_cyComputer, m_cyService, m_cyRemainMoney));
    m_cyRsvPay = payment.GetRsvPay();
    m_cyCashPay = payment.GetCashPay();
    m_cyRsvIncome = payment.GetRsvIncome();
    m_cyCashIncome = payment.GetCashIncome();

    const auto rsv = desk::PayOrChange(m_cyRsvPay);
    rsvLabel_->SetText(rsv.change ? "退还：" : "支付：").SetTextColor(rsv.colour);
    rsv_->SetText(desk::AmountText(context_.CurrencyUtil, rsv.amount)).SetTextColor(rsv.colour);
    SpeakDeskAmount(context_, services_, m_cyCashPay);
    const auto cash = desk::PayOrChange(m_cyCashPay);
    cashLabel_->SetText(cash.change ? "找零：" : "支付：").SetTextColor(cash.colour);
    cash_->SetText(desk::AmountText(context_.CurrencyUtil, cash.amount)).SetTextColor(cash.colour);
    SetDlgItemText(IDC_MCHECK_FACT_LABEL, cash.change ? "实际找零：" : "实收：");
    // The calculator serves only for cash received; when change is due, its button is disabled.
    if (cash.change) GetDlgItem(IDC_MCHECK_CALC)->setEnabled(false);
    // The field starts with the amount due, shown without its direction; SignedFactPay restores
    // the sign when the value is used.
    m_cyFactPay = cash.amount.int64;
    SetDlgItemText(IDC_MCHECK_REMAIN, desk::AmountText(context_.CurrencyUtil, m_cyRemainMoney));
    // A negative payment is a return to the account: with 30.00 stored, a payment of 12.00 leaves
    // 18.00 and one of -5.00 leaves 35.00.
    SetDlgItemText(
        IDC_MCHECK_REMAIN_AFTER,
        desk::AmountText(context_.CurrencyUtil, CY{m_cyRemainMoney.int64 - m_cyRsvPay.int64}));
    UpdateData(FALSE);
    // With this setting at 0 the operator cannot change the actual cash, and the computed amount
    // is what gets booked.
    if (context_.ChangeFactPay == 0) GetDlgItem(IDC_MCHECK_FACT)->setEnabled(false);
    GetDlgItem(IDOK)->setFocus();
    return FALSE;
}

void CMemberCheckOutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_MCHECK_FACT, m_cyFactPay);
}

// Gives the entered amount the direction of m_cyCashPay. If 5.00 of change is due, m_cyCashPay is
// -50000 and a field value of 50000 is returned as -50000. Call it after UpdateData(TRUE), or it
// uses the previous entry.
CY CMemberCheckOutDlg::SignedFactPay() const {
    return CY{m_cyCashPay.int64 < 0 ? -m_cyFactPay : m_cyFactPay};
}

void CMemberCheckOutDlg::AddMoney(CY amount) {
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .AddMoney(userID_, amount, context_.ConnMember.get());
}

void CMemberCheckOutDlg::OnOK() {
    auto user = UserOrGone(*this, context_, userID_);
    if (!user) return;
    if (!UpdateData(TRUE)) return;
    const CY fact = SignedFactPay();
    // The change of stored value moves with the payment's Member share.
    auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
    // Read before the award, because the error path writes this total back instead of subtracting
    // what was added.
    const std::int32_t pointsBefore = limits.GetMemberDot(userID_, context_.ConnMember.get());
    try {
        // Inside the try block, so a failure during the award itself is also undone.
        services_.AddDotAfterConsumption(userID_, m_cyRawComputer);
        WithUserEvents(services_, user, [&] {
            user.Payment(context_.CurDuty.get(), context_.ConnControl.get(),
                         context_.ConnBusiness.get(), context_.ConnCommodity.get(),
                         context_.ConnMember.get(), m_cyCashIncome, m_cyRsvIncome, m_cyRemainMoney,
                         m_cyComputer, m_cyService, m_cyRsvPay, m_cyCashPay, fact);
        });
    } catch (const com::ComError&) {
        // Put the points back, so that a retry counts them once.
        limits.UpdateMemberDot(userID_, pointsBefore, context_.ConnMember.get());
        throw;
    }
    // Only after a successful payment; if Payment throws, the user stays in the list and the
    // check-out can be tried again.
    InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers()).Remove(userID_);
    EndDialog(IDOK);
}

// Writes the session off instead of collecting it. Cancelling the reason dialog changes nothing,
// as it is asked before any booking.
void CMemberCheckOutDlg::OnBadDebts() {
    CBadDebtsReasonDlg reason(context_, this);
    if (reason.DoModal() != IDOK) return;
    auto user = UserOrGone(*this, context_, userID_);
    if (!user) return;
    const CY refund = user.GetAdvPaymentRsv();
    // BadDebtsPay does not receive the member connection, so the stored value is credited
    // separately and beforehand. If 20.00 is credited and the write-off then fails, the handler
    // below adds -20.00 to restore the balance. A zero amount skips both calls.
    if (refund.int64 != 0) AddMoney(refund);
    try {
        WithUserEvents(services_, user, [&] {
            user.BadDebtsPay(context_.CurDuty.get(), m_cyComputer, m_cyService, m_EndTm,
                             reason.m_strReason, context_.ConnControl.get(),
                             context_.ConnBusiness.get(), context_.ConnCommodity.get());
        });
    } catch (const com::ComError&) {
        if (refund.int64 != 0) AddMoney(CY{-refund.int64});
        throw;
    }
    InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers()).Remove(userID_);
    EndDialog(IDOK);
}

void CMemberCheckOutDlg::OnFixedTm() {
    if (!UpdateData(TRUE)) return;
    const CY fact = SignedFactPay();
    // The order is fixed by Settlement, whose entries CBeginFixedTmDlg reads by index; swapping
    // two of them would compile and give wrong sums.
    const CBeginFixedTmDlg::Settlement amounts = {m_cyCashIncome, m_cyRsvIncome, m_cyRemainMoney,
                                                  m_cyComputer,   m_cyService,   m_cyRsvPay,
                                                  m_cyCashPay,    fact};
    // Mode 1 lets the package use stored value before cash.
    CBeginFixedTmDlg package(context_, services_, 1, userID_, amounts, this);
    if (package.DoModal() == IDOK) {
        // Looked up only after the package dialog has closed, so that the conversion works on the
        // user as it stands then.
        auto user = UserOrGone(*this, context_, userID_);
        if (!user) return;
        ConvertToFixedTm(context_, services_, user, amounts, package);
    }
    EndDialog(IDOK);
}

void CMemberCheckOutDlg::OnDetail() {
    CUserDetailDlg detail(context_, services_, userID_, this);
    detail.DoModal();
}

void CMemberCheckOutDlg::OnCalc() {
    // Takes over what was typed, so the calculator starts from the current amount. Text that
    // UpdateData refuses keeps it from opening.
    if (!UpdateData(TRUE)) return;
    ShowCashCalculator(*this, context_, CY{m_cyFactPay}, IDC_MCHECK_FACT);
}
