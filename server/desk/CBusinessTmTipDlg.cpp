/*
 * Shows a warning icon beside a word-wrapped text supplied by the opener, with OK as its one
 * button.
 */
#include "CBusinessTmTipDlg.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

CBusinessTmTipDlg::CBusinessTmTipDlg(std::string text, CWnd* parent)
    : CDialog(IDD_BUSINESS_TM_TIP, parent), text_(std::move(text)) {
    SetWindowText("营业时间提示");
    auto* layout = new QGridLayout(Dialog());
    auto* icon = new QLabel(Dialog());
    icon->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    layout->addWidget(icon, 0, 0);
    auto* label = new QLabel(Dialog());
    label->setWordWrap(true);
    ui::SetControlId(label, IDC_BUSINESS_TM_TEXT);
    layout->addWidget(label, 0, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton("确定", Dialog());
    AttachButton(ok, IDOK);
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row, 1, 0, 1, 2);
}

BOOL CBusinessTmTipDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The constructor only keeps the text; it reaches the label here, found by the control id set
    // during construction. Without that id the lookup could not find the label.
    SetDlgItemText(IDC_BUSINESS_TM_TEXT, text_);
    return TRUE;
}
