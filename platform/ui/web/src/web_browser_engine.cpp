// The control over Qt WebEngine.
#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ui/qt_text.h"
#include "ui/web_browser.h"

namespace ui {

void PrepareWebBrowser() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

bool WebBrowserHasEngine() { return true; }

}  // namespace ui

class CWebBrowser2::Engine {
public:
    explicit Engine(CWebBrowser2* owner) : view(new QWebEngineView(owner)) {
        // A page that cannot be reached leaves the view empty: no error page of the engine's own,
        // and no second load of our own whose end could be taken for the next navigation's.
        view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        QObject::connect(view, &QWebEngineView::loadFinished, owner,
                         [this, owner](bool ok) { owner->Loaded(ok); });
    }
    QWebEngineView* view;
};

void CWebBrowser2::Loaded(bool ok) {
    if (!busy_) return;
    busy_ = false;
    if (ok) {
        if (onDocumentComplete) onDocumentComplete(url_);
    } else if (onNavigateError) {
        onNavigateError(url_);
    }
}

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWidget(parent), engine_(std::make_unique<Engine>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->view);
}

CWebBrowser2::~CWebBrowser2() = default;

void CWebBrowser2::Navigate(const std::string& url) {
    url_ = url;
    busy_ = true;
    engine_->view->load(QUrl(ui::ToQString(url)));
}

std::string CWebBrowser2::GetLocationName() const {
    return busy_ ? std::string() : ui::ToUtf8(engine_->view->title());
}

void CWebBrowser2::Stop() {
    busy_ = false;
    engine_->view->stop();
}

void CWebBrowser2::GetDocumentText(std::function<void(const std::string& text)> done) const {
    if (busy_) {
        done({});
        return;
    }
    engine_->view->page()->toPlainText(
        [done = std::move(done)](const QString& text) { done(ui::ToUtf8(text)); });
}
