// member, the member program of the front desk.
#include "CDatabaseHolder.h"
#include "CMemberApp.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    const int result = ui::RunGuarded("会员管理", [&] {
        CMemberApp app;
        if (!app.InitInstance()) return app.ExitCode();
        return app.Run();
    });
    // The app lives inside the lambda, so it is destroyed before theHolder is closed, after a
    // failed InitInstance as well.
    theHolder.Close();
    return result;
}
