/*
 * Builds the desk's small prompts in code and hands their input back through public members. The
 * constructors lay out the controls, OnInitDialog prepares them on opening, and OnOK decides
 * whether the dialog may close. The number prompt can also be completed by a card record, which
 * takes the same path as a typed number.
 */
#include "SmallDialogs.h"

#include <arpa/inet.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CardMap.h"
#include "DeskConfig.h"
#include "common_net/IPAddress.h"
#include "common_settings/RegistryKeys.h"
#include "desk/DeskButtons.h"
#include "desk/PasswordCheck.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/edit_limits.h"
#include "ui/ip_address_ctrl.h"

namespace {

QLineEdit* AddPromptedEdit(CDialog& dialog, QBoxLayout* column, const char* prompt, int id,
                           bool masked) {
    QDialog* window = dialog.Dialog();
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(prompt, window));
    auto* edit = new QLineEdit(window);
    ui::SetControlId(edit, id);
    // Passwords are never shown.
    if (masked) edit->setEchoMode(QLineEdit::Password);
    // The limit counts bytes, not characters, so a text with Chinese characters reaches it sooner
    // than one of digits.
    ui::LimitEditBytes(edit, 10);
    row->addWidget(edit);
    // The row was made without a parent; adding it hands its ownership to the column.
    column->addLayout(row);
    return edit;
}

void EndWithButtons(CDialog& dialog, QVBoxLayout* column) {
    auto* buttons = new QHBoxLayout;
    AddOkCancel(dialog, buttons);
    column->addLayout(buttons);
}

}  // namespace

// ---- addresses ----

CIPAddressDlg::CIPAddressDlg(Kind kind, std::string cfgPath, CWnd* parent)
    : CDialog(kind == Kind::Server ? IDD_SERVER_IP : IDD_MONITOR_IP, parent),
      kind_(kind),
      cfgPath_(std::move(cfgPath)) {
    QDialog* window = Dialog();
    SetWindowText(kind == Kind::Server ? "设置服务器IP地址" : "设置公安监控系统IP地址");
    auto* column = new QVBoxLayout(window);
    auto* row = new QHBoxLayout;
    row->addWidget(
        new QLabel(kind == Kind::Server ? "服务器IP地址：" : "公安监控系统IP地址：", window));
    auto* address = new CIPAddressCtrl(window);
    ui::SetControlId(address, IDC_IP_ADDRESS);
    row->addWidget(address);
    column->addLayout(row);
    EndWithButtons(*this, column);
}

BOOL CIPAddressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The stored address is read at opening, so the dialog starts from the configuration as it is
    // then.
    const std::string stored = kind_ == Kind::Server ? desk_cfg::ReadServerAddress(cfgPath_)
                                                     : desk_cfg::ReadMonitorAddress(cfgPath_);
    auto* address = static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_IP_ADDRESS));
    address->SetAddress(IPAddrToNum(stored));
    address->setFocus();
    return FALSE;
}

void CIPAddressDlg::OnOK() {
    DWORD value = 0;
    static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_IP_ADDRESS))->GetAddress(value);
    // Only the member is set. Nothing is written to the configuration here; that is left to
    // whoever gets IDOK.
    m_strIPAddr = NumToIPAddr(htonl(value));
    EndDialog(IDOK);
}

// ---- the administrator's password ----

CAdminPswdDlg::CAdminPswdDlg(CWnd* parent) : CDialog(IDD_ADMIN_PSWD, parent) {
    SetWindowText("验证管理员口令");
    auto* column = new QVBoxLayout(Dialog());
    AddPromptedEdit(*this, column, "管理员口令：", IDC_PSWD, true);
    EndWithButtons(*this, column);
}

BOOL CAdminPswdDlg::OnInitDialog() {
    // Emptied before the base call, whose data exchange fills the field from this member; a reused
    // dialog would otherwise start with the previous password.
    m_strPswd.clear();
    CDialog::OnInitDialog();
    GetDlgItem(IDC_PSWD)->setFocus();
    return FALSE;
}

void CAdminPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PSWD, m_strPswd);
    DDV_MaxChars(pDX, m_strPswd, 10);
}

// ---- the number ----

CUserIDDlg::CUserIDDlg(const CardMap& cards, CWnd* parent)
    : CDialog(IDD_USER_ID, parent), cards_(cards) {
    SetWindowText("编号");
    auto* column = new QVBoxLayout(Dialog());
    AddPromptedEdit(*this, column, "请输入用户编号：", IDC_USER_ID, false);
    EndWithButtons(*this, column);
    OnControlNotify(EN_CHANGE, IDC_USER_ID, [this] { OnChangeNumber(); });
}

BOOL CUserIDDlg::OnInitDialog() {
    // The card-reader program is to read a card for a number.
    WriteMifareOPFlag(7);
    m_strUserID.clear();
    CDialog::OnInitDialog();
    GetDlgItem(IDC_USER_ID)->setFocus();
    return FALSE;
}

void CUserIDDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_USER_ID, m_strUserID);
    DDV_MaxChars(pDX, m_strUserID, 10);
}

void CUserIDDlg::OnChangeNumber() {
    const std::string typed = GetDlgItemText(IDC_USER_ID);
    // Shorter input is left alone as a user number still being typed. The size is in bytes of
    // UTF-8.
    if (typed.size() != 10) return;
    // Ten characters are a card's number: the card map gives the user's.
    SetDlgItemText(IDC_USER_ID, cards_.UserOf(typed).value_or(std::string()));
}

void CUserIDDlg::OnCardRecord(const std::string& bytes) {
    // A card read while the prompt is closed is dropped.
    if (!IsOpen()) return;
    // Takes at most 11 bytes, and fewer from a shorter record, so the read stays within the data.
    const std::string slot = text::ReadSlot(bytes.data(), std::min<std::size_t>(bytes.size(), 11));
    // Bytes that are no GBK become an empty text, which OnOK then refuses with its message.
    SetDlgItemText(IDC_USER_ID, text::TryUtf8FromGbk(slot).value_or(std::string()));
    OnOK();
}

void CUserIDDlg::OnOK() {
    // The length test needs the member filled first. In GBK, "12" has 2 bytes and is refused,
    // "123" passes; one Chinese character is 2 bytes and is refused, two make 4 and pass. Text
    // that cannot be converted counts as 0.
    if (!UpdateData(TRUE)) return;
    // Counted as the number's slot holds it: GBK bytes.
    if (text::TryGbkFromUtf8(m_strUserID).value_or(std::string()).size() < 3) {
        MessageBox("会员编号无效，请重新输入会员编号！");
        GetDlgItem(IDC_USER_ID)->setFocus();
        return;
    }
    EndDialog(IDOK);
}

// ---- the member's password ----

CMemberPswdDlg::CMemberPswdDlg(std::string expected, CWnd* parent) : CMemberPswdDlg(parent) {
    // Set after the delegated constructor has built the form; its presence is what makes OnOK
    // compare.
    expected_ = std::move(expected);
}

// Without an expected password the dialog only collects the input, and the caller has to have it
// checked.
CMemberPswdDlg::CMemberPswdDlg(CWnd* parent) : CDialog(IDD_VERIFY_PSWD, parent) {
    SetWindowText("验证口令");
    auto* column = new QVBoxLayout(Dialog());
    AddPromptedEdit(*this, column, "请输入会员口令：", IDC_PSWD, true);
    EndWithButtons(*this, column);
}

BOOL CMemberPswdDlg::OnInitDialog() {
    m_strPswd.clear();
    CDialog::OnInitDialog();
    GetDlgItem(IDC_PSWD)->setFocus();
    return FALSE;
}

void CMemberPswdDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PSWD, m_strPswd);
    DDV_MaxChars(pDX, m_strPswd, 10);
}

void CMemberPswdDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The comparison runs only when there is something to compare with; if it fails, the dialog
    // stays open for another try.
    if (!expected_ || desk::CheckTypedPassword(*this, IDC_PSWD, m_strPswd, *expected_))
        EndDialog(IDOK);
}
