#include "ui_testing/ui_test.h"

#include <QDir>

#include "ui/qt_text.h"

namespace ui_testing {

std::string UiTest::OutputFolder() { return ui::ToUtf8(QDir::currentPath()); }

}  // namespace ui_testing
