// commodity, the goods program of the front desk.
#include "CCommodityApp.h"
#include "CDatabaseHolder.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

// Runs the application object under an error guard, gives 0 when its start declines, and closes
// the shared database holder after that object is gone.
int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    const int result = ui::RunGuarded("小卖部管理", [&] {
        CCommodityApp app;
        if (!app.InitInstance()) return 0;
        return app.Run();
    });
    theHolder.Close();
    return result;
}
