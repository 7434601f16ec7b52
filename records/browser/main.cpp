// Ledgrane, the data-management program of the cafe's archive.
#include "CLedgraneApp.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    return ui::RunGuarded("营业数据管理", [&] {
        CLedgraneApp app;
        if (!app.InitInstance()) return 1;
        return app.Run();
    });
}
