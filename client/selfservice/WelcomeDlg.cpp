#include "selfservice/WelcomeDlg.h"

#include <QDialog>
#include <QEvent>

#include "ui/web_browser.h"
#include "utility/SysUtility.h"

namespace {

// The page follows the window: the client area and 20 pixels beyond its right edge, so the
// page's own scroll bar stays out of sight.
class FollowSize : public QObject {
public:
    FollowSize(QWidget* window, QWidget* page) : QObject(window), page_(page) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* window = static_cast<QWidget*>(watched);
            page_->setGeometry(0, 0, window->width() + 20, window->height());
        }
        return false;
    }

private:
    QWidget* page_;
};

}  // namespace

CWelcomeDlg::CWelcomeDlg(CSysUtility& utility, CWnd* parent)
    : CDialog(IDD_WELCOME, parent), utility_(utility) {
    QDialog* window = Dialog();
    SetWindowText("欢迎光临 ");
    // No close box until the first second is over.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->resize(640, 480);
    browser_ = new CWebBrowser2(window);
    ui::SetControlId(browser_, IDC_WELCOME_BROWSER);
    window->installEventFilter(new FollowSize(window, browser_));
    OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
        if (mayClose_) EndDialog(IDCANCEL);
        return 0;
    });
}

BOOL CWelcomeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    mayClose_ = false;
    browser_->setGeometry(0, 0, Dialog()->width() + 20, Dialog()->height());
    const std::string url = utility_.WelcomeUrl(utility_.m_ClientSetting.WelcomePage);
    if (!url.empty()) browser_->Navigate(url);
    SetTimer(kCloseTimer, kCloseDelayMs);
    return TRUE;
}

void CWelcomeDlg::OnOK() {
    if (mayClose_) CDialog::OnOK();
}

void CWelcomeDlg::OnCancel() {
    if (mayClose_) CDialog::OnCancel();
}

void CWelcomeDlg::OnTimer(UINT_PTR id) {
    if (id != kCloseTimer) return CDialog::OnTimer(id);
    KillTimer(kCloseTimer);
    mayClose_ = true;
    QDialog* window = Dialog();
    const bool shown = window->isVisible();
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    if (shown) window->show();
}
