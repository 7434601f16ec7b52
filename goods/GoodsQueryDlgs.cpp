/*
 * Builds the three query dialogs in code and turns what is entered into conditions held in public
 * members. The base class lays out an empty grid above the date group; each derived constructor
 * fills it, and each derived OnInitDialog runs the base's first and then fills its lists. On save
 * DoDataExchange reads the controls into the members. In the other direction it does nothing, so a
 * dialog opens with its defaults whatever the members hold.
 */
#include "GoodsQueryDlgs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "CDatabaseHolder.h"
#include "FeldspinPtr.h"
#include "RecordFields.h"
#include "clock/clock.h"
#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "desk/DeskButtons.h"
#include "ui/combo_box.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/edit_limits.h"

namespace {

// The largest LONG, 2147483647, has ten digits.
constexpr int kNumberBytes = 10;
constexpr int kTextBytes = 30;
// 23:59:59.999 as a part of a day.
constexpr double kDayEnd = (86400.0 - 0.001) / 86400.0;

// The title as the sales records hold it: their column keeps 30 characters.
std::string PubTitleInRecords(const std::string& title) {
    // Counts UTF-8 characters, not bytes. With 31 Chinese characters of three bytes each, the last
    // one starts at byte 90, where the count is 30, so the first 90 bytes are returned.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
        // between two characters and never inside one.
        if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80 && characters++ == 30)
            return title.substr(0, i);
    }
    return title;
}

QLineEdit* AddEdit(QGridLayout* grid, int row, const char* label, int id) {
    auto* edit = new QLineEdit(grid->parentWidget());
    ui::SetControlId(edit, id);
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// The style decides about typing: CBS_DROPDOWN lets the user enter a text of their own,
// CBS_DROPDOWNLIST only pick an entry.
CComboBox* AddCombo(QGridLayout* grid, int row, const char* label, int id, DWORD style) {
    auto* combo = new CComboBox(grid->parentWidget(), style);
    ui::SetControlId(combo, id);
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

}  // namespace

CGoodsQueryDlg::CGoodsQueryDlg(UINT templateId, const char* caption, const char* dateGroup,
                               CWnd* parent)
    : CDialog(templateId, parent) {
    SetWindowText(caption);
    auto* layout = new QVBoxLayout(Dialog());
    auto* top = new QWidget(Dialog());
    // Has to be set here, since the derived constructors add their rows to it as soon as this one
    // is done.
    conditions_ = new QGridLayout(top);
    conditions_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    auto* group = new QGroupBox(dateGroup, Dialog());
    auto* dates = new QGridLayout(group);
    auto* begin = new CDateTimeCtrl(group);
    ui::SetControlId(begin, IDC_QUERY_BEGIN);
    auto* end = new CDateTimeCtrl(group);
    ui::SetControlId(end, IDC_QUERY_END);
    dates->addWidget(new QLabel("从：", group), 0, 0);
    dates->addWidget(begin, 0, 1);
    dates->addWidget(new QLabel("到：", group), 0, 2);
    dates->addWidget(end, 0, 3);
    auto* ignore = new QCheckBox("忽略日期条件", group);
    AttachButton(ignore, IDC_QUERY_IGNORE_DATES);
    dates->addWidget(ignore, 1, 0, 1, 4);
    layout->addWidget(group);
    layout->addWidget(new QLabel("注意：空字符串表示全部匹配！", Dialog()));
    AddOkCancel(*this, layout);
    OnCommandId(IDC_QUERY_IGNORE_DATES, [this] { ShowDateState(); });
}

// Both pickers start at the present moment and the dates start ignored, so a query confirmed
// unchanged is not limited by date.
BOOL CGoodsQueryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const DATE now = timekeeping::NowDate();
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_QUERY_BEGIN))->SetTime(now);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_QUERY_END))->SetTime(now);
    static_cast<QCheckBox*>(GetDlgItem(IDC_QUERY_IGNORE_DATES))->setChecked(true);
    // Called directly, so the pickers match the box from the start and not only after its first
    // command.
    ShowDateState();
    // In MFC FALSE means that the dialog sees to the focus itself; the derived classes set it
    // after their lists are filled.
    return FALSE;
}

void CGoodsQueryDlg::ShowDateState() {
    const bool ignored = static_cast<QCheckBox*>(GetDlgItem(IDC_QUERY_IGNORE_DATES))->isChecked();
    GetDlgItem(IDC_QUERY_BEGIN)->setEnabled(!ignored);
    GetDlgItem(IDC_QUERY_END)->setEnabled(!ignored);
}

void CGoodsQueryDlg::ExchangeDates(CDataExchange* pDX, DATE& begin, DATE& end) {
    if (!pDX->m_bSaveAndValidate) return;
    // Zeroed before the box is looked at, so dates from an earlier save do not survive when the
    // dates are ignored.
    begin = end = 0;
    if (static_cast<QCheckBox*>(GetDlgItem(IDC_QUERY_IGNORE_DATES))->isChecked()) return;
    DATE first = 0, last = 0;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_QUERY_BEGIN))->GetTime(first);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_QUERY_END))->GetTime(last);
    // The pickers' times of day are replaced.
    begin = std::floor(first);
    // Whole days are covered at both ends: pickers at 45000.40 and 45002.75 give 45000.0 and about
    // 45002.99999999. The same day in both gives that one day in full.
    end = std::floor(last) + kDayEnd;
}

std::string CGoodsQueryDlg::ChosenText(int comboId) const {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    const std::string text = combo->currentText().toStdString();
    // The index alone is not enough, as typing into an editable box can leave entry 0 current.
    // With "Cola" typed over the first entry the index is still 0, but the text differs and "Cola"
    // is returned.
    if (combo->GetCurSel() == 0 && text == kQueryAllText) return {};
    return text;
}

void CGoodsQueryDlg::FillPrincipals() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_QUERY_PRINCIPAL));
    combo->ResetContent();
    // Added first because ChosenText looks for this entry at index 0.
    combo->AddString(kQueryAllText);
    for (const std::string& name : theHolder.GetPrincipals()) combo->AddString(name);
    combo->SetCurSel(0);
}

void CGoodsQueryDlg::ExchangeNumber(CDataExchange* pDX, int id, LONG& number) {
    if (!pDX->m_bSaveAndValidate) return;
    std::string text;
    DDX_Text(pDX, id, text);
    DDV_MaxChars(pDX, text, kNumberBytes);
    // Emptiness is settled on the text before the box is read as a number, so an empty box means
    // no condition and not a failed entry.
    if (text.empty()) {
        number = 0;
        return;
    }
    int value = 0;
    DDX_Text(pDX, id, value);
    number = value;
}

CQueryStockDlg::CQueryStockDlg(CWnd* parent)
    : CGoodsQueryDlg(IDD_QUERY_STOCK, "查询进货记录", "日期范围", parent) {
    QGridLayout* grid = Conditions();
    // This id has the same value as IDC_QUERY_COMMODITY. They sit in different dialogs, and
    // GetDlgItem looks in one dialog, so an id has to be unique only there.
    QLineEdit* number = AddEdit(grid, 0, "进货编号：", IDC_QUERY_STOCK_ID);
    ui::SetEditDigitsOnly(number, true);
    ui::LimitEditBytes(number, kNumberBytes);
    AddCombo(grid, 1, "经手人：", IDC_QUERY_PRINCIPAL, CBS_DROPDOWN);
    ui::LimitEditBytes(AddEdit(grid, 2, "单据编号：", IDC_QUERY_BILL_ID), kTextBytes);
    ui::LimitEditBytes(AddEdit(grid, 3, "供应商：", IDC_QUERY_VENDER), kTextBytes);
}

BOOL CQueryStockDlg::OnInitDialog() {
    CGoodsQueryDlg::OnInitDialog();
    FillPrincipals();
    GetDlgItem(IDC_QUERY_STOCK_ID)->setFocus();
    return FALSE;
}

void CQueryStockDlg::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    ExchangeNumber(pDX, IDC_QUERY_STOCK_ID, m_nStockID);
    DDX_Text(pDX, IDC_QUERY_BILL_ID, m_strBillID);
    // The edit is limited to the same length while typing; this checks the text that is really
    // taken over.
    DDV_MaxChars(pDX, m_strBillID, kTextBytes);
    DDX_Text(pDX, IDC_QUERY_VENDER, m_strVender);
    DDV_MaxChars(pDX, m_strVender, kTextBytes);
    ExchangeDates(pDX, m_BeginDate, m_EndDate);
    m_strPrincipal = ChosenText(IDC_QUERY_PRINCIPAL);
}

CQueryCheckDlg::CQueryCheckDlg(CWnd* parent)
    : CGoodsQueryDlg(IDD_QUERY_CHECK, "查询盘点记录", "日期范围", parent) {
    QGridLayout* grid = Conditions();
    // Shares its value with IDC_QUERY_PAYMENT, which belongs to the sales dialog.
    QLineEdit* number = AddEdit(grid, 0, "盘点编号：", IDC_QUERY_CHECK_ID);
    ui::SetEditDigitsOnly(number, true);
    ui::LimitEditBytes(number, kNumberBytes);
    AddCombo(grid, 1, "经手人：", IDC_QUERY_PRINCIPAL, CBS_DROPDOWN);
}

BOOL CQueryCheckDlg::OnInitDialog() {
    CGoodsQueryDlg::OnInitDialog();
    FillPrincipals();
    GetDlgItem(IDC_QUERY_CHECK_ID)->setFocus();
    return FALSE;
}

void CQueryCheckDlg::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    ExchangeNumber(pDX, IDC_QUERY_CHECK_ID, m_nCheckID);
    ExchangeDates(pDX, m_BeginDate, m_EndDate);
    m_strPrincipal = ChosenText(IDC_QUERY_PRINCIPAL);
}

CQuerySellDlg::CQuerySellDlg(CWnd* parent)
    : CGoodsQueryDlg(IDD_QUERY_SELL, "查询销售记录", "班次日期范围", parent) {
    QGridLayout* grid = Conditions();
    AddCombo(grid, 0, "网吧名称：", IDC_QUERY_PUB_TITLE, CBS_DROPDOWN);
    AddCombo(grid, 1, "商品名称：", IDC_QUERY_COMMODITY, CBS_DROPDOWN);
    // A pure pick list, because the position of the entry is the condition and typed text would
    // have none.
    AddCombo(grid, 2, "支付方式：", IDC_QUERY_PAYMENT, CBS_DROPDOWNLIST);
}

BOOL CQuerySellDlg::OnInitDialog() {
    CGoodsQueryDlg::OnInitDialog();
    auto* goods = static_cast<CComboBox*>(GetDlgItem(IDC_QUERY_COMMODITY));
    goods->ResetContent();
    goods->AddString(kQueryAllText);
    const _RecordsetPtr rows =
        CreateForCall<Ibus_CommodityOPtr>(CLSID_bus_CommodityO).ListAll(theHolder.m_pConn.get());
    const RecordFields fields(rows, {"CommodityName"});
    for (; !rows.GetEOF(); rows.MoveNext()) goods->AddString(fields.Text(0));
    goods->SetCurSel(0);
    auto* pub = static_cast<CComboBox*>(GetDlgItem(IDC_QUERY_PUB_TITLE));
    pub->ResetContent();
    pub->AddString(kQueryAllText);
    // Offered in the shortened form, so that the condition is the same text as the records hold.
    pub->AddString(PubTitleInRecords(PubTitleOf(theHolder.m_strAppDir)));
    pub->SetCurSel(0);
    auto* payment = static_cast<CComboBox*>(GetDlgItem(IDC_QUERY_PAYMENT));
    payment->ResetContent();
    // The position is the payment mode: 0 for all, then 1 to 4, so "结帐时支付" is 3. Another order
    // would change what a query asks for.
    for (const char* mode : {kQueryAllText, "现金现结", "储值卡现结", "结帐时支付", "IC卡在线支付"})
        payment->AddString(mode);
    payment->SetCurSel(0);
    pub->setFocus();
    return FALSE;
}

void CQuerySellDlg::DoDataExchange(CDataExchange* pDX) {
    if (!pDX->m_bSaveAndValidate) return;
    int mode = 0;
    DDX_CBIndex(pDX, IDC_QUERY_PAYMENT, mode);
    // An index of -1, nothing chosen, counts as 0 and so sets no condition.
    m_nPaymentMode = static_cast<short>(mode < 0 ? 0 : mode);
    ExchangeDates(pDX, m_BeginDutyDate, m_EndDutyDate);
    m_strPubTitle = ChosenText(IDC_QUERY_PUB_TITLE);
    m_strCommodityName = ChosenText(IDC_QUERY_COMMODITY);
}
