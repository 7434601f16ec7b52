#include "ui/screenshot.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

#include "ui/qt_text.h"

namespace ui {

bool SaveWindowPng(QWidget* window, const std::string& path) {
    if (window == nullptr) return false;
    if (!window->isVisible()) window->show();
    QCoreApplication::processEvents();
    return window->grab().save(ToQString(path), "PNG");
}

}  // namespace ui
