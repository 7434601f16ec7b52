// Corvala, the server program of the front desk.
#include <QApplication>

#include "CCorvalaApp.h"
#include "TopLevelErrors.h"
#include "UnattendedDriver.h"

int main(int argc, char** argv) {
    CorvalaApplication application(argc, argv);
    InstallUnattendedDriverFromEnvironment();
    return RunGuarded([&] {
        CCorvalaApp app;
        if (!app.InitInstance()) return 0;
        return app.Run();
    });
}
