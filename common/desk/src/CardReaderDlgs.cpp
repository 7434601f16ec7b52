/*
 * Puts up the two wait windows and the password form of the card operations from a few shared
 * helpers. The password form validates its three edits and packs two of them into m_Record for the
 * reader. The wait windows hold no data; their work is to set the reader's flag back to idle when
 * they are cancelled.
 */
#include "desk/CardReaderDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common_settings/RegistryKeys.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace {

// The stretch pushes the buttons to the right. Without OK, as in the wait for a new member's card,
// the operator can only give up.
void Buttons(CDialog& dialog, QVBoxLayout* layout, bool withOk) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (withOk) {
        auto* ok = new QPushButton("确定", dialog.Dialog());
        dialog.AttachButton(ok, IDOK);
        row->addWidget(ok);
    }
    auto* cancel = new QPushButton("取消", dialog.Dialog());
    dialog.AttachButton(cancel, IDCANCEL);
    row->addWidget(cancel);
    layout->addLayout(row);
}

void WaitText(CDialog& dialog, QVBoxLayout* layout, const char* text) {
    auto* label = new QLabel(text, dialog.Dialog());
    ui::SetControlId(label, IDC_WAIT_CARD_TEXT);
    layout->addWidget(label);
}

QLineEdit* PasswordEdit(QWidget* parent, UINT id) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    ui::SetControlId(edit, id);
    return edit;
}

}  // namespace

CWaitCardDlg::CWaitCardDlg(CWnd* parent) : CDialog(IDD_WAIT_CARD, parent) {
    // CloseWaitCardWindow finds the window by this exact title, which CWaitCardPswdDlg shares;
    // changing either one leaves that wait open after the reader's answer.
    SetWindowText("等待刷卡");
    auto* layout = new QVBoxLayout(Dialog());
    WaitText(*this, layout, "请把网吧一卡通卡放入感应区...");
    Buttons(*this, layout, false);
}

void CWaitCardDlg::OnCancel() {
    // Set before the window closes, so the reader is idle by the time the modal call returns to
    // the caller.
    WriteMifareOPFlag(1);
    CDialog::OnCancel();
}

CGCardPswdDlg::CGCardPswdDlg(CWnd* parent) : CDialog(IDD_GCARD_PSWD, parent) {
    SetWindowText("更改一卡通口令");
    auto* layout = new QVBoxLayout(Dialog());
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("原口令：", Dialog()), 0, 0);
    grid->addWidget(PasswordEdit(Dialog(), IDC_GCARD_OLD_PSWD), 0, 1);
    grid->addWidget(new QLabel("新口令：", Dialog()), 1, 0);
    grid->addWidget(PasswordEdit(Dialog(), IDC_GCARD_NEW_PSWD), 1, 1);
    grid->addWidget(new QLabel("验证新口令：", Dialog()), 2, 0);
    grid->addWidget(PasswordEdit(Dialog(), IDC_GCARD_NEW_PSWD2), 2, 1);
    layout->addLayout(grid);
    Buttons(*this, layout, true);
}

BOOL CGCardPswdDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_GCARD_OLD_PSWD)->setFocus();
    return FALSE;
}

void CGCardPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_GCARD_OLD_PSWD, m_strOldPswd);
    // Each limit checks the text read by the line above it. Ten ASCII characters and the closing
    // NUL fill one 11-byte slot of the record.
    DDV_MaxChars(pDX, m_strOldPswd, 10);
    DDX_Text(pDX, IDC_GCARD_NEW_PSWD, m_strNewPswd);
    DDV_MaxChars(pDX, m_strNewPswd, 10);
    DDX_Text(pDX, IDC_GCARD_NEW_PSWD2, m_strNewPswd2);
    DDV_MaxChars(pDX, m_strNewPswd2, 10);
}

void CGCardPswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Only the two new entries are compared, so two empty ones match and pass. On a mismatch
    // m_Record is not touched and the dialog stays open.
    if (m_strNewPswd != m_strNewPswd2) {
        AfxMessageBox("验证新口令没有通过！");
        GetDlgItem(IDC_GCARD_NEW_PSWD)->setFocus();
        return;
    }
    // Clears all 22 bytes so that nothing of an earlier password remains behind a shorter one.
    m_Record.fill('\0');
    text::WriteSlot(m_Record.data(), 11, text::GbkFromUtf8(m_strOldPswd));
    // The old password takes bytes 0 to 10 and the new one bytes 11 to 21. Both are converted from
    // UTF-8 to GBK first, because the slots count GBK bytes.
    text::WriteSlot(m_Record.data() + 11, 11, text::GbkFromUtf8(m_strNewPswd));
    EndDialog(IDOK);
}

CWaitCardPswdDlg::CWaitCardPswdDlg(CWnd* parent) : CDialog(IDD_WAIT_CARD_PSWD, parent) {
    SetWindowText("等待刷卡");
    auto* layout = new QVBoxLayout(Dialog());
    WaitText(*this, layout, "请把卡置于感应区内后按确定！");
    // Unlike the other wait, this one has an OK button; leaving by it does not touch the flag, as
    // only OnCancel writes it.
    Buttons(*this, layout, true);
}

void CWaitCardPswdDlg::OnCancel() {
    WriteMifareOPFlag(1);
    CDialog::OnCancel();
}
