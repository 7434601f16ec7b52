/*
 * Starts the program in a fixed order, title, sockets, frame, then the maximised window, and gives
 * up at the first step that fails; Run then hands control to Qt's event loop.
 */
#include "CDiagramApp.h"

#include <QApplication>
#include <QMainWindow>

#include "CMainFrame.h"
#include "net/winsock.h"
#include "ui/modal_driver.h"

CDiagramApp::CDiagramApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}

// Defined here, where CMainFrame is complete, because the unique_ptr must be able to delete it.
CDiagramApp::~CDiagramApp() = default;

bool CDiagramApp::InitInstance() {
    ui::SetProgramTitle(kDiagramTitle);
    if (!AfxSocketInit()) {
        AfxMessageBox("创建UDP端口失败！");
        return false;
    }
    frame_ = std::make_unique<CMainFrame>(programFolder_);
    if (frame_->OnCreate() != 0) return false;
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kDiagramTitle));
    frame_->MainWindow()->showMaximized();
    return true;
}

int CDiagramApp::Run() { return QApplication::exec(); }
