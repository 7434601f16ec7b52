#include "ui/wnd.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimerEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "clock/clock.h"
#include "control_text.h"
#include "ui/modal_driver.h"
#include "ui/qt_text.h"
#include "window_events.h"

namespace {

constexpr const char* kWindowProperty = "nestiva.window";
constexpr const char* kControlIdProperty = "nestiva.controlId";
constexpr const char* kWindowClassProperty = "nestiva.windowClass";
// The shortest period a window timer runs at; a 0 ms timer would spin the event loop.
constexpr UINT kMinimumTimerMs = 10;

}  // namespace

namespace ui {

QEvent::Type PostedMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void WindowEvents::timerEvent(QTimerEvent* event) { owner_->DeliverTimer(event->timerId()); }

void WindowEvents::customEvent(QEvent* event) {
    if (event->type() != PostedMessageEvent::EventType()) return;
    auto* posted = static_cast<PostedMessageEvent*>(event);
    owner_->WindowProc(posted->message, posted->wParam, posted->lParam);
}

void SetControlId(QWidget* control, int id) { control->setProperty(kControlIdProperty, id); }

int ControlId(const QWidget* control) {
    const QVariant id = control->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QWidget* FindControl(const QWidget* parent, int id) {
    if (parent == nullptr) return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (ControlId(child) == id) return child;
    }
    return nullptr;
}

}  // namespace ui

CWnd::CWnd(QWidget* widget) : widget_(widget), events_(std::make_unique<ui::WindowEvents>(this)) {
    if (widget_ != nullptr) {
        widget_->setProperty(kWindowProperty,
                             QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    }
}

CWnd::~CWnd() {
    // Pending ticks and posted messages go with the events object.
    events_.reset();
    if (widget_ != nullptr) {
        widget_->setProperty(kWindowProperty, QVariant());
        delete widget_;
    }
}

void CWnd::OnDestroy() {}

void CWnd::OnContextMenu(CWnd* window, const QPoint& screenPoint) {
    if (widget_ == nullptr) return;
    if (CWnd* parent = FromWidget(widget_->parentWidget()); parent != nullptr && parent != this)
        parent->OnContextMenu(window, screenPoint);
}

QPoint CWnd::ScreenToClient(const QPoint& screenPoint) const {
    return widget_ != nullptr ? widget_->mapFromGlobal(screenPoint) : screenPoint;
}

void CWnd::EndTimersAndMessages() {
    // A new events object: the old one takes its timers and pending messages with it.
    timers_.clear();
    events_ = std::make_unique<ui::WindowEvents>(this);
}

void CWnd::ReplaceWidget(QWidget* widget) {
    widget_ = widget;
    widget_->setProperty(kWindowProperty,
                         QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
}

CWnd* CWnd::FromWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant window = w->property(kWindowProperty);
        if (window.isValid()) return reinterpret_cast<CWnd*>(window.value<quintptr>());
    }
    return nullptr;
}

void CWnd::SetWindowClass(const std::string& className) {
    if (widget_ != nullptr) widget_->setProperty(kWindowClassProperty, ui::ToQString(className));
}

std::string CWnd::GetWindowClass() const {
    return widget_ != nullptr ? ui::ToUtf8(widget_->property(kWindowClassProperty).toString())
                              : std::string();
}

CWnd* CWnd::FindWindow(const std::string& className, const std::string& title) {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (!widget->isVisible()) continue;
        const QVariant window = widget->property(kWindowProperty);
        if (!window.isValid()) continue;
        auto* found = reinterpret_cast<CWnd*>(window.value<quintptr>());
        if (!className.empty() && found->GetWindowClass() != className) continue;
        if (!title.empty() && found->GetWindowText() != title) continue;
        return found;
    }
    return nullptr;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
    KillTimer(id);
    const UINT scaled = static_cast<UINT>(elapseMs / timekeeping::TimerRate());
    // Precise: a coarse timer may come up to 5% early, and a window's timer never comes early.
    const int qtId =
        events_->startTimer(static_cast<int>(std::max(scaled, kMinimumTimerMs)), Qt::PreciseTimer);
    if (qtId == 0) return 0;
    timers_[id] = qtId;
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return FALSE;
    events_->killTimer(found->second);
    timers_.erase(found);
    return TRUE;
}

bool CWnd::HasTimer(UINT_PTR id) const { return timers_.count(id) != 0; }

void CWnd::DeliverTimer(int qtTimerId) {
    for (const auto& [id, qtId] : timers_) {
        if (qtId == qtTimerId) {
            WindowProc(WM_TIMER, id, 0);
            return;
        }
    }
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication::postEvent(events_.get(), new ui::PostedMessageEvent(message, wParam, lParam));
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

void CWnd::OnMessage(UINT message, MessageHandler handler) {
    messageHandlers_[message] = std::move(handler);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        OnTimer(wParam);
        return 0;
    }
    if (message == WM_COMMAND) return OnCommand(wParam, lParam);
    const auto found = messageHandlers_.find(message);
    if (found != messageHandlers_.end()) return found->second(wParam, lParam);
    if (message == WM_CLOSE && widget_ != nullptr) widget_->close();
    return 0;
}

void CWnd::OnTimer(UINT_PTR) {}

void CWnd::OnControlNotify(UINT code, UINT id, std::function<void()> handler) {
    // A click is the button's command, routed by AttachButton.
    if (code == BN_CLICKED) {
        OnCommandId(id, std::move(handler));
        return;
    }
    const auto key = std::make_pair(code, id);
    const bool connected = notifications_.count(key) != 0;
    notifications_[key] = std::move(handler);
    if (connected) return;
    QWidget* control = GetDlgItem(static_cast<int>(id));
    if (control == nullptr) return;
    const auto notify = [this, id, code, control] {
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                    reinterpret_cast<LPARAM>(control));
    };
    // (4): only the signals Qt raises for the operator, or guarded against the program.
    // The widget, not the events object, which a window's end replaces (5).
    QObject* context = widget_.data();
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (code == CBN_SELCHANGE) QObject::connect(combo, &QComboBox::activated, context, notify);
        if (code == CBN_EDITCHANGE && combo->lineEdit() != nullptr) {
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, context, notify);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (code == EN_CHANGE) QObject::connect(edit, &QLineEdit::textEdited, context, notify);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        if (code == EN_CHANGE) {
            QObject::connect(plain, &QPlainTextEdit::textChanged, context, [notify, plain] {
                if (!ui::IsProgramWriting(plain)) notify();
            });
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        if (code == EN_CHANGE) {
            QObject::connect(rich, &QTextEdit::textChanged, context, [notify, rich] {
                if (!ui::IsProgramWriting(rich)) notify();
            });
        }
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (const UINT code = HIWORD(wParam); code != BN_CLICKED) {
        const auto found = notifications_.find({code, id});
        if (found == notifications_.end()) return FALSE;
        const std::function<void()> handler = found->second;  // it may replace itself
        handler();
        return TRUE;
    }
    if (lParam == 0 && !IsCommandEnabled(id)) return TRUE;  // (3): dropped
    return OnCmdMsg(id, nullptr);
}

void CWnd::OnCommandId(UINT id, std::function<void()> handler) {
    OnCommandRange(id, id, [handler = std::move(handler)](UINT) { handler(); });
}

void CWnd::OnCommandRange(UINT first, UINT last, CommandHandler handler) {
    commands_.push_back({first, last, std::make_shared<const CommandHandler>(std::move(handler))});
    foundCommands_.clear();
}

void CWnd::OnUpdateCommandId(UINT id, UpdateHandler handler) {
    OnUpdateCommandRange(id, id, std::move(handler));
}

void CWnd::OnUpdateCommandRange(UINT first, UINT last, UpdateHandler handler) {
    updates_.push_back({first, last, std::make_shared<const UpdateHandler>(std::move(handler))});
    foundUpdates_.clear();
}

template <class Entry>
const Entry* CWnd::FindEntry(const std::vector<Entry>& entries,
                             std::unordered_map<UINT, std::size_t>& found, UINT id) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    auto [at, added] = found.try_emplace(id, kNone);
    if (added) {
        // The handler given last wins, as a later message-map entry in a derived class would.
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (id >= entries[i].first && id <= entries[i].last) {
                at->second = i;
                break;
            }
        }
    }
    return at->second == kNone ? nullptr : &entries[at->second];
}

const CWnd::CommandEntry* CWnd::FindCommand(UINT id) const {
    return FindEntry(commands_, foundCommands_, id);
}

BOOL CWnd::OnCmdMsg(UINT id, CCmdUI* cmdUI) {
    if (cmdUI == nullptr) {
        const CommandEntry* entry = FindCommand(id);
        if (entry == nullptr) return FALSE;
        // Held: the handler may replace the window's handlers.
        const std::shared_ptr<const CommandHandler> handler = entry->handler;
        (*handler)(id);
        return TRUE;
    }
    const UpdateEntry* entry = FindEntry(updates_, foundUpdates_, id);
    if (entry == nullptr) return FALSE;
    const std::shared_ptr<const UpdateHandler> handler = entry->handler;
    (*handler)(cmdUI);
    return TRUE;
}

bool CWnd::IsCommandEnabled(UINT id) {
    CCmdUI state;
    state.m_nID = id;
    if (OnCmdMsg(id, &state) && state.m_bEnableChanged) return state.m_bEnabled != FALSE;
    // No update handler decided: a command is enabled when something handles it.
    return CommandHandled(id);
}

bool CWnd::CommandHandled(UINT id) { return FindCommand(id) != nullptr; }

void CWnd::SetWindowText(const std::string& text) {
    if (widget_ != nullptr) widget_->setWindowTitle(ui::ToQString(text));
}

std::string CWnd::GetWindowText() const {
    return widget_ != nullptr ? ui::ToUtf8(widget_->windowTitle()) : std::string();
}

QWidget* CWnd::GetDlgItem(int id) const { return ui::FindControl(widget_, id); }

void CWnd::SetDlgItemText(int id, const std::string& text) {
    if (QWidget* control = GetDlgItem(id)) ui::SetControlText(control, ui::ToQString(text));
}

std::string CWnd::GetDlgItemText(int id) const {
    const QWidget* control = GetDlgItem(id);
    return control != nullptr ? ui::ToUtf8(ui::ControlText(control)) : std::string();
}

const CWnd CWnd::wndTop(nullptr);
const CWnd CWnd::wndBottom(nullptr);
const CWnd CWnd::wndTopMost(nullptr);
const CWnd CWnd::wndNoTopMost(nullptr);

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (widget_ == nullptr) return FALSE;
    QWidget* window = widget_->window();
    if (!(flags & SWP_NOMOVE)) window->move(x, y);
    if (!(flags & SWP_NOSIZE)) window->resize(cx, cy);
    if (!(flags & SWP_NOZORDER) && insertAfter != nullptr) {
        const bool topmost = insertAfter == &wndTopMost;
        if ((topmost || insertAfter == &wndNoTopMost) &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
            const Qt::WindowFlags flags = topmost
                                              ? window->windowFlags() | Qt::WindowStaysOnTopHint
                                              : window->windowFlags() & ~Qt::WindowStaysOnTopHint;
            if (QWindow* handle = window->windowHandle()) {
                // A window that is up keeps running: setting its flags the usual way would
                // hide it, and end a modal dialog's loop. The window manager is told directly.
                window->overrideWindowFlags(flags);
                handle->setFlags(flags);
            } else {
                window->setWindowFlags(flags);
            }
        }
        if (insertAfter == &wndBottom) {
            window->lower();
        } else {
            window->raise();
        }
    }
    if (flags & SWP_SHOWWINDOW) window->show();
    if (flags & SWP_HIDEWINDOW) window->hide();
    if (!(flags & SWP_NOACTIVATE) && window->isVisible() && !(flags & SWP_NOZORDER) &&
        insertAfter != &wndBottom) {
        window->activateWindow();
    }
    return TRUE;
}

DWORD CWnd::GetExStyle() const {
    if (widget_ == nullptr) return 0;
    return widget_->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? WS_EX_TOPMOST : 0;
}

void CWnd::ShowWindow(bool show) {
    if (widget_ != nullptr) widget_->setVisible(show);
}

void CWnd::EnableWindow(bool enable) {
    if (widget_ != nullptr) widget_->setEnabled(enable);
}

bool CWnd::IsWindowVisible() const { return widget_ != nullptr && widget_->isVisible(); }

void CWnd::SetFocus() {
    if (widget_ != nullptr) widget_->setFocus(Qt::OtherFocusReason);
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    ui::MessageBoxRequest request;
    request.owner = widget_;
    request.text = text;
    request.caption = caption.empty() ? ui::ProgramTitle() : caption;
    request.style = type;
    return ui::ModalDriver::Current().ShowMessageBox(request);
}
