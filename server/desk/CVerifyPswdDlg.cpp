#include "CVerifyPswdDlg.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desk/DeskButtons.h"
#include "desk/PasswordCheck.h"
#include "ui/data_exchange.h"

CVerifyPswdDlg::CVerifyPswdDlg(int kind, std::string expected, CWnd* parent)
    : CDialog(IDD_VERIFY_PSWD, parent), kind_(kind), expected_(std::move(expected)) {
    SetWindowText("验证口令");
    auto* layout = new QVBoxLayout(Dialog());
    auto* prompt = new QLabel(Dialog());
    ui::SetControlId(prompt, IDC_PSWD_PROMPT);
    layout->addWidget(prompt);
    auto* edit = new QLineEdit(Dialog());
    edit->setEchoMode(QLineEdit::Password);
    ui::SetControlId(edit, IDC_PSWD);
    layout->addWidget(edit);
    AddOkCancel(*this, layout);
}

std::string CVerifyPswdDlg::PromptText(int kind) {
    switch (kind) {
        case 1:
            return "请输入管理员口令：";
        case 2:
            return "请输入老板口令：";
        case 3:
            return "请输入会员口令：";
        case 4:
            return "请输入服务员口令：";
        case 5:
            return "请输入交接班口令：";
        case 6:
            return "请输入查看班次数据口令：";
        default:
            return {};
    }
}

BOOL CVerifyPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PSWD_PROMPT, PromptText(kind_));
    GetDlgItem(IDC_PSWD)->setFocus();
    return FALSE;
}

void CVerifyPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PSWD, m_strPswd);
    DDV_MaxChars(pDX, m_strPswd, 10);
}

void CVerifyPswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (desk::CheckTypedPassword(*this, IDC_PSWD, m_strPswd, expected_)) EndDialog(IDOK);
}
