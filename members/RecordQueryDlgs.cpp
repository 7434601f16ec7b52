/*
 * Builds the three query dialogs in code and turns what their controls hold into the public
 * members the caller reads. The base constructor creates the shared controls and gives each an id,
 * and the derived constructors add their own rows to the grid below the member number. After that
 * the controls are reached by id alone: OnInitDialog fills the lists and defaults, and
 * DoDataExchange reads them back, the base class first in both. List positions become query
 * values, so the order in which entries are filled is part of the result.
 */
#include "RecordQueryDlgs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "CDatabaseHolder.h"
#include "MemberDialogs.h"
#include "clock/clock.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"

namespace {

// 23:59:59 as a part of a day.
constexpr double kDayEnd = 86399.0 / 86400.0;
// Serves twice, as the limit while typing and as the check on OK, so both change together.
constexpr int kMemberIdBytes = 9;

// The parent given owns the edit and its label, so nobody deletes them. The id set here is what
// GetDlgItem later finds the edit by.
QLineEdit* AddEdit(QWidget* parent, QGridLayout* grid, int row, const char* label, UINT id) {
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

CComboBox* AddCombo(QWidget* parent, QGridLayout* grid, int row, const char* label, UINT id,
                    DWORD style) {
    auto* combo = new CComboBox(parent, style);
    ui::SetControlId(combo, id);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

// The cast is unchecked: the id must be one that AddCombo created on this dialog.
CComboBox* Combo(const CDialog& dialog, UINT id) {
    return static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(id)));
}

}  // namespace

// The pub box id is a parameter because the history dialog uses another one than the two sales
// dialogs; it is kept in pubId_ for the later lookups. digitsOnly governs both the member number
// and the duty number.
CRecordQueryDlg::CRecordQueryDlg(UINT templateId, const char* caption, UINT pubId, bool digitsOnly,
                                 CWnd* parent)
    : CDialog(templateId, parent), pubId_(pubId) {
    SetWindowText(caption);
    QWidget* window = Dialog();
    auto* layout = new QVBoxLayout(window);
    auto* top = new QWidget(window);
    conditions_ = new QGridLayout(top);
    conditions_->setContentsMargins(0, 0, 0, 0);
    QLineEdit* member = AddEdit(top, conditions_, 0, "会员编号：", IDC_RECORD_MEMBER_ID);
    ui::LimitEditBytes(member, kMemberIdBytes);
    ui::SetEditDigitsOnly(member, digitsOnly);
    layout->addWidget(top);

    auto* group = new QGroupBox("时间范围", window);
    auto* dates = new QGridLayout(group);
    auto* begin = new CDateTimeCtrl(group);
    ui::SetControlId(begin, IDC_RECORD_BEGIN);
    auto* end = new CDateTimeCtrl(group);
    ui::SetControlId(end, IDC_RECORD_END);
    dates->addWidget(new QLabel("从：", group), 0, 0);
    dates->addWidget(begin, 0, 1);
    dates->addWidget(new QLabel("到：", group), 0, 2);
    dates->addWidget(end, 0, 3);
    auto* ignore = new QCheckBox("忽略日期条件", group);
    AttachButton(ignore, IDC_RECORD_IGNORE_DATES);
    dates->addWidget(ignore, 1, 0, 1, 4);
    layout->addWidget(group);

    auto* bottom = new QWidget(window);
    auto* grid = new QGridLayout(bottom);
    grid->setContentsMargins(0, 0, 0, 0);
    QLineEdit* duty = AddEdit(bottom, grid, 0, "班次编号：", IDC_RECORD_DUTY_ID);
    ui::SetEditDigitsOnly(duty, digitsOnly);
    ui::LimitEditBytes(duty, 11);
    // An editable box, unlike the other lists: it offers just "all" and this program's own pub, so
    // any other pub's title has to be typed.
    AddCombo(bottom, grid, 1, "网吧名称：", pubId, CBS_DROPDOWN)->LimitText(30);
    layout->addWidget(bottom);
    layout->addWidget(new QLabel("注意：空字符串表示全部匹配，班次编号‘0’为全部匹配！", window));
    AddOkCancel(*this, layout);
    // Runs on a click only, which is why OnInitDialog calls ShowDateState once itself for the
    // first state.
    OnCommandId(IDC_RECORD_IGNORE_DATES, [this] { ShowDateState(); });
}

// Both pickers start at the current time, so an untouched dialog asks for the whole of today. By
// the MFC convention the FALSE returned keeps the focus set here on the member number.
BOOL CRecordQueryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const DATE now = timekeeping::NowDate();
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_RECORD_BEGIN))->SetTime(now);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_RECORD_END))->SetTime(now);
    static_cast<QLineEdit*>(GetDlgItem(IDC_RECORD_DUTY_ID))->setText("0");
    CComboBox* pub = Combo(*this, pubId_);
    pub->ResetContent();
    // This entry must stay at position 0, where DoDataExchange looks for it.
    pub->AddString(kAllText);
    pub->AddString(theHolder.m_strPubTitle);
    pub->SetCurSel(0);
    ShowDateState();
    GetDlgItem(IDC_RECORD_MEMBER_ID)->setFocus();
    return FALSE;
}

// Only greys the pickers; their dates stay and count again once the box is unticked.
void CRecordQueryDlg::ShowDateState() {
    const bool ignored = static_cast<QCheckBox*>(GetDlgItem(IDC_RECORD_IGNORE_DATES))->isChecked();
    GetDlgItem(IDC_RECORD_BEGIN)->setEnabled(!ignored);
    GetDlgItem(IDC_RECORD_END)->setEnabled(!ignored);
}

void CRecordQueryDlg::FillList(UINT id, std::initializer_list<const char*> entries) {
    CComboBox* list = Combo(*this, id);
    list->ResetContent();
    for (const char* entry : entries) list->AddString(entry);
    list->SetCurSel(0);
}

// Works in the saving direction only: values put into the members before the dialog opens are not
// shown, since OnInitDialog sets the defaults.
void CRecordQueryDlg::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    DDX_Text(pDX, IDC_RECORD_MEMBER_ID, m_strMemberID);
    DDV_MaxChars(pDX, m_strMemberID, kMemberIdBytes);
    int duty = 0;
    DDX_Text(pDX, IDC_RECORD_DUTY_ID, duty);
    m_nDutyID = duty;
    // (2)
    CComboBox* pub = Combo(*this, pubId_);
    const std::string title = pub->currentText().toStdString();
    // Both tests are needed because the text can be edited: another title typed over the first
    // entry counts as typed. An emptied box gives the empty text too, which matches every pub.
    m_strPubTitle = pub->GetCurSel() == 0 && title == kAllText ? std::string() : title;
    // (1)
    m_BeginTm = m_EndTm = 0;
    // Returns after the zeroing, so dates from an earlier OK do not survive in the members.
    if (static_cast<QCheckBox*>(GetDlgItem(IDC_RECORD_IGNORE_DATES))->isChecked()) return;
    DATE first = 0, last = 0;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_RECORD_BEGIN))->GetTime(first);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_RECORD_END))->GetTime(last);
    // A DATE counts days, with the time as its fraction: 46095.3958 in both pickers gives 46095.0
    // and about 46095.99999, the same day from its first to its last second.
    m_BeginTm = std::floor(first);
    m_EndTm = std::floor(last) + kDayEnd;
}

CQueryRsvSaleDlg::CQueryRsvSaleDlg(CWnd* parent)
    : CRecordQueryDlg(IDD_QUERY_RSV_SALE, "按条件查询“储值卡销售记录”", IDC_RECORD_PUB, true,
                      parent) {
    // Made as children of the dialog window, but adding them to the grid makes Qt reparent them to
    // the widget the grid lays out.
    AddCombo(Dialog(), Conditions(), 1, "收入方式：", IDC_RECORD_EVENT, CBS_DROPDOWNLIST);
    AddCombo(Dialog(), Conditions(), 2, "结算标志：", IDC_RECORD_SETTLEMENT,
             CBS_DROPDOWNLIST | CBS_SORT);
}

BOOL CQueryRsvSaleDlg::OnInitDialog() {
    CRecordQueryDlg::OnInitDialog();
    // The position is the value of m_nEvent, 0 to 4, so a new entry belongs at the end.
    FillList(IDC_RECORD_EVENT, {"全部", "储值卡会员开户", "储值卡会员增加金额", "包时间会员开户",
                                "包时间会员延长有效期"});
    FillList(IDC_RECORD_SETTLEMENT, {"全部", "未结算", "已结算"});
    return FALSE;
}

void CQueryRsvSaleDlg::DoDataExchange(CDataExchange* pDX) {
    CRecordQueryDlg::DoDataExchange(pDX);
    // Needed again here: the base's early return leaves only the base method.
    if (!pDX->m_bSaveAndValidate) return;
    m_nEvent = static_cast<SHORT>(Combo(*this, IDC_RECORD_EVENT)->GetCurSel());
    // Position less one: the first entry gives -1, the next two 0 and 1. The box has CBS_SORT, so
    // this relies on the sort keeping the order of FillList. GBK byte order does; by Unicode code
    // point 已结算 would come before 未结算.
    m_nSettlement = static_cast<SHORT>(Combo(*this, IDC_RECORD_SETTLEMENT)->GetCurSel() - 1);
}

CQueryCardSaleDlg::CQueryCardSaleDlg(CWnd* parent)
    : CRecordQueryDlg(IDD_QUERY_CARD_SALE, "按条件查询“会员卡消售记录”", IDC_RECORD_PUB, true,
                      parent) {
    AddCombo(Dialog(), Conditions(), 1, "结算标志：", IDC_RECORD_SETTLEMENT,
             CBS_DROPDOWNLIST | CBS_SORT);
    auto* statistics = new QCheckBox("按会员消费统计显示(以消费金额排序)", Dialog());
    AttachButton(statistics, IDC_RECORD_STATISTICS);
    Conditions()->addWidget(statistics, 2, 0, 1, 2);
}

BOOL CQueryCardSaleDlg::OnInitDialog() {
    CRecordQueryDlg::OnInitDialog();
    FillList(IDC_RECORD_SETTLEMENT, {"全部", "未结算", "已结算"});
    return FALSE;
}

void CQueryCardSaleDlg::DoDataExchange(CDataExchange* pDX) {
    CRecordQueryDlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    // Same mapping as in the stored-value sales dialog, with the same dependence on the sorted
    // order.
    m_nSettlement = static_cast<SHORT>(Combo(*this, IDC_RECORD_SETTLEMENT)->GetCurSel() - 1);
    m_bStatistics =
        static_cast<QCheckBox*>(GetDlgItem(IDC_RECORD_STATISTICS))->isChecked() ? TRUE : FALSE;
}

// Passing false for digitsOnly lets other characters than digits be typed into the member number,
// and into the duty number as well.
CQueryMemberHistoryDlg::CQueryMemberHistoryDlg(CWnd* parent)
    : CRecordQueryDlg(IDD_QUERY_MEMBER_HISTORY, "按条件查询“会员历史记录”", IDC_HISTORY_PUB, false,
                      parent) {
    AddCombo(Dialog(), Conditions(), 1, "事件：", IDC_RECORD_EVENT, CBS_DROPDOWNLIST);
}

BOOL CQueryMemberHistoryDlg::OnInitDialog() {
    CRecordQueryDlg::OnInitDialog();
    // Positions 1 to 5 are the event numbers the query asks for; the list is unsorted, so they
    // follow this order.
    FillList(IDC_RECORD_EVENT, {"全部", "开户", "增加储值金", "储值卡结帐(负数代表找零)",
                                "现金消费", "储值卡支付预收款"});
    return FALSE;
}

void CQueryMemberHistoryDlg::DoDataExchange(CDataExchange* pDX) {
    CRecordQueryDlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    m_nEvent = static_cast<SHORT>(Combo(*this, IDC_RECORD_EVENT)->GetCurSel());
}
