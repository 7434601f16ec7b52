#include "ui/frame_wnd.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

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

}  // namespace

CFrameWnd::CFrameWnd() : CWnd(new QMainWindow) {
    // Idle is when the event loop is about to wait; the frame's own updates run there (3).
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, MainWindow(),
                         [this] { OnIdle(); });
    }
}

CFrameWnd::~CFrameWnd() = default;

QMainWindow* CFrameWnd::MainWindow() const { return static_cast<QMainWindow*>(Widget()); }

QMenu* CFrameWnd::AddMenu(const std::string& title) {
    QMenu* menu = MainWindow()->menuBar()->addMenu(ui::ToQString(title));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { UpdateCommandUI(); });
    return menu;
}

QMenu* CFrameWnd::AddSubMenu(QMenu* menu, const std::string& title) {
    QMenu* sub = menu->addMenu(ui::ToQString(title));
    QObject::connect(sub, &QMenu::aboutToShow, sub, [this] { UpdateCommandUI(); });
    return sub;
}

QAction* CFrameWnd::AddMenuCommand(QMenu* menu, UINT id, const std::string& text) {
    QAction* action = menu->addAction(ui::ToQString(text));
    action->setProperty(kCommandProperty, id);
    QObject::connect(action, &QAction::triggered, MainWindow(), [this, id] { ExecuteCommand(id); });
    actions_.push_back(action);
    return action;
}

void CFrameWnd::AddMenuSeparator(QMenu* menu) { menu->addSeparator(); }

void CFrameWnd::TrackPopupMenu(QMenu* menu, const QPoint& globalPosition) {
    UpdateCommandUI();
    menu->exec(globalPosition);
}

QToolBar* CFrameWnd::AddToolBar(const std::string& title) {
    return MainWindow()->addToolBar(ui::ToQString(title));
}

QAction* CFrameWnd::AddToolButton(QToolBar* toolBar, UINT id, const std::string& text,
                                  const QIcon& icon) {
    QAction* action = toolBar->addAction(icon, ui::ToQString(text));
    action->setProperty(kCommandProperty, id);
    QObject::connect(action, &QAction::triggered, MainWindow(), [this, id] { ExecuteCommand(id); });
    actions_.push_back(action);
    return action;
}

void CFrameWnd::AddAccelerator(const std::string& keys, UINT id) {
    auto* shortcut = new QShortcut(QKeySequence(ui::ToQString(keys)), MainWindow(), nullptr,
                                   nullptr, Qt::WindowShortcut);
    // The shortcut stays enabled: the update handlers decide at the moment of the key (1).
    QObject::connect(shortcut, &QShortcut::activated, MainWindow(),
                     [this, id] { ExecuteCommand(id); });
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, MainWindow(),
                     [this, id] { ExecuteCommand(id); });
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

void CFrameWnd::UpdateAction(QAction* action) {
    const UINT id = CommandOf(action);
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
    for (QAction* action : actions_) UpdateAction(action);
    if (statusBar_ != nullptr) statusBar_->OnUpdateCmdUI(this, TRUE);
    updating_ = false;
}

void CFrameWnd::OnIdle() {
    // A modal dialog's loop is no idle time of the frame.
    if (QApplication::activeModalWidget() != nullptr) return;
    if (!MainWindow()->isVisible()) return;
    UpdateCommandUI();
}
