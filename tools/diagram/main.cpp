// diagram, the layout map: the cafe's PCs on a floor plan with the states the server reports.
#include <QApplication>

#include "CDiagramApp.h"
#include "shell/program_folder.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CDiagramApp app(shell::ProgramFolder());
    if (!app.InitInstance()) return 1;
    return app.Run();
}
