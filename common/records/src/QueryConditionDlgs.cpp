/*
 * Builds the query dialogs, turns their controls into plain condition members and runs the
 * matching record query. The base class lays out title, dates and duty number, and the derived
 * constructors append their own controls below the title. OnInitDialog then sets defaults and
 * calls FillLists. OnOK first lets DoDataExchange read and check the typed texts, then takes
 * either the chosen conditions or, for a query by duty number, the values that stand for no
 * restriction. The QueryRecords overloads read those members afterwards, and a duty number other
 * than 0 takes precedence over the other conditions.
 */
#include "common_records/QueryConditionDlgs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "desk/DeskButtons.h"
#include "text/gbk.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"

namespace {

// Ten digits are enough for the largest 32-bit value, 2147483647, but also admit 9999999999, so
// the length check alone does not prove the number fits.
constexpr int kDutyNumberBytes = 10;
constexpr int kPubTitleBytes = 30;
constexpr int kPrincipalBytes = 16;
constexpr int kDutyNameBytes = 16;
// 23:59:59 as a part of a day.
constexpr double kLastSecond = 86399.0 / 86400.0;

// The cast is unchecked and callers use the result without a null test: the id must belong to an
// existing control of exactly the class asked for.
template <class Control>
Control* Find(const CDialog& dialog, int id) {
    return static_cast<Control*>(dialog.GetDlgItem(id));
}

// The cafe's title as the records hold it: their column keeps 30 GBK bytes.
std::string FitPubTitle(const std::string& title) {
    // The cut is made on GBK bytes, where a Chinese character takes two. A title of 20 such
    // characters is 40 bytes and keeps 15 of them; cutting its UTF-8 form at 30 bytes would keep
    // only 10.
    return text::Utf8FromGbk(text::CutGbk(text::GbkFromUtf8(title), kPubTitleBytes));
}

}  // namespace

// Reads the keys section0, section1 and so on, up to the Count in the same section. Empty entries
// are dropped, so the result can be shorter than Count: a Count of 3 with an empty Principal1
// gives two names. A missing or negative Count gives an empty list.
std::vector<std::string> ReadConfigList(const std::string& cfgPath, const char* section,
                                        std::size_t characters) {
    const CorvalaConfig file(cfgPath);
    const int count = file.ReadInt(section, "Count", 0);
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        const std::string key = section + std::to_string(i);
        std::string entry = file.ReadText(section, key.c_str(), "", characters);
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

// Works like ReadConfigList, but each key holds a whole UserTypeItem record, of which only the
// name is kept. A key without a readable record is passed over and the later ones are still read.
std::vector<std::string> ReadUserTypeNames(const std::string& cfgPath) {
    const CorvalaConfig file(cfgPath);
    const int count = file.ReadInt("UserType", "Count", 0);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::string key = "UserType" + std::to_string(i);
        if (const auto item = file.ReadRecord<UserTypeItem>("UserType", key.c_str()))
            names.push_back(item->Name);
    }
    return names;
}

// A local source gets its own template unless the frame gives 0 for it; such a frame uses
// ledgraneTemplate for both kinds of source. The ids set here are how the other methods find the
// controls again, so each control needs its id before the dialog is initialised.
CQueryConditionDlg::CQueryConditionDlg(const Frame& frame, const QueryDialogSource& source,
                                       CWnd* parent)
    : CDialog(
          source.Local() && frame.localTemplate != 0 ? frame.localTemplate : frame.ledgraneTemplate,
          parent),
      source_(source) {
    SetWindowText(frame.caption);
    QDialog* window = Dialog();
    auto* layout = new QVBoxLayout(window);
    auto* group = new QGroupBox("查询条件", window);
    auto* inside = new QVBoxLayout(group);
    // Kept as a member because AddCombo, AddEdit and AddCheck append their rows to this grid
    // later, from the derived constructors.
    conditions_ = new QGridLayout;
    inside->addLayout(conditions_);
    layout->addWidget(group);

    auto* pub = new CComboBox(group, CBS_DROPDOWN);
    ui::SetControlId(pub, IDC_QUERY_PUB_TITLE);
    conditions_->addWidget(new QLabel("网吧名称：", group), 0, 0);
    conditions_->addWidget(pub, 0, 1);

    auto* dates = new QGroupBox(frame.dateGroup, group);
    auto* dateGrid = new QGridLayout(dates);
    auto* ignore = new QCheckBox("忽略日期条件", dates);
    AttachButton(ignore, IDC_QUERY_IGNORE_DATE);
    dateGrid->addWidget(ignore, 0, 0, 1, 2);
    auto* begin = new CDateTimeCtrl(dates);
    ui::SetControlId(begin, IDC_QUERY_BEGIN);
    auto* end = new CDateTimeCtrl(dates);
    ui::SetControlId(end, IDC_QUERY_END);
    dateGrid->addWidget(new QLabel("从：", dates), 1, 0);
    dateGrid->addWidget(begin, 1, 1);
    dateGrid->addWidget(new QLabel("到：", dates), 2, 0);
    dateGrid->addWidget(end, 2, 1);
    inside->addWidget(dates);

    auto* byDuty = new QCheckBox("按班次编号查询", group);
    AttachButton(byDuty, IDC_QUERY_BY_DUTY_ID);
    inside->addWidget(byDuty);
    auto* dutyRow = new QGridLayout;
    auto* dutyID = new QLineEdit(group);
    ui::SetControlId(dutyID, IDC_QUERY_DUTY_ID);
    ui::SetEditDigitsOnly(dutyID, true);
    ui::LimitEditBytes(dutyID, kDutyNumberBytes);
    // Matches the duty check box, which starts unticked; OnQueryByDutyID switches both from then
    // on.
    dutyID->setEnabled(false);
    dutyRow->addWidget(new QLabel("班次编号：", group), 0, 0);
    dutyRow->addWidget(dutyID, 0, 1);
    inside->addLayout(dutyRow);

    layout->addWidget(new QLabel(frame.note, window));
    AddOkCancel(*this, layout);
    OnCommandId(IDC_QUERY_IGNORE_DATE, [this] { OnIgnoreDate(); });
    OnCommandId(IDC_QUERY_BY_DUTY_ID, [this] { OnQueryByDutyID(); });
}

CComboBox* CQueryConditionDlg::AddCombo(const char* label, int id, DWORD style) {
    QWidget* parent = conditions_->parentWidget();
    auto* combo = new CComboBox(parent, style);
    ui::SetControlId(combo, id);
    // Taken once, before anything is added. The title fills row 0, so the first added condition
    // gets row 1. Asking again after the label is in place would return 2 and put the box one row
    // below its label.
    const int row = conditions_->rowCount();
    conditions_->addWidget(new QLabel(label, parent), row, 0);
    conditions_->addWidget(combo, row, 1);
    // OnQueryByDutyID enables and disables the controls in this list together with the title.
    extras_.push_back(combo);
    return combo;
}

QLineEdit* CQueryConditionDlg::AddEdit(const char* label, int id, int maxBytes, bool digitsOnly) {
    QWidget* parent = conditions_->parentWidget();
    auto* edit = new QLineEdit(parent);
    ui::SetControlId(edit, id);
    // The limit acts while typing. The dialogs that add an edit repeat the same number in
    // ExchangeTexts, so change both together.
    ui::LimitEditBytes(edit, static_cast<std::size_t>(maxBytes));
    if (digitsOnly) ui::SetEditDigitsOnly(edit, true);
    const int row = conditions_->rowCount();
    conditions_->addWidget(new QLabel(label, parent), row, 0);
    conditions_->addWidget(edit, row, 1);
    extras_.push_back(edit);
    return edit;
}

// The box spans both columns. It is not put into extras_, so a query by duty number leaves it
// enabled.
void CQueryConditionDlg::AddCheck(const char* label, int id) {
    auto* box = new QCheckBox(label, conditions_->parentWidget());
    AttachButton(box, static_cast<UINT>(id));
    conditions_->addWidget(box, conditions_->rowCount(), 0, 1, 2);
}

// Stores each value as item data beside its text, for ChosenValue to read back. The first entry
// must be the one for "all", because it is selected here and ChosenValue never reads its stored
// value.
void CQueryConditionDlg::FillFixed(int id,
                                   std::initializer_list<std::pair<const char*, int>> entries) {
    auto* combo = Find<CComboBox>(*this, id);
    combo->ResetContent();
    for (const auto& [text, value] : entries)
        combo->SetItemData(combo->AddString(text), static_cast<DWORD_PTR>(value));
    combo->SetCurSel(0);
}

// Puts the "all" entry at index 0 and selects it, which is the position ChosenText tests for. An
// empty list of names leaves just that entry.
void CQueryConditionDlg::FillNames(int id, const std::vector<std::string>& names) {
    auto* combo = Find<CComboBox>(*this, id);
    combo->ResetContent();
    combo->AddString(kQueryAll);
    for (const std::string& name : names) combo->AddString(name);
    combo->SetCurSel(0);
}

// Returns an empty string for the "all" entry. Index and text are both tested: text typed over the
// first entry is still returned, even if the index has stayed at 0.
std::string CQueryConditionDlg::ChosenText(int id) const {
    auto* combo = Find<CComboBox>(*this, id);
    const std::string text = combo->currentText().toStdString();
    if (combo->GetCurSel() == 0 && text == kQueryAll) return {};
    return text;
}

// Index 0 is the "all" entry and a negative index means that no entry is selected; both give the
// caller's value, which must equal the one FillFixed got for the first entry. With the settlement
// list, index 2 gives 1 and index 0 gives -1.
int CQueryConditionDlg::ChosenValue(int id, int all) const {
    auto* combo = Find<CComboBox>(*this, id);
    const int index = combo->GetCurSel();
    if (index <= 0) return all;
    return static_cast<int>(static_cast<std::intptr_t>(combo->GetItemData(index)));
}

bool CQueryConditionDlg::IsChecked(int id) const { return Find<QCheckBox>(*this, id)->isChecked(); }

// Sets the defaults: today in both pickers, dates ignored, the "all" entry for the title. FALSE
// tells the framework that the focus has already been set here.
BOOL CQueryConditionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const DATE today = timekeeping::NowDate();
    Find<CDateTimeCtrl>(*this, IDC_QUERY_BEGIN)->SetTime(today);
    Find<CDateTimeCtrl>(*this, IDC_QUERY_END)->SetTime(today);
    Find<QCheckBox>(*this, IDC_QUERY_IGNORE_DATE)->setChecked(true);
    // Called directly, so the pickers are disabled even if setChecked does not run the command
    // handler.
    OnIgnoreDate();
    auto* pub = Find<CComboBox>(*this, IDC_QUERY_PUB_TITLE);
    if (source_.Local()) {
        FillNames(IDC_QUERY_PUB_TITLE, {FitPubTitle(*source_.localPubTitle)});
    } else {
        FillNames(IDC_QUERY_PUB_TITLE, ReadConfigList(source_.cfgPath, "PubTitle", 30));
    }
    pub->LimitText(kPubTitleBytes);
    // The derived lists are filled here and not in the base constructor, because at that time the
    // derived object and its controls do not exist yet.
    FillLists();
    GetDlgItem(FirstControl())->setFocus();
    return FALSE;
}

// Looks only at its own box. That is enough because OnQueryByDutyID disables this box while a duty
// number is asked for.
void CQueryConditionDlg::OnIgnoreDate() {
    const bool ignored = IsChecked(IDC_QUERY_IGNORE_DATE);
    GetDlgItem(IDC_QUERY_BEGIN)->setEnabled(!ignored);
    GetDlgItem(IDC_QUERY_END)->setEnabled(!ignored);
}

// Switches between the two ways to query. When the duty box is unticked again, the pickers come
// back only if dates are not ignored, so the earlier state of that box is respected.
void CQueryConditionDlg::OnQueryByDutyID() {
    const bool byDuty = IsChecked(IDC_QUERY_BY_DUTY_ID);
    const bool datesOn = !byDuty && !IsChecked(IDC_QUERY_IGNORE_DATE);
    GetDlgItem(IDC_QUERY_BEGIN)->setEnabled(datesOn);
    GetDlgItem(IDC_QUERY_END)->setEnabled(datesOn);
    GetDlgItem(IDC_QUERY_PUB_TITLE)->setEnabled(!byDuty);
    GetDlgItem(IDC_QUERY_IGNORE_DATE)->setEnabled(!byDuty);
    for (QWidget* control : extras_) control->setEnabled(!byDuty);
    QWidget* dutyID = GetDlgItem(IDC_QUERY_DUTY_ID);
    // Must come before setFocus, since a disabled Qt widget does not take the focus.
    dutyID->setEnabled(byDuty);
    (byDuty ? dutyID : GetDlgItem(IDC_QUERY_PUB_TITLE))->setFocus();
}

void CQueryConditionDlg::DoDataExchange(CDataExchange* pDX) {
    // Only the way from controls to members is handled; OnInitDialog sets the starting state of
    // the controls itself.
    if (!pDX->m_bSaveAndValidate) return;
    // Runs whether or not the duty box is ticked, so the texts of a derived dialog are read and
    // checked in both cases.
    ExchangeTexts(pDX);
    DDX_Text(pDX, IDC_QUERY_DUTY_ID, dutyText_);
    // By the MFC convention a DDV check refers to the control exchanged last, so it has to follow
    // its DDX call directly.
    DDV_MaxChars(pDX, dutyText_, kDutyNumberBytes);
    // Cleared first, so that a number from an earlier attempt does not survive when the box is now
    // unticked or empty. With 0 the QueryRecords overloads use ListByQuery.
    m_nDutyID = 0;
    if (IsChecked(IDC_QUERY_BY_DUTY_ID) && !dutyText_.empty()) {
        // A number beyond the 32-bit range gets the standard notice; the dialog stays open.
        int number = 0;
        DDX_Text(pDX, IDC_QUERY_DUTY_ID, number);
        m_nDutyID = number;
    }
}

// A failed exchange leaves the dialog open. The members are set before EndDialog, as the caller
// reads them once the dialog has closed.
void CQueryConditionDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (IsChecked(IDC_QUERY_BY_DUTY_ID)) {
        // The title and the dates are reset because the controls may still show choices made
        // before the duty box was ticked.
        m_strPubTitle.clear();
        m_BeginDate = m_EndDate = 0;
        TakeAllValues();
    } else {
        m_nDutyID = 0;
        m_BeginDate = m_EndDate = 0;
        // With dates ignored, both members keep the 0 set above, and the query receives 0 for both
        // ends.
        if (!IsChecked(IDC_QUERY_IGNORE_DATE)) {
            DATE first = 0, last = 0;
            Find<CDateTimeCtrl>(*this, IDC_QUERY_BEGIN)->GetTime(first);
            Find<CDateTimeCtrl>(*this, IDC_QUERY_END)->GetTime(last);
            // The pickers keep a time of day; the range covers whole days.
            m_BeginDate = std::floor(first);
            // The whole part of a DATE is the day. An end of 45000.6 becomes 45000 plus
            // 86399/86400, the last second of that day; a plain floor would leave out everything
            // after midnight.
            m_EndDate = std::floor(last) + kLastSecond;
        }
        m_strPubTitle = ChosenText(IDC_QUERY_PUB_TITLE);
        TakeConditions();
    }
    EndDialog(IDOK);
}

namespace {

// The balance lists: agreeing 0, differing 1, all 2.
constexpr const char* kCashBalanceAgrees = "“点得现金”等于“应留存款”";
constexpr const char* kCashBalanceDiffers = "“点得现金”不等于“应留存款”";

}  // namespace

CQueryExchangeDutyDlg::CQueryExchangeDutyDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({142, 136, "按条件查询“交接班记录”"}, source, parent) {
    // CBS_DROPDOWN lets a name be typed that is not in the list; CBS_DROPDOWNLIST allows only
    // listed entries.
    AddCombo("经手人：", IDC_QUERY_PRINCIPAL, CBS_DROPDOWN);
    AddCombo("班次名称：", IDC_QUERY_DUTY_NAME, CBS_DROPDOWN);
    // The local query program lets the balance be typed over, as its template has it.
    AddCombo("现金赢亏：", IDC_QUERY_MONEY_BALANCE,
             source.Local() ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
}

void CQueryExchangeDutyDlg::FillLists() {
    FillNames(IDC_QUERY_PRINCIPAL, ReadConfigList(Source().cfgPath, "Principal", 30));
    // Limits what can be typed to 16, apart from the limit of 30 used for reading the configured
    // names.
    Find<CComboBox>(*this, IDC_QUERY_PRINCIPAL)->LimitText(kPrincipalBytes);
    FillNames(IDC_QUERY_DUTY_NAME, ReadConfigList(Source().cfgPath, "Duty", 16));
    Find<CComboBox>(*this, IDC_QUERY_DUTY_NAME)->LimitText(kDutyNameBytes);
    FillFixed(IDC_QUERY_MONEY_BALANCE,
              {{kQueryAll, 2}, {kCashBalanceAgrees, 0}, {kCashBalanceDiffers, 1}});
}

void CQueryExchangeDutyDlg::TakeConditions() {
    m_strPrincipal = ChosenText(IDC_QUERY_PRINCIPAL);
    m_strDutyName = ChosenText(IDC_QUERY_DUTY_NAME);
    m_nMoneyBalance = static_cast<SHORT>(ChosenValue(IDC_QUERY_MONEY_BALANCE, 2));
}

// The balance needs 2 here, not 0: 0 would restrict the query to records whose amounts agree.
void CQueryExchangeDutyDlg::TakeAllValues() {
    m_strPrincipal.clear();
    m_strDutyName.clear();
    m_nMoneyBalance = 2;
}

CQueryCashIncomeDlg::CQueryCashIncomeDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({140, 138, "按条件查询“现金记录”"}, source, parent) {
    AddCombo("收入类型：", IDC_QUERY_INCOME_TYPE, CBS_DROPDOWNLIST);
    AddCombo("实收赢亏：", IDC_QUERY_MONEY_BALANCE, CBS_DROPDOWNLIST);
}

void CQueryCashIncomeDlg::FillLists() {
    // These numbers are the income types that kIncomeRows in CViewSub.cpp also uses, so the two
    // must change together. Type 3 can be chosen here although the summary has no row for it.
    FillFixed(IDC_QUERY_INCOME_TYPE, {{kQueryAll, 0},
                                      {"普通用户消费收入", 1},
                                      {"会员消费现金收入", 2},
                                      {"会员手续费收入", 3},
                                      {"会员储值卡预收金收入", 4},
                                      {"包时间卡销售收入", 5},
                                      {"销售小商品(现结)", 6},
                                      {"其它收入", 7},
                                      {"会员提取现金", 8}});
    FillFixed(IDC_QUERY_MONEY_BALANCE,
              {{kQueryAll, 2}, {"“实收”和“应收”相符", 0}, {"“实收”和“应收”不符", 1}});
}

void CQueryCashIncomeDlg::TakeConditions() {
    m_nIncomeType = static_cast<SHORT>(ChosenValue(IDC_QUERY_INCOME_TYPE, 0));
    m_nMoneyBalance = static_cast<SHORT>(ChosenValue(IDC_QUERY_MONEY_BALANCE, 2));
}

// The neutral values differ: 0 means all income types, while the balance uses 2 because 0 and 1
// are real choices.
void CQueryCashIncomeDlg::TakeAllValues() {
    m_nIncomeType = 0;
    m_nMoneyBalance = 2;
}

CQueryEventDlg::CQueryEventDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({143, 141, "按条件查询“事件记录”"}, source, parent) {
    AddCombo("经手人：", IDC_QUERY_PRINCIPAL, CBS_DROPDOWN);
    AddCombo("事件名称：", IDC_QUERY_EVENT_NAME, CBS_DROPDOWNLIST);
    // One digit at most, so a level typed here lies between 0 and 9.
    AddEdit("关注级别：", IDC_QUERY_EVENT_LEVEL, 1, true);
}

void CQueryEventDlg::FillLists() {
    FillNames(IDC_QUERY_PRINCIPAL, ReadConfigList(Source().cfgPath, "Principal", 30));
    Find<CComboBox>(*this, IDC_QUERY_PRINCIPAL)->LimitText(kPrincipalBytes);
    // No event names are listed: the condition is always empty.
    FillNames(IDC_QUERY_EVENT_NAME, {});
}

// The level is read as text and converted later, so an empty box can be told apart from a number.
void CQueryEventDlg::ExchangeTexts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_EVENT_LEVEL, levelText_);
    DDV_MaxChars(pDX, levelText_, 1);
}

void CQueryEventDlg::TakeConditions() {
    m_strPrincipal = ChosenText(IDC_QUERY_PRINCIPAL);
    m_strEventName = ChosenText(IDC_QUERY_EVENT_NAME);
    // stoi throws on text without a number. The test for empty text and the digits-only edit keep
    // such text away from it.
    m_nEventLevel = levelText_.empty() ? 0 : static_cast<SHORT>(std::stoi(levelText_));
}

void CQueryEventDlg::TakeAllValues() {
    m_strPrincipal.clear();
    m_strEventName.clear();
    m_nEventLevel = 0;
}

CQueryBadDebtsDlg::CQueryBadDebtsDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({139, 137, "按条件查询“坏帐记录”"}, source, parent) {
    // An editable box: a reason can be typed as well as picked from the configured ones.
    AddCombo("坏帐原因：", IDC_QUERY_REASON, CBS_DROPDOWN);
}

void CQueryBadDebtsDlg::FillLists() {
    FillNames(IDC_QUERY_REASON, ReadConfigList(Source().cfgPath, "BadDebts", 30));
}

void CQueryBadDebtsDlg::TakeConditions() { m_strReason = ChosenText(IDC_QUERY_REASON); }

void CQueryBadDebtsDlg::TakeAllValues() { m_strReason.clear(); }

CQueryStafferUseHistoryDlg::CQueryStafferUseHistoryDlg(const QueryDialogSource& source,
                                                       CWnd* parent)
    : CQueryConditionDlg({144, 143, "按条件查询“工作人员使用记录”"}, source, parent) {
    // Not restricted to digits, unlike the member number of the stored-value dialogs.
    AddEdit("用户编号：", IDC_QUERY_USER_ID, 9, false);
}

// Writes straight into the member that QueryRecords reads, so this dialog needs no further step to
// take the user number over.
void CQueryStafferUseHistoryDlg::ExchangeTexts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 9);
}

CQueryUserInfoDlg::CQueryUserInfoDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({141, 140, "按条件查询“用户详细记录”"}, source, parent) {
    AddCombo("实收赢亏：", IDC_QUERY_MONEY_BALANCE, CBS_DROPDOWNLIST);
    AddCombo("用户类型：", IDC_QUERY_USER_TYPE, CBS_DROPDOWN);
    AddEdit("用户编号：", IDC_QUERY_USER_ID, 9, false);
    AddEdit("姓名：", IDC_QUERY_NAME, 10, false);
    AddEdit("证件编号：", IDC_QUERY_CERTIFICATE_ID, 18, false);
}

// Only the wording of the balance list depends on the source. The values 2, 0 and 1 are the same
// in both branches, so TakeConditions need not know which texts were shown.
void CQueryUserInfoDlg::FillLists() {
    if (Source().Local()) {
        FillFixed(IDC_QUERY_MONEY_BALANCE,
                  {{kQueryAll, 2}, {"“实收”等于“应收”", 0}, {"“实收”不等于“应收”", 1}});
    } else {
        FillFixed(IDC_QUERY_MONEY_BALANCE,
                  {{kQueryAll, 2}, {kCashBalanceAgrees, 0}, {kCashBalanceDiffers, 1}});
    }
    FillNames(IDC_QUERY_USER_TYPE, ReadUserTypeNames(Source().cfgPath));
}

// Each length repeats the limit given to AddEdit in the constructor: 9, 10 and 18. Each check
// follows the exchange of its own control.
void CQueryUserInfoDlg::ExchangeTexts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 9);
    DDX_Text(pDX, IDC_QUERY_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 10);
    DDX_Text(pDX, IDC_QUERY_CERTIFICATE_ID, m_strCertificateID);
    DDV_MaxChars(pDX, m_strCertificateID, 18);
}

// Takes only the two lists; ExchangeTexts has already stored number, name and certificate when
// OnOK gets here.
void CQueryUserInfoDlg::TakeConditions() {
    m_nMoneyBalance = static_cast<SHORT>(ChosenValue(IDC_QUERY_MONEY_BALANCE, 2));
    m_strUserType = ChosenText(IDC_QUERY_USER_TYPE);
}

void CQueryUserInfoDlg::TakeAllValues() {
    m_nMoneyBalance = 2;
    m_strUserType.clear();
}

namespace {

// "All" is -1 because 0 already means not settled. Both stored-value dialogs share this list, and
// the -1 they pass to ChosenValue and set in TakeAllValues has to match its first entry.
constexpr std::initializer_list<std::pair<const char*, int>> kSettlements = {
    {kQueryAll, -1}, {"未结算", 0}, {"已结算", 1}};

}  // namespace

// Replaces the frame's date heading and note. The note tells the user that an empty text and duty
// number 0 each match everything.
CQueryMemberRsvSaleDlg::CQueryMemberRsvSaleDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({161, 0, "按条件查询“储值卡销售记录”", "日期范围",
                          "注意：空字符串表示全部匹配，班次编号‘0’为全部匹配！"},
                         source, parent) {
    AddEdit("会员编号：", IDC_QUERY_MEMBER_ID, 9, true);
    AddCombo("收入方式：", IDC_QUERY_EVENT, CBS_DROPDOWNLIST);
    AddCombo("结算标志：", IDC_QUERY_SETTLEMENT, CBS_DROPDOWNLIST);
}

void CQueryMemberRsvSaleDlg::FillLists() {
    // Here 0 is free to mean "all", as the events themselves count from 1 to 4.
    FillFixed(IDC_QUERY_EVENT, {{kQueryAll, 0},
                                {"储值卡会员开户", 1},
                                {"储值卡会员增加金额", 2},
                                {"包时间会员开户", 3},
                                {"包时间会员延长有效期", 4}});
    FillFixed(IDC_QUERY_SETTLEMENT, kSettlements);
}

void CQueryMemberRsvSaleDlg::ExchangeTexts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_MEMBER_ID, m_strMemberID);
    DDV_MaxChars(pDX, m_strMemberID, 9);
}

void CQueryMemberRsvSaleDlg::TakeConditions() {
    m_nEvent = static_cast<SHORT>(ChosenValue(IDC_QUERY_EVENT, 0));
    m_nSettlement = static_cast<SHORT>(ChosenValue(IDC_QUERY_SETTLEMENT, -1));
}

// The settlement goes back to -1, not 0, which would select the unsettled records.
void CQueryMemberRsvSaleDlg::TakeAllValues() {
    m_nEvent = 0;
    m_nSettlement = -1;
}

CQueryRsvConsumeDlg::CQueryRsvConsumeDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({162, 0, "按条件查询“储值卡消费记录”", "日期范围",
                          "注意：空字符串表示全部匹配，班次编号‘0’为全部匹配！"},
                         source, parent) {
    AddEdit("会员编号：", IDC_QUERY_MEMBER_ID, 9, true);
    AddCombo("结算标志：", IDC_QUERY_SETTLEMENT, CBS_DROPDOWNLIST);
    // Neither box follows the duty-number toggle.
    AddCheck("按会员消费统计显示(以消费金额排序)", IDC_QUERY_BY_MEMBER);
    AddCheck("统计金额包括现金消费", IDC_QUERY_INCLUDE_CASH);
    OnCommandId(IDC_QUERY_BY_MEMBER, [this] { OnByMember(); });
}

// The base class goes first, as it fills the lists and sets defaults and focus. The cash box then
// starts disabled because the box it depends on starts unticked.
BOOL CQueryRsvConsumeDlg::OnInitDialog() {
    CQueryConditionDlg::OnInitDialog();
    GetDlgItem(IDC_QUERY_INCLUDE_CASH)->setEnabled(false);
    return FALSE;
}

void CQueryRsvConsumeDlg::OnByMember() {
    // Including cash can be chosen only while totals by member are asked for. Disabling a check
    // box leaves its tick as it was, so the earlier choice is back when the box is enabled again.
    GetDlgItem(IDC_QUERY_INCLUDE_CASH)->setEnabled(IsChecked(IDC_QUERY_BY_MEMBER));
}

void CQueryRsvConsumeDlg::FillLists() { FillFixed(IDC_QUERY_SETTLEMENT, kSettlements); }

void CQueryRsvConsumeDlg::ExchangeTexts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_QUERY_MEMBER_ID, m_strMemberID);
    DDV_MaxChars(pDX, m_strMemberID, 9);
}

void CQueryRsvConsumeDlg::TakeConditions() {
    m_nSettlement = static_cast<SHORT>(ChosenValue(IDC_QUERY_SETTLEMENT, -1));
    m_bByMember = IsChecked(IDC_QUERY_BY_MEMBER) ? TRUE : FALSE;
    m_bIncludeCash = IsChecked(IDC_QUERY_INCLUDE_CASH) ? TRUE : FALSE;
}

// Both flags are cleared as well, because their boxes stay usable during a query by duty number
// and may be ticked.
void CQueryRsvConsumeDlg::TakeAllValues() {
    m_nSettlement = -1;
    m_bByMember = m_bIncludeCash = FALSE;
}

CQueryGoodsSaleDlg::CQueryGoodsSaleDlg(const QueryDialogSource& source, CWnd* parent)
    : CQueryConditionDlg({163, 0, "查询销售记录"}, source, parent) {
    AddCombo("商品名称：", IDC_QUERY_COMMODITY_NAME, CBS_DROPDOWN);
    AddCombo("支付方式：", IDC_QUERY_PAYMENT_MODE, CBS_DROPDOWNLIST);
}

void CQueryGoodsSaleDlg::FillLists() {
    // No names are offered, but the box is editable, so a commodity name can still be typed.
    FillNames(IDC_QUERY_COMMODITY_NAME, {});
    // 0 stands for every payment mode; TakeConditions and TakeAllValues use the same 0.
    FillFixed(IDC_QUERY_PAYMENT_MODE, {{kQueryAll, 0},
                                       {"现金现结", 1},
                                       {"储值卡现结", 2},
                                       {"结帐时支付", 3},
                                       {"IC卡在线支付", 4}});
}

void CQueryGoodsSaleDlg::TakeConditions() {
    m_strCommodityName = ChosenText(IDC_QUERY_COMMODITY_NAME);
    m_nPaymentMode = static_cast<SHORT>(ChosenValue(IDC_QUERY_PAYMENT_MODE, 0));
}

void CQueryGoodsSaleDlg::TakeAllValues() {
    m_strCommodityName.clear();
    m_nPaymentMode = 0;
}

// Expects a dialog that was closed with OK, since OnOK fills the members read here. A duty number
// other than 0 goes to ListByDutyID and the other conditions are not passed on. A ticked duty box
// left empty gives 0 and therefore ends in ListByQuery.
_RecordsetPtr QueryRecords(const CQueryExchangeDutyDlg& dialog, _Connection* connection) {
    const auto duties = CreateForCall<Ibus_ExchangeDutyBPtr>(CLSID_bus_ExchangeDutyB);
    if (dialog.m_nDutyID != 0) return duties.ListByDutyID(dialog.m_nDutyID, connection);
    return duties.ListByQuery(dialog.m_strPubTitle.c_str(), dialog.m_BeginDate, dialog.m_EndDate,
                              dialog.m_strDutyName.c_str(), dialog.m_strPrincipal.c_str(),
                              dialog.m_nMoneyBalance, connection);
}

// The choice between duty number and conditions is the same as for the duty records, but
// ListByQuery has a different parameter order here, so calls cannot be copied from one overload to
// another.
_RecordsetPtr QueryRecords(const CQueryCashIncomeDlg& dialog, _Connection* connection) {
    const auto income = CreateForCall<Ibus_CashIncomeBPtr>(CLSID_bus_CashIncomeB);
    if (dialog.m_nDutyID != 0) return income.ListByDutyID(dialog.m_nDutyID, connection);
    // The literal zeros and texts are arguments for which the dialog has no control; they are the
    // same for every query.
    return income.ListByQuery(dialog.m_strPubTitle.c_str(), 0, 0, dialog.m_BeginDate,
                              dialog.m_EndDate, dialog.m_nIncomeType, "", "",
                              dialog.m_nMoneyBalance, connection);
}

_RecordsetPtr QueryRecords(const CQueryEventDlg& dialog, _Connection* connection) {
    const auto events = CreateForCall<Ibus_EventBPtr>(CLSID_bus_EventB);
    if (dialog.m_nDutyID != 0) return events.ListByDutyID(dialog.m_nDutyID, connection);
    // The event level is passed as 0 when its box was left empty.
    return events.ListByQuery(dialog.m_strPubTitle.c_str(), 0, 0, dialog.m_BeginDate,
                              dialog.m_EndDate, dialog.m_strPrincipal.c_str(),
                              dialog.m_strEventName.c_str(), dialog.m_nEventLevel, connection);
}

_RecordsetPtr QueryRecords(const CQueryBadDebtsDlg& dialog, _Connection* connection) {
    const auto debts = CreateForCall<Ibus_BadDebtsBPtr>(CLSID_bus_BadDebtsB);
    if (dialog.m_nDutyID != 0) return debts.ListByDutyID(dialog.m_nDutyID, connection);
    // Of this dialog's own conditions only the reason is passed, in the last place before the
    // connection.
    return debts.ListByQuery(dialog.m_strPubTitle.c_str(), 0, 0, dialog.m_BeginDate,
                             dialog.m_EndDate, "", "", dialog.m_strReason.c_str(), connection);
}

_RecordsetPtr QueryRecords(const CQueryStafferUseHistoryDlg& dialog, _Connection* connection) {
    const auto uses = CreateForCall<Ibus_StafferUseHistoryBPtr>(CLSID_bus_StafferUseHistoryB);
    if (dialog.m_nDutyID != 0) return uses.ListByDutyID(dialog.m_nDutyID, connection);
    // The user number is passed as typed; an empty box passes an empty text.
    return uses.ListByQuery(dialog.m_strPubTitle.c_str(), 0, 0, dialog.m_BeginDate,
                            dialog.m_EndDate, dialog.m_strUserID.c_str(), connection);
}

_RecordsetPtr QueryRecords(const CQueryUserInfoDlg& dialog, _Connection* connection) {
    const auto users = CreateForCall<Ibus_UserInfoBPtr>(CLSID_bus_UserInfoB);
    if (dialog.m_nDutyID != 0) return users.ListByDutyID(dialog.m_nDutyID, connection);
    // User number, type, name and certificate number are neighbouring text arguments. Swapping two
    // of them would still compile and would query the wrong column, so keep the order when
    // changing this call.
    return users.ListByQuery(
        dialog.m_strPubTitle.c_str(), 0, 0, dialog.m_BeginDate, dialog.m_EndDate,
        dialog.m_strUserID.c_str(), dialog.m_strUserType.c_str(), dialog.m_strName.c_str(), "",
        dialog.m_strCertificateID.c_str(), "", "", dialog.m_nMoneyBalance, connection);
}
