/*
 * Plays the operator on Qt widgets by sending synthetic key and mouse events through QTest, so
 * that a test passes through the widgets' own event handling. The DialogScript methods that act on
 * a control find it by id through Control, whose exception ends the script at that step. A control
 * of the wrong kind records a failure without throwing, so the script goes on. The script holds a
 * plain reference to the dialog and must not outlive it.
 */
#include "ui_testing/dialog_script.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/qt_text.h"
#include "ui/tool_bar.h"

namespace ui_testing {

void TypeInto(QWidget* widget, const std::string& utf8) {
    widget->setFocus(Qt::OtherFocusReason);
    // QTest's own typing handles Latin-1 only: other characters go as the text of a key.
    // A character beyond the basic plane is one key, both of its halves.
    const QString text = ui::ToQString(utf8);
    // The index counts UTF-16 units, not characters, so a surrogate pair takes two of them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        // A high surrogate at the very end has no partner and goes alone.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        // The loop adds the last step itself: for a pair at 1 and 2, i becomes 2 here and 3 next,
        // so the low half is not sent a second time.
        i += length - 1;
    }
}

namespace {

// A missing button gives null after the failure is recorded; both callers then skip the click and
// the test goes on.
QToolButton* ToolBarButton(CToolBar& toolBar, UINT id) {
    QToolButton* button = toolBar.ButtonWidget(toolBar.CommandToIndex(id));
    if (button == nullptr) ADD_FAILURE() << "the toolbar has no button " << id;
    return button;
}

}  // namespace

void ClickToolBarButton(CToolBar& toolBar, UINT id) {
    if (QToolButton* button = ToolBarButton(toolBar, id)) {
        // Six pixels from the left edge keeps the click on the face, away from the arrow strip on
        // the right.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
}

void ClickToolBarArrow(CToolBar& toolBar, UINT id) {
    if (QToolButton* button = ToolBarButton(toolBar, id)) {
        // The arrow is the right-hand strip of the button.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          QPoint(button->width() - 3, button->height() / 2));
    }
}

QWidget* DialogScript::Control(int id) {
    QWidget* control = dialog_.GetDlgItem(id);
    if (control == nullptr) {
        // The failure is recorded before the throw, so it stands even if something catches the
        // exception. The callers can use the result without a null check.
        ADD_FAILURE() << "the dialog has no control " << id;
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return control;
}

void DialogScript::Type(int id, const std::string& utf8) {
    QWidget* control = Control(id);
    // An editable combo box keeps its text in an inner line edit, which has to get the keys; a
    // combo box without one gets them itself.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit()) {
        control = combo->lineEdit();
    }
    TypeInto(control, utf8);
}

void DialogScript::Retype(int id, const std::string& utf8) {
    // Just a QLineEdit is emptied; in another control the typing starts from the text already
    // there.
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) edit->clear();
    Type(id, utf8);
}

void DialogScript::PressKey(int id, int qtKey) {
    QWidget* control = Control(id);
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, static_cast<Qt::Key>(qtKey));
}

bool DialogScript::IsEnabled(int id) { return Control(id)->isEnabled(); }

bool DialogScript::IsShown(int id) {
    QWidget* control = Control(id);
    // Visibility is asked relative to the window, so a control inside a hidden parent counts as
    // hidden, while a window not yet on screen does not matter.
    return control->isVisibleTo(control->window());
}

bool DialogScript::Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    if (button == nullptr) {
        ADD_FAILURE() << "control " << id << " is no button";
        return false;
    }
    // No failure is recorded here, so a test can assert on the refusal.
    if (!button->isVisibleTo(button->window()) || !button->isEnabled()) return false;
    // A check box or radio button takes clicks on its mark and label only, not on the room a
    // layout gives it beyond them.
    const QPoint where = qobject_cast<QPushButton*>(button) != nullptr
                             ? button->rect().center()
                             : QPoint(8, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
    return true;
}

void DialogScript::SelectIndex(int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(Control(id));
    if (combo == nullptr) {
        ADD_FAILURE() << "control " << id << " is no combo box";
        return;
    }
    combo->setCurrentIndex(index);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so handlers tied to it
    // would not run without this line.
    emit combo->activated(index);  // the operator's pick
}

void DialogScript::Slide(int id, int position) {
    auto* slider = qobject_cast<QAbstractSlider*>(Control(id));
    if (slider == nullptr) {
        ADD_FAILURE() << "control " << id << " is no slider";
        return;
    }
    slider->setFocus(Qt::MouseFocusReason);
    // While the slider is down a new position is reported as a drag. A slider without tracking
    // takes over the value at the release.
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

std::string DialogScript::Text(int id) {
    // Called for its check alone: a missing id fails and throws here.
    Control(id);
    return dialog_.GetDlgItemText(id);
}

bool DialogScript::IsOpen() const { return dialog_.IsOpen(); }

void DialogScript::Wait(int ms) { QTest::qWait(ms); }

bool DialogScript::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    // A timeout of -1 never expires.
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from spinning.
        QTest::qSleep(1);
    }
    return true;
}

}  // namespace ui_testing
