// The text of a control, whatever kind of control carries it.
#pragma once

#include <QString>

class QWidget;

namespace ui {

void SetControlText(QWidget* control, const QString& text);
QString ControlText(const QWidget* control);

}  // namespace ui
