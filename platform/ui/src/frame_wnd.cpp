#include "ui/frame_wnd.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

#include "ui/command_prompts.h"
#include "ui/modal_driver.h"
#include "ui/qt_text.h"
#include "ui/status_bar.h"

namespace {

constexpr const char* kCommandProperty = "nestiva.command";

// Sets a menu item or toolbar button from its update handler.
class ActionCmdUI : public CCmdUI {
public:
    explicit ActionCmdUI(QAction* action) : action_(action) {}
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        if (action_->isEnabled() != (on != FALSE)) action_->setEnabled(on != FALSE);
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        if (check != 0 && !action_->isCheckable()) action_->setCheckable(true);
        if (action_->isChecked() != (check != 0)) action_->setChecked(check != 0);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(const std::string& text) override {
        const QString title = ui::ToQString(text);
        if (action_->text() != title) action_->setText(title);
    }

private:
    QAction* action_;
};

UINT CommandOf(const QAction* action) { return action->property(kCommandProperty).toUInt(); }

// The key and the modifiers that tell accelerators apart.
int KeyCombination(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key | static_cast<int>(relevant.toInt());
}

// Hands the keys of the whole program to the frame, which keeps those of its own window (4).
class FrameKeyFilter : public QObject {
public:
    explicit FrameKeyFilter(CFrameWnd* frame) : frame_(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            return frame_->FilterKey(watched, static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    CFrameWnd* frame_;
};

}  // namespace

namespace ui {

UINT ActionCommand(const QAction* action) { return action != nullptr ? CommandOf(action) : 0; }

}  // namespace ui

CFrameWnd::CFrameWnd() : CWnd(new QMainWindow) {
    keyFilter_ = std::make_unique<FrameKeyFilter>(this);
    qApp->installEventFilter(keyFilter_.get());
    // Idle is when the event loop is about to wait; the frame's own updates run there (3).
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, MainWindow(),
                         [this] { OnIdle(); });
    }
}

CFrameWnd::~CFrameWnd() { qApp->removeEventFilter(keyFilter_.get()); }

QMainWindow* CFrameWnd::MainWindow() const { return static_cast<QMainWindow*>(Widget()); }

QMenu* CFrameWnd::AddMenu(const std::string& title) {
    QMenu* menu = MainWindow()->menuBar()->addMenu(ui::ToQString(title));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateCommandUI(); });
    QObject::connect(menu, &QMenu::hovered, menu,
                     [this](QAction* action) { ShowFlyByPrompt(CommandOf(action)); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { ShowFlyByPrompt(0); });
    return menu;
}

QMenu* CFrameWnd::AddSubMenu(QMenu* menu, const std::string& title) {
    QMenu* sub = menu->addMenu(ui::ToQString(title));
    QObject::connect(sub, &QMenu::aboutToShow, sub, [this] { UpdateCommandUI(); });
    QObject::connect(sub, &QMenu::hovered, sub,
                     [this](QAction* action) { ShowFlyByPrompt(CommandOf(action)); });
    return sub;
}

QAction* CFrameWnd::AddMenuCommand(QMenu* menu, UINT id, const std::string& text) {
    QAction* action = menu->addAction(ui::ToQString(text));
    AttachCommand(action, id);
    return action;
}

void CFrameWnd::AttachCommand(QAction* action, UINT id) {
    action->setProperty(kCommandProperty, id);
    QObject::connect(action, &QAction::triggered, MainWindow(), [this, id] { ExecuteCommand(id); });
    // Items of popup menus come and go: forget those that are gone. An action attached again
    // keeps only its last command.
    std::erase_if(actions_, [action](const CommandAction& held) {
        return held.action == nullptr || held.action == action;
    });
    actions_.push_back({action, id});
}

void CFrameWnd::AddMenuSeparator(QMenu* menu) { menu->addSeparator(); }

void CFrameWnd::TrackPopupMenu(QMenu* menu, const QPoint& globalPosition) {
    if (menu == nullptr) return;
    UpdateCommandUI();
    ui::PopupMenuRequest request;
    request.owner = MainWindow();
    request.menu = menu;
    request.position = globalPosition;
    // The picked item triggers its action, which runs the command through (1).
    ui::ModalDriver::Current().TrackPopupMenu(request);
}

QToolBar* CFrameWnd::AddToolBar(const std::string& title) {
    return MainWindow()->addToolBar(ui::ToQString(title));
}

QAction* CFrameWnd::AddToolButton(QToolBar* toolBar, UINT id, const std::string& text,
                                  const QIcon& icon) {
    QAction* action = toolBar->addAction(icon, ui::ToQString(text));
    AttachCommand(action, id);
    return action;
}

void CFrameWnd::AddAccelerator(const std::string& keys, UINT id) {
    const QKeySequence sequence(ui::ToQString(keys));
    if (sequence.isEmpty()) return;
    const QKeyCombination combination = sequence[0];
    accelerators_[KeyCombination(combination.key(), combination.keyboardModifiers())] = id;
}

BOOL CFrameWnd::TranslateAccelerator(QKeyEvent* event) {
    const auto found = accelerators_.find(KeyCombination(event->key(), event->modifiers()));
    if (found == accelerators_.end()) return FALSE;
    // The update handlers decide at the moment of the key (1).
    ExecuteCommand(found->second);
    return TRUE;
}

BOOL CFrameWnd::PreTranslateKey(QKeyEvent* event) { return TranslateAccelerator(event); }

bool CFrameWnd::FilterKey(QObject* watched, QKeyEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != MainWindow()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // An accelerator key comes as a key press, so that (4) sees it before any shortcut
        // of the menu bar.
        if (accelerators_.count(KeyCombination(event->key(), event->modifiers())) != 0) {
            event->accept();
            return true;
        }
        return false;
    }
    // A key goes to the focused control and then to its parents as long as they ignore it:
    // (4) sees it once, on its way in.
    QWidget* focus = MainWindow()->focusWidget();
    if (widget != (focus != nullptr ? focus : MainWindow())) return false;
    return PreTranslateKey(event) != FALSE;
}

void CFrameWnd::SetMessageText(const std::string& text) {
    if (statusBar_ != nullptr && statusBar_->GetCount() > 0) statusBar_->SetPaneText(0, text);
}

void CFrameWnd::ShowFlyByPrompt(UINT id) {
    if (statusBar_ == nullptr || statusBar_->GetCount() == 0) return;
    const std::string prompt = id != 0 ? ui::CommandPrompt(id) : std::string();
    if (!prompt.empty()) {
        if (!flyByShown_) messageBeforeFlyBy_ = statusBar_->GetPaneText(0);
        flyByShown_ = true;
        statusBar_->SetPaneText(0, prompt);
    } else if (flyByShown_) {
        flyByShown_ = false;
        statusBar_->SetPaneText(0, messageBeforeFlyBy_);
    }
}

void CFrameWnd::SetStatusBar(CStatusBar* statusBar) {
    statusBar_ = statusBar;
    MainWindow()->setStatusBar(statusBar);
}

void CFrameWnd::SetCentralWidget(QWidget* widget) { MainWindow()->setCentralWidget(widget); }

BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* cmdUI) {
    if (activeView_ != nullptr && activeView_->OnCmdMsg(id, cmdUI)) return TRUE;  // (2)
    return CWnd::OnCmdMsg(id, cmdUI);
}

bool CFrameWnd::CommandHandled(UINT id) {
    return (activeView_ != nullptr && activeView_->CommandHandled(id)) || CWnd::CommandHandled(id);
}

bool CFrameWnd::ExecuteCommand(UINT id) {
    if (!IsCommandEnabled(id)) return false;
    return OnCmdMsg(id, nullptr) != FALSE;
}

void CFrameWnd::UpdateAction(QAction* action, UINT id) {
    ActionCmdUI state(action);
    state.m_nID = id;
    state.m_pMenu = action;
    if (OnCmdMsg(id, &state) && state.m_bEnableChanged) return;
    const bool enabled = CommandHandled(id);
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
}

void CFrameWnd::UpdateCommandUI() {
    if (updating_) return;  // an update handler that pumps events must not nest updates
    updating_ = true;
    // Copied: an update handler may add items.
    const std::vector<CommandAction> actions = actions_;
    for (const CommandAction& held : actions) {
        if (held.action != nullptr) UpdateAction(held.action, held.id);
    }
    if (statusBar_ != nullptr) statusBar_->OnUpdateCmdUI(this, TRUE);
    updating_ = false;
}

void CFrameWnd::OnIdle() {
    // A modal dialog's loop is no idle time of the frame.
    if (QApplication::activeModalWidget() != nullptr) return;
    if (!MainWindow()->isVisible()) return;
    UpdateCommandUI();
}
