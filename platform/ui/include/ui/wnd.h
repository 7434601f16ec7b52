// A window of the programs: a Qt widget with the window behaviour the programs rely on.
//
// (1) Timers are per window and by id. Setting an id again replaces its period; a timer never
//     has two ticks pending, however long the window's thread was busy; ticks keep arriving in
//     the nested loops of modal dialogs and message boxes.
// (2) Posted messages are queued on the event loop and dropped with the window; sent messages
//     run at once and return the handler's result.
// (3) A command (WM_COMMAND without a control) first asks the update handlers: a command they
//     disable is dropped, whether it came from a menu, an accelerator or a message.
// (5) A dialog's window ends with its modal run, as a page's with its sheet's: OnDestroy runs,
//     then the window's timers stop and the messages still posted to it are dropped. The
//     object stays and may run again.
// (4) A control's change notifications (OnControlNotify) run for the operator's edits only:
//     typing, pasting, picking from a list, the arrows of an up-down control. A text or a
//     choice the program sets (SetDlgItemText, the data exchange, a handler writing back a
//     corrected value) never runs them, so a handler that corrects its own control does not
//     re-enter itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ui/cmd_ui.h"
#include "ui/win_types.h"

namespace ui {
class WindowEvents;
}

// How SetWindowPos places a window.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Notification codes of controls, in the high word of WM_COMMAND's wParam.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT EN_CHANGE = 0x0300;

class CWnd {
public:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    using CommandHandler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    // The window takes ownership of the widget unless the widget has a parent that outlives it.
    explicit CWnd(QWidget* widget);
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* Widget() const { return widget_; }
    // The window a widget belongs to, or null.
    static CWnd* FromWidget(const QWidget* widget);

    // The window class a top-level window is found by, besides its title.
    void SetWindowClass(const std::string& className);
    std::string GetWindowClass() const;
    // The first shown top-level window of this program with the class and the title; an
    // empty class or title matches any.
    static CWnd* FindWindow(const std::string& className, const std::string& title);

    // Timers (1).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);
    bool HasTimer(UINT_PTR id) const;

    // Messages (2).
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The handler of one message, as a message map entry would name it.
    void OnMessage(UINT message, MessageHandler handler);
    bool HasMessageHandler(UINT message) const { return messageHandlers_.count(message) != 0; }

    // Commands (3): handlers of one id or of a range of ids, and their update handlers.
    void OnCommandId(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, CommandHandler handler);
    void OnUpdateCommandId(UINT id, UpdateHandler handler);
    void OnUpdateCommandRange(UINT first, UINT last, UpdateHandler handler);
    // (4): the handler of a notification of the control id, which must exist by now: EN_CHANGE
    // of an edit, CBN_SELCHANGE and CBN_EDITCHANGE of a combo box, BN_CLICKED of a button (the
    // same as its command).
    void OnControlNotify(UINT code, UINT id, std::function<void()> handler);
    // Runs the command handler (cmdUI null) or the update handler of id; false when none.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* cmdUI);
    // The state the update handlers give id; a command without handlers is disabled.
    bool IsCommandEnabled(UINT id);
    // Whether a command handler exists for id, without running it.
    virtual bool CommandHandled(UINT id);

    // Texts are UTF-8.
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    QWidget* GetDlgItem(int id) const;
    // Places a top-level window: insertAfter &wndTopMost keeps it above every window that is
    // not topmost itself (through the window manager), &wndNoTopMost ends that, &wndTop
    // raises it, &wndBottom lowers it below the other windows without activating it; position and
    // size unless SWP_NOMOVE and SWP_NOSIZE say otherwise. Setting the state it already has only
    // raises the window, so a timer may repeat it.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // WS_EX_TOPMOST while the window is kept above the others.
    DWORD GetExStyle() const;
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    void ShowWindow(bool show);
    void EnableWindow(bool enable);
    bool IsWindowVisible() const;
    void SetFocus();

    // A right click or the menu key in the window (or a control of it) at a point of the
    // screen: by default passed up to the window's parent window; a frame's override shows
    // its context menu.
    virtual void OnContextMenu(CWnd* window, const QPoint& screenPoint);
    QPoint ScreenToClient(const QPoint& screenPoint) const;

    // A message box with this window as owner (through the modal driver).
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT type = MB_OK);

protected:
    // Every message passes here: WM_TIMER to OnTimer, WM_COMMAND to OnCommand, the rest to the
    // handlers given with OnMessage.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT_PTR id);
    // wParam holds the command id in its low word; lParam names the control, 0 for commands.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // Widgets created by the window after construction, e.g. the frame's central widget.
    void ReplaceWidget(QWidget* widget);
    // (5): the window is about to end; its timers still run here.
    virtual void OnDestroy();
    // (5): stops every timer and drops the posted messages.
    void EndTimersAndMessages();

private:
    friend class ui::WindowEvents;
    // Shared, so a handler runs from a copy (it may replace the window's handlers) without
    // copying what it holds: the frame asks every item's handlers after each turn of its loop.
    template <class Handler>
    struct HandlerEntry {
        UINT first, last;
        std::shared_ptr<const Handler> handler;
    };
    using CommandEntry = HandlerEntry<CommandHandler>;
    using UpdateEntry = HandlerEntry<UpdateHandler>;
    // The entry for `id`, the one given last winning, remembered until a handler is added.
    template <class Entry>
    static const Entry* FindEntry(const std::vector<Entry>& entries,
                                  std::unordered_map<UINT, std::size_t>& found, UINT id);
    void DeliverTimer(int qtTimerId);
    const CommandEntry* FindCommand(UINT id) const;

    QPointer<QWidget> widget_;
    std::unique_ptr<ui::WindowEvents> events_;
    std::map<UINT_PTR, int> timers_;  // id -> Qt timer id
    std::map<UINT, MessageHandler> messageHandlers_;
    std::vector<CommandEntry> commands_;
    std::vector<UpdateEntry> updates_;
    mutable std::unordered_map<UINT, std::size_t> foundCommands_, foundUpdates_;
    std::map<std::pair<UINT, UINT>, std::function<void()>> notifications_;  // (code, id)
};

namespace ui {

// Control ids: a dialog or window finds its controls by them.
void SetControlId(QWidget* control, int id);
int ControlId(const QWidget* control);
QWidget* FindControl(const QWidget* parent, int id);
// True while the program itself writes the control's text (4).
bool IsProgramWriting(const QWidget* control);

}  // namespace ui
