// The amount a member takes out of the stored value in cash, at the server's desk and in the
// member program. The dialog shows the balance and what is left, cuts an amount above the
// balance to the balance, refuses an amount below zero, and writes nothing: on IDOK
// m_cyDrawMoney (ten-thousandths) is what the caller pays out and books.
//
//     CMemberDrawCashDlg dialog(currency, memberConnection, memberID, balance, this);
//     if (dialog.DoModal() == IDOK) PayOut(CY{dialog.m_cyDrawMoney});
#pragma once

#include <cstdint>
#include <string>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/dialog.h"

enum MemberDrawCashDlgId : UINT {
    IDD_MEMBER_DRAW_CASH = 278,
    IDC_DRAW_BALANCE = 1017,
    IDC_DRAW_REST = 1018,
    IDC_DRAW_GROUP = 1092,
    IDC_DRAW_AMOUNT = 1328,
};

class CMemberDrawCashDlg : public CDialog {
public:
    // memberConnection: where the member's name for the group's title is read; none names the
    // number alone.
    CMemberDrawCashDlg(Ibus_CurrencyCPtr currency, _Connection* memberConnection,
                       std::string memberID, CY balance, CWnd* parent = nullptr);

    std::int64_t m_cyDrawMoney = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnAmountChange();
    // The most that can be taken: the balance, nothing of a balance at or below zero.
    std::int64_t Most() const { return balance_.int64 > 0 ? balance_.int64 : 0; }

    Ibus_CurrencyCPtr currency_;
    _ConnectionPtr memberConnection_;
    std::string memberID_;
    CY balance_;
};
