// The price page "收费标准" of the settings sheet: the general price parameters and the schemes
// with their match conditions and discounts, edited in a CPriceSetting loaded when the page is
// first shown and saved by OK or Apply.
//
// (1) A change of a control is written into the object it shows only when the whole page passes
//     its checks; otherwise the standard notice is shown and nothing is written.
// (2) The current scheme and items are indices into the CPriceSetting, -1 for none; a value
//     edited while there is none is dropped.
// (3) Adding and removing change the CPriceSetting at once but do not mark the page; an empty
//     file gets the two default schemes, written as soon as they are made.
#pragma once

#include <cstdint>
#include <string>

#include "PriceSetting.h"
#include "ui/property_sheet.h"

class CServerContext;
class CListCtrl;

enum ChargeSettingPageId : UINT {
    IDD_CHARGE_SETTING = 151,
    IDC_PRECISION_DEGREE = 1109,
    IDC_ADVANCE = 1125,
    IDC_CARRY_AMOUNT = 1043,
    IDC_NIGHT_BEGIN = 1110,
    IDC_NIGHT_END = 1111,
    IDC_SPIN_NIGHT_BEGIN = 1134,
    IDC_SPIN_NIGHT_END = 1007,
    IDC_PRICE_TEST = 1026,
    IDC_ADD_WIZARD = 1059,
    IDC_REMOVE_SCHEME = 1112,
    IDC_SCHEME_LIST = 1116,
    IDC_MATCH_CAPTION = 1117,
    IDC_ADD_MATCH = 1113,
    IDC_REMOVE_MATCH = 1114,
    IDC_MATCH_LIST = 1115,
    IDC_DETAILS_GROUP = 1118,
    IDC_SCHEME_NAME = 1093,
    IDC_UNIT_PRICE = 1013,
    IDC_MIN_CHARGE = 1119,
    IDC_NIGHT_CHARGE = 1035,
    IDC_SUM_NIGHT = 1120,
    IDC_SUM_SECTION = 1121,
    IDC_SECTION_LIST = 1107,
    IDC_ADD_SECTION = 1022,
    IDC_REMOVE_SECTION = 1023,
    IDC_PAGE_BEGIN_TM = 1039,
    IDC_PAGE_END_TM = 1040,
    IDC_PAGE_SECTION_RATE = 1041,
    IDC_SUM_LIST = 1108,
    IDC_ADD_SUM = 1024,
    IDC_REMOVE_SUM = 1025,
    IDC_PAGE_MIN_TIME = 1054,
    IDC_PAGE_MAX_TIME = 1055,
    IDC_PAGE_SUM_RATE = 1056,
};

class CChargeSettingPage : public CPropertyPage {
public:
    enum ClearFlags { ClearScheme = 1, ClearTmSection = 2, ClearTmSum = 4, ClearAll = 7 };

    explicit CChargeSettingPage(CServerContext& context);

    CPriceSetting& Setting() { return setting_; }
    int CurrentScheme() const { return scheme_; }
    int CurrentTmSection() const { return section_; }
    int CurrentTmSum() const { return sum_; }

    void ShowScheme(int index);
    void ClearDetails(int flags);
    void AddDefaultSchemes();
    void OnAddWizard();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CSchemeSetting* Scheme() const { return setting_.Scheme(scheme_); }
    void ShowTmSection(int index);
    void ShowTmSum(int index);
    void EnableSchemeControls(bool enable);
    void EnableTmSectionControls(bool enable);
    void EnableTmSumControls(bool enable);
    // (1): the control id that changed.
    void TakeEdit(int id);

    void OnSchemeClick(int row);
    void OnRemoveScheme();
    void OnAddMatch();
    void OnRemoveMatch();
    void OnAddTmSection();
    void OnRemoveTmSection();
    void OnAddTmSum();
    void OnRemoveTmSum();
    void OnPriceTest();

    CServerContext& context_;
    CPriceSetting setting_;
    int scheme_ = -1;
    int section_ = -1;
    int sum_ = -1;

    int m_PrecisionIndex = 3;
    int m_AdvanceIndex = 3;
    int m_CarryIndex = 4;
    short m_NightBegin = 0;
    short m_NightEnd = 0;
    std::string m_SchemeName;
    std::int64_t m_UnitPrice = 0;
    std::int64_t m_MinCharge = 0;
    std::int64_t m_NightMaxCharge = 0;
    int m_SumNight = 0;
    int m_SumSection = 0;
    std::string m_MatchCaption;
    int m_Days[7] = {};  // by mask bit: Sunday first
    short m_BeginTm = 0;
    short m_EndTm = 0;
    short m_SectionRate = 0;
    short m_MinTime = 0;
    short m_MaxTime = 0;
    short m_SumRate = 0;

    CListCtrl* schemeList_;
    CListCtrl* matchList_;
    CListCtrl* sectionList_;
    CListCtrl* sumList_;
};
