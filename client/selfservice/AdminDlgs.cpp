#include "selfservice/AdminDlgs.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "text/gbk.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"
#include "ui/qt_text.h"
#include "ui/resources.h"
#include "utility/SysUtility.h"

namespace {

// A registry text as the dialog reads it: at most 30 bytes, cut at a character boundary.
std::string ReadWinlogon(const char* name) {
    const std::string value =
        registry::ReadString(HKEY_LOCAL_MACHINE, CAutoLogonDlg::kWinlogonKey, name);
    const std::string gbk = text::CutGbk(text::TryGbkFromUtf8(value).value_or(""), 30);
    return text::TryUtf8FromGbk(gbk).value_or("");
}

}  // namespace

CAutoLogonDlg::CAutoLogonDlg(CWnd* parent) : CDialog(IDD_AUTOLOGON, parent) {
    QDialog* window = Dialog();
    SetWindowText("设置自动登录信息");
    auto* grid = new QGridLayout(window);
    const char* labels[] = {"域名（没有域可以不填）：", "用户名：", "口令："};
    const int ids[] = {IDC_AUTOLOGON_DOMAIN, IDC_AUTOLOGON_USER, IDC_AUTOLOGON_PASSWORD};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(ui::ToQString(labels[i]), window), i, 0);
        auto* edit = new QLineEdit(window);
        ui::SetControlId(edit, ids[i]);
        grid->addWidget(edit, i, 1);
    }
    auto* password = static_cast<QLineEdit*>(GetDlgItem(IDC_AUTOLOGON_PASSWORD));
    password->setEchoMode(QLineEdit::Password);
    password->setEnabled(false);
    auto* note = new QLabel(QStringLiteral("本机自动登录不需要口令，口令不会被保存。"), window);
    ui::SetControlId(note, IDC_AUTOLOGON_NOTE);
    grid->addWidget(note, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), window);
    auto* cancel = new QPushButton(QStringLiteral("取消"), window);
    AttachButton(ok, IDOK);
    AttachButton(cancel, IDCANCEL);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
}

BOOL CAutoLogonDlg::OnInitDialog() {
    m_strUser = ReadWinlogon("DefaultUserName");
    m_strDomain = ReadWinlogon("DefaultDomainName");
    return CDialog::OnInitDialog();
}

void CAutoLogonDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_AUTOLOGON_DOMAIN, m_strDomain);
    DDV_MaxChars(pDX, m_strDomain, 31);
    DDX_Text(pDX, IDC_AUTOLOGON_USER, m_strUser);
    DDV_MaxChars(pDX, m_strUser, 31);
}

void CAutoLogonDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    registry::WriteString(HKEY_LOCAL_MACHINE, kWinlogonKey, "DefaultUserName", m_strUser);
    registry::WriteString(HKEY_LOCAL_MACHINE, kWinlogonKey, "DefaultDomainName", m_strDomain);
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValue(key, "DefaultPassword");
        RegCloseKey(key);
    }
    EndDialog(IDOK);
}

CClientAboutDlg::CClientAboutDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_CLIENTABOUT, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText("关于 Nestiva");
    auto* grid = new QGridLayout(window);
    auto* picture = new QLabel(window);
    if (auto icon = ui::LoadIconResource(194)) picture->setPixmap(icon->pixmap(32, 32));
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    auto* version = new QLabel(QStringLiteral("Nestiva4客户版(版本号：4.3.0.1)"), window);
    ui::SetControlId(version, IDC_ABOUT_VERSION);
    grid->addWidget(version, 0, 1);
    std::string maker;
    const std::string file = utility_.InstallPath();
    for (const char* key : {"Maker1", "Maker2", "Maker3"}) {
        const std::string line = GetPrivateProfileString("Install", key, "", 128, file.c_str());
        if (line.empty()) continue;
        if (!maker.empty()) maker += "\n";
        maker += line;
    }
    auto* makerLines = new QLabel(ui::ToQString(maker), window);
    ui::SetControlId(makerLines, IDC_ABOUT_MAKER);
    grid->addWidget(makerLines, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* off = new QPushButton(QStringLiteral("关闭计算机"), window);
    AttachButton(off, IDC_ABOUT_POWEROFF);
    auto* close = new QPushButton(QStringLiteral("关闭"), window);
    AttachButton(close, IDOK);
    buttons->addWidget(off);
    buttons->addWidget(close);
    grid->addLayout(buttons, 2, 0, 1, 2);
    OnCommandId(IDC_ABOUT_POWEROFF, [this] { OnPowerOff(); });
}

BOOL CClientAboutDlg::PreTranslateKey(QKeyEvent* event) {
    // With Shift down the keys never reach the dialog manager: Enter and Escape do nothing.
    if ((event->modifiers() & Qt::ShiftModifier) &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Escape))
        return TRUE;
    return CDialog::PreTranslateKey(event);
}

void CClientAboutDlg::OnPowerOff() {
    if (MessageBox("真的要关闭计算机吗？", ui::kCaptionQuestion, MB_YESNO | MB_ICONQUESTION) ==
        IDYES)
        utility_.PowerOff();
}
