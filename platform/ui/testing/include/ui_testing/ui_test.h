// The fixture of tests that run windows: a scripted modal driver, installed for the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui_testing/scripted_modal_driver.h"

namespace ui_testing {

class UiTest : public ::testing::Test {
protected:
    ScriptedModalDriver driver;

    // The boxes of errors that escaped a handler to the event loop's boundary.
    int EscapedErrors() const;

    // The test's own folder under the build tree, for screenshots and files.
    static std::string OutputFolder();
};

}  // namespace ui_testing
