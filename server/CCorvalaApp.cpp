/*
 * Starts the server desk and runs its event loop. InitInstance takes the single-instance lock,
 * builds the main frame and shows it; a lock already held, no open database or a failing OnCreate
 * makes it return false. Run only enters Qt's loop, so InitInstance has to succeed first.
 */
#include "CCorvalaApp.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

#include "CMainFrame.h"
#include "ContextServices.h"
#include "SmallDialogs.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "shell/program_folder.h"
#include "shell/shell_runner.h"
#include "ui/modal_driver.h"

CCorvalaApp::CCorvalaApp(std::string programFolder, FrameServices services,
                         std::function<void(CMainFrame&)> attach)
    : programFolder_(std::move(programFolder)),
      services_(std::move(services)),
      attach_(std::move(attach)) {}

CCorvalaApp::~CCorvalaApp() = default;

void SaveVersionInfo() {
    registry::WriteString(HKEY_LOCAL_MACHINE, kNestivaKey, "Version", kServerVersion);
    registry::WriteString(HKEY_LOCAL_MACHINE, kNestivaKey, "ServerTitle", kServerTitle);
}

bool CCorvalaApp::InitInstance() {
    ui::SetProgramTitle(kServerTitle);
    // Held for the life of the process; the system frees it however the process ends.
    justOne_ = std::make_unique<shell::SingleInstanceLock>("JUSTONE");
    if (!justOne_->Acquire()) {
        // Said where the second desk was started too: its box may open on a screen nobody sees.
        std::fprintf(stderr, "Corvala: Nestiva4服务版已经运行！ (%s)\n",
                     shell::RuntimeFolder().c_str());
        ui::MessageBoxRequest box;
        box.text = "Nestiva4服务版已经运行！";
        box.caption = ui::kCaptionNotice;
        box.style = MB_OK | MB_ICONEXCLAMATION;
        ui::ModalDriver::Current().ShowMessageBox(box);
        return false;
    }
    // Comes after the lock, so a refused second start leaves the registry values alone.
    SaveVersionInfo();

    frame_ = std::make_unique<CMainFrame>(programFolder_, services_);
    CServerContext& context = frame_->Context();
    // The context belongs to the frame, so the frame must be built before this count can be read.
    if (context.DatabasesOpen == 0) {
        // Nothing of the desk can run without its databases.
        std::fprintf(stderr, "Corvala: 数据库文件不存在或密码不正确，请重新安装服务版！\n");
        AfxMessageBox("数据库文件不存在或密码不正确，请重新安装服务版！", MB_OK | MB_ICONSTOP);
        return false;
    }
    // Runs before OnCreate, so whatever the callback sets on the frame is in place by then.
    if (attach_) attach_(*frame_);
    if (frame_->OnCreate() != 0) return false;
    {
        const LONG consoleType = context.GCard.GetCardConsoleType();
        // Console type 3 starts RzxSureName.exe whatever GetIsGCard says, type 2 starts neither
        // program, and other types start Mifare.exe only when GetIsGCard is nonzero.
        if (context.GCard.GetIsGCard() != 0 && consoleType != 2 && consoleType != 3)
            ShellExecute(nullptr, "open", "Mifare.exe", nullptr, nullptr, 1);
        if (consoleType == 3) ShellExecute(nullptr, "open", "RzxSureName.exe", nullptr, nullptr, 1);
    }

    frame_->MainWindow()->showMaximized();
    return true;
}

int CCorvalaApp::Run() { return QApplication::exec(); }
