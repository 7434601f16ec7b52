// Sendril, the data transfer: "Sendril <mode><argument>", as the desk starts it.
#include "CSendrilApp.h"
#include "shell/program_folder.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"

int main(int argc, char** argv) {
    ui::GuardedApplication application(argc, argv);
    ui::InstallUnattendedDriverFromEnvironment();
    // The desk hands the whole command line over as one argument.
    CSendrilApp app(shell::ProgramFolder(), argc > 1 ? argv[1] : "");
    return ui::RunGuarded("Sendril", [&] {
        app.InitInstance();
        return 0;
    });
}
