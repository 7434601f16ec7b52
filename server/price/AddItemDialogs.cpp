#include "AddItemDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CServerContext.h"
#include "PriceDialogParts.h"
#include "ui/data_exchange.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/spin_button_ctrl.h"

using namespace price_ui;

void FillMatchItemRow(CListCtrl* list, int row, const MatchItem& item,
                      const CServerContext& context) {
    list->SetItemText(row, 1, context.GetMachineTypeName(item.MachineType));
    list->SetItemText(row, 2, context.GetUseModeName(item.UseMode));
}

CAddMatchItemDlg::CAddMatchItemDlg(std::vector<MatchItem>& candidates,
                                   const CServerContext& context, CWnd* parent)
    : CDialog(IDD_ADD_MATCH_ITEM, parent), candidates_(candidates), context_(context) {
    SetWindowText("添加价格方案匹配条件");
    auto* layout = new QVBoxLayout(Dialog());
    layout->addWidget(new QLabel("未使用的匹配条件：", Dialog()));
    list_ = List(*this, IDC_ADD_ITEM_LIST);
    layout->addWidget(list_);
    layout->addWidget(new QLabel("提示：请在您选择的项目前打勾。", Dialog()));
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddMatchItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list_->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list_->InsertColumn(0, "用户类型", LVCFMT_LEFT, 112);
    list_->InsertColumn(1, "机器类型编码", LVCFMT_LEFT, 112);
    list_->InsertColumn(2, "使用方式", LVCFMT_LEFT, 112);
    for (const MatchItem& item : candidates_) {
        const int row = list_->InsertItem(list_->GetItemCount(), item.UserType);
        FillMatchItemRow(list_, row, item, context_);
    }
    return TRUE;
}

void CAddMatchItemDlg::OnOK() {
    std::vector<MatchItem> checked;
    for (int i = 0; i < list_->GetItemCount() && i < static_cast<int>(candidates_.size()); ++i)
        if (list_->GetCheck(i)) checked.push_back(candidates_[static_cast<std::size_t>(i)]);
    candidates_ = std::move(checked);
    EndDialog(IDOK);
}

namespace {

// A label, an edit and its spin in one row of a grid.
QLineEdit* SpinRow(CDialog& dialog, QGridLayout* grid, int row, const char* label, int editId,
                   int spinId, int lower, int upper, QWidget* parent) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    QLineEdit* edit = Edit(dialog, editId, parent);
    grid->addWidget(edit, row, 1);
    grid->addWidget(Spin(dialog, spinId, edit, lower, upper, parent), row, 2);
    return edit;
}

}  // namespace

CAddTmSectionDiscountDlg::CAddTmSectionDiscountDlg(CWnd* parent)
    : CDialog(IDD_ADD_TM_SECTION, parent) {
    SetWindowText("添加时段优惠");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("时段优惠", Dialog());
    auto* grid = new QGridLayout(group);
    int column = 0;
    for (const WeekdayBox& box : kWeekdayBoxes)
        grid->addWidget(Check(*this, box.id, box.text, group), 0, column++);
    auto* values = new QGridLayout;
    SpinRow(*this, values, 0, "开始时间：", IDC_BEGIN_TM, IDC_SPIN_BEGIN, 0, 23, group);
    SpinRow(*this, values, 1, "结束时间：", IDC_END_TM, IDC_SPIN_END, 0, 23, group);
    SpinRow(*this, values, 2, "折扣率(%)：", IDC_SECTION_RATE, IDC_SPIN_RATE, 0, 100, group);
    grid->addLayout(values, 1, 0, 1, 7);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this));
}

TmSectionDiscount CAddTmSectionDiscountDlg::Item() const {
    const int days[] = {m_Sunday,   m_Monday, m_Tuesday, m_Wednesday,
                        m_Thursday, m_Friday, m_Saturday};
    std::int32_t mask = 0;
    for (int day = 0; day < 7; ++day)
        if (days[day] != 0) mask |= 1 << day;
    return {mask, m_BeginTm, m_EndTm, m_DiscountRate};
}

BOOL CAddTmSectionDiscountDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_BEGIN_TM)->setFocus();
    return FALSE;
}

void CAddTmSectionDiscountDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BEGIN_TM, m_BeginTm);
    DDV_MinMaxShort(pDX, m_BeginTm, 0, 23);
    DDX_Text(pDX, IDC_END_TM, m_EndTm);
    DDV_MinMaxShort(pDX, m_EndTm, 0, 23);
    DDX_Text(pDX, IDC_SECTION_RATE, m_DiscountRate);
    DDV_MinMaxShort(pDX, m_DiscountRate, 0, 500);
    DDX_Check(pDX, IDC_SUNDAY, m_Sunday);
    DDX_Check(pDX, IDC_MONDAY, m_Monday);
    DDX_Check(pDX, IDC_TUESDAY, m_Tuesday);
    DDX_Check(pDX, IDC_WEDNESDAY, m_Wednesday);
    DDX_Check(pDX, IDC_THURSDAY, m_Thursday);
    DDX_Check(pDX, IDC_FRIDAY, m_Friday);
    DDX_Check(pDX, IDC_SATURDAY, m_Saturday);
}

void CAddTmSectionDiscountDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_BeginTm == m_EndTm) {
        MessageBox("开始时间和结束时间不能相等！");
        auto* begin = static_cast<QLineEdit*>(GetDlgItem(IDC_BEGIN_TM));
        begin->selectAll();
        begin->setFocus();
        return;
    }
    EndDialog(IDOK);
}

CAddTmSumDiscountDlg::CAddTmSumDiscountDlg(CWnd* parent) : CDialog(IDD_ADD_TM_SUM, parent) {
    SetWindowText("添加累计时间优惠");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("累计时间优惠", Dialog());
    auto* grid = new QGridLayout(group);
    SpinRow(*this, grid, 0, "累计时间下限(分钟)：", IDC_MIN_TIME, IDC_SPIN_MIN, 0, 8640, group);
    SpinRow(*this, grid, 1, "累计时间上限(分钟)：", IDC_MAX_TIME, IDC_SPIN_END, 0, 8640, group);
    SpinRow(*this, grid, 2, "折扣率(%)：", IDC_SUM_RATE, IDC_SPIN_RATE, 0, 100, group);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this));
}

BOOL CAddTmSumDiscountDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_MIN_TIME)->setFocus();
    return FALSE;
}

void CAddTmSumDiscountDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MIN_TIME, m_MinTime);
    DDV_MinMaxShort(pDX, m_MinTime, 0, 8640);
    DDX_Text(pDX, IDC_MAX_TIME, m_MaxTime);
    DDV_MinMaxShort(pDX, m_MaxTime, 0, 8640);
    DDX_Text(pDX, IDC_SUM_RATE, m_DiscountRate);
    DDV_MinMaxShort(pDX, m_DiscountRate, 0, 100);
}

void CAddTmSumDiscountDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_MinTime >= m_MaxTime) {
        MessageBox("“时间上限”必须大于“时间下限”");
        return;
    }
    EndDialog(IDOK);
}
