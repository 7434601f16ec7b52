// The main of every test program that runs windows: one application for all tests, guarded as
// the programs' own is, so an error escaping a handler is a message box the test did not expect.
#include <unistd.h>

#include <gtest/gtest.h>

#include "ui/top_level_errors.h"

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A web page's engine shares its graphics context from the start, and cannot keep its
    // sandbox as root, which tests run as.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    ::testing::InitGoogleTest(&argc, argv);
    ui::GuardedApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
