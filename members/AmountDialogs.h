// The member program's amount dialogs: the stored value added to a member (147); the cash a
// member takes out is common/desk's CMemberDrawCashDlg (278), shared with the server's desk.
// Neither writes anything: the frame books what they return.
#pragma once

#include <cstdint>
#include <string>

#include "com/types.h"
#include "desk/CMemberDrawCashDlg.h"
#include "ui/dialog.h"

enum AddMoneyDlgId : UINT {
    IDD_ADD_MONEY = 147,
    IDC_ADD_MONEY_GROUP = 1000,
    IDC_ADD_MONEY_AMOUNT = 1001,
    IDC_ADD_MONEY_BALANCE = 1017,
    IDC_ADD_MONEY_AFTER = 1018,
};

class CAddMoneyDlg : public CDialog {
public:
    CAddMoneyDlg(std::string memberID, CY balance, CWnd* parent = nullptr);

    // After OK: the amount added, in ten-thousandths; zero is allowed.
    std::int64_t m_cyAddMoney = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnAmountChange();

    std::string memberID_;
    CY balance_;
};
