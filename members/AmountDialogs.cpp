/*
 * Asks for an amount to add to a member's stored value and shows the resulting balance while the
 * user types. Each change of the edit field updates m_cyAddMoney and the sum; OK runs the data
 * exchange again and closes only with an amount that is not below zero.
 */
#include "AmountDialogs.h"

#include "CDatabaseHolder.h"
#include "desk/DeskAmounts.h"
#include "desk/MemberAmountForm.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

CAddMoneyDlg::CAddMoneyDlg(std::string memberID, CY balance, CWnd* parent)
    : CDialog(IDD_ADD_MONEY, parent), memberID_(std::move(memberID)), balance_(balance) {
    SetWindowText("增加金额");
    BuildMemberAmountForm(*this, IDC_ADD_MONEY_GROUP,
                          {{"现有金额：", IDC_ADD_MONEY_BALANCE},
                           {"增加金额：", IDC_ADD_MONEY_AMOUNT, true},
                           {"剩余金额：", IDC_ADD_MONEY_AFTER}});
    OnControlNotify(EN_CHANGE, IDC_ADD_MONEY_AMOUNT, [this] { OnAmountChange(); });
}

BOOL CAddMoneyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    OpenMemberAmountForm(*this, theHolder.m_pCurrency, nullptr, IDC_ADD_MONEY_GROUP, memberID_,
                         balance_, {IDC_ADD_MONEY_BALANCE, IDC_ADD_MONEY_AFTER},
                         IDC_ADD_MONEY_AMOUNT);
    // FALSE tells the framework not to set the focus itself.
    return FALSE;
}

void CAddMoneyDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_ADD_MONEY_AMOUNT, m_cyAddMoney);
}

void CAddMoneyDlg::OnAmountChange() {
    const auto amount = TypedAmount(*this, IDC_ADD_MONEY_AMOUNT);
    if (!amount) return;
    m_cyAddMoney = *amount;
    // Works in ten-thousandths: a balance of 500000 (50.00) plus 200000 (20.00) shows 700000 as
    // 70.00.
    SetDlgItemText(IDC_ADD_MONEY_AFTER,
                   desk::AmountText(theHolder.m_pCurrency, CY{balance_.int64 + m_cyAddMoney}));
}

void CAddMoneyDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (RefuseBelowZero(*this, m_cyAddMoney, IDC_ADD_MONEY_AMOUNT)) return;
    EndDialog(IDOK);
}
