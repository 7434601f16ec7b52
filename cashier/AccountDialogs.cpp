/*
 * Opens an account, settles it at check-out and adds an advance payment, each through a modal
 * dialog filled from a reply the server gave before. A dialog copies the reply into its controls
 * in OnInitDialog and reads them back through DoDataExchange. On OK, the opening and check-out
 * dialogs send their own request; for the advance payment RunAddAdvPayment does so after the
 * dialog has closed. SendResultRequest shows a failure itself, so its callers just stop on false,
 * and the desk's log is written after the server has accepted. The dialogs hold amounts as
 * integers of ten-thousandths.
 */
#include "AccountDialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

#include "CTillornApp.h"
#include "CTillornView.h"
#include "DeskEventRecord.h"
#include "ServerRequest.h"
#include "SmallDialogs.h"
#include "clock/clock.h"
#include "common_cards/CardHolderLines.h"
#include "common_cards/CardTables.h"
#include "common_controls/ColorStatic.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_net/RequestResults.h"
#include "desk/CCashCalcDlg.h"
#include "desk/DeskAmounts.h"
#include "desk/DeskButtons.h"
#include "desk/DeskVoice.h"
#include "desk/TimerKindButtons.h"
#include "text/encoding_error.h"
#include "text/money.h"
#include "text/ole_date.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/spin_button_ctrl.h"
#include "ui/wait_cursor.h"

namespace {

constexpr const char* kCaptionNetwork = "通讯错误";

// The Qt parents own the widgets made here, so nothing has to delete them. Text and font come
// later, from ShowNumber in OnInitDialog.
CColorStatic* AddNumber(CDialog& dialog, QBoxLayout* column) {
    auto* group = new QGroupBox("用户编号", dialog.Dialog());
    auto* row = new QHBoxLayout(group);
    auto* number = new CColorStatic(group);
    ui::SetControlId(number, IDC_ACCOUNT_NUMBER);
    row->addWidget(number);
    column->addWidget(group);
    return number;
}

void ShowNumber(CColorStatic* number, const std::string& userID) {
    number->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour).SetText(userID);
}

QLineEdit* AddEdit(QWidget* parent, QGridLayout* grid, int row, const char* label, int id) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// The event time is the moment of this call, that is after the server's answer and not when the
// dialog was opened.
DeskEventRecord Record(const std::string& userID, std::int32_t operation, std::int64_t amount,
                       std::string remark) {
    DeskEventRecord record;
    record.UserID = userID;
    record.EventTm = timekeeping::NowDate();
    record.Operation = operation;
    record.Amount = amount;
    record.Remark = std::move(remark);
    return record;
}

}  // namespace

// A result with no text, or with an empty one, is shown as its number, so the operator still has
// something to pass on: 37 without a text gives "37".
std::string ResultMessage(std::int16_t result) {
    const char* text = cashier::ResultText(result);
    if (text != nullptr && *text != '\0') return text;
    return std::to_string(result);
}

// Returns 0 when the exchange worked. The wait cursor is bound to this scope and ends with it,
// before a caller shows a message box. SendRegistration passes a null reply, as it reads no
// answer.
int ExchangeWaiting(std::uint32_t command, const NetPacket& request, NetPacket* reply) {
    CWaitCursor wait;
    return SendServerRequest(command, &request, reply);
}

// The reply is decoded only after a completed exchange. Otherwise 0 is passed as the result, which
// ShowRequestFailure does not look at, since it tests the exchange first.
bool SendResultRequest(CWnd& owner, std::uint32_t command, const NetPacket& request) {
    NetPacket reply;
    const int exchange = ExchangeWaiting(command, request, &reply);
    return ShowRequestFailure(owner, exchange,
                              exchange == 0 ? reply.Get<requestbody::ResultReply>().Result : 0);
}

// True only when the operator confirmed and the server accepted the password for this number;
// until then *password stays untouched. Cancelling gives false without a message, a failure gives
// false after one.
bool AskMemberPassword(CWnd& owner, const std::string& number, std::string* password) {
    CMemberPswdDlg dialog(&owner);
    if (dialog.DoModal() != IDOK) return false;
    NetPacket request(CmdQueryMemberForPswd), reply;
    request.Put(requestbody::MemberPswd{number, dialog.m_strPswd});
    const int exchange = ExchangeWaiting(CmdQueryMemberForPswd, request, &reply);
    const std::int16_t result =
        exchange == 0 ? reply.Get<requestbody::MemberForPswdReply>().Result : 0;
    if (!ShowRequestFailure(owner, exchange, result)) return false;
    *password = dialog.m_strPswd;
    return true;
}

// Passes no reply packet, so the exchange alone decides whether the message appears. Nothing is
// returned: the message asks the operator to have the data filled in by hand, and the caller goes
// on.
void SendRegistration(CWnd& owner, const requestbody::RegisterInfoDesk& info) {
    NetPacket request(CmdUpdateRegisterInfo);
    request.Put(info);
    if (ExchangeWaiting(CmdUpdateRegisterInfo, request, nullptr) != 0)
        owner.MessageBox("填写登记信息失败，请到服务台手工填写！", kCaptionNetwork,
                         MB_OK | MB_ICONSTOP);
}

// Filled by position: the order here has to follow the fields of RegisterInfoDesk, as members of
// like type could change places without a compile error.
requestbody::RegisterInfoDesk HolderRegistration(const GCardHolderRecord& card) {
    return {card.CardNumber, card.CertificateType, card.CertificateID, card.Name,
            card.Company,    card.Country,         card.Detail};
}

// Tests the exchange first, because a result has a meaning only if an answer came. Returns true
// when both are 0; on false the operator has already seen the message.
bool ShowRequestFailure(CWnd& owner, int exchange, std::int16_t result) {
    if (exchange != 0) {
        owner.MessageBox("无法连接服务器！", kCaptionNetwork, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (result != 0) {
        owner.MessageBox(ResultMessage(result), ui::kCaptionError, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// ---- IDD 145 ----

COpenUserDlg::COpenUserDlg(CTillornView& log, std::string userID, std::int16_t cardKind,
                           const requestbody::QueryUserReply& reply, CWnd* parent)
    : COpenUserDlg(IDD_OPEN_NORMAL_USER, log, std::move(userID), cardKind, reply, parent) {}

// Builds one of four dialogs by templateId. The member templates take two advance payments instead
// of one, and the card templates get a list that COpenGCardUserDlg fills with the holder's data.
COpenUserDlg::COpenUserDlg(UINT templateId, CTillornView& log, std::string userID,
                           std::int16_t cardKind, const requestbody::QueryUserReply& reply,
                           CWnd* parent)
    : CDialog(templateId, parent),
      log_(log),
      userID_(std::move(userID)),
      cardKind_(cardKind),
      reply_(reply) {
    SetWindowText(templateId == IDD_OPEN_GCARD_USER          ? "一卡通用户开户"
                  : templateId == IDD_OPEN_GCARD_MEMBER_USER ? "一卡通会员用户开户"
                  : templateId == IDD_OPEN_MEMBER_USER       ? "会员用户开户"
                                                             : "普通用户开户");
    auto* column = new QVBoxLayout(Dialog());
    number_ = AddNumber(*this, column);
    if (templateId == IDD_OPEN_GCARD_USER || templateId == IDD_OPEN_GCARD_MEMBER_USER) {
        auto* holder = new CListCtrl(Dialog());
        ui::SetControlId(holder, IDC_HOLDER_LIST);
        holder->setMinimumSize(300, 220);
        column->addWidget(holder);
    }
    auto* params = new QGroupBox("开户参数", Dialog());
    auto* grid = new QGridLayout(params);
    int row = 0;
    if (Member()) {
        AddEdit(params, grid, row++, "储值金预付款：", IDC_ADV_RSV);
        ui::LimitEditBytes(AddEdit(params, grid, row++, "现金预付款：", IDC_ADV_CASH), 7);
        OnControlNotify(EN_CHANGE, IDC_ADV_RSV, [this] { OnChangeAdvRsv(); });
    } else {
        ui::LimitEditBytes(AddEdit(params, grid, row++, "预付款：", IDC_ADV_PAYMENT), 7);
    }
    auto* useModes = new CComboBox(params);
    ui::SetControlId(useModes, IDC_USE_MODE);
    // row is 2 here for a member, after two payment lines, and 1 otherwise.
    grid->addWidget(new QLabel("使用方式：", params), row, 0);
    grid->addWidget(useModes, row, 1);
    column->addWidget(params);
    timer_ = std::make_unique<TimerKindButtons>(*this, TimerKindButtons::Package::None,
                                                "提醒时间(分钟)：");
    column->addWidget(timer_->Frame());
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
}

// unique_ptr needs the complete TimerKindButtons to delete it, and this file includes its header.
COpenUserDlg::~COpenUserDlg() = default;

bool COpenUserDlg::Member() const {
    return TemplateId() == IDD_OPEN_MEMBER_USER || TemplateId() == IDD_OPEN_GCARD_MEMBER_USER;
}

// Holds the stored-value advance down to the balance. With 50.00 left, typing 60 gives 600000
// against 500000 units, so the field is set back to the balance. An equal amount passes, and text
// that does not parse is left alone here.
void COpenUserDlg::OnChangeAdvRsv() {
    const auto typed = text::ParseCurrencyText(GetDlgItemText(IDC_ADV_RSV));
    if (!typed || *typed <= reply_.RemainMoney.Units()) return;
    MessageBox("储值金额不够支付预付款！");
    SetDlgItemText(IDC_ADV_RSV, text::CurrencyShortText(reply_.RemainMoney.Units()));
    GetDlgItem(IDC_ADV_RSV)->setFocus();
}

BOOL COpenUserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowNumber(number_, userID_);
    auto* useModes = static_cast<CComboBox*>(GetDlgItem(IDC_USE_MODE));
    useModes->AddString("局域网");  // string 57347
    useModes->AddString("互联网");  // string 57346
    // Index 1 is mode 2; index 0 stands for mode 1 and for any other value. OnOK adds 1 to the
    // index, so a mode of 0 in the reply goes out as 1.
    useModes->SetCurSel(reply_.UseMode == 2 ? 1 : 0);
    m_cyAdvPayment = reply_.AdvCash.Units();
    m_cyAdvRsv = reply_.AdvRsv.Units();
    m_nTimer = reply_.Timer;
    timer_->Spin()->SetRange(0, 1440);
    timer_->Select(reply_.TimerType);
    UpdateData(FALSE);
    // With the focus set here the method returns FALSE; TRUE would let the framework move it to
    // the first control.
    GetDlgItem(IDOK)->setFocus();
    return FALSE;
}

// Runs in both directions. m_cyAdvPayment belongs to a different control for members and for
// others, and only controls that this template has may be touched.
void COpenUserDlg::DoDataExchange(CDataExchange* pDX) {
    if (Member()) {
        DDX_Currency(pDX, IDC_ADV_RSV, m_cyAdvRsv);
        DDX_Currency(pDX, IDC_ADV_CASH, m_cyAdvPayment);
    } else {
        DDX_Currency(pDX, IDC_ADV_PAYMENT, m_cyAdvPayment);
    }
    DDX_Text(pDX, IDC_TIMER_MINUTES, m_nTimer);
    // The check follows the DDX line of the same field, because on failure the framework puts the
    // focus back on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nTimer, 0, 1440);
}

void COpenUserDlg::OnOK() {
    // A field that fails the exchange leaves the dialog open for correction; a request that fails
    // further down closes it as cancelled.
    if (!UpdateData(TRUE)) return;
    requestbody::OpenAccount open;
    open.CardKind = cardKind_;
    open.Password = m_strPassword;
    open.UserID = userID_;
    open.UserType = reply_.UserType;
    open.AdvCash = Money::FromUnits(m_cyAdvPayment);
    // Limited once more on sending, whatever the field held: 600000 against a balance of 500000
    // sends 500000. For others AdvRsv keeps its initial value.
    if (Member()) open.AdvRsv = Money::FromUnits(std::min(m_cyAdvRsv, reply_.RemainMoney.Units()));
    open.UseMode = static_cast<std::int16_t>(
        static_cast<CComboBox*>(GetDlgItem(IDC_USE_MODE))->GetCurSel() + 1);
    open.TimerType = timer_->Checked();
    open.Timer = m_nTimer;
    NetPacket request(CmdOpenAccount);
    request.Put(open);
    if (!SendResultRequest(*this, CmdOpenAccount, request)) {
        EndDialog(IDCANCEL);
        return;
    }
    // Logs the cash part; a member's stored-value advance is not in this amount.
    log_.AppendDeskEvent(Record(userID_, DeskOpenAccount, m_cyAdvPayment, LogRemark()));
    StartSpeakAmount(DeskFen(m_cyAdvPayment));
    AfterOpening();
    EndDialog(IDOK);
}

// ---- IDD 285 ----

COpenGCardUserDlg::COpenGCardUserDlg(CTillornView& log, const GCardHolderRecord& card,
                                     const requestbody::QueryUserReply& reply, CWnd* parent)
    : COpenGCardUserDlg(IDD_OPEN_GCARD_USER, log, card, reply, parent) {}

COpenGCardUserDlg::COpenGCardUserDlg(UINT templateId, CTillornView& log,
                                     const GCardHolderRecord& card,
                                     const requestbody::QueryUserReply& reply, CWnd* parent)
    : COpenUserDlg(templateId, log, card.CardNumber, card.CardType, reply, parent), card_(card) {
    // Set once the base is built; the base's OnOK sends it with the request.
    m_strPassword = card.Password;
}

BOOL COpenGCardUserDlg::OnInitDialog() {
    COpenUserDlg::OnInitDialog();
    const bool member = TemplateId() == IDD_OPEN_GCARD_MEMBER_USER;
    std::vector<std::string> lines = cards::HolderCardLines(card_);
    if (member) lines.push_back("会员类型：" + reply_.UserType);
    // The list shows the lines in the order they are added, so a member's balance stands between
    // the holder's personal lines and the guardian's.
    for (const auto& part : {cards::HolderPubLines(card_), cards::HolderPersonLines(card_)})
        lines.insert(lines.end(), part.begin(), part.end());
    if (member) lines.push_back("剩余金额： ￥" + DeskMoneyText(reply_.RemainMoney.Units()));
    const auto guardian = cards::HolderGuardianLines(card_);
    lines.insert(lines.end(), guardian.begin(), guardian.end());
    if (member && reply_.UserType == kLimitTmMemberType)
        lines.push_back("有效日期： " + text::FormatDate(reply_.LimitTmEnd, "%Y年%m月%d日"));
    auto* holder = static_cast<CListCtrl*>(GetDlgItem(IDC_HOLDER_LIST));
    holder->InsertColumn(0, "身份信息", LVCFMT_LEFT, 280);
    for (const auto& line : lines) holder->InsertItem(holder->GetItemCount(), line);
    return FALSE;
}

std::string COpenGCardUserDlg::LogRemark() const {
    return reply_.UserType + "，" + cards::GCardTypeName(card_.CardType);
}

// Called when the account is open and logged but before the dialog closes, so a message still has
// this dialog as its owner. A failed registration does not undo the opening.
void COpenGCardUserDlg::AfterOpening() { SendRegistration(*this, HolderRegistration(card_)); }

// ---- IDD 147 ----

CCheckOutDlg::CCheckOutDlg(CTillornView& log, Ibus_CurrencyCPtr currency, std::string userID,
                           const requestbody::QueryUserReply& reply, CWnd* parent)
    : CCheckOutDlg(IDD_CHECK_OUT, log, std::move(currency), std::move(userID), reply, parent) {}

CCheckOutDlg::CCheckOutDlg(UINT templateId, CTillornView& log, Ibus_CurrencyCPtr currency,
                           std::string userID, const requestbody::QueryUserReply& reply,
                           CWnd* parent)
    : CDialog(templateId, parent),
      log_(log),
      currency_(std::move(currency)),
      userID_(std::move(userID)),
      reply_(reply) {
    SetWindowText(Member() ? "会员用户结帐" : "普通用户结帐");
    auto* column = new QVBoxLayout(Dialog());
    number_ = AddNumber(*this, column);
    if (Member()) {
        auto* stored = new QGroupBox("储值金", Dialog());
        auto* grid = new QGridLayout(stored);
        const std::pair<int, const char*> lines[] = {
            {IDC_MCHECK_RSV, "支付："},
            {IDC_MCHECK_REMAIN, "当前剩余金额(元)："},
            {IDC_MCHECK_REMAIN_AFTER, "结帐后剩余金额(元)："}};
        int line = 0;
        for (const auto& [id, text] : lines) {
            auto* label = new CColorStatic(stored);
            label->SetText(text);
            // Just this label gets an id, since ShowStoredValue changes its text between paying
            // and refunding; the other two keep theirs.
            if (id == IDC_MCHECK_RSV) ui::SetControlId(label, IDC_MCHECK_RSV_LABEL);
            auto* amount = new CColorStatic(stored);
            ui::SetControlId(amount, id);
            grid->addWidget(label, line, 0);
            grid->addWidget(amount, line++, 1);
        }
        column->addWidget(stored);
    }
    auto* amounts = new QGridLayout;
    label_ = new CColorStatic(Dialog());
    ui::SetControlId(label_, Member() ? IDC_MCHECK_CASH_LABEL : IDC_CHECK_OUT_LABEL);
    due_ = new CColorStatic(Dialog());
    ui::SetControlId(due_, Member() ? IDC_MCHECK_CASH : IDC_CHECK_OUT_DUE);
    amounts->addWidget(label_, 0, 0);
    amounts->addWidget(due_, 0, 1);
    column->addLayout(amounts);
    auto* group = new QGroupBox(Member() ? "现金" : "实收款", Dialog());
    ui::SetControlId(group, IDC_CHECK_OUT_GROUP);
    auto* row = new QHBoxLayout(group);
    // For members the group is titled as cash and a label of its own names the amount received;
    // for others the title does that. OnInitDialog relabels whichever of the two applies when
    // change is due.
    if (Member()) {
        auto* factLabel = new QLabel("实收：", group);
        ui::SetControlId(factLabel, IDC_MCHECK_FACT_LABEL);
        row->addWidget(factLabel);
    }
    auto* received = new QLineEdit(group);
    ui::SetControlId(received, IDC_CHECK_OUT_RECEIVED);
    ui::LimitEditBytes(received, 10);
    row->addWidget(received);
    auto* calculator = new QPushButton("计算", group);
    AttachButton(calculator, IDC_CHECK_OUT_CALC);
    row->addWidget(calculator);
    column->addWidget(group);
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
    OnCommandId(IDC_CHECK_OUT_CALC, [this] { OnCalculator(); });
}

BOOL CCheckOutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowNumber(number_, userID_);
    // A negative CashPay means change for the customer. PayOrChange turns the signed sum into an
    // amount to show, a colour and the change flag.
    const desk::ShownAmount shown = desk::PayOrChange(reply_.CashPay.ToCY());
    label_->SetFontSize(16).SetFontBold(TRUE).SetTextColor(shown.colour);
    label_->SetText(shown.change ? "找零：" : "付款：");
    due_->SetFontSize(24).SetFontBold(TRUE).SetTextColor(shown.colour);
    due_->SetText("￥" + DeskMoneyText(shown.amount.int64));
    if (shown.change) {
        if (Member())
            SetDlgItemText(IDC_MCHECK_FACT_LABEL, "实际找零：");
        else
            static_cast<QGroupBox*>(GetDlgItem(IDC_CHECK_OUT_GROUP))->setTitle("实际找零：");
        GetDlgItem(IDC_CHECK_OUT_CALC)->setEnabled(false);
    }
    if (Member()) {
        label_->SetText(shown.change ? "找零：" : "支付：");
        ShowStoredValue();
    }
    // Proposes the exact amount, so an operator who alters nothing confirms the sum shown.
    m_cyReceived = shown.amount.int64;
    UpdateData(FALSE);
    // The desk decides whether the money taken may differ from the amount due.
    GetDlgItem(IDC_CHECK_OUT_RECEIVED)->setEnabled(reply_.ChangeFactPay != 0);
    StartSpeakAmount(DeskFen(reply_.CashPay.Units()));
    return TRUE;
}

void CCheckOutDlg::ShowStoredValue() {
    const desk::ShownAmount paid = desk::PayOrChange(reply_.RsvPay.ToCY());
    auto* label = static_cast<CColorStatic*>(GetDlgItem(IDC_MCHECK_RSV_LABEL));
    label->SetText(paid.change ? "退还：" : "支付：");
    static_cast<CColorStatic*>(GetDlgItem(IDC_MCHECK_RSV))
        ->SetTextColor(paid.colour)
        .SetText("￥" + DeskMoneyText(paid.amount.int64));
    // The balance after check-out is the balance less the signed payment, so a refund raises it:
    // 100.00 less -20.00 gives 120.00.
    const std::pair<int, std::int64_t> balances[] = {
        {IDC_MCHECK_REMAIN, reply_.StoredValue.Units()},
        {IDC_MCHECK_REMAIN_AFTER, reply_.StoredValue.Units() - reply_.RsvPay.Units()}};
    for (const auto& [id, units] : balances)
        static_cast<CColorStatic*>(GetDlgItem(id))
            ->SetTextColor(desk::PayOrChange(CY{0}).colour)
            .SetText("￥" + DeskMoneyText(units));
}

void CCheckOutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_CHECK_OUT_RECEIVED, m_cyReceived);
}

// Reads the field first, so the calculator starts from what has been typed. Nothing is copied back
// from it here. Without a currency object the button only returns the focus to the field.
void CCheckOutDlg::OnCalculator() {
    if (!UpdateData(TRUE)) return;
    if (currency_) {
        CCashCalcDlg calculator(currency_, CY{m_cyReceived}, this);
        calculator.DoModal();
    }
    GetDlgItem(IDC_CHECK_OUT_RECEIVED)->setFocus();
}

void CCheckOutDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The operator types the change given back as a positive amount.
    const std::int64_t sent = reply_.CashPay.IsNegative() ? -m_cyReceived : m_cyReceived;
    requestbody::CheckOut checkOut;
    checkOut.UserID = userID_;
    // The sums of the reply go back to the server as they came; FactCash alone comes from the
    // operator.
    checkOut.CashIncome = reply_.CashIncome;
    checkOut.Computer = reply_.Charge;
    checkOut.Service = reply_.Service;
    checkOut.CashPay = reply_.CashPay;
    checkOut.FactCash = Money::FromUnits(sent);
    if (Member()) {
        checkOut.RsvIncome = reply_.RsvIncome;
        checkOut.RsvRemain = reply_.StoredValue;
        checkOut.RsvChange = reply_.RsvPay;
        checkOut.DotAmount = reply_.Charge;
    }
    NetPacket request(CmdCheckOut);
    request.Put(checkOut);
    if (!SendResultRequest(*this, CmdCheckOut, request)) {
        EndDialog(IDCANCEL);
        return;
    }
    // The remark holds the sum due and the event the sum handed over, so a difference between them
    // can be read from the log.
    const std::string remark = "开始时间：" + text::FormatDate(reply_.BeginTm, "%Y/%m/%d_%H:%M") +
                               "，应收款：￥" + DeskMoneyText(reply_.CashPay.Units());
    log_.AppendDeskEvent(Record(userID_, DeskCheckOut, sent, remark));
    EndDialog(IDOK);
}

// ---- IDD 222 ----

CAddAdvPaymentDlg::CAddAdvPaymentDlg(std::string userID, const requestbody::AdvPaymentReply& reply,
                                     CWnd* parent)
    : CDialog(IDD_ADD_ADV_PAYMENT, parent), userID_(std::move(userID)), reply_(reply) {
    SetWindowText("增加预付款和更新定时");
    auto* column = new QVBoxLayout(Dialog());
    number_ = AddNumber(*this, column);
    for (const int id : {IDC_CURRENT_CASH, IDC_CURRENT_RSV}) {
        auto* label = new QLabel(Dialog());
        ui::SetControlId(label, id);
        column->addWidget(label);
    }
    auto* grid = new QGridLayout;
    auto* cash = AddEdit(Dialog(), grid, 0, "增加现金预付款", IDC_ADD_CASH);
    ui::LimitEditBytes(cash, 7);
    column->addLayout(grid);
    timer_ = std::make_unique<TimerKindButtons>(*this, TimerKindButtons::Package::None,
                                                "提醒时间(分钟)：(从现在起计算)");
    column->addWidget(timer_->Frame());
    auto* buttons = new QHBoxLayout;
    AddOkCancel(*this, buttons);
    column->addLayout(buttons);
    OnControlNotify(EN_CHANGE, IDC_ADD_CASH, [this] { OnChangeCash(); });
}

CAddAdvPaymentDlg::~CAddAdvPaymentDlg() = default;

BOOL CAddAdvPaymentDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowNumber(number_, userID_);
    SetDlgItemText(IDC_CURRENT_CASH, "目前有现金预付款：￥" + DeskMoneyText(reply_.Cash.Units()));
    SetDlgItemText(IDC_CURRENT_RSV, "目前有储值金预付款：￥" + DeskMoneyText(reply_.Rsv.Units()));
    m_cyCash = 0;
    // The reminder counts from now: it starts at 0 whatever the account had.
    m_nTimer = 0;
    timer_->Spin()->SetRange(0, 1440);
    // The kind of reminder is kept from the account, although the minutes start again.
    timer_->Select(reply_.TimerType);
    UpdateData(FALSE);
    GetDlgItem(IDC_ADD_CASH)->setFocus();
    return FALSE;
}

void CAddAdvPaymentDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_ADD_CASH, m_cyCash);
    DDX_Text(pDX, IDC_TIMER_MINUTES, m_nTimer);
    DDV_MinMaxInt(pDX, m_nTimer, 0, 1440);
}

// Resets a negative amount at once: -5 becomes 0. Text that does not parse stays as it is until
// OK.
void CAddAdvPaymentDlg::OnChangeCash() {
    const auto typed = text::ParseCurrencyText(GetDlgItemText(IDC_ADD_CASH));
    if (typed && *typed < 0) SetDlgItemText(IDC_ADD_CASH, "0");
}

// Sends nothing. It leaves the values in m_cyCash, m_nTimer and m_nTimerType, where
// RunAddAdvPayment reads them after DoModal.
void CAddAdvPaymentDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_nTimerType = timer_->Checked();
    EndDialog(IDOK);
}

// Asks the server for the current advances, lets the operator enter more, then sends the addition.
// A failure ends it with a message, a cancelled dialog without one. log may be null, in which case
// no desk event is written.
void RunAddAdvPayment(CWnd& owner, CTillornView* log, const std::string& userID) {
    NetPacket request(CmdGetAdvPayment), reply;
    request.Put(requestbody::NumberRequest{userID});
    if (ExchangeWaiting(CmdGetAdvPayment, request, &reply) != 0) {
        owner.MessageBox("无法连接服务器！", kCaptionNetwork, MB_OK | MB_ICONSTOP);
        return;
    }
    requestbody::AdvPaymentReply found;
    try {
        found = reply.Get<requestbody::AdvPaymentReply>();
    } catch (const text::EncodingError& error) {
        // A reply that cannot be read is no answer: nothing is shown of it.
        std::cerr << "Tillorn: the server's reply to 114 is not readable: " << error.what() << "\n";
        owner.MessageBox("无法连接服务器！", kCaptionNetwork, MB_OK | MB_ICONSTOP);
        return;
    }
    if (found.Status == 1) {
        owner.MessageBox("用户不存在！", ui::kCaptionError, MB_OK | MB_ICONSTOP);
        return;
    }
    if (found.Status != 0) {
        owner.MessageBox("用户类型错误！", ui::kCaptionError, MB_OK | MB_ICONSTOP);
        return;
    }
    CAddAdvPaymentDlg dialog(userID, found, &owner);
    if (dialog.DoModal() != IDOK) return;
    requestbody::AddAdvPayment add;
    add.UserID = userID;
    add.Cash = Money::FromUnits(dialog.m_cyCash);
    // The dialog takes cash only, so the stored-value part is sent as zero.
    add.Rsv = Money();
    add.TimerType = dialog.m_nTimerType;
    add.Minutes = dialog.m_nTimer;
    NetPacket addRequest(CmdAddAdvPayment);
    addRequest.Put(add);
    if (!SendResultRequest(owner, CmdAddAdvPayment, addRequest)) return;
    if (log) log->AppendDeskEvent(Record(userID, DeskAddAdvPayment, dialog.m_cyCash, {}));
    owner.MessageBox("操作完成！");
}
