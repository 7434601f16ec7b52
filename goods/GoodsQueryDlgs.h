// The conditions of the record queries: purchases, stock-takings and sales. An empty text, a
// zero number, zero dates and payment mode 0 each leave their condition out.
//
// (1) While "忽略日期条件" is checked both pickers are disabled and both dates are 0; else the
//     begin date is the first picker's day at 00:00:00.000, the end date the second's at
//     23:59:59.999.
// (2) A list whose first entry "全部" is chosen gives the empty text; anything else, picked or
//     typed, gives the text in the box.
#pragma once

#include <string>

#include "com/types.h"
#include "ui/dialog.h"

class QGridLayout;
class QWidget;

enum GoodsQueryDlgId : UINT {
    IDD_QUERY_STOCK = 143,
    IDD_QUERY_CHECK = 144,
    IDD_QUERY_SELL = 145,
    IDC_QUERY_BILL_ID = 1012,
    IDC_QUERY_PRINCIPAL = 1013,
    IDC_QUERY_VENDER = 1014,
    IDC_QUERY_BEGIN = 1029,
    IDC_QUERY_END = 1031,
    IDC_QUERY_IGNORE_DATES = 1032,
    IDC_QUERY_PUB_TITLE = 1039,
    IDC_QUERY_STOCK_ID = 1040,
    IDC_QUERY_COMMODITY = 1040,
    IDC_QUERY_CHECK_ID = 1041,
    IDC_QUERY_PAYMENT = 1041,
};

inline constexpr const char* kQueryAllText = "全部";

// The date range and the note every query dialog shows.
class CGoodsQueryDlg : public CDialog {
protected:
    CGoodsQueryDlg(UINT templateId, const char* caption, const char* dateGroup, CWnd* parent);

    // The grid the dialog's own conditions go into, above the dates.
    QGridLayout* Conditions() const { return conditions_; }
    BOOL OnInitDialog() override;
    // (1)
    void ExchangeDates(CDataExchange* pDX, DATE& begin, DATE& end);
    // (2)
    std::string ChosenText(int comboId) const;
    // The persons in charge of corvala.cfg after "全部", "全部" chosen.
    void FillPrincipals();
    // A number edit of at most 10 digits read as a 32-bit number, 0 when empty.
    void ExchangeNumber(CDataExchange* pDX, int id, LONG& number);

private:
    void ShowDateState();
    QGridLayout* conditions_;
};

class CQueryStockDlg : public CGoodsQueryDlg {
public:
    explicit CQueryStockDlg(CWnd* parent = nullptr);

    LONG m_nStockID = 0;
    std::string m_strPrincipal;
    std::string m_strBillID;
    std::string m_strVender;
    DATE m_BeginDate = 0;
    DATE m_EndDate = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CQueryCheckDlg : public CGoodsQueryDlg {
public:
    explicit CQueryCheckDlg(CWnd* parent = nullptr);

    LONG m_nCheckID = 0;
    std::string m_strPrincipal;
    DATE m_BeginDate = 0;
    DATE m_EndDate = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CQuerySellDlg : public CGoodsQueryDlg {
public:
    explicit CQuerySellDlg(CWnd* parent = nullptr);

    std::string m_strPubTitle;
    std::string m_strCommodityName;
    short m_nPaymentMode = 0;
    DATE m_BeginDutyDate = 0;
    DATE m_EndDutyDate = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
