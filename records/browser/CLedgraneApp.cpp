#include "CLedgraneApp.h"

#include <QApplication>
#include <QMainWindow>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "net/winsock.h"
#include "ui/modal_driver.h"

CLedgraneApp::CLedgraneApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}

CLedgraneApp::~CLedgraneApp() = default;

bool CLedgraneApp::InitInstance() {
    ui::SetProgramTitle(kLedgraneTitle);
    if (!AfxSocketInit()) {
        AfxMessageBox(kNoSocketsText);
        return false;
    }
    // The 3-D controls, the control container and OLE are there with the platform; the
    // recent-file list has nothing to list, as the document is never saved.
    g_DatabaseHolder.Open(programFolder_);
    if (g_DatabaseHolder.m_bOpen == 0) {
        ui::MessageBoxRequest box;
        box.text = kNoArchiveText;
        box.caption = ui::kCaptionError;
        box.style = MB_OK | MB_ICONSTOP;
        ui::ModalDriver::Current().ShowMessageBox(box);
        return false;
    }
    frame_ = std::make_unique<CMainFrame>(document_);
    if (frame_->OnCreate() != 0) return false;
    frame_->MainWindow()->showMaximized();
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kLedgraneCaption));
    frame_->OnInitialUpdate();
    return true;
}

int CLedgraneApp::Run() { return QApplication::exec(); }
