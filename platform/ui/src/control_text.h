// The text of a control, whatever kind of control carries it.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Marks the control as written by the program while it lives (see wnd.h (4)).
class ProgramWrite {
public:
    explicit ProgramWrite(QWidget* control);
    ~ProgramWrite();
    ProgramWrite(const ProgramWrite&) = delete;
    ProgramWrite& operator=(const ProgramWrite&) = delete;

private:
    QWidget* control_;
};

void SetControlText(QWidget* control, const QString& text);
QString ControlText(const QWidget* control);

}  // namespace ui
