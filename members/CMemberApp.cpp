#include "CMemberApp.h"

#include <QApplication>
#include <QMainWindow>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "common_admin/AdminSettings.h"
#include "common_admin/CVerifyPasswordDlg.h"
#include "ui/modal_driver.h"

CMemberApp::CMemberApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}

CMemberApp::~CMemberApp() = default;

bool IsOwnerPassword(const std::string& typed) {
    // Read at every try: the server may change it while the dialog is open.
    return typed == OwnerPasswordOf(theHolder.GetCfgPath());
}

namespace {

void StopBox(const std::string& text) {
    ui::MessageBoxRequest box;
    box.text = text;
    box.caption = ui::kCaptionError;
    box.style = MB_OK | MB_ICONSTOP;
    ui::ModalDriver::Current().ShowMessageBox(box);
}

}  // namespace

bool CMemberApp::InitInstance() {
    ui::SetProgramTitle(kMemberTitle);
    // A control object that cannot be made or a duty that does not load is raised to the
    // top-level handler, which names it and ends the start.
    theHolder.Open(programFolder_);
    if (theHolder.m_nOpened == 0) {
        StopBox(kNoDatabaseText);
        exitCode_ = 1;
        return false;
    }
    {
        CVerifyPasswordDlg password(kVerifyOwnerDlgId, "验证会员管理口令", "请输入老板口令：",
                                    IsOwnerPassword);
        password.SetIconResource(kVerifyIconId);
        if (password.DoModal() != IDOK) return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_);
    if (frame_->OnCreate() != 0) return false;
    frame_->MainWindow()->showMaximized();
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kMemberTitle));
    frame_->OnInitialUpdate();
    return true;
}

int CMemberApp::Run() { return QApplication::exec(); }
