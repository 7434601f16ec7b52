/*
 * Offers a date picker and an amount edit in one group and hands both back in m_ValidDate and
 * m_cyAmount. There is no OnOK here: the base class runs the exchange and closes the dialog, and
 * no range is checked on either value.
 */
#include "desk/CExtendValidDateDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "clock/clock.h"
#include "desk/DeskButtons.h"
#include "ui/data_exchange.h"
#include "ui/date_time_ctrl.h"
#include "ui/modal_driver.h"

CExtendValidDateDlg::CExtendValidDateDlg(CWnd* parent) : CDialog(IDD_EXTEND_VALID_DATE, parent) {
    SetWindowText("延长有效期");
    auto* layout = new QVBoxLayout(Dialog());
    auto* group = new QGroupBox("包时间会员延长有效期", Dialog());
    auto* grid = new QGridLayout(group);
    auto* date = new CDateTimeCtrl(group);
    ui::SetControlId(date, IDC_EXTEND_DATE);
    auto* amount = new QLineEdit(group);
    ui::SetControlId(amount, IDC_EXTEND_AMOUNT);
    grid->addWidget(new QLabel("有效日期延长至：", group), 0, 0);
    grid->addWidget(date, 0, 1);
    grid->addWidget(new QLabel("收取金额：", group), 1, 0);
    grid->addWidget(amount, 1, 1);
    layout->addWidget(group);
    AddOkCancel(*this, layout);
}

BOOL CExtendValidDateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The picker starts at the present time of the program's clock, whatever m_ValidDate holds.
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_EXTEND_DATE))->SetTime(timekeeping::NowDate());
    GetDlgItem(IDC_EXTEND_DATE)->setFocus();
    return FALSE;
}

void CExtendValidDateDlg::DoDataExchange(CDataExchange* pDX) {
    // The date goes one way only, from the picker to the member on saving, while the amount is
    // exchanged in both directions. A date set by the caller beforehand is thus not shown and is
    // replaced on OK.
    if (pDX->m_bSaveAndValidate)
        static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_EXTEND_DATE))->GetTime(m_ValidDate);
    DDX_Currency(pDX, IDC_EXTEND_AMOUNT, m_cyAmount);
}
