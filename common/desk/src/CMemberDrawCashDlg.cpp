/*
 * Keeps the drawn amount and the displayed rest in step while the operator types, then checks the
 * amount again on OK. The shared member amount form supplies the layout, the opening state and the
 * tolerant reading of the edit; this class adds the limit given by Most().
 */
#include "desk/CMemberDrawCashDlg.h"

#include "desk/DeskAmounts.h"
#include "desk/MemberAmountForm.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

CMemberDrawCashDlg::CMemberDrawCashDlg(Ibus_CurrencyCPtr currency, _Connection* memberConnection,
                                       std::string memberID, CY balance, CWnd* parent)
    : CDialog(IDD_MEMBER_DRAW_CASH, parent),
      currency_(std::move(currency)),
      memberConnection_(memberConnection),
      memberID_(std::move(memberID)),
      balance_(balance) {
    SetWindowText("会员提取现金");
    BuildMemberAmountForm(*this, IDC_DRAW_GROUP,
                          {{"现有金额：", IDC_DRAW_BALANCE},
                           {"提取现金：", IDC_DRAW_AMOUNT, true},
                           {"剩余金额：", IDC_DRAW_REST}});
    OnControlNotify(EN_CHANGE, IDC_DRAW_AMOUNT, [this] { OnAmountChange(); });
}

BOOL CMemberDrawCashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Nothing is drawn yet, so the rest starts out equal to the balance.
    OpenMemberAmountForm(*this, currency_, memberConnection_.get(), IDC_DRAW_GROUP, memberID_,
                         balance_, {IDC_DRAW_BALANCE, IDC_DRAW_REST}, IDC_DRAW_AMOUNT);
    return FALSE;
}

void CMemberDrawCashDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_DRAW_AMOUNT, m_cyDrawMoney);
}

void CMemberDrawCashDlg::OnAmountChange() {
    const auto amount = TypedAmount(*this, IDC_DRAW_AMOUNT);
    if (!amount) return;
    m_cyDrawMoney = *amount;
    // With a balance of 50 yuan and 80 typed, 800000 exceeds 500000: the amount is cut to 500000
    // and the rest shows 0. A negative amount passes here and is refused only by OnOK.
    if (m_cyDrawMoney > Most()) {
        AfxMessageBox("提取现金不能多于储值金!");
        m_cyDrawMoney = Most();
        // Puts the cut amount into the edit; its change comes back here within the balance.
        SetDlgItemText(IDC_DRAW_AMOUNT, currency_.GetCYString(CY{m_cyDrawMoney}).utf8());
    }
    SetDlgItemText(IDC_DRAW_REST, desk::AmountText(currency_, CY{balance_.int64 - m_cyDrawMoney}));
}

void CMemberDrawCashDlg::OnOK() {
    // Reads the edit again with full validation, since unfinished text was skipped during typing.
    // This overwrites m_cyDrawMoney before the checks, so after a refusal it holds the refused
    // amount and counts only on IDOK.
    if (!UpdateData(TRUE)) return;
    // Less than nothing would pay the till into the card.
    if (RefuseBelowZero(*this, m_cyDrawMoney, IDC_DRAW_AMOUNT)) return;
    // Here an excess is refused and the typed text left standing, not cut as it is during typing.
    if (m_cyDrawMoney > Most()) {
        AfxMessageBox("提取现金不能多于储值金!");
        GetDlgItem(IDC_DRAW_AMOUNT)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
