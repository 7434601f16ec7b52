// Nestiva, the client agent on every customer PC.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <string>

#include "agent/NestivaApp.h"
#include "ui/web_browser.h"

namespace {

// Every sub-folder of the program folder is a shortcut page, so the runtime folder (locks,
// events, window endpoints) lies elsewhere: the installation's, else the session's, else one
// of this user's own under /tmp.
void PlaceRuntimeFolder() {
    const char* configured = std::getenv("NESTIVA_RUNTIME");
    if (configured != nullptr && *configured != '\0') return;
    struct stat status {};
    std::string folder = "/run/nestiva-agent";
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
        ::access(folder.c_str(), W_OK) == 0) {
        ::setenv("NESTIVA_RUNTIME", folder.c_str(), 1);
        return;
    }
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    folder = session != nullptr && *session != '\0'
                 ? std::string(session) + "/nestiva-agent"
                 : "/tmp/nestiva-agent-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    // Only a real folder of this user's own, never a link someone planted.
    if (::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::getuid())
        ::setenv("NESTIVA_RUNTIME", folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    PlaceRuntimeFolder();
    ui::PrepareWebBrowser();  // the welcome page
    QApplication application(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-o") == 0) return CNestivaApp::RunBootInstance();
    CNestivaApp app;
    if (!app.InitInstance()) return 0;
    return app.Run();
}
