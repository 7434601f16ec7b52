#include "ui/screenshot.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

#include "ui/qt_text.h"

namespace ui {

bool SaveWindowPng(QWidget* window, const std::string& path) {
    if (window == nullptr) return false;
    if (!window->isVisible()) window->show();
    // A layout that changed asks its parents in turn, one round of the loop each.
    for (int round = 0; round < 8; ++round) QCoreApplication::processEvents();
    return window->grab().save(ToQString(path), "PNG");
}

}  // namespace ui
