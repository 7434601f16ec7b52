#include "common_admin/CVerifyPasswordDlg.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "desk/DeskButtons.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"

CVerifyPasswordDlg::CVerifyPasswordDlg(UINT templateId, const std::string& caption,
                                       const std::string& prompt, Check check, CWnd* parent)
    : CDialog(templateId, parent), prompt_(prompt), check_(std::move(check)) {
    SetWindowText(caption);
    auto* layout = new QVBoxLayout(Dialog());
    auto* label = new QLabel(Dialog());
    ui::SetControlId(label, IDC_VERIFY_PROMPT);
    layout->addWidget(label);
    auto* edit = new QLineEdit(Dialog());
    edit->setEchoMode(QLineEdit::Password);
    ui::LimitEditBytes(edit, kPasswordBytes);
    ui::SetControlId(edit, IDC_VERIFY_PASSWORD);
    layout->addWidget(edit);
    AddOkCancel(*this, layout);
}

BOOL CVerifyPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_VERIFY_PROMPT, prompt_);
    GetDlgItem(IDC_VERIFY_PASSWORD)->setFocus();
    return FALSE;
}

void CVerifyPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_VERIFY_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, kPasswordBytes);
}

void CVerifyPasswordDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!check_(m_strPassword)) {
        MessageBox(kWrongPasswordText, {}, MB_OK);
        // The text selected again: the next try types over it.
        QWidget* edit = GetDlgItem(IDC_VERIFY_PASSWORD);
        edit->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
        return;
    }
    EndDialog(IDOK);
}
