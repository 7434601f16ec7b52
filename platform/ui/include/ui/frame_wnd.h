// A main window with menus, toolbars, accelerators, a status bar and an active view.
//
// (1) Menu items, toolbar buttons and accelerators all run their command through
//     ExecuteCommand: the update handlers are asked first and a disabled command is dropped,
//     so a switch that disables a command cannot be bypassed from the keyboard.
// (2) Commands go to the active view first, then to the frame.
// (3) Update handlers run when the event loop falls idle and when a menu opens; they enable,
//     check and retitle the items, buttons and status panes. A command that no handler takes
//     is disabled.
// (4) Every key pressed in the frame's window (not in its modal dialogs) passes PreTranslateKey
//     before the focused control sees it; the default translates the accelerators, and a key
//     an accelerator took goes no further. A frame that overrides it decides which keys reach
//     the accelerators and may watch keys without taking them.
#pragma once

#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/wnd.h"

class CStatusBar;
class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QObject;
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
    // A popup menu at a global position, through the modal driver; a command picked in it runs
    // as a menu command. The menu may be destroyed afterwards.
    void TrackPopupMenu(QMenu* menu, const QPoint& globalPosition);
    QToolBar* AddToolBar(const std::string& title);
    QAction* AddToolButton(QToolBar* toolBar, UINT id, const std::string& text, const QIcon& icon);
    // An accelerator such as "Ctrl+R", "Alt+6" or "F5".
    void AddAccelerator(const std::string& keys, UINT id);
    // (1) for an item or button made elsewhere (toolbars, popup menus).
    void AttachCommand(QAction* action, UINT id);

    // Pane 0 of the status bar.
    void SetMessageText(const std::string& text);
    // The prompt of id in pane 0 while its item or button is under the pointer; 0 puts back
    // what the pane showed before.
    void ShowFlyByPrompt(UINT id);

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

    // (4): TRUE when an accelerator took the key (its command ran unless it was disabled).
    BOOL TranslateAccelerator(QKeyEvent* event);
    // Called for the frame's keys; not for the programs.
    bool FilterKey(QObject* watched, QKeyEvent* event);

protected:
    // (4): TRUE takes the key: the focused control does not see it.
    virtual BOOL PreTranslateKey(QKeyEvent* event);

private:
    void UpdateAction(QAction* action, UINT id);
    void OnIdle();

    CWnd* activeView_ = nullptr;
    CStatusBar* statusBar_ = nullptr;
    // With its command id: the idle update runs after every turn of the event loop, and an
    // action's property is a lookup by name.
    struct CommandAction {
        QPointer<QAction> action;
        UINT id = 0;
    };
    std::vector<CommandAction> actions_;
    std::map<int, UINT> accelerators_;  // key combination -> command
    std::unique_ptr<QObject> keyFilter_;
    std::string messageBeforeFlyBy_;
    bool flyByShown_ = false;
    bool updating_ = false;
};

namespace ui {

// The command id of a menu item or toolbar button of a frame; 0 for none.
UINT ActionCommand(const QAction* action);

}  // namespace ui
