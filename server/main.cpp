// Corvala, the server program of the front desk.
#include <QApplication>

#include "CCorvalaApp.h"
#include "CMainFrame.h"
#include "CNetworkService.h"
#include "CodeReaderDesk.h"
#include "EventGapProbe.h"
#include "TopLevelErrors.h"
#include "UnattendedDriver.h"

int main(int argc, char** argv) {
    CorvalaApplication application(argc, argv);
    InstallUnattendedDriverFromEnvironment();
    InstallEventGapProbeFromEnvironment();
    return RunGuarded([&] {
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
