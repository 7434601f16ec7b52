// setup, the installer front end: starts the installer of the part of the system chosen.
#include "ui/top_level_errors.h"

#include "CSetupDlg.h"
#include "shell/program_folder.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    CSetupApp app(shell::ProgramFolder());
    app.InitInstance();
    return 0;
}
