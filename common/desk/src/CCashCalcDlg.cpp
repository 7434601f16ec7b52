/*
 * Builds three rows of label and value, fills them on opening and then follows the received edit.
 * Each change of the edit is parsed, stored in m_cyReceived and passed to ShowChange, which
 * subtracts the due amount and writes the last label. All amounts are ten-thousandths of a yuan,
 * and the currency object only turns them into text.
 */
#include "desk/CCashCalcDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common_controls/ColorStatic.h"
#include "desk/DeskAmounts.h"
#include "text/money.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace {
// In ten-thousandths: 100 yuan is 1000000.
constexpr std::int64_t kHundredYuan = 100 * 10000;
}

CCashCalcDlg::CCashCalcDlg(Ibus_CurrencyCPtr currency, CY due, CWnd* parent)
    : CDialog(IDD_CASH_CALC, parent), m_cyDue(due), currency_(std::move(currency)) {
    SetWindowText("收款计算");
    auto* grid = new QGridLayout(Dialog());
    // The two arrays run in parallel, and their order fixes what each index of labels_ means in
    // the other methods: 0 and 1 are the due caption and amount, 2 the received caption, 3 and 4
    // the change caption and amount.
    const UINT ids[] = {IDC_CALC_PAY_LABEL, IDC_CALC_DUE, IDC_CALC_RECEIVE_LABEL,
                        IDC_CALC_CHANGE_LABEL, IDC_CALC_CHANGE};
    const char* texts[] = {"付款：", "", "收取：", "找零：", ""};
    for (int i = 0; i < 5; ++i) {
        labels_[i] = new CColorStatic(Dialog());
        labels_[i]->SetText(texts[i]);
        ui::SetControlId(labels_[i], ids[i]);
    }
    auto* received = new QLineEdit(Dialog());
    ui::SetControlId(received, IDC_CALC_RECEIVED);
    grid->addWidget(labels_[0], 0, 0);
    grid->addWidget(labels_[1], 0, 1);
    grid->addWidget(labels_[2], 1, 0);
    grid->addWidget(received, 1, 1);
    grid->addWidget(labels_[3], 2, 0);
    grid->addWidget(labels_[4], 2, 1);
    // Enter and Escape close the calculator; the buttons are there but never shown.
    auto* ok = new QPushButton("确定", Dialog());
    auto* cancel = new QPushButton("取消", Dialog());
    AttachButton(ok, IDOK);
    AttachButton(cancel, IDCANCEL);
    ok->hide();
    cancel->hide();
}

BOOL CCashCalcDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (CColorStatic* label : {labels_[0], labels_[2]})
        label->SetFontSize(16).SetFontBold(TRUE).SetTextColor(desk::kBannerColour);
    labels_[3]->SetFontSize(16).SetFontBold(TRUE).SetTextColor(desk::kChangeColour);
    labels_[1]->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kBannerColour);
    labels_[4]->SetFontSize(24).SetFontBold(TRUE).SetTextColor(desk::kChangeColour);
    labels_[1]->SetText(desk::AmountText(currency_, m_cyDue));
    m_cyReceived = kHundredYuan;
    UpdateData(FALSE);
    // The change handler is attached only after the edit has been filled, so the first change is
    // shown by this direct call.
    ShowChange(m_cyReceived);
    OnControlNotify(EN_CHANGE, IDC_CALC_RECEIVED, [this] { OnChangeReceived(); });
    GetDlgItem(IDC_CALC_RECEIVED)->setFocus();
    // FALSE tells the dialog that the focus was set here and must not be moved to the first
    // control.
    return FALSE;
}

void CCashCalcDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Currency(pDX, IDC_CALC_RECEIVED, m_cyReceived);
    // Measures the amount written back as short text, not the characters typed. It has to follow
    // the DDX line, which supplies the value on saving.
    DDV_MaxChars(pDX, text::CurrencyShortText(m_cyReceived), 7);
}

void CCashCalcDlg::OnChangeReceived() {
    // A text that is no amount (yet) leaves the change as it was.
    const auto received = text::ParseCurrencyText(GetDlgItemText(IDC_CALC_RECEIVED));
    if (!received) return;
    m_cyReceived = *received;
    ShowChange(m_cyReceived);
}

void CCashCalcDlg::ShowChange(std::int64_t received) {
    // With 63.50 due and 100 received, 1000000 - 635000 = 365000 shows 36.50. Too little received
    // gives a negative amount, which is passed on with its sign.
    labels_[4]->SetText(desk::AmountText(currency_, CY{received - m_cyDue.int64}));
}
