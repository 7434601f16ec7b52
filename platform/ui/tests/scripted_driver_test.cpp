// The scripted driver fails a test for every script or answer it was given and never used: a
// check inside a script that never ran must not pass silently.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "sample_dialog.h"
#include "ui_testing/scripted_modal_driver.h"

namespace {

using ui_testing::DialogScript;
using ui_testing::ScriptedModalDriver;

// What a test queued and what its body then did (or failed to do).
struct PlantedCase {
    const char* name;
    std::function<void(ScriptedModalDriver&)> queue;
    const char* failure;
};

const PlantedCase kPlanted[] = {
    {"dialog script",
     [](ScriptedModalDriver& d) { d.OnNextDialog([](DialogScript&) { FAIL() << "never runs"; }); },
     "1 dialog script(s) never used"},
    {"message-box answer", [](ScriptedModalDriver& d) { d.AnswerMessageBox(IDYES); },
     "1 message-box answer(s) never used"},
    {"chooser answer", [](ScriptedModalDriver& d) { d.AnswerChooser("/tmp/x.mdb"); },
     "1 chooser answer(s) never used"},
    {"chooser of several files", [](ScriptedModalDriver& d) { d.AnswerChooserFiles({}); },
     "chooser of several files never used"},
    {"popup menu", [](ScriptedModalDriver& d) { d.AnswerPopupMenu(32772); },
     "1 popup-menu answer(s) never used"},
};

TEST(ScriptedDriver, APlantedTestWithAnUnusedAnswerFailsAtItsEnd) {
    for (const PlantedCase& c : kPlanted) {
        SCOPED_TRACE(c.name);
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedModalDriver driver;
                c.queue(driver);
            },
            c.failure);
    }
}

TEST(ScriptedDriver, ClearFailsForWhatIsStillQueued) {
    ScriptedModalDriver driver;
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDNO);
    EXPECT_NONFATAL_FAILURE(driver.Clear(), "2 message-box answer(s) never used before Clear");
}

TEST(ScriptedDriver, EverythingUsedPassesAndTheScriptsCheckCounts) {
    ScriptedModalDriver driver;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDCANCEL); });
    EXPECT_EQ(AfxMessageBox("已保存"), IDOK);
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // A failing check inside a script that runs is the test's failure.
    driver.OnNextDialog([](DialogScript&) { ADD_FAILURE() << "inside the script"; });
    EXPECT_NONFATAL_FAILURE(dialog.DoModal(), "inside the script");
}

}  // namespace
