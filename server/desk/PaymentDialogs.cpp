/*
 * Builds three modal dialogs in code from Qt widgets and drives them with MFC-style calls. The
 * constructors lay out the controls and give them numeric IDs, and later methods look controls up
 * by ID, so an ID used in OnInitDialog or DoDataExchange must have been set by then. OnInitDialog
 * fills the boxes, UpdateData moves values between boxes and members through DoDataExchange, and
 * OnOK ends with IDOK only when the input has passed. The prepayment dialog books its amount
 * itself, while the other two leave their result in a member for the caller to read.
 */
#include "PaymentDialogs.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "text/money.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"
#include "ui/spin_button_ctrl.h"

namespace {

// The stretch goes in before the buttons and pushes them to the right edge. IDOK and IDCANCEL
// follow the usual dialog handling; an ID such as IDC_MACHINE_NOT_NOW needs its own OnCommandId
// registration in the calling constructor.
void AddButtons(CDialog& dialog, QBoxLayout* layout,
                std::initializer_list<std::pair<const char*, UINT>> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& [text, id] : buttons) {
        auto* button = new QPushButton(text, dialog.Dialog());
        dialog.AttachButton(button, id);
        row->addWidget(button);
    }
    layout->addLayout(row);
}

// Qt's parent owns the edit, so a caller may place it in a layout and drop the pointer; it can be
// found again by its ID.
QLineEdit* Edit(QWidget* parent, UINT id) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    return edit;
}

}  // namespace

CAddAdvPaymentDlg::CAddAdvPaymentDlg(CServerContext& context, DeskServices& services,
                                     std::string userID, CWnd* parent)
    : CDialog(IDD_ADD_ADV_PAYMENT, parent),
      context_(context),
      services_(services),
      userID_(std::move(userID)) {
    SetWindowText("增加预付款和更新定时");
    auto* layout = new QVBoxLayout(Dialog());
    auto* numberGroup = new QGroupBox("用户编号", Dialog());
    auto* numberRow = new QHBoxLayout(numberGroup);
    caption_ = new CColorStatic(numberGroup);
    ui::SetControlId(caption_, IDC_ADV_CAPTION);
    numberRow->addWidget(caption_);
    layout->addWidget(numberGroup);

    auto* payment = new QGroupBox("增加预付款", Dialog());
    auto* grid = new QGridLayout(payment);
    auto* cashNow = new QLabel(payment);
    ui::SetControlId(cashNow, IDC_ADV_CASH_NOW);
    auto* rsvNow = new QLabel(payment);
    ui::SetControlId(rsvNow, IDC_ADV_RSV_NOW);
    grid->addWidget(cashNow, 0, 0, 1, 2);
    grid->addWidget(rsvNow, 1, 0, 1, 2);
    grid->addWidget(new QLabel("增加现金预付款：", payment), 2, 0);
    grid->addWidget(Edit(payment, IDC_ADV_CASH), 2, 1);
    // The stored-value edit is part of the form but never shown.
    auto* rsvLabel = new QLabel("增加储值金预付款：", payment);
    // DoDataExchange reads and writes IDC_ADV_RSV, so the control has to exist even while it is
    // hidden.
    auto* rsv = Edit(payment, IDC_ADV_RSV);
    rsvLabel->hide();
    rsv->hide();
    grid->addWidget(rsvLabel, 3, 0);
    grid->addWidget(rsv, 3, 1);
    layout->addWidget(payment);

    auto* timer = new QGroupBox("更新定时", Dialog());
    auto* timerGrid = new QGridLayout(timer);
    auto* group = new QButtonGroup(Dialog());
    int column = 0;
    for (const auto& [text, id] : {std::pair<const char*, UINT>{"按时间", IDC_ADV_TIMER_BY_TIME},
                                   {"按预付款", IDC_ADV_TIMER_BY_PAYMENT},
                                   {"不启用", IDC_ADV_TIMER_NONE}}) {
        auto* radio = new QRadioButton(text, timer);
        AttachButton(radio, id);
        group->addButton(radio);
        timerGrid->addWidget(radio, 0, column++);
    }
    auto* minutes = Edit(timer, IDC_ADV_MINUTES);
    spin_ = new CSpinButtonCtrl(timer);
    ui::SetControlId(spin_, IDC_ADV_SPIN);
    spin_->SetBuddy(minutes);
    timerGrid->addWidget(new QLabel("提醒时间(分钟)：", timer), 1, 0);
    timerGrid->addWidget(minutes, 1, 1);
    timerGrid->addWidget(spin_, 1, 2);
    timerGrid->addWidget(new QLabel("(从现在起计算)", timer), 2, 1);
    layout->addWidget(timer);
    AddButtons(*this, layout, {{"确定", IDOK}, {"取消", IDCANCEL}});

    // Minutes can be typed only for the by-time kind. Disabling the box keeps its number, and OnOK
    // still reads and range-checks it for the other two kinds.
    OnCommandId(IDC_ADV_TIMER_BY_TIME, [this] { EnableMinutes(true); });
    OnCommandId(IDC_ADV_TIMER_BY_PAYMENT, [this] { EnableMinutes(false); });
    OnCommandId(IDC_ADV_TIMER_NONE, [this] { EnableMinutes(false); });
}

BOOL CAddAdvPaymentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    caption_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(userID_);
    spin_->SetRange(0, 1440);
    auto user = FindDeskUser(context_, userID_);
    // Without the user there are no balances to show, so opening fails with an error here, whereas
    // OnOK answers a missing user with a message.
    if (!user) com::RaiseError(E_POINTER);
    SetDlgItemText(
        IDC_ADV_CASH_NOW,
        "目前有现金预付款：" + desk::AmountText(context_.CurrencyUtil, user.GetAdvPaymentCash()));
    SetDlgItemText(
        IDC_ADV_RSV_NOW,
        "目前有储值金预付款：" + desk::AmountText(context_.CurrencyUtil, user.GetAdvPaymentRsv()));
    // Kind 1 runs by time and 2 by prepayment; any other stored value selects the "none" radio,
    // and OnOK then writes it back as 3.
    const std::int16_t kind = user.GetTimerType();
    const UINT radio = kind == 1   ? IDC_ADV_TIMER_BY_TIME
                       : kind == 2 ? IDC_ADV_TIMER_BY_PAYMENT
                                   : IDC_ADV_TIMER_NONE;
    static_cast<QAbstractButton*>(GetDlgItem(radio))->setChecked(true);
    EnableMinutes(kind == 1);
    // The entry counts from now, so the box starts at 0 whatever timer the user already has.
    m_nTimer = 0;
    UpdateData(FALSE);
    // Stored value reaches a logged-on member only through the booked top-up, never here.
    GetDlgItem(IDC_ADV_RSV)->setEnabled(false);
    // Hooked up after UpdateData(FALSE) has filled the box, so the handler deals with later edits.
    OnControlNotify(EN_CHANGE, IDC_ADV_CASH, [this] { OnChangeCash(); });
    GetDlgItem(IDC_ADV_CASH)->setFocus();
    // FALSE tells the dialog framework that the focus has already been set; TRUE would let it
    // choose the first control.
    return FALSE;
}

void CAddAdvPaymentDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_ADV_CASH, m_cyCash);
    // The limit applies to the text in the box and not to the parsed amount, so a decimal point
    // counts: 1234.56 has seven characters and passes, 12345.67 has eight and fails.
    DDV_MaxChars(pDX, GetDlgItemText(IDC_ADV_CASH), 7);
    DDX_Currency(pDX, IDC_ADV_RSV, m_cyRsv);
    DDV_MaxChars(pDX, GetDlgItemText(IDC_ADV_RSV), 7);
    DDX_Text(pDX, IDC_ADV_MINUTES, m_nTimer);
    // Same range as the spin button. It is repeated because a number typed into the edit does not
    // pass through the spin.
    DDV_MinMaxInt(pDX, m_nTimer, 0, 1440);
}

void CAddAdvPaymentDlg::EnableMinutes(bool enable) {
    GetDlgItem(IDC_ADV_MINUTES)->setEnabled(enable);
    spin_->setEnabled(enable);
}

void CAddAdvPaymentDlg::OnChangeCash() {
    // A negative amount becomes 0 as soon as it is typed; a text that is no amount yet waits.
    const auto cash = text::ParseCurrencyText(GetDlgItemText(IDC_ADV_CASH));
    // Setting the text can raise EN_CHANGE again; 0 is not negative, so the second pass changes
    // nothing.
    if (cash && *cash < 0) SetDlgItemText(IDC_ADV_CASH, "0");
}

void CAddAdvPaymentDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const std::int16_t kind =
        static_cast<QAbstractButton*>(GetDlgItem(IDC_ADV_TIMER_BY_TIME))->isChecked()      ? 1
        : static_cast<QAbstractButton*>(GetDlgItem(IDC_ADV_TIMER_BY_PAYMENT))->isChecked() ? 2
                                                                                           : 3;
    // Looked up afresh, because the user may have gone from the list while the dialog was open.
    // Nothing has been booked at this point, so the dialog can end as cancelled.
    auto user = FindDeskUser(context_, userID_);
    if (!user) {
        AfxMessageBox("该用户不存在！");
        EndDialog(IDCANCEL);
        return;
    }
    // The entry is relative to now, but the value handed on is relative to the start of the
    // session. With 45 minutes used and 60 entered, 105 is passed.
    const std::int32_t timer = m_nTimer + desk::MinutesSince(user.GetBeginTm());
    WithUserEvents(services_, user, [&] {
        user.AddAdvPayment(timer, kind, CY{m_cyCash}, CY{0}, context_.ConnControl.get());
    });
    // Spoken after the booking, so a booking that throws is not announced.
    SpeakDeskAmount(context_, services_, CY{m_cyCash});
    EndDialog(IDOK);
}

CFactPayDlg::CFactPayDlg(Ibus_CurrencyCPtr currency, CY current, CWnd* parent)
    : CDialog(IDD_FACT_PAY, parent), m_cyCurrent(current), currency_(std::move(currency)) {
    SetWindowText("更改实际付款");
    auto* layout = new QVBoxLayout(Dialog());
    auto* grid = new QGridLayout;
    auto* label = new QLabel(Dialog());
    ui::SetControlId(label, IDC_FACT_LABEL);
    auto* shown = new QLabel(Dialog());
    ui::SetControlId(shown, IDC_FACT_CURRENT);
    grid->addWidget(label, 0, 0);
    grid->addWidget(shown, 0, 1);
    grid->addWidget(new QLabel("更改为：", Dialog()), 1, 0);
    grid->addWidget(Edit(Dialog(), IDC_FACT_NEW), 1, 1);
    layout->addLayout(grid);
    AddButtons(*this, layout, {{"确定", IDOK}, {"取消", IDCANCEL}});
}

BOOL CFactPayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A negative amount means change given back. The dialog shows the magnitude and lets the label
    // carry the sign: -35000, in CY units of 1/10000, appears as 3.50 under the change label. Zero
    // counts as a payment.
    const bool change = m_cyCurrent.int64 < 0;
    const CY shown{change ? -m_cyCurrent.int64 : m_cyCurrent.int64};
    SetDlgItemText(IDC_FACT_LABEL, change ? "当前实际找零：" : "当前实际付款：");
    SetDlgItemText(IDC_FACT_CURRENT, desk::AmountText(currency_, shown));
    m_cyNew = shown.int64;
    UpdateData(FALSE);
    GetDlgItem(IDC_FACT_NEW)->setFocus();
    return FALSE;
}

void CFactPayDlg::DoDataExchange(CDataExchange* pDX) { DDX_Currency(pDX, IDC_FACT_NEW, m_cyNew); }

void CFactPayDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Puts back the sign that OnInitDialog took off. If the current amount is -35000 and 4 is
    // entered, m_cyNew is 40000 and the result is -40000.
    m_cyResult = CY{m_cyCurrent.int64 < 0 ? -m_cyNew : m_cyNew};
    EndDialog(IDOK);
}

CChangeMachineIDDlg::CChangeMachineIDDlg(std::string ipAddr, std::string defaultMachineID,
                                         CWnd* parent)
    : CDialog(IDD_CHANGE_MACHINE_ID, parent),
      ipAddr_(std::move(ipAddr)),
      defaultMachineID_(std::move(defaultMachineID)) {
    SetWindowText("修改机器编号");
    auto* layout = new QVBoxLayout(Dialog());
    auto* message = new QLabel(Dialog());
    message->setWordWrap(true);
    ui::SetControlId(message, IDC_FACT_LABEL);
    layout->addWidget(message);
    layout->addWidget(new QLabel("机器编号：", Dialog()));
    layout->addWidget(Edit(Dialog(), IDC_NEW_MACHINE_ID));
    AddButtons(*this, layout,
               {{"确定", IDOK}, {"取消", IDCANCEL}, {"暂不添加(&Q)", IDC_MACHINE_NOT_NOW}});
    // Ends with the same code as Cancel, so the caller cannot tell the two buttons apart.
    OnCommandId(IDC_MACHINE_NOT_NOW, [this] { EndDialog(IDCANCEL); });
}

BOOL CChangeMachineIDDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_FACT_LABEL, "IP地址“" + ipAddr_ + "”对应的默认机器编号“" +
                                       defaultMachineID_ +
                                       "”与列表中项目有冲突，请重新指定机器编号。");
    GetDlgItem(IDC_NEW_MACHINE_ID)->setFocus();
    return FALSE;
}

void CChangeMachineIDDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEW_MACHINE_ID, m_strMachineID);
    DDV_MaxChars(pDX, m_strMachineID, 16);
}

// An empty number keeps the dialog open with the focus back in the box, so after IDOK
// m_strMachineID holds 1 to 16 characters.
void CChangeMachineIDDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_strMachineID.empty()) {
        AfxMessageBox("机器编号不能为空！");
        GetDlgItem(IDC_NEW_MACHINE_ID)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
