// Nestiva, the client agent on every customer PC.
#include <QApplication>

#include <cstring>

#include "agent/NestivaApp.h"
#include "ui/web_browser.h"

int main(int argc, char** argv) {
    ui::PrepareWebBrowser();  // the welcome page
    QApplication application(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-o") == 0) return CNestivaApp::RunBootInstance();
    CNestivaApp app;
    if (!app.InitInstance()) return 0;
    return app.Run();
}
