// Findarr, the local query program of the server's folder.
#include "CDatabaseHolder.h"
#include "CFindarrApp.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    const int result = ui::RunGuarded(kFindarrTitle, [&] {
        CFindarrApp app;
        if (!app.InitInstance()) return app.ExitCode();
        return app.Run();
    });
    g_DatabaseHolder.Close();
    return result;
}
