/*
 * Shows a frameless wait window whose text bar grows by two characters at each tick. The
 * constructor lays out the labels, OnInitDialog starts the 500 ms timer, and OnTimer lengthens the
 * string and writes it to the bar.
 */
#include "CImportWaitDlg.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int IDC_BAR = 1008;
constexpr UINT_PTR kTickTimer = 1;
}  // namespace

CImportWaitDlg::CImportWaitDlg() : CDialog(IDD, nullptr) {
    QDialog* window = Dialog();
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* column = new QVBoxLayout(window);
    column->addWidget(new QLabel("正在将数据导入本地数据库...", window));
    // Visible until the first tick, which replaces it with "=-".
    auto* bar = new QLabel("-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=", window);
    ui::SetControlId(bar, IDC_BAR);
    column->addWidget(bar);
}

BOOL CImportWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kTickTimer, 500);
    return TRUE;
}

void CImportWaitDlg::OnTimer(UINT_PTR id) {
    if (id != kTickTimer) return;
    m_strBar += "=-";
    SetDlgItemText(IDC_BAR, m_strBar);
}
