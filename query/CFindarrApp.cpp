#include "CFindarrApp.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "common_admin/AdminSettings.h"
#include "ui/modal_driver.h"

bool IsBossPassword(const std::string& typed) {
    // Read at every try: the server may change it while the dialog is open.
    return typed == OwnerPasswordOf(g_DatabaseHolder.GetCfgPath());
}

CBossPasswordDlg::CBossPasswordDlg(CWnd* parent)
    : CVerifyPasswordDlg(kBossPasswordDlgId, "验证老板口令", "请输入老板口令：", IsBossPassword,
                         parent) {
    // The program's key picture at the left of the prompt.
    auto* icon = new QLabel(Dialog());
    icon->setPixmap(FindarrIcon(kBossPasswordIconId).pixmap(32, 32));
    ui::SetControlId(icon, kBossPasswordIconId);
    if (auto* box = qobject_cast<QBoxLayout*>(Dialog()->layout())) box->insertWidget(0, icon);
}

CFindarrApp::CFindarrApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}

CFindarrApp::~CFindarrApp() = default;

bool CFindarrApp::InitInstance() {
    ui::SetProgramTitle(kFindarrTitle);
    // A current duty that cannot be loaded is raised to the top-level handler, which names it
    // and ends the start.
    g_DatabaseHolder.Open(programFolder_);
    if (g_DatabaseHolder.m_bOpen == 0) {
        ui::MessageBoxRequest box;
        box.text = kNoDatabaseText;
        box.caption = ui::kCaptionError;
        box.style = MB_OK | MB_ICONSTOP;
        ui::ModalDriver::Current().ShowMessageBox(box);
        exitCode_ = 1;
        return false;
    }
    {
        CBossPasswordDlg password;
        if (password.DoModal() != IDOK) return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_);
    if (frame_->OnCreate() != 0) {
        exitCode_ = 1;
        return false;
    }
    frame_->MainWindow()->showMaximized();
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kFindarrWindowTitle));
    frame_->OnInitialUpdate();
    return true;
}

int CFindarrApp::Run() { return QApplication::exec(); }
