// Shiftglass, the viewer of the running duty's records.
#include "CDatabaseHolder.h"
#include "CShiftglassApp.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    const int result = ui::RunGuarded("Shiftglass", [&] {
        CShiftglassApp app;
        if (!app.InitInstance()) return app.ExitCode();
        return app.Run();
    });
    // Comes after the guarded block, where app is a local, so the viewer is destroyed before the
    // databases close, after a failed InitInstance too.
    theHolder.Close();
    return result;
}
