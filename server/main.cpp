// Corvala, the server program of the front desk.
#include <QApplication>

#include "CCorvalaApp.h"
#include "CMainFrame.h"
#include "CNetworkService.h"
#include "CodeReaderDesk.h"
#include "EventGapProbe.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    InstallEventGapProbeFromEnvironment();
    return ui::RunGuarded("服务版", [&] {
        // The service outlives the frame, which is destroyed with the application object.
        CNetworkService network;
        CCorvalaApp app({}, network.Services(), [&](CMainFrame& frame) {
            network.Attach(frame);
            AttachCardDesk(frame);
        });
        // A desk that could not start (another one runs, no databases) says so to its caller.
        if (!app.InitInstance()) return 1;
        return app.Run();
    });
}
