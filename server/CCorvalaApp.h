// The server program's application object: start-up, then the event loop of the main frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FrameServices.h"

#include "shell/single_instance_lock.h"

class CMainFrame;

class CCorvalaApp {
public:
    // The program folder is the executable's unless one is given. The frame takes its network
    // service through `services`; `attach` runs once the frame exists, before it is created.
    explicit CCorvalaApp(std::string programFolder = {}, FrameServices services = {},
                         std::function<void(CMainFrame&)> attach = {});
    ~CCorvalaApp();

    // True when the program is to run its event loop.
    bool InitInstance();
    // The event loop; the program's exit code.
    int Run();

    CMainFrame* MainWnd() const { return frame_.get(); }

private:
    std::string programFolder_;
    FrameServices services_;
    std::function<void(CMainFrame&)> attach_;
    std::unique_ptr<shell::SingleInstanceLock> justOne_;
    std::unique_ptr<CMainFrame> frame_;
};

// Publishes the version and the title under the system's key; a key that cannot be written
// leaves them unpublished.
void SaveVersionInfo();
