// Saves a window as it is drawn now, as a PNG file.
#pragma once

#include <string>

class QWidget;

namespace ui {

// Shows the window first when it is hidden, so that its layout is done. False when the file
// cannot be written.
bool SaveWindowPng(QWidget* window, const std::string& path);

}  // namespace ui
