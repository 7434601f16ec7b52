// Tillorn, the remote cashier: a second cash desk of the cafe on another PC.
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "shell/program_folder.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    return ui::RunGuarded("收费点", [] {
        CTillornApp app(shell::ProgramFolder());
        if (!app.InitInstance()) return 1;
        return app.Run();
    });
}
