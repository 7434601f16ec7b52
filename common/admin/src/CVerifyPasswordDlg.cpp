#include "common_admin/CVerifyPasswordDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "desk/DeskButtons.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/resources.h"

CVerifyPasswordDlg::CVerifyPasswordDlg(UINT templateId, const std::string& caption,
                                       const std::string& prompt, Check check, CWnd* parent)
    : CDialog(templateId, parent), prompt_(prompt), check_(std::move(check)) {
    SetWindowText(caption);
    auto* outer = new QHBoxLayout(Dialog());
    auto* icon = new QLabel(Dialog());
    ui::SetControlId(icon, IDC_VERIFY_ICON);
    icon->hide();
    outer->addWidget(icon, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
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
    if (iconId_ != 0) {
        if (auto icon = ui::LoadIconResource(iconId_)) {
            auto* label = static_cast<QLabel*>(GetDlgItem(IDC_VERIFY_ICON));
            label->setPixmap(icon->pixmap(32, 32));
            label->show();
            Dialog()->setWindowIcon(*icon);
        }
    }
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
