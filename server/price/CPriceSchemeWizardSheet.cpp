/*
 * Fills one CSchemeSetting over four pages, which all reach it through their reference to the
 * sheet. The first two pages write their part when Next is accepted; the discount pages write at
 * once, as an item is added or removed or a flag box is clicked. On the discount pages a list row
 * and the scheme's item at the same index belong together, so both must change together. The
 * sheet's two pointers have to be set before the pages are shown, since the pages use them
 * unchecked.
 */
#include "CPriceSchemeWizardSheet.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AddItemDialogs.h"
#include "CServerContext.h"
#include "PriceDialogParts.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

using namespace price_ui;

namespace {

// The field is for display: ShowItem fills it through UpdateData(FALSE). It still goes through
// DoDataExchange, so UpdateData(TRUE) checks its range like that of an editable field.
QLineEdit* ReadOnlyRow(CDialog& dialog, QGridLayout* grid, int row, const char* label, int id,
                       QWidget* parent) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    QLineEdit* edit = Edit(dialog, id, parent);
    edit->setReadOnly(true);
    grid->addWidget(edit, row, 1);
    return edit;
}

// The list of a discount page with its "+" and "-" beside it.
CListCtrl* ItemsWithButtons(CDialog& dialog, QVBoxLayout* layout, PriceIcon icon) {
    QWidget* page = dialog.Dialog();
    layout->addWidget(new QLabel("已经存在的设置项：", page));
    auto* row = new QHBoxLayout;
    CListCtrl* list = List(dialog, IDC_WIZARD_ITEMS);
    row->addWidget(list);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button(dialog, IDC_WIZARD_ADD, "+"));
    buttons->addWidget(Button(dialog, IDC_WIZARD_REMOVE, "-"));
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    list->SetView(LV_VIEW_SMALLICON);
    // OnRemove of both pages takes just the first selected row, and the fields below show one
    // item, so several selected rows would not fit.
    list->SetSingleSelection(true);
    list->InsertColumn(0, "", LVCFMT_LEFT, 120);
    GiveIcon(list, icon);
    return list;
}

// Walks all rows so that the earlier selection is cleared too. The mask leaves other state bits,
// such as focus, untouched.
void SelectOnly(CListCtrl* list, int row) {
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

}  // namespace

// --- page 1 ---

CWizardConditionPage::CWizardConditionPage(CPriceSchemeWizardSheet& sheet)
    : CPropertyPage(IDD_WIZARD_CONDITION, "第一步：选择匹配条件"), wizard_(sheet) {
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("请从以下列表中选择适合本套方案的匹配条件：", Dialog()));
    list_ = List(*this, IDC_WIZARD_CONDITIONS);
    layout->addWidget(list_);
}

BOOL CWizardConditionPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Must be filled before the first OnSetActive, which chooses the buttons by it. Row n of the
    // list shows candidates_[n], and OnWizardNext relies on that order when it removes by index.
    candidates_ = ListUncoveredMatchItems(*wizard_.m_pPriceSetting, wizard_.Context().GetCfgPath());
    list_->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "用户类型", LVCFMT_LEFT, 105);
    list_->InsertColumn(1, "机器类型编码", LVCFMT_LEFT, 105);
    list_->InsertColumn(2, "使用方式", LVCFMT_LEFT, 105);
    for (const MatchItem& item : candidates_) {
        const int row = list_->InsertItem(list_->GetItemCount(), item.UserType);
        FillMatchItemRow(list_, row, item, wizard_.Context());
    }
    return TRUE;
}

BOOL CWizardConditionPage::OnSetActive() {
    const BOOL shown = CPropertyPage::OnSetActive();
    if (!buttonsSet_) {
        buttonsSet_ = true;
        // Without a candidate OnWizardNext could never succeed, as it needs a checked row, so Next
        // is not offered.
        if (candidates_.empty()) {
            MessageBox("所有的匹配条件都已经被使用，本价格方案无效！");
            GetSheet()->SetWizardButtons(PSWIZB_DISABLEDFINISH);
        } else {
            GetSheet()->SetWizardButtons(PSWIZB_NEXT);
        }
    }
    return shown;
}

LRESULT CWizardConditionPage::OnWizardNext() {
    // This test comes before the removal below, so a refused Next leaves the list and the
    // candidates whole. Returning -1 keeps the sheet on this page; 0 lets it go on.
    bool anyChecked = false;
    for (int i = 0; i < list_->GetItemCount(); ++i) anyChecked = anyChecked || list_->GetCheck(i);
    if (!anyChecked) {
        MessageBox("至少必须选择一个匹配条件！");
        return -1;
    }
    // (2): rows and candidates leave together, from the end so the indices hold.
    for (int i = list_->GetItemCount() - 1; i >= 0; --i) {
        // With rows 0 to 3 and only 1 and 3 checked, 2 goes first and then 0, leaving the old 1
        // and 3 as rows 0 and 1. The list is not filled again, so a condition dropped here cannot
        // be chosen later in the same wizard.
        if (list_->GetCheck(i)) continue;
        list_->DeleteItem(i);
        if (i < static_cast<int>(candidates_.size())) candidates_.erase(candidates_.begin() + i);
    }
    // After Back this page can be left by Next again, so the items of the earlier pass are cleared
    // first.
    wizard_.m_pScheme->MatchItems.clear();
    for (const MatchItem& item : candidates_) wizard_.m_pScheme->AddMatchItem(item);
    return 0;
}

// --- page 2 ---

CWizardNamePage::CWizardNamePage(CPriceSchemeWizardSheet& sheet)
    : CPropertyPage(IDD_WIZARD_NAME, "第二步：设置价格方案名称及基本收费"), wizard_(sheet) {
    auto* layout = new QVBoxLayout(Dialog());
    auto* grid = new QGridLayout;
    const std::pair<int, const char*> rows[] = {{IDC_WIZARD_NAME, "名称："},
                                                {IDC_WIZARD_UNIT_PRICE, "单价(元/小时)："},
                                                {IDC_WIZARD_MIN_CHARGE, "最低收费(元)："},
                                                {IDC_WIZARD_NIGHT_CHARGE, "包夜收费(元)："}};
    int row = 0;
    for (const auto& [id, label] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), Dialog()), row, 0);
        grid->addWidget(Edit(*this, id), row++, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel("提示：名称不能和其他方案名称重复。", Dialog()));
    layout->addStretch();
}

BOOL CWizardNamePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    GetDlgItem(IDC_WIZARD_NAME)->setFocus();
    // FALSE says that the focus has been set here; TRUE would let the dialog code give it to the
    // first control.
    return FALSE;
}

BOOL CWizardNamePage::OnSetActive() {
    const BOOL shown = CPropertyPage::OnSetActive();
    if (!buttonsSet_) {
        buttonsSet_ = true;
        GetSheet()->SetWizardButtons(PSWIZB_NEXT);
        GetDlgItem(IDC_WIZARD_NAME)->setFocus();
    }
    return shown;
}

void CWizardNamePage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_WIZARD_NAME, m_SchemeName);
    DDV_MaxChars(pDX, m_SchemeName, 16);
    // The amounts count ten-thousandths of a yuan, the scale of CY: the default unit price of
    // 40000 is 4 yuan an hour, the default night charge of 150000 is 15 yuan.
    DDX_Currency(pDX, IDC_WIZARD_UNIT_PRICE, m_UnitPrice);
    DDX_Currency(pDX, IDC_WIZARD_MIN_CHARGE, m_MinCharge);
    DDX_Currency(pDX, IDC_WIZARD_NIGHT_CHARGE, m_NightMaxCharge);
}

LRESULT CWizardNamePage::OnWizardNext() {
    // Nothing reaches the scheme until the fields convert and a name is present. Only four members
    // of General are then assigned; TmSumDiscountFlag belongs to the fourth page and survives a
    // second pass here.
    if (!UpdateData(TRUE)) return -1;
    if (m_SchemeName.empty()) {
        MessageBox("必须指定价格方案的名字！");
        GetDlgItem(IDC_WIZARD_NAME)->setFocus();
        return -1;
    }
    SchemeGeneral& general = wizard_.m_pScheme->General;
    general.SchemeName = m_SchemeName;
    general.UnitPrice = CY{m_UnitPrice};
    general.MinCharge = CY{m_MinCharge};
    general.NightMaxCharge = CY{m_NightMaxCharge};
    return 0;
}

// --- page 3 ---

CWizardTmSecPage::CWizardTmSecPage(CPriceSchemeWizardSheet& sheet)
    : CPropertyPage(IDD_WIZARD_TMSEC, "第三步：添加时段优惠项目"), wizard_(sheet) {
    auto* layout = new QVBoxLayout(Dialog());
    list_ = ItemsWithButtons(*this, layout, PriceIcon::TmSection);
    auto* group = new QGroupBox("选择项目详细设置", Dialog());
    auto* grid = new QGridLayout(group);
    int column = 0;
    // The column follows the order of kWeekdayBoxes, while box.bit picks the bit in WeekDay, so
    // the order on screen may differ from the mask.
    for (const WeekdayBox& box : kWeekdayBoxes)
        grid->addWidget(Check(*this, box.id, box.text, group), 0, column++);
    auto* values = new QGridLayout;
    ReadOnlyRow(*this, values, 0, "开始时间：", IDC_WIZARD_BEGIN_TM, group);
    ReadOnlyRow(*this, values, 1, "结束时间：", IDC_WIZARD_END_TM, group);
    ReadOnlyRow(*this, values, 2, "折扣率(%)：", IDC_WIZARD_SECTION_RATE, group);
    grid->addLayout(values, 1, 0, 1, 7);
    layout->addWidget(group);
    auto* hint = new QLabel(
        "提示：“结束时间”如果跨天则优惠方法对第二天也有效。例如规定“周一”从23点到7点打折为80%，"
        "那么“周二”从0点到7点打折为80%。",
        Dialog());
    hint->setWordWrap(true);
    layout->addWidget(hint);
    OnCommandId(IDC_WIZARD_ADD, [this] { OnAdd(); });
    OnCommandId(IDC_WIZARD_REMOVE, [this] { OnRemove(); });
    list_->onClick = [this](int row) {
        if (row >= 0) ShowItem(row);
    };
}

BOOL CWizardTmSecPage::OnSetActive() {
    const BOOL shown = CPropertyPage::OnSetActive();
    if (!buttonsSet_) {
        buttonsSet_ = true;
        GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    }
    return shown;
}

void CWizardTmSecPage::DoDataExchange(CDataExchange* pDX) {
    for (const WeekdayBox& box : kWeekdayBoxes) DDX_Check(pDX, box.id, m_Days[box.bit]);
    // The two hours are checked one by one and not against each other, so a section over midnight,
    // such as 23 to 7, passes. The rate may go above 100 percent, up to 500, unlike the cumulative
    // rate, which stops at 100.
    DDX_Text(pDX, IDC_WIZARD_BEGIN_TM, m_BeginTm);
    DDV_MinMaxShort(pDX, m_BeginTm, 0, 23);
    DDX_Text(pDX, IDC_WIZARD_END_TM, m_EndTm);
    DDV_MinMaxShort(pDX, m_EndTm, 0, 23);
    DDX_Text(pDX, IDC_WIZARD_SECTION_RATE, m_DiscountRate);
    DDV_MinMaxShort(pDX, m_DiscountRate, 0, 500);
}

LRESULT CWizardTmSecPage::OnWizardNext() {
    if (!UpdateData(TRUE)) return -1;  // (3)
    // The fourth page sets its buttons only when first shown. Without this line it would come up
    // with Next instead of Finish after the operator had gone back from it once.
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return 0;
}

void CWizardTmSecPage::ShowItem(int index) {
    const auto& items = wizard_.m_pScheme->TmSectionDiscounts;
    if (index >= 0 && index < static_cast<int>(items.size())) {
        const TmSectionDiscount& item = items[static_cast<std::size_t>(index)];
        // Bit n of WeekDay drives m_Days[n]: the value 34, binary 100010, ticks the boxes of bits
        // 1 and 5.
        for (int bit = 0; bit < 7; ++bit) m_Days[bit] = (item.WeekDay & (1 << bit)) ? 1 : 0;
        m_BeginTm = item.BeginTm;
        m_EndTm = item.EndTm;
        m_DiscountRate = item.DiscountRate;
    } else {
        // Reached with -1 once the list is empty. The zeros lie within the ranges of
        // DoDataExchange, so the cleared page can still be left by Next.
        for (int& day : m_Days) day = 0;
        m_BeginTm = m_EndTm = m_DiscountRate = 0;
    }
    UpdateData(FALSE);
}

void CWizardTmSecPage::OnAdd() {
    CAddTmSectionDiscountDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const TmSectionDiscount item = dialog.Item();
    // The scheme judges the conflict, so a row is made only for an accepted item. The new row's
    // index is then used on TmSectionDiscounts, which requires that the scheme appends too.
    if (!wizard_.m_pScheme->AddTmSectionDiscount(item)) {
        MessageBox("新添加项目和已有项目存在冲突！");
        return;
    }
    const int row = list_->InsertItem(list_->GetItemCount(), RateRowText(item.DiscountRate), 0);
    SelectOnly(list_, row);
    ShowItem(row);
}

void CWizardTmSecPage::OnRemove() {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox("请先选择想要删除的项目！");
        return;
    }
    // List and scheme lose the same index. The first item is shown afterwards: removing the last
    // of three shows item 0, while removing the only one calls ShowItem(-1) and clears the fields.
    list_->DeleteItem(row);
    wizard_.m_pScheme->RemoveTmSectionDiscount(row);
    if (list_->GetItemCount() > 0) SelectOnly(list_, 0);
    ShowItem(list_->GetItemCount() > 0 ? 0 : -1);
}

// --- page 4 ---

CWiazrdTmSumPage::CWiazrdTmSumPage(CPriceSchemeWizardSheet& sheet)
    : CPropertyPage(IDD_WIZARD_TMSUM, "第四步：添加累计时间优惠项目"), wizard_(sheet) {
    auto* layout = new QVBoxLayout(Dialog());
    list_ = ItemsWithButtons(*this, layout, PriceIcon::TmSum);
    auto* group = new QGroupBox("选择项目详细设置", Dialog());
    auto* grid = new QGridLayout(group);
    ReadOnlyRow(*this, grid, 0, "累计时间下限\n(分钟)：", IDC_WIZARD_MIN_TIME, group);
    ReadOnlyRow(*this, grid, 1, "累计时间上限\n(分钟)：", IDC_WIZARD_MAX_TIME, group);
    ReadOnlyRow(*this, grid, 2, "折扣率(%)：", IDC_WIZARD_SUM_RATE, group);
    layout->addWidget(group);
    layout->addWidget(Check(*this, IDC_WIZARD_SUM_NIGHT, "包括包夜时间段"));
    layout->addWidget(Check(*this, IDC_WIZARD_SUM_SECTION, "包括时段优惠时间段"));
    OnCommandId(IDC_WIZARD_ADD, [this] { OnAdd(); });
    OnCommandId(IDC_WIZARD_REMOVE, [this] { OnRemove(); });
    // The two boxes belong to the scheme as a whole and not to the selected item, so a click goes
    // straight to the scheme and ShowItem leaves them alone.
    OnCommandId(IDC_WIZARD_SUM_NIGHT, [this] { TakeFlag(); });
    OnCommandId(IDC_WIZARD_SUM_SECTION, [this] { TakeFlag(); });
    list_->onClick = [this](int row) {
        if (row >= 0) ShowItem(row);
    };
}

BOOL CWiazrdTmSumPage::OnSetActive() {
    const BOOL shown = CPropertyPage::OnSetActive();
    if (!buttonsSet_) {
        buttonsSet_ = true;
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    }
    return shown;
}

void CWiazrdTmSumPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_WIZARD_MIN_TIME, m_MinTime);
    DDV_MinMaxShort(pDX, m_MinTime, 0, 1440);
    DDX_Text(pDX, IDC_WIZARD_MAX_TIME, m_MaxTime);
    DDV_MinMaxShort(pDX, m_MaxTime, 0, 1440);
    DDX_Text(pDX, IDC_WIZARD_SUM_RATE, m_DiscountRate);
    DDV_MinMaxShort(pDX, m_DiscountRate, 0, 100);
}

LRESULT CWiazrdTmSumPage::OnWizardBack() {
    if (!UpdateData(TRUE)) return -1;  // (3)
    // The third page, shown again, no longer sets its own buttons, so Next is put back for it in
    // place of Finish.
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return 0;
}

BOOL CWiazrdTmSumPage::OnWizardFinish() {
    // Taken once more so that the scheme's flag matches the boxes even if neither was ever
    // clicked.
    TakeFlag();
    return TRUE;
}

// Rebuilds the whole flag from both boxes, so it does not matter which one was clicked or how
// often this runs. With just the night box ticked the result is kTmSumCountsNightHours; with
// neither it is 0.
void CWiazrdTmSumPage::TakeFlag() {
    const bool night = static_cast<QCheckBox*>(GetDlgItem(IDC_WIZARD_SUM_NIGHT))->isChecked();
    const bool section = static_cast<QCheckBox*>(GetDlgItem(IDC_WIZARD_SUM_SECTION))->isChecked();
    wizard_.m_pScheme->General.TmSumDiscountFlag =
        (night ? kTmSumCountsNightHours : 0) | (section ? kTmSumCountsChangedHours : 0);
}

void CWiazrdTmSumPage::ShowItem(int index) {
    const auto& items = wizard_.m_pScheme->TmSumDiscounts;
    if (index >= 0 && index < static_cast<int>(items.size())) {
        const TmSumDiscount& item = items[static_cast<std::size_t>(index)];
        m_MinTime = item.MinTime;
        m_MaxTime = item.MaxTime;
        m_DiscountRate = item.DiscountRate;
    } else {
        m_MinTime = m_MaxTime = m_DiscountRate = 0;
    }
    UpdateData(FALSE);
}

void CWiazrdTmSumPage::OnAdd() {
    CAddTmSumDiscountDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    const TmSumDiscount item = dialog.Item();
    if (!wizard_.m_pScheme->AddTmSumDiscount(item)) {
        MessageBox("新添加项目和已有项目存在冲突！");
        return;
    }
    const int row = list_->InsertItem(list_->GetItemCount(), RateRowText(item.DiscountRate), 0);
    SelectOnly(list_, row);
    ShowItem(row);
}

void CWiazrdTmSumPage::OnRemove() {
    const int row = list_->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox("请先选择想要删除的项目！");
        return;
    }
    list_->DeleteItem(row);
    wizard_.m_pScheme->RemoveTmSumDiscount(row);
    if (list_->GetItemCount() > 0) SelectOnly(list_, 0);
    ShowItem(list_->GetItemCount() > 0 ? 0 : -1);
}

// --- the sheet ---

CPriceSchemeWizardSheet::CPriceSchemeWizardSheet(const std::string& caption,
                                                 const CServerContext& context, CWnd* parent)
    : CPropertySheet(caption, parent),
      context_(context),
      conditionPage_(*this),
      namePage_(*this),
      tmSecPage_(*this),
      tmSumPage_(*this) {
    // The order of these calls is the order of the steps. The sheet holds pointers to its own
    // members, so the pages live as long as it does. Their constructors get the sheet half built
    // and only keep the reference; its pointers are read in later handlers.
    AddPage(&conditionPage_);
    AddPage(&namePage_);
    AddPage(&tmSecPage_);
    AddPage(&tmSumPage_);
}

CPriceSchemeWizardSheet::~CPriceSchemeWizardSheet() = default;
