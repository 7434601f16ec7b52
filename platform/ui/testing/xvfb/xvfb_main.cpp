// The main of the test programs that need a real X server: an Xvfb of the program's own (and,
// with --openbox, the kiosk's window manager on it), DISPLAY pointed at it, one QApplication on
// the xcb platform for every test. A machine without Xvfb or openbox skips the program
// ("skipped:"); one that has them and cannot start them fails it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base_testing/scratch_folder.h"
#include "system_testing/x_server.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool openbox = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--openbox") == 0) openbox = true;
    for (const char* program : {"Xvfb", "openbox"}) {
        if ((std::string(program) == "openbox" && !openbox) || system_testing::OnPath(program))
            continue;
        std::printf("skipped: %s is not installed\n", program);
        return 0;
    }
    base_testing::ScratchFolder folder("nestiva-xvfb");
    system_testing::XServer server(system_testing::XServer::Kind::Xvfb, folder.Path());
    if (!server.Ok()) {
        std::fprintf(stderr, "no X server: %s\n", server.Reason().c_str());
        return 1;
    }
    if (openbox && !server.StartOpenbox()) {
        std::fprintf(stderr, "openbox did not start on %s\n", server.Display().c_str());
        return 1;
    }
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
