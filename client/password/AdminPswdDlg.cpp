#include "password/AdminPswdDlg.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "password/Des.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/qt_text.h"
#include "ui/resources.h"
#include "utility/SysUtility.h"

CAdminPswdDlg::CAdminPswdDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_ADMINPSWD, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText(LoadClientString(IDS_ADMINPSWD_CAPTION));
    auto* grid = new QGridLayout(window);

    auto* icon = new QLabel(window);
    if (auto image = ui::LoadIconResource(IDI_ADMINPSWD)) icon->setPixmap(image->pixmap(32, 32));
    ui::SetControlId(icon, IDC_ADMINPSWD_ICON);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);

    auto* prompt = new QLabel(ui::ToQString(LoadClientString(IDS_ADMINPSWD_PROMPT)), window);
    ui::SetControlId(prompt, IDC_ADMINPSWD_PROMPT);
    grid->addWidget(prompt, 0, 1);

    edit_ = new QLineEdit(window);
    edit_->setEchoMode(QLineEdit::Password);
    ui::SetControlId(edit_, IDC_ADMINPSWD);
    grid->addWidget(edit_, 1, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ui::ToQString(LoadClientString(IDS_OK)), window);
    auto* cancel = new QPushButton(ui::ToQString(LoadClientString(IDS_CANCEL)), window);
    AttachButton(ok, IDOK);
    AttachButton(cancel, IDCANCEL);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

BOOL CAdminPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    edit_->setFocus();
    return FALSE;  // the focus is set
}

void CAdminPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ADMINPSWD, m_strPswd);
    DDV_MaxChars(pDX, m_strPswd, 10);
}

void CAdminPswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const auto now = std::chrono::steady_clock::now();
    if (delayMs_ > 0 && now < nextCheck_) {
        // (2): checked when the wait is over.
        pending_ = true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextCheck_ - now).count();
        SetTimer(kDelayTimer, static_cast<UINT>(std::max<long long>(left, 10)));
        return;
    }
    Check();
}

void CAdminPswdDlg::OnTimer(UINT_PTR id) {
    if (id != kDelayTimer) return CDialog::OnTimer(id);
    KillTimer(kDelayTimer);
    if (!pending_) return;
    pending_ = false;
    UpdateData(TRUE);  // what the edit holds now
    Check();
}

void CAdminPswdDlg::Check() {
    // A text that has no GBK form was never a password.
    const auto gbk = text::TryGbkFromUtf8(m_strPswd);
    std::string stored;
    CDes().EncryptText(stored, gbk.value_or(std::string()), utility_.KeyText());
    if (gbk && stored == utility_.m_strAdminPswd) {
        EndDialog(IDOK);
        return;
    }
    MessageBox(LoadClientString(IDS_ADMINPSWD_WRONG), LoadClientString(IDS_CAPTION_FAILED),
               MB_ICONEXCLAMATION);
    delayMs_ = delayMs_ == 0 ? kFirstDelayMs : std::min(delayMs_ * 2, kLongestDelayMs);
    nextCheck_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_);
    edit_->selectAll();
    edit_->setFocus();
}
