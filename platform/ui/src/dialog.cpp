#include "ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "dialog_window.h"
#include "ui/data_exchange.h"
#include "ui/modal_driver.h"

namespace ui {

DialogWindow::DialogWindow(CDialog* owner, QWidget* parent) : QDialog(parent), owner_(owner) {
    // A caption the program changes while the dialog is open (digits typed, a name) still fits.
    connect(this, &QWidget::windowTitleChanged, this, [this] {
        if (isVisible()) FitCaption();
    });
}

void DialogWindow::FitCaption() {
    if (!isWindow()) return;
    const int needed = CaptionWidth(windowTitle());
    if (needed <= minimumWidth()) return;
    if (needed > maximumWidth()) setMaximumWidth(needed);
    setMinimumWidth(needed);
    if (width() < needed) resize(needed, height());
}

void DialogWindow::showEvent(QShowEvent* event) {
    FitCaption();
    QDialog::showEvent(event);
}

int CaptionWidth(const QString& caption) {
    // The title bar's own font is the window manager's: measured in the program's font made
    // bold, with room for the icon, the close box and the frame.
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kFrameAndButtons = 96;
    return QFontMetrics(font).horizontalAdvance(caption) + kFrameAndButtons;
}

void DialogWindow::reject() {
    if (isWindow()) owner_->HandleReject();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box (or a close by the window manager) is WM_CLOSE: a dialog that handles it
    // decides; without a handler it cancels, as Escape does.
    if (isWindow() && owner_->HasMessageHandler(WM_CLOSE)) {
        event->ignore();
        owner_->SendMessage(WM_CLOSE);
        return;
    }
    QDialog::closeEvent(event);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    // A page inside a property sheet leaves Return and Escape to the sheet.
    if (!isWindow()) {
        event->ignore();
        return;
    }
    if (!owner_->HandleKey(event)) QDialog::keyPressEvent(event);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    // Keys pressed in the dialog's controls reach the dialog's key hook first. A key goes to the
    // focused control and then to its parents as long as they ignore it: the hook sees it once.
    if (event->type() == QEvent::KeyPress && watched == focusWidget() && watched != this) {
        if (owner_->PreTranslateKeyHook(static_cast<QKeyEvent*>(event))) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui

CDialog::CDialog(UINT templateId, CWnd* parent)
    : CWnd(new ui::DialogWindow(this, parent != nullptr ? parent->Widget() : nullptr)),
      templateId_(templateId) {}

CDialog::~CDialog() = default;

QDialog* CDialog::Dialog() const { return static_cast<QDialog*>(Widget()); }

INT_PTR CDialog::DoModal() { return ui::ModalDriver::Current().RunDialog(*this); }

int CDialog::RunModalLoop(const std::function<void()>& whenShown) {
    QDialog* window = Dialog();
    ended_ = false;
    running_ = true;
    result_ = IDCANCEL;
    EnsureInitialised();
    if (!ended_) {
        qApp->installEventFilter(window);
        if (whenShown) QTimer::singleShot(0, window, whenShown);
        window->exec();
        qApp->removeEventFilter(window);
    }
    running_ = false;
    initialised_ = false;  // the next run loads the controls again
    EndOfRun();
    return result_;
}

BOOL CDialog::Create() {
    if (modelessOpen_ || running_) return FALSE;
    if (!HasMessageHandler(WM_CLOSE))
        OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
            DestroyWindow();
            return 0;
        });
    modelessOpen_ = true;
    EnsureInitialised();
    Dialog()->showNormal();
    return TRUE;
}

void CDialog::DestroyWindow() {
    if (!modelessOpen_) return;
    modelessOpen_ = false;
    Dialog()->hide();
    initialised_ = false;
    EndOfRun();
}

void CDialog::EndOfRun() {
    OnDestroy();
    EndTimersAndMessages();
}

void CDialog::EnsureInitialised() {
    if (initialised_) return;
    initialised_ = true;
    OnInitDialog();
}

void CDialog::EndDialog(int result) {
    if (modelessOpen_) {
        DestroyWindow();
        return;
    }
    result_ = result;
    ended_ = true;
    Dialog()->done(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::AttachButton(QAbstractButton* button, UINT id) {
    ui::SetControlId(button, static_cast<int>(id));
    // Return is the dialog's (4), not Qt's default-button logic.
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
    // A click by the operator is the command of the button's id (BN_CLICKED).
    QObject::connect(button, &QAbstractButton::clicked, Dialog(), [this, id, button] {
        SendMessage(WM_COMMAND, id, reinterpret_cast<LPARAM>(button));
    });
}

BOOL CDialog::OnCmdMsg(UINT id, CCmdUI* cmdUI) {
    if (CWnd::OnCmdMsg(id, cmdUI)) return TRUE;
    if (cmdUI != nullptr) return FALSE;
    if (id == static_cast<UINT>(IDOK)) {
        OnOK();
        return TRUE;
    }
    if (id == static_cast<UINT>(IDCANCEL)) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

bool CDialog::CommandHandled(UINT id) {
    return id == static_cast<UINT>(IDOK) || id == static_cast<UINT>(IDCANCEL) ||
           CWnd::CommandHandled(id);
}

bool CDialog::HandleKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (event->modifiers() & ~(Qt::KeypadModifier)) return false;
    QWidget* defaultButton = GetDlgItem(static_cast<int>(defaultId_));
    if (defaultButton != nullptr && !defaultButton->isEnabled()) return true;
    SendMessage(WM_COMMAND, defaultId_, reinterpret_cast<LPARAM>(defaultButton));
    return true;
}

void CDialog::HandleReject() { SendMessage(WM_COMMAND, IDCANCEL, 0); }

bool CDialog::PreTranslateKeyHook(QKeyEvent* event) { return PreTranslateKey(event) != FALSE; }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;  // (2): the notice was shown, the dialog stays
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateKey(QKeyEvent*) { return FALSE; }
