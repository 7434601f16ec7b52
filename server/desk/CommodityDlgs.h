// Goods sold at the desk, and the logged-on user whose check-out pays for them.
//
// CBuyCommodityDlg serves the three ways of paying (PaymentMode): 1 cash at once, 2 a member's
// stored value at once (the balance caps the total), 3 booked to a logged-on user. Each good is
// priced with the buyer's user-type discount and cut to the fen; the rows, the records and the
// total all use that cut price, so the total is the sum of the rows. On "购买" (IDOK) the
// dialog has written the sale itself (modes 1 and 2: one sale record per row, one CheckOutID
// for the sale; mode 3: one goods row of the user per row) and m_TotalMoney is what the opener
// books (the cash income, the stored value or the user's service charge). IDCANCEL: nothing was
// written, also when the mode-3 user left before the sale.
//
//     CBuyCommodityDlg dialog(context, memberType, 2, memberID, balance, this);
//     if (dialog.DoModal() == IDOK) Book(dialog.m_TotalMoney);
//
// CSelectUserDlg asks for the number of a logged-on user; on IDOK m_strUserID holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/types.h"
#include "ui/dialog.h"

class CColorStatic;
class CListCtrl;
class CServerContext;

enum CommodityDlgId : UINT {
    IDD_BUY_COMMODITY = 254,
    IDD_SELECT_USER = 259,
    IDC_BUY_CANDIDATES = 1046,
    IDC_BUY_BOUGHT = 1246,
    IDC_BUY_ADD = 1132,
    IDC_BUY_REMOVE = 1133,
    IDC_BUY_TOTAL = 1092,
    IDC_SELECT_USER_ID = 1209,
};

class CBuyCommodityDlg : public CDialog {
public:
    // userType: the buyer's type, whose discount applies (empty in cash mode); paymentMode 1, 2
    // or 3; userID: the member (2) or user (3) number, empty in cash mode; rsvRemain: the
    // member's stored value (mode 2), 0 otherwise.
    CBuyCommodityDlg(CServerContext& context, std::string userType, std::int16_t paymentMode,
                     std::string userID, CY rsvRemain, CWnd* parent = nullptr);

    // The sum of the bought rows' prices; after IDOK the amount to book.
    CY m_TotalMoney{};

    void OnAddCommodity();
    void OnRemoveCommodity();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowTotal();
    bool WriteSale();

    CServerContext& context_;
    std::string userType_;
    std::int16_t paymentMode_;
    std::string userID_;
    CY rsvRemain_;
    CListCtrl* candidates_;
    CListCtrl* bought_;
    CColorStatic* total_;
    // The prices as shown, row by row (the lists are never sorted).
    std::vector<CY> candidatePrices_;
    std::vector<CY> boughtPrices_;
};

class CSelectUserDlg : public CDialog {
public:
    explicit CSelectUserDlg(CServerContext& context, CWnd* parent = nullptr);

    std::string m_strUserID;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CServerContext& context_;
};
