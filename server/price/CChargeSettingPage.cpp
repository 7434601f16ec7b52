#include "CChargeSettingPage.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AddItemDialogs.h"
#include "CPriceSchemeWizardSheet.h"
#include "CPriceTestDlg.h"
#include "CServerContext.h"
#include "PriceDialogParts.h"
#include "StringTable.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

using namespace price_ui;

namespace {

constexpr const char* kGuidance =
    "收费标准由全局参数和一系列价格方案组成；每套价格方案有一条或多条匹配条件，每条匹配条件包括"
    "“用户类型”、“机器类型”和“使用方式”。价格方案集必须覆盖所有匹配条件。\n"
    "系统默认提供了最常用的2套价格方案；详细设置方法请参见帮助文档；有疑问请与本公司联系！";

constexpr int kSchemeEdits[] = {IDC_UNIT_PRICE, IDC_MIN_CHARGE, IDC_NIGHT_CHARGE, IDC_SCHEME_NAME};
constexpr int kSchemeButtons[] = {IDC_REMOVE_SCHEME, IDC_ADD_MATCH,      IDC_REMOVE_MATCH,
                                  IDC_ADD_SECTION,   IDC_REMOVE_SECTION, IDC_ADD_SUM,
                                  IDC_REMOVE_SUM,    IDC_SUM_NIGHT,      IDC_SUM_SECTION};
constexpr int kSectionEdits[] = {IDC_PAGE_BEGIN_TM, IDC_PAGE_END_TM, IDC_PAGE_SECTION_RATE};
constexpr int kSumEdits[] = {IDC_PAGE_MIN_TIME, IDC_PAGE_MAX_TIME, IDC_PAGE_SUM_RATE};

CComboBox* Combo(int id, QWidget* parent) {
    auto* combo = new CComboBox(parent);
    ui::SetControlId(combo, id);
    return combo;
}

void Labelled(QGridLayout* grid, int row, int column, const char* label, QWidget* field) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), field->parentWidget()), row, column);
    grid->addWidget(field, row, column + 1);
}

CSchemeSetting DefaultScheme(const char* name, std::int64_t unitPrice, std::int64_t minCharge,
                             std::int64_t nightCharge, const std::string& userType,
                             std::int16_t useMode) {
    CSchemeSetting scheme;
    scheme.General = {name, CY{unitPrice}, CY{minCharge}, CY{nightCharge}, 3};
    scheme.AddMatchItem(MatchItem{0, userType, useMode});
    scheme.AddTmSectionDiscount(TmSectionDiscount{127, 23, 7, 80});
    scheme.AddTmSectionDiscount(TmSectionDiscount{127, 7, 12, 60});
    scheme.AddTmSumDiscount(TmSumDiscount{180, 360, 80});
    scheme.AddTmSumDiscount(TmSumDiscount{360, 1440, 60});
    return scheme;
}

}  // namespace

CChargeSettingPage::CChargeSettingPage(CServerContext& context)
    : CPropertyPage(IDD_CHARGE_SETTING, "收费标准"), context_(context), setting_(context) {
    QWidget* page = Dialog();
    auto* layout = new QGridLayout(page);

    auto* general = new QGroupBox("全局参数", page);
    auto* generalGrid = new QGridLayout(general);
    Labelled(generalGrid, 0, 0, "普通用户\n计价单位：", Combo(IDC_PRECISION_DEGREE, general));
    Labelled(generalGrid, 1, 0, "会员用户\n计价单位：", Combo(IDC_ADVANCE, general));
    Labelled(generalGrid, 2, 0, "进位舍入：", Combo(IDC_CARRY_AMOUNT, general));
    layout->addWidget(general, 0, 0);

    auto* night = new QGroupBox("包夜时间(点，提示：相等表示无包夜时间)", page);
    auto* nightGrid = new QGridLayout(night);
    QLineEdit* nightBegin = Edit(*this, IDC_NIGHT_BEGIN, night);
    QLineEdit* nightEnd = Edit(*this, IDC_NIGHT_END, night);
    Labelled(nightGrid, 0, 0, "开始：", nightBegin);
    nightGrid->addWidget(Spin(*this, IDC_SPIN_NIGHT_BEGIN, nightBegin, 0, 23, night), 0, 2);
    Labelled(nightGrid, 0, 3, "结束：", nightEnd);
    nightGrid->addWidget(Spin(*this, IDC_SPIN_NIGHT_END, nightEnd, 0, 23, night), 0, 5);
    layout->addWidget(night, 1, 0);

    auto* guidance = new QGroupBox("设置指导", page);
    auto* guidanceLayout = new QVBoxLayout(guidance);
    auto* guidanceText = new QLabel(QString::fromUtf8(kGuidance), guidance);
    guidanceText->setWordWrap(true);
    guidanceLayout->addWidget(guidanceText);
    guidanceLayout->addWidget(Button(*this, IDC_PRICE_TEST, "测试设置...", guidance));
    layout->addWidget(guidance, 2, 0);

    auto* schemes = new QVBoxLayout;
    auto* schemeHead = new QHBoxLayout;
    schemeHead->addWidget(new QLabel("价格方案集：", page));
    schemeHead->addWidget(Button(*this, IDC_ADD_WIZARD, "添加向导"));
    schemeHead->addWidget(Button(*this, IDC_REMOVE_SCHEME, "-"));
    schemes->addLayout(schemeHead);
    schemeList_ = List(*this, IDC_SCHEME_LIST);
    schemes->addWidget(schemeList_);
    auto* matchHead = new QHBoxLayout;
    auto* matchCaption = new QLabel("价格方案匹配条件：", page);
    ui::SetControlId(matchCaption, IDC_MATCH_CAPTION);
    matchHead->addWidget(matchCaption);
    matchHead->addWidget(Button(*this, IDC_ADD_MATCH, "+"));
    matchHead->addWidget(Button(*this, IDC_REMOVE_MATCH, "-"));
    schemes->addLayout(matchHead);
    matchList_ = List(*this, IDC_MATCH_LIST);
    schemes->addWidget(matchList_);
    layout->addLayout(schemes, 0, 1, 3, 1);

    auto* details = new QGroupBox("价格方案详细设置", page);
    ui::SetControlId(details, IDC_DETAILS_GROUP);
    auto* detailsGrid = new QGridLayout(details);
    auto* name = Edit(*this, IDC_SCHEME_NAME, details);
    name->setReadOnly(true);
    Labelled(detailsGrid, 0, 0, "方案名称：", name);
    Labelled(detailsGrid, 0, 2, "单价(元/小时)：", Edit(*this, IDC_UNIT_PRICE, details));
    Labelled(detailsGrid, 1, 0, "最低收费(元)：", Edit(*this, IDC_MIN_CHARGE, details));
    Labelled(detailsGrid, 1, 2, "包夜收费(元)：", Edit(*this, IDC_NIGHT_CHARGE, details));
    auto* sumRule = new QGroupBox("累计时间优惠判断条件", details);
    auto* sumRuleLayout = new QHBoxLayout(sumRule);
    sumRuleLayout->addWidget(Check(*this, IDC_SUM_NIGHT, "包括包夜时间段", sumRule));
    sumRuleLayout->addWidget(Check(*this, IDC_SUM_SECTION, "包括时段优惠时间段", sumRule));
    detailsGrid->addWidget(sumRule, 2, 0, 1, 4);

    auto* section = new QGroupBox("时段优惠", details);
    auto* sectionGrid = new QGridLayout(section);
    sectionList_ = List(*this, IDC_SECTION_LIST, section);
    sectionGrid->addWidget(sectionList_, 0, 0, 4, 1);
    sectionGrid->addWidget(Button(*this, IDC_ADD_SECTION, "+", section), 0, 1);
    sectionGrid->addWidget(Button(*this, IDC_REMOVE_SECTION, "-", section), 1, 1);
    auto* days = new QGridLayout;
    int column = 0;
    for (const WeekdayBox& box : kWeekdayBoxes)
        days->addWidget(Check(*this, box.id, box.text, section), column / 4, column % 4), ++column;
    sectionGrid->addLayout(days, 0, 2, 2, 2);
    Labelled(sectionGrid, 2, 2, "开始时间：", Edit(*this, IDC_PAGE_BEGIN_TM, section));
    Labelled(sectionGrid, 3, 2, "结束时间：", Edit(*this, IDC_PAGE_END_TM, section));
    Labelled(sectionGrid, 4, 2, "折扣率(%)：", Edit(*this, IDC_PAGE_SECTION_RATE, section));
    detailsGrid->addWidget(section, 3, 0, 1, 4);

    auto* sum = new QGroupBox("累计时间优惠", details);
    auto* sumGrid = new QGridLayout(sum);
    sumList_ = List(*this, IDC_SUM_LIST, sum);
    sumGrid->addWidget(sumList_, 0, 0, 3, 1);
    sumGrid->addWidget(Button(*this, IDC_ADD_SUM, "+", sum), 0, 1);
    sumGrid->addWidget(Button(*this, IDC_REMOVE_SUM, "-", sum), 1, 1);
    Labelled(sumGrid, 0, 2, "累计时间下限(分钟)：", Edit(*this, IDC_PAGE_MIN_TIME, sum));
    Labelled(sumGrid, 1, 2, "累计时间上限(分钟)：", Edit(*this, IDC_PAGE_MAX_TIME, sum));
    Labelled(sumGrid, 2, 2, "折扣率(%)：", Edit(*this, IDC_PAGE_SUM_RATE, sum));
    detailsGrid->addWidget(sum, 4, 0, 1, 4);
    layout->addWidget(details, 0, 2, 3, 1);

    OnCommandId(IDC_PRICE_TEST, [this] { OnPriceTest(); });
    OnCommandId(IDC_ADD_WIZARD, [this] { OnAddWizard(); });
    OnCommandId(IDC_REMOVE_SCHEME, [this] { OnRemoveScheme(); });
    OnCommandId(IDC_ADD_MATCH, [this] { OnAddMatch(); });
    OnCommandId(IDC_REMOVE_MATCH, [this] { OnRemoveMatch(); });
    OnCommandId(IDC_ADD_SECTION, [this] { OnAddTmSection(); });
    OnCommandId(IDC_REMOVE_SECTION, [this] { OnRemoveTmSection(); });
    OnCommandId(IDC_ADD_SUM, [this] { OnAddTmSum(); });
    OnCommandId(IDC_REMOVE_SUM, [this] { OnRemoveTmSum(); });
    for (int id : {IDC_PRECISION_DEGREE, IDC_ADVANCE, IDC_CARRY_AMOUNT})
        OnControlNotify(CBN_SELCHANGE, static_cast<UINT>(id), [this, id] { TakeEdit(id); });
    for (int id : {IDC_NIGHT_BEGIN, IDC_NIGHT_END, IDC_UNIT_PRICE, IDC_MIN_CHARGE, IDC_NIGHT_CHARGE,
                   IDC_PAGE_BEGIN_TM, IDC_PAGE_END_TM, IDC_PAGE_SECTION_RATE, IDC_PAGE_MIN_TIME,
                   IDC_PAGE_MAX_TIME, IDC_PAGE_SUM_RATE})
        OnControlNotify(EN_CHANGE, static_cast<UINT>(id), [this, id] { TakeEdit(id); });
    for (int id : {IDC_SUM_NIGHT, IDC_SUM_SECTION})
        OnControlNotify(BN_CLICKED, static_cast<UINT>(id), [this, id] { TakeEdit(id); });
    for (const WeekdayBox& box : kWeekdayBoxes)
        OnControlNotify(BN_CLICKED, static_cast<UINT>(box.id),
                        [this, id = box.id] { TakeEdit(id); });
    schemeList_->onClick = [this](int row) { OnSchemeClick(row); };
    sectionList_->onClick = [this](int row) {
        if (row >= 0) ShowTmSection(row);
    };
    sumList_->onClick = [this](int row) {
        if (row >= 0) ShowTmSum(row);
    };
}

BOOL CChargeSettingPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int id : {IDC_PRECISION_DEGREE, IDC_ADVANCE}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        for (unsigned text : {IDS_UNIT_HALF_YUAN, IDS_UNIT_FEN, IDS_UNIT_JIAO, IDS_UNIT_YUAN})
            combo->AddString(LoadResourceString(text));
    }
    GiveIcon(schemeList_, PriceIcon::Scheme);
    GiveIcon(matchList_, PriceIcon::MatchItem);
    GiveIcon(sectionList_, PriceIcon::TmSection);
    GiveIcon(sumList_, PriceIcon::TmSum);
    for (CListCtrl* list : {schemeList_, sectionList_, sumList_}) {
        list->SetView(LV_VIEW_SMALLICON);
        list->SetSingleSelection(true);
        list->InsertColumn(0, "", LVCFMT_LEFT, 120);
    }
    matchList_->SetSingleSelection(true);
    matchList_->InsertColumn(0, "用户类型", LVCFMT_LEFT, 126);
    matchList_->InsertColumn(1, "机器类型编码", LVCFMT_LEFT, 126);
    matchList_->InsertColumn(2, "使用方式", LVCFMT_LEFT, 133);
    matchList_->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    auto* carry = static_cast<CComboBox*>(GetDlgItem(IDC_CARRY_AMOUNT));
    for (int digit = 1; digit <= 9; ++digit)
        carry->AddString("满" + std::to_string(digit) + "进位");

    setting_.LoadPriceGeneral();
    if (setting_.SchemeCount() == 0) AddDefaultSchemes();

    m_PrecisionIndex = setting_.General.PrecisionDegree - 1;
    m_AdvanceIndex = setting_.Advance - 1;
    m_CarryIndex = setting_.General.CarryAmount - 1;
    m_NightBegin = setting_.General.NightBegin;
    m_NightEnd = setting_.General.NightEnd;
    ClearDetails(ClearAll);
    for (int i = 0; i < setting_.SchemeCount(); ++i)
        schemeList_->InsertItem(i, setting_.Scheme(i)->General.SchemeName, 0);
    if (setting_.SchemeCount() > 0) {
        schemeList_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ShowScheme(0);
    }
    GetDlgItem(IDC_PRECISION_DEGREE)->setFocus();
    UpdateData(FALSE);
    return FALSE;
}

void CChargeSettingPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PRECISION_DEGREE, m_PrecisionIndex);
    DDX_CBIndex(pDX, IDC_ADVANCE, m_AdvanceIndex);
    DDX_CBIndex(pDX, IDC_CARRY_AMOUNT, m_CarryIndex);
    DDX_Text(pDX, IDC_NIGHT_BEGIN, m_NightBegin);
    DDV_MinMaxShort(pDX, m_NightBegin, 0, 23);
    DDX_Text(pDX, IDC_NIGHT_END, m_NightEnd);
    DDV_MinMaxShort(pDX, m_NightEnd, 0, 23);
    DDX_Text(pDX, IDC_SCHEME_NAME, m_SchemeName);
    DDV_MaxChars(pDX, m_SchemeName, 16);
    DDX_Currency(pDX, IDC_UNIT_PRICE, m_UnitPrice);
    DDX_Currency(pDX, IDC_MIN_CHARGE, m_MinCharge);
    DDX_Currency(pDX, IDC_NIGHT_CHARGE, m_NightMaxCharge);
    DDX_Check(pDX, IDC_SUM_NIGHT, m_SumNight);
    DDX_Check(pDX, IDC_SUM_SECTION, m_SumSection);
    DDX_Text(pDX, IDC_MATCH_CAPTION, m_MatchCaption);
    for (const WeekdayBox& box : kWeekdayBoxes) DDX_Check(pDX, box.id, m_Days[box.bit]);
    DDX_Text(pDX, IDC_PAGE_BEGIN_TM, m_BeginTm);
    DDV_MinMaxShort(pDX, m_BeginTm, 0, 23);
    DDX_Text(pDX, IDC_PAGE_END_TM, m_EndTm);
    DDV_MinMaxShort(pDX, m_EndTm, 0, 23);
    DDX_Text(pDX, IDC_PAGE_SECTION_RATE, m_SectionRate);
    DDV_MinMaxShort(pDX, m_SectionRate, 0, 500);
    DDX_Text(pDX, IDC_PAGE_MIN_TIME, m_MinTime);
    DDV_MinMaxShort(pDX, m_MinTime, 0, 8640);
    DDX_Text(pDX, IDC_PAGE_MAX_TIME, m_MaxTime);
    DDV_MinMaxShort(pDX, m_MaxTime, 0, 8640);
    DDX_Text(pDX, IDC_PAGE_SUM_RATE, m_SumRate);
    DDV_MinMaxShort(pDX, m_SumRate, 0, 100);
}

void CChargeSettingPage::OnOK() {
    setting_.SavePriceGeneral();
    CPropertyPage::OnOK();
}

void CChargeSettingPage::AddDefaultSchemes() {
    const std::string& userType = context_.NormalUserTypeName;
    setting_.AddScheme(std::make_unique<CSchemeSetting>(
        DefaultScheme("使用互联网方案", 40000, 20000, 150000, userType, UseModeInternet)));
    setting_.AddScheme(std::make_unique<CSchemeSetting>(
        DefaultScheme("使用局域网方案", 30000, 10000, 100000, userType, UseModeLocalNetwork)));
    setting_.SavePriceGeneral();
}

void CChargeSettingPage::EnableSchemeControls(bool enable) {
    for (int id : kSchemeEdits) GetDlgItem(id)->setEnabled(enable);
    for (int id : kSchemeButtons) GetDlgItem(id)->setEnabled(enable);
}

void CChargeSettingPage::EnableTmSectionControls(bool enable) {
    for (const WeekdayBox& box : kWeekdayBoxes) GetDlgItem(box.id)->setEnabled(enable);
    for (int id : kSectionEdits) GetDlgItem(id)->setEnabled(enable);
}

void CChargeSettingPage::EnableTmSumControls(bool enable) {
    for (int id : kSumEdits) GetDlgItem(id)->setEnabled(enable);
}

void CChargeSettingPage::ClearDetails(int flags) {
    if (flags & ClearScheme) {
        m_UnitPrice = m_MinCharge = m_NightMaxCharge = 0;
        m_SchemeName.clear();
        m_MatchCaption.clear();
        m_SumNight = m_SumSection = 0;
        static_cast<QGroupBox*>(GetDlgItem(IDC_DETAILS_GROUP))->setTitle(QString());
        matchList_->DeleteAllItems();
        sectionList_->DeleteAllItems();
        sumList_->DeleteAllItems();
        scheme_ = -1;
        EnableSchemeControls(false);
    }
    if (flags & ClearTmSection) {
        for (int& day : m_Days) day = 0;
        m_BeginTm = m_EndTm = m_SectionRate = 0;
        section_ = -1;
        EnableTmSectionControls(false);
    }
    if (flags & ClearTmSum) {
        m_MinTime = m_MaxTime = m_SumRate = 0;
        sum_ = -1;
        EnableTmSumControls(false);
    }
    UpdateData(FALSE);
}

void CChargeSettingPage::ShowScheme(int index) {
    ClearDetails(ClearAll);
    CSchemeSetting* scheme = setting_.Scheme(index);
    if (scheme == nullptr) return;
    scheme_ = index;
    m_UnitPrice = scheme->General.UnitPrice.int64;
    m_MinCharge = scheme->General.MinCharge.int64;
    m_NightMaxCharge = scheme->General.NightMaxCharge.int64;
    m_SchemeName = scheme->General.SchemeName;
    m_SumNight = (scheme->General.TmSumDiscountFlag & kTmSumCountsNightHours) ? 1 : 0;
    m_SumSection = (scheme->General.TmSumDiscountFlag & kTmSumCountsChangedHours) ? 1 : 0;
    static_cast<QGroupBox*>(GetDlgItem(IDC_DETAILS_GROUP))
        ->setTitle(QString::fromUtf8("“" + m_SchemeName + "”详细设置"));
    m_MatchCaption = "“" + m_SchemeName + "”匹配条件：";
    for (const MatchItem& item : scheme->MatchItems) {
        const int row = matchList_->InsertItem(matchList_->GetItemCount(), item.UserType, 0);
        FillMatchItemRow(matchList_, row, item, context_);
    }
    for (const TmSectionDiscount& item : scheme->TmSectionDiscounts)
        sectionList_->InsertItem(sectionList_->GetItemCount(), RateRowText(item.DiscountRate), 0);
    for (const TmSumDiscount& item : scheme->TmSumDiscounts)
        sumList_->InsertItem(sumList_->GetItemCount(), RateRowText(item.DiscountRate), 0);
    EnableSchemeControls(true);
    UpdateData(FALSE);
    if (!scheme->TmSectionDiscounts.empty()) {
        sectionList_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ShowTmSection(0);
    }
    if (!scheme->TmSumDiscounts.empty()) {
        sumList_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ShowTmSum(0);
    }
}

void CChargeSettingPage::ShowTmSection(int index) {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr || index < 0 ||
        index >= static_cast<int>(scheme->TmSectionDiscounts.size()))
        return;
    section_ = index;
    const TmSectionDiscount& item = scheme->TmSectionDiscounts[static_cast<std::size_t>(index)];
    for (int bit = 0; bit < 7; ++bit) m_Days[bit] = (item.WeekDay & (1 << bit)) ? 1 : 0;
    m_BeginTm = item.BeginTm;
    m_EndTm = item.EndTm;
    m_SectionRate = item.DiscountRate;
    EnableTmSectionControls(true);
    UpdateData(FALSE);
}

void CChargeSettingPage::ShowTmSum(int index) {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr || index < 0 || index >= static_cast<int>(scheme->TmSumDiscounts.size()))
        return;
    sum_ = index;
    const TmSumDiscount& item = scheme->TmSumDiscounts[static_cast<std::size_t>(index)];
    m_MinTime = item.MinTime;
    m_MaxTime = item.MaxTime;
    m_SumRate = item.DiscountRate;
    EnableTmSumControls(true);
    UpdateData(FALSE);
}

void CChargeSettingPage::TakeEdit(int id) {
    if (!UpdateData(TRUE)) return;  // (1)
    CSchemeSetting* scheme = Scheme();
    TmSectionDiscount* section =
        scheme != nullptr && section_ >= 0 &&
                section_ < static_cast<int>(scheme->TmSectionDiscounts.size())
            ? &scheme->TmSectionDiscounts[static_cast<std::size_t>(section_)]
            : nullptr;
    TmSumDiscount* sum =
        scheme != nullptr && sum_ >= 0 && sum_ < static_cast<int>(scheme->TmSumDiscounts.size())
            ? &scheme->TmSumDiscounts[static_cast<std::size_t>(sum_)]
            : nullptr;
    switch (id) {
        case IDC_PRECISION_DEGREE:
            setting_.General.PrecisionDegree = static_cast<std::int16_t>(m_PrecisionIndex + 1);
            break;
        case IDC_ADVANCE:
            setting_.Advance = static_cast<std::int16_t>(m_AdvanceIndex + 1);
            break;
        case IDC_CARRY_AMOUNT:
            setting_.General.CarryAmount = static_cast<std::int16_t>(m_CarryIndex + 1);
            break;
        case IDC_NIGHT_BEGIN:
            setting_.General.NightBegin = m_NightBegin;
            break;
        case IDC_NIGHT_END:
            setting_.General.NightEnd = m_NightEnd;
            break;
        case IDC_UNIT_PRICE:
            if (scheme) scheme->General.UnitPrice = CY{m_UnitPrice};
            break;
        case IDC_MIN_CHARGE:
            if (scheme) scheme->General.MinCharge = CY{m_MinCharge};
            break;
        case IDC_NIGHT_CHARGE:
            if (scheme) scheme->General.NightMaxCharge = CY{m_NightMaxCharge};
            break;
        case IDC_SUM_NIGHT:
        case IDC_SUM_SECTION:
            if (scheme)
                scheme->General.TmSumDiscountFlag =
                    (m_SumNight == 1 ? kTmSumCountsNightHours : 0) |
                    (m_SumSection == 1 ? kTmSumCountsChangedHours : 0);
            break;
        case IDC_PAGE_BEGIN_TM:
            if (section) section->BeginTm = m_BeginTm;
            break;
        case IDC_PAGE_END_TM:
            if (section) section->EndTm = m_EndTm;
            break;
        case IDC_PAGE_SECTION_RATE:
            if (section) section->DiscountRate = m_SectionRate;
            break;
        case IDC_PAGE_MIN_TIME:
            if (sum) sum->MinTime = m_MinTime;
            break;
        case IDC_PAGE_MAX_TIME:
            if (sum) sum->MaxTime = m_MaxTime;
            break;
        case IDC_PAGE_SUM_RATE:
            if (sum) sum->DiscountRate = m_SumRate;
            break;
        default:  // a weekday box: the mask from all seven
            if (section) {
                std::int32_t mask = 0;
                for (int bit = 0; bit < 7; ++bit)
                    if (m_Days[bit] == 1) mask |= 1 << bit;
                section->WeekDay = mask;
            }
            break;
    }
    SetModified(TRUE);
}

void CChargeSettingPage::OnSchemeClick(int row) {
    if (row < 0) return;
    ClearDetails(ClearAll);
    ShowScheme(row);
}

void CChargeSettingPage::OnAddWizard() {
    auto scheme = std::make_unique<CSchemeSetting>();
    CPriceSchemeWizardSheet wizard(LoadResourceString(IDS_ADD_PRICE_SCHEME), context_);
    wizard.SetWizardMode();
    wizard.m_pPriceSetting = &setting_;
    wizard.m_pScheme = scheme.get();
    if (wizard.DoModal() != static_cast<INT_PTR>(ID_WIZFINISH)) return;  // the scheme goes
    const std::string name = scheme->General.SchemeName;
    setting_.AddScheme(std::move(scheme));
    const int row = schemeList_->InsertItem(schemeList_->GetItemCount(), name, 0);
    for (int i = 0; i < schemeList_->GetItemCount(); ++i)
        schemeList_->SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    ShowScheme(setting_.SchemeCount() - 1);
}

void CChargeSettingPage::OnRemoveScheme() {
    const int row = schemeList_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择想要删除的方案！");
        return;
    }
    setting_.RemoveScheme(row);
    schemeList_->DeleteItem(row);
    if (setting_.SchemeCount() > 0) {
        schemeList_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ShowScheme(0);
    } else {
        ClearDetails(ClearAll);
    }
}

void CChargeSettingPage::OnAddMatch() {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr) return;
    std::vector<MatchItem> candidates = ListUncoveredMatchItems(setting_, context_.GetCfgPath());
    if (candidates.empty()) {
        AfxMessageBox("所有的匹配条件都已经被使用，无法添加！");
        return;
    }
    CAddMatchItemDlg dialog(candidates, context_);
    if (dialog.DoModal() != IDOK) return;
    for (const MatchItem& item : candidates) {
        const int row = matchList_->InsertItem(matchList_->GetItemCount(), item.UserType, 0);
        FillMatchItemRow(matchList_, row, item, context_);
        scheme->AddMatchItem(item);
    }
}

void CChargeSettingPage::OnRemoveMatch() {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr) return;
    const int row = matchList_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择想要删除的项目！");
        return;
    }
    if (matchList_->GetItemCount() == 1 &&
        MessageBox("价格方案没有匹配条件没有意义，是否真的删除最后一个匹配条件？", "警告",
                   MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    matchList_->DeleteItem(row);
    scheme->RemoveMatchItem(row);
}

void CChargeSettingPage::OnAddTmSection() {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr) return;
    CAddTmSectionDiscountDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const TmSectionDiscount item = dialog.Item();
    if (!scheme->AddTmSectionDiscount(item)) {
        AfxMessageBox("新添加项目和已有项目存在冲突！");
        return;
    }
    const int row =
        sectionList_->InsertItem(sectionList_->GetItemCount(), RateRowText(item.DiscountRate), 0);
    for (int i = 0; i < sectionList_->GetItemCount(); ++i)
        sectionList_->SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    ShowTmSection(row);
}

void CChargeSettingPage::OnRemoveTmSection() {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr) return;
    const int row = sectionList_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择想要删除的项目！");
        return;
    }
    sectionList_->DeleteItem(row);
    scheme->RemoveTmSectionDiscount(row);
    if (!scheme->TmSectionDiscounts.empty()) {
        sectionList_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ShowTmSection(0);
    } else {
        ClearDetails(ClearTmSection);
    }
}

void CChargeSettingPage::OnAddTmSum() {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr) return;
    CAddTmSumDiscountDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const TmSumDiscount item = dialog.Item();
    if (!scheme->AddTmSumDiscount(item)) {
        AfxMessageBox("新添加项目和已有项目存在冲突！");
        return;
    }
    const int row =
        sumList_->InsertItem(sumList_->GetItemCount(), RateRowText(item.DiscountRate), 0);
    for (int i = 0; i < sumList_->GetItemCount(); ++i)
        sumList_->SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    ShowTmSum(row);
}

void CChargeSettingPage::OnRemoveTmSum() {
    CSchemeSetting* scheme = Scheme();
    if (scheme == nullptr) return;
    const int row = sumList_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        AfxMessageBox("请先选择想要删除的项目！");
        return;
    }
    sumList_->DeleteItem(row);
    scheme->RemoveTmSumDiscount(row);
    if (!scheme->TmSumDiscounts.empty()) {
        sumList_->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ShowTmSum(0);
    } else {
        ClearDetails(ClearTmSum);
    }
}

void CChargeSettingPage::OnPriceTest() {
    CPriceTestDlg dialog(context_);
    dialog.DoModal();
}
