#include "CTillornApp.h"

#include <QApplication>
#include <QMainWindow>

#include "CMainFrame.h"
#include "net/winsock.h"
#include "shell/shell_runner.h"
#include "ui/modal_driver.h"

CTillornApp::CTillornApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}

CTillornApp::~CTillornApp() = default;

bool CTillornApp::InitInstance() {
    ui::SetProgramTitle(kTillornTitle);
    if (!AfxSocketInit()) {
        AfxMessageBox("Windows 通信端口初始化失败。");
        return false;
    }
    frame_ = std::make_unique<CMainFrame>(programFolder_);
    if (frame_->OnCreate() != 0) return false;
    // The card desk program; its absence is not said.
    ShellExecute(nullptr, "open", "Kestrevan.exe", nullptr, nullptr, 1);
    frame_->MainWindow()->showMaximized();
    frame_->MainWindow()->setWindowTitle(QString::fromUtf8(kTillornTitle));
    return true;
}

int CTillornApp::Run() { return QApplication::exec(); }
