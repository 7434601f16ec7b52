// The three small dialogs that collect one new item of a price scheme. They check only their
// own input; the scheme judges conflicts. The spins' ranges differ from the validation on
// purpose: a rate up to 500 may be typed though the arrows stop at 100.
#pragma once

#include <vector>

#include "PriceSetting.h"
#include "ui/dialog.h"

class CListCtrl;
class CServerContext;

enum PriceItemDialogId : UINT {
    IDD_ADD_MATCH_ITEM = 184,
    IDD_ADD_TM_SECTION = 186,
    IDD_ADD_TM_SUM = 187,
    IDC_ADD_ITEM_LIST = 1125,
    IDC_BEGIN_TM = 1039,
    IDC_END_TM = 1040,
    IDC_SECTION_RATE = 1041,
    IDC_SPIN_BEGIN = 1126,
    IDC_SPIN_END = 1007,
    IDC_SPIN_RATE = 1008,
    IDC_MIN_TIME = 1054,
    IDC_MAX_TIME = 1055,
    IDC_SUM_RATE = 1128,
    IDC_SPIN_MIN = 1127,
    IDC_SUNDAY = 1021,
    IDC_MONDAY = 1122,
    IDC_TUESDAY = 1123,
    IDC_WEDNESDAY = 1124,
    IDC_THURSDAY = 1018,
    IDC_FRIDAY = 1019,
    IDC_SATURDAY = 1020,
};

// The rows shown for a match item: user type, machine-type name, use-mode name.
void FillMatchItemRow(CListCtrl* list, int row, const MatchItem& item,
                      const CServerContext& context);

class CAddMatchItemDlg : public CDialog {
public:
    // After OK the list holds the checked candidates only, in their order; Cancel keeps it.
    CAddMatchItemDlg(std::vector<MatchItem>& candidates, const CServerContext& context,
                     CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<MatchItem>& candidates_;
    const CServerContext& context_;
    CListCtrl* list_;
};

class CAddTmSectionDiscountDlg : public CDialog {
public:
    explicit CAddTmSectionDiscountDlg(CWnd* parent = nullptr);

    short m_BeginTm = 0;
    short m_EndTm = 0;
    short m_DiscountRate = 100;
    int m_Sunday = 1, m_Monday = 1, m_Tuesday = 1, m_Wednesday = 1, m_Thursday = 1, m_Friday = 1,
        m_Saturday = 1;

    // The item of the values: Sunday bit 0 .. Saturday bit 6.
    TmSectionDiscount Item() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CAddTmSumDiscountDlg : public CDialog {
public:
    explicit CAddTmSumDiscountDlg(CWnd* parent = nullptr);

    short m_MinTime = 0;
    short m_MaxTime = 0;
    short m_DiscountRate = 100;

    TmSumDiscount Item() const { return {m_MinTime, m_MaxTime, m_DiscountRate}; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
