#include "CDiagramApp.h"

#include <QApplication>
#include <QMainWindow>

#include <sys/socket.h>
#include <unistd.h>

#include "CMainFrame.h"
#include "ui/modal_driver.h"

namespace {

// The sockets the map needs can be made at all (the layer the receiver and polls stand on).
bool SocketsAvailable() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    ::close(probe);
    return true;
}

}  // namespace

CDiagramApp::CDiagramApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}

CDiagramApp::~CDiagramApp() = default;

bool CDiagramApp::InitInstance() {
    ui::SetProgramTitle(kDiagramTitle);
    if (!SocketsAvailable()) {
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
