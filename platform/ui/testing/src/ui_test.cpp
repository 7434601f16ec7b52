/*
 * Counts the recorded message boxes whose text begins with the escaped-error prefix, and gives the
 * current directory as the output folder.
 */
#include "ui_testing/ui_test.h"

#include <QDir>

#include "ui/qt_text.h"
#include "ui/top_level_errors.h"

namespace ui_testing {

int UiTest::EscapedErrors() const {
    int count = 0;
    for (const ShownMessageBox& box : driver.MessageBoxes())
        count += box.text.rfind(ui::kEscapedErrorPrefix, 0) == 0 ? 1 : 0;
    return count;
}

std::string UiTest::OutputFolder() { return ui::ToUtf8(QDir::currentPath()); }

}  // namespace ui_testing
