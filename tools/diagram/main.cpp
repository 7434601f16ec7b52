// diagram, the layout map: the cafe's PCs on a floor plan with the states the server reports.
#include "CDiagramApp.h"
#include "shell/program_folder.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    return ui::RunGuarded("布局和上座状态图", [] {
        CDiagramApp app(shell::ProgramFolder());
        if (!app.InitInstance()) return 1;
        return app.Run();
    });
}
