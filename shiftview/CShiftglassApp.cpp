/*
 * Runs the start-up in a fixed order: database, password, frame, first records. A step that fails
 * or is refused makes InitInstance return false, with exitCode_ telling failure from cancellation.
 * The configuration is reached through theHolder, so the password can be read only after Open has
 * set the program folder.
 */
#include "CShiftglassApp.h"

#include <QApplication>
#include <QMainWindow>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "common_settings/AdvDuty.h"
#include "common_settings/CorvalaConfig.h"
#include "ui/modal_driver.h"

std::string ViewDutyPasswordOf(const std::string& cfgPath) {
    // Reads the file at each call and keeps nothing, so a changed setting counts from the next
    // call.
    const auto duty = CorvalaConfig(cfgPath).ReadRecord<AdvDutyRecord>("ServerSetting", "AdvDuty");
    return duty ? duty->ViewDutyPswd : std::string();
}

CShiftPasswordDlg::CShiftPasswordDlg(CWnd* parent)
    : CVerifyPasswordDlg(
          kShiftPasswordDlgId, "验证查看本班数据口令", "请输入口令：",
          // Read at every try: the server may change it while the dialog is open.
          [](const std::string& typed) {
              return typed == ViewDutyPasswordOf(theHolder.GetCfgPath());
          },
          parent) {}

CShiftglassApp::CShiftglassApp(std::string programFolder)
    : programFolder_(std::move(programFolder)) {}

CShiftglassApp::~CShiftglassApp() = default;

bool CShiftglassApp::InitInstance() {
    ui::SetProgramTitle(kShiftglassTitle);
    theHolder.Open(programFolder_);
    if (theHolder.m_bOpen == 0) {
        ui::MessageBoxRequest box;
        box.text = kNoDatabaseText;
        box.caption = ui::kCaptionError;
        box.style = MB_OK | MB_ICONSTOP;
        ui::ModalDriver::Current().ShowMessageBox(box);
        exitCode_ = 1;
        return false;
    }
    // An empty password means no question is asked at all.
    if (!ViewDutyPasswordOf(theHolder.GetCfgPath()).empty()) {
        CShiftPasswordDlg password;
        // Leaves exitCode_ at 0, since a refusal by the operator is not a failed start.
        if (password.DoModal() != IDOK) return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_);
    if (frame_->OnCreate() != 0) {
        exitCode_ = 1;
        return false;
    }
    frame_->MainWindow()->showMaximized();
    // Window and endpoint take the same title, so a search by that title meets both.
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kShiftglassWindowTitle));
    frame_->PublishWindow(kShiftglassWindowTitle);
    // Comes after the window is shown; the brief records it requests by a posted message are
    // filled once the message loop handles it.
    frame_->OnInitialUpdate();
    return true;
}

int CShiftglassApp::Run() { return QApplication::exec(); }
