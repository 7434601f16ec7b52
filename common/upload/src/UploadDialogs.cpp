#include "common_upload/UploadDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common_upload/FileSetting.h"
#include "desk/DeskButtons.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/progress_ctrl.h"

namespace {

constexpr int IDC_NEW_PSWD = 1004;
constexpr int IDC_VERIFY_PSWD = 1005;
constexpr int IDC_PROGRESS = 1000;

QLineEdit* AddPasswordEdit(QDialog* window, QVBoxLayout* column, const char* label, int id) {
    column->addWidget(new QLabel(label, window));
    auto* edit = new QLineEdit(window);
    edit->setEchoMode(QLineEdit::Password);
    ui::SetControlId(edit, id);
    column->addWidget(edit);
    return edit;
}

}  // namespace

CFtpPswdDlg::CFtpPswdDlg(std::string cfgPath, CWnd* parent)
    : CDialog(IDD, parent), cfgPath_(std::move(cfgPath)) {
    QDialog* window = Dialog();
    SetWindowText("更改帐号密码");
    auto* column = new QVBoxLayout(window);
    AddPasswordEdit(window, column, "新帐号密码：", IDC_NEW_PSWD);
    AddPasswordEdit(window, column, "重输验证：", IDC_VERIFY_PSWD);
    AddOkCancel(*this, column);
}

BOOL CFtpPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_NEW_PSWD)->setFocus();
    return FALSE;
}

void CFtpPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NEW_PSWD, m_strNewPswd);
    DDV_MaxChars(pDX, m_strNewPswd, static_cast<int>(kUploadPasswordBytes));
    DDX_Text(pDX, IDC_VERIFY_PSWD, m_strVerifyPswd);
    DDV_MaxChars(pDX, m_strVerifyPswd, static_cast<int>(kUploadPasswordBytes));
}

void CFtpPswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Byte for byte: letter case counts.
    if (text::GbkFromUtf8(m_strVerifyPswd) != text::GbkFromUtf8(m_strNewPswd)) {
        MessageBox("重输验证不正确，请重新输入口令！", {}, MB_OK);
        GetDlgItem(IDC_VERIFY_PSWD)->setFocus();
        return;
    }
    WriteUploadPassword(cfgPath_, m_strNewPswd);
    MessageBox("口令修改成功！", {}, MB_OK);
    EndDialog(IDOK);
}

CTransferProgressDlg::CTransferProgressDlg(const std::string& text) : CDialog(IDD, nullptr) {
    QDialog* window = Dialog();
    // No caption: a plain framed box in the middle of the screen.
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* column = new QVBoxLayout(window);
    column->addWidget(new QLabel(QString::fromStdString(text), window));
    progress_ = new CProgressCtrl(window);
    ui::SetControlId(progress_, IDC_PROGRESS);
    progress_->setTextVisible(false);
    progress_->setMinimumWidth(280);
    column->addWidget(progress_);
}

void CTransferProgressDlg::Start(short upper) {
    upper_ = upper;
    progress_->SetRange(0, upper);
    progress_->SetPos(0);
    position_ = 0;
    positions_.clear();
}

void CTransferProgressDlg::Step() {
    // The bar's range is 16 bits wide, so a long transfer wraps as it would on the platform.
    position_ = static_cast<short>(position_ + 1);
    progress_->SetPos(position_);
    positions_.push_back(position_);
}
