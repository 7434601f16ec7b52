/*
 * Reads and writes the text of a control by trying the known Qt widget classes in turn. Writing
 * marks the control with a dynamic property for the length of the call, and IsProgramWriting reads
 * that mark, so a change handler can tell the program's writes from the operator's.
 */
#include "control_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

constexpr const char* kProgramWritingProperty = "nestiva.programWriting";

}  // namespace

bool IsProgramWriting(const QWidget* control) {
    return control != nullptr && control->property(kProgramWritingProperty).toBool();
}

// The control must not be null and must outlive this object, since the destructor writes the
// property again.
ProgramWrite::ProgramWrite(QWidget* control) : control_(control) {
    control_->setProperty(kProgramWritingProperty, true);
}

ProgramWrite::~ProgramWrite() { control_->setProperty(kProgramWritingProperty, false); }

void SetControlText(QWidget* control, const QString& text) {
    // Lives until the function returns, so change signals sent during the set calls below still
    // find the mark.
    const ProgramWrite writing(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A box that is not editable keeps its selection; the text is ignored.
        if (combo->isEditable()) combo->setEditText(text);
    } else {
        // Any other widget carries its text as its window title.
        control->setWindowTitle(text);
    }
}

QString ControlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    return control->windowTitle();
}

}  // namespace ui
