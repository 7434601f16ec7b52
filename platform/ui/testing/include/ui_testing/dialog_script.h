// What a test does to a running dialog: type into controls, click, choose, read, wait.
#pragma once

#include <functional>
#include <string>

#include "ui/win_types.h"

class CDialog;
class CToolBar;
class QWidget;

namespace ui_testing {

class DialogScript {
public:
    explicit DialogScript(CDialog& dialog) : dialog_(dialog) {}

    CDialog& Dialog() { return dialog_; }
    // The control of id; a missing control fails the test and throws.
    QWidget* Control(int id);
    // Types the text key by key, as the operator would, into the control of id.
    void Type(int id, const std::string& utf8);
    // Empties an edit and types the text.
    void Retype(int id, const std::string& utf8);
    void PressKey(int id, int qtKey);
    // Clicks a push button, check box or radio button. A button the operator cannot press
    // (hidden or disabled) takes no click: false.
    bool Click(int id);
    // Whether the control is enabled, and whether it is not hidden.
    bool IsEnabled(int id);
    bool IsShown(int id);
    void SelectIndex(int id, int index);
    // Drags a slider's thumb to the position and lets it go.
    void Slide(int id, int position);
    std::string Text(int id);
    bool IsOpen() const;
    // Runs the event loop for ms milliseconds, or until the condition holds.
    void Wait(int ms);
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

private:
    CDialog& dialog_;
};

// The same actions for any widget, for frames and views.
void TypeInto(QWidget* widget, const std::string& utf8);
// Clicks the face of a toolbar button, or the drop-down arrow beside it, with the mouse.
void ClickToolBarButton(CToolBar& toolBar, UINT id);
void ClickToolBarArrow(CToolBar& toolBar, UINT id);

}  // namespace ui_testing
