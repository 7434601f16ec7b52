// A main window with menus, toolbars, accelerators, a status bar and an active view.
//
// (1) Menu items, toolbar buttons and accelerators all run their command through
//     ExecuteCommand: the update handlers are asked first and a disabled command is dropped,
//     so a switch that disables a command cannot be bypassed from the keyboard.
// (2) Commands go to the active view first, then to the frame.
// (3) Update handlers run when the event loop falls idle and when a menu opens; they enable,
//     check and retitle the items, buttons and status panes. A command that no handler takes
//     is disabled.
#pragma once

#include <string>
#include <vector>

#include "ui/wnd.h"

class CStatusBar;
class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    QMainWindow* MainWindow() const;

    // Menus: the text may carry "&" for the mnemonic and "\t" before the shortcut shown.
    QMenu* AddMenu(const std::string& title);
    QMenu* AddSubMenu(QMenu* menu, const std::string& title);
    QAction* AddMenuCommand(QMenu* menu, UINT id, const std::string& text);
    void AddMenuSeparator(QMenu* menu);
    // A popup menu at a global position; commands picked in it run as menu commands.
    void TrackPopupMenu(QMenu* menu, const QPoint& globalPosition);
    QToolBar* AddToolBar(const std::string& title);
    QAction* AddToolButton(QToolBar* toolBar, UINT id, const std::string& text, const QIcon& icon);
    // An accelerator such as "Ctrl+R", "Alt+6" or "F5".
    void AddAccelerator(const std::string& keys, UINT id);

    void SetStatusBar(CStatusBar* statusBar);
    CStatusBar* GetStatusBar() const { return statusBar_; }
    void SetCentralWidget(QWidget* widget);
    void SetActiveView(CWnd* view) { activeView_ = view; }
    CWnd* GetActiveView() const { return activeView_; }

    BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI) override;
    bool CommandHandled(UINT id) override;
    // (1): false when the command was disabled or had no handler.
    bool ExecuteCommand(UINT id);
    // (3) now, for every item, button and pane.
    void UpdateCommandUI();

private:
    void UpdateAction(QAction* action);
    void OnIdle();

    CWnd* activeView_ = nullptr;
    CStatusBar* statusBar_ = nullptr;
    std::vector<QAction*> actions_;
    bool updating_ = false;
};
