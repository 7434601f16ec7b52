// The wizard that builds one new price scheme in four steps, in memory only: its match
// conditions (among those no scheme has), its name and base charges, its time-section and its
// cumulative-time discounts. The caller appends the scheme on ID_WIZFINISH and drops it
// otherwise.
//
// (1) The buttons: page 1 first shown Next (a disabled Finish alone when it has no candidate),
//     pages 2 and 3 first shown Next, page 3 left by Next Back+Finish, page 4 first shown
//     Back+Finish, page 4 left by Back Back+Next. A page shown again keeps the last buttons.
// (2) Each Next of page 1 makes the scheme's match items the rows checked then; the unchecked
//     rows leave the page's list and its candidates together.
// (3) Leaving page 3 or 4 checks the shown item's values first; a refusal keeps the page and
//     its buttons.
#pragma once

#include <string>
#include <vector>

#include "PriceSetting.h"
#include "ui/property_sheet.h"

class CListCtrl;
class CServerContext;
class CPriceSchemeWizardSheet;

enum WizardPageId : UINT {
    IDD_WIZARD_NAME = 163,
    IDD_WIZARD_CONDITION = 164,
    IDD_WIZARD_TMSEC = 166,
    IDD_WIZARD_TMSUM = 167,
    IDC_WIZARD_CONDITIONS = 1130,
    IDC_WIZARD_NAME = 1093,
    IDC_WIZARD_UNIT_PRICE = 1013,
    IDC_WIZARD_MIN_CHARGE = 1129,
    IDC_WIZARD_NIGHT_CHARGE = 1035,
    IDC_WIZARD_ITEMS = 1125,
    IDC_WIZARD_ADD = 1132,
    IDC_WIZARD_REMOVE = 1133,
    IDC_WIZARD_BEGIN_TM = 1039,
    IDC_WIZARD_END_TM = 1040,
    IDC_WIZARD_SECTION_RATE = 1041,
    IDC_WIZARD_MIN_TIME = 1054,
    IDC_WIZARD_MAX_TIME = 1055,
    IDC_WIZARD_SUM_RATE = 1128,
    IDC_WIZARD_SUM_NIGHT = 1014,
    IDC_WIZARD_SUM_SECTION = 1015,
};

class CWizardConditionPage : public CPropertyPage {
public:
    explicit CWizardConditionPage(CPriceSchemeWizardSheet& sheet);
    const std::vector<MatchItem>& Candidates() const { return candidates_; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

private:
    CPriceSchemeWizardSheet& wizard_;
    std::vector<MatchItem> candidates_;
    CListCtrl* list_;
    bool buttonsSet_ = false;
};

class CWizardNamePage : public CPropertyPage {
public:
    explicit CWizardNamePage(CPriceSchemeWizardSheet& sheet);

    std::string m_SchemeName;
    std::int64_t m_UnitPrice = 40000;
    std::int64_t m_MinCharge = 10000;
    std::int64_t m_NightMaxCharge = 150000;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnWizardNext() override;

private:
    CPriceSchemeWizardSheet& wizard_;
    bool buttonsSet_ = false;
};

class CWizardTmSecPage : public CPropertyPage {
public:
    explicit CWizardTmSecPage(CPriceSchemeWizardSheet& sheet);

protected:
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnWizardNext() override;

private:
    void ShowItem(int index);
    void OnAdd();
    void OnRemove();

    CPriceSchemeWizardSheet& wizard_;
    CListCtrl* list_;
    bool buttonsSet_ = false;
    int m_Days[7] = {};
    short m_BeginTm = 0;
    short m_EndTm = 0;
    short m_DiscountRate = 0;
};

class CWiazrdTmSumPage : public CPropertyPage {
public:
    explicit CWiazrdTmSumPage(CPriceSchemeWizardSheet& sheet);

protected:
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;

private:
    void ShowItem(int index);
    void OnAdd();
    void OnRemove();
    void TakeFlag();

    CPriceSchemeWizardSheet& wizard_;
    CListCtrl* list_;
    bool buttonsSet_ = false;
    short m_MinTime = 0;
    short m_MaxTime = 0;
    short m_DiscountRate = 0;
};

class CPriceSchemeWizardSheet : public CPropertySheet {
public:
    CPriceSchemeWizardSheet(const std::string& caption, const CServerContext& context,
                            CWnd* parent = nullptr);
    ~CPriceSchemeWizardSheet() override;

    // Set by the caller before DoModal; the sheet owns neither.
    const CPriceSetting* m_pPriceSetting = nullptr;
    CSchemeSetting* m_pScheme = nullptr;

    const CServerContext& Context() const { return context_; }

private:
    const CServerContext& context_;
    CWizardConditionPage conditionPage_;
    CWizardNamePage namePage_;
    CWizardTmSecPage tmSecPage_;
    CWiazrdTmSumPage tmSumPage_;
};
