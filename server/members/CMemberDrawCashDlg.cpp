/*
 * Asks how much of a member's stored money to pay out, and shows the remainder while the amount is
 * typed. The constructor builds the controls and gives them their ids; the other methods reach
 * them through those ids. OnAmountChange() keeps m_cyDrawMoney and the remainder in step with the
 * edit, and OnOK() reads and checks the amount once more before closing. No money is booked here:
 * the amount is left in m_cyDrawMoney.
 */
#include "CMemberDrawCashDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "DeskButtons.h"
#include "HarroletPtr.h"
#include "desk/DeskAmounts.h"
#include "text/money.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

CMemberDrawCashDlg::CMemberDrawCashDlg(CServerContext& context, std::string memberID, CY balance,
                                       CWnd* parent)
    : CDialog(IDD_MEMBER_DRAW_CASH, parent),
      context_(context),
      memberID_(std::move(memberID)),
      balance_(balance) {
    SetWindowText("会员提取现金");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox(Dialog());
    ui::SetControlId(group, IDC_DRAW_GROUP);
    auto* grid = new QGridLayout(group);
    auto value = [&](int row, const char* label, UINT id) {
        grid->addWidget(new QLabel(label, group), row, 0);
        auto* shown = new QLabel(group);
        ui::SetControlId(shown, id);
        grid->addWidget(shown, row, 1);
    };
    value(0, "现有金额：", IDC_DRAW_BALANCE);
    grid->addWidget(new QLabel("提取现金：", group), 1, 0);
    auto* amount = new QLineEdit(group);
    ui::SetControlId(amount, IDC_DRAW_AMOUNT);
    grid->addWidget(amount, 1, 1);
    value(2, "剩余金额：", IDC_DRAW_REST);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
    OnControlNotify(EN_CHANGE, IDC_DRAW_AMOUNT, [this] { OnAmountChange(); });
}

BOOL CMemberDrawCashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string balance = desk::AmountText(context_.CurrencyUtil, balance_);
    SetDlgItemText(IDC_DRAW_BALANCE, balance);
    SetDlgItemText(IDC_DRAW_REST, balance);
    const std::string name = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                                 .GetName(memberID_, context_.ConnMember.get())
                                 .utf8();
    // The casts are unchecked; they hold because the constructor gave these ids to a QGroupBox and
    // a QLineEdit.
    static_cast<QGroupBox*>(GetDlgItem(IDC_DRAW_GROUP))
        ->setTitle(QString::fromStdString("会员 " + memberID_ + " " + name));
    static_cast<QLineEdit*>(GetDlgItem(IDC_DRAW_AMOUNT))->setMaxLength(8);
    GetDlgItem(IDC_DRAW_AMOUNT)->setFocus();
    return FALSE;
}

void CMemberDrawCashDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_DRAW_AMOUNT, m_cyDrawMoney);
}

void CMemberDrawCashDlg::OnAmountChange() {
    // Read quietly while typing; OK validates.
    const std::string typed = GetDlgItemText(IDC_DRAW_AMOUNT);
    // An empty edit counts as zero, so the remainder returns to the full balance. Text that does
    // not parse leaves the last amount and remainder standing.
    const auto amount =
        typed.empty() ? std::optional<std::int64_t>(0) : text::ParseCurrencyText(typed);
    if (!amount) return;
    m_cyDrawMoney = *amount;
    // Amounts are CY integers in ten-thousandths. With a limit of 50.00 (500000), typing 80 gives
    // 800000, which is cut to 500000 after the message.
    if (m_cyDrawMoney > Most()) {
        AfxMessageBox("提取现金不能多于储值金!");
        m_cyDrawMoney = Most();
        // Puts the cut amount into the edit; its change comes back here within the balance.
        SetDlgItemText(IDC_DRAW_AMOUNT,
                       context_.CurrencyUtil.GetCYString(CY{m_cyDrawMoney}).utf8());
    }
    SetDlgItemText(IDC_DRAW_REST,
                   desk::AmountText(context_.CurrencyUtil, CY{balance_.int64 - m_cyDrawMoney}));
}

void CMemberDrawCashDlg::OnOK() {
    // Takes the amount from the edit again, since text that OnAmountChange() could not parse has
    // left an older value in m_cyDrawMoney.
    if (!UpdateData(TRUE)) return;
    // Less than nothing would pay the till into the card.
    if (m_cyDrawMoney < 0) {
        AfxMessageBox("金额不能小于零！");
        GetDlgItem(IDC_DRAW_AMOUNT)->setFocus();
        return;
    }
    if (m_cyDrawMoney > Most()) {
        AfxMessageBox("提取现金不能多于储值金!");
        GetDlgItem(IDC_DRAW_AMOUNT)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
