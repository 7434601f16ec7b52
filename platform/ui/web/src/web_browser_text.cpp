// The control without a web engine: the page's HTML in a text browser (see the header, (1)).
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/web_browser.h"

namespace ui {

void PrepareWebBrowser() {}

bool WebBrowserHasEngine() { return false; }

}  // namespace ui

// Holds the view and the one HTTP request in flight. The view is a Qt child of owner, so the
// widget tree deletes it and Engine keeps a plain pointer.
class CWebBrowser2::Engine {
public:
    explicit Engine(CWebBrowser2* owner) : owner(owner), view(new QTextBrowser(owner)) {
        // A clicked link is not followed by the view itself, so the page shown cannot drift away
        // from url_.
        view->setOpenLinks(false);
        view->setFrameShape(QFrame::NoFrame);
    }

    // The view gets its text before Loaded runs, so a callback can already ask for the title and
    // the text.
    void Finish(bool ok, const QString& html) {
        view->setHtml(ok ? html : QString());
        owner->Loaded(ok);
    }

    CWebBrowser2* owner;
    QTextBrowser* view;
    QNetworkAccessManager network;
    // Null when no request runs. The finished handler compares its own reply with this one.
    QPointer<QNetworkReply> reply;
};

void CWebBrowser2::Loaded(bool ok) {
    // Cleared before the callbacks: GetLocationName and GetDocumentText answer empty while it is
    // set, and a Navigate made inside a callback must keep its own busy state.
    busy_ = false;
    if (ok && onDocumentComplete) onDocumentComplete(url_);
    if (!ok && onNavigateError) onNavigateError(url_);
}

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWidget(parent), engine_(std::make_unique<Engine>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(engine_->view);
}

// Ends a running request while engine_ still exists, because the finished handler reads it.
CWebBrowser2::~CWebBrowser2() { Stop(); }

void CWebBrowser2::Navigate(const std::string& url) {
    Stop();
    url_ = url;
    busy_ = true;
    const QUrl address(ui::ToQString(url));
    Engine* engine = engine_.get();
    if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https")) {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = engine->network.get(request);
        engine->reply = reply;
        QObject::connect(reply, &QNetworkReply::finished, this, [engine, reply] {
            // The reply is still sending its signal here, so it is deleted later from the event
            // loop.
            reply->deleteLater();
            if (engine->reply != reply) return;  // stopped or replaced
            engine->reply = nullptr;
            // An HTTP status such as 404 counts as an error too, so its body is not shown.
            const bool ok = reply->error() == QNetworkReply::NoError;
            engine->Finish(ok, ok ? QString::fromUtf8(reply->readAll()) : QString());
        });
        return;
    }
    // Local pages load in the event loop too, as the engine's do.
    QMetaObject::invokeMethod(
        this,
        [this, engine, address] {
            if (!busy_) return;
            if (address.toString() == QLatin1String("about:blank")) {
                engine->Finish(true, QString());
                return;
            }
            // An address without a scheme is tried as a file path as it stands: "pages/a.html" is
            // looked up from the working directory.
            QFile file(address.isLocalFile() ? address.toLocalFile() : address.toString());
            if (!file.open(QIODevice::ReadOnly)) {
                engine->Finish(false, QString());
                return;
            }
            // Relative image names are looked up beside the page: for /srv/p/a.html, "logo.png"
            // means /srv/p/logo.png.
            engine->view->setSearchPaths({QFileInfo(file).absolutePath()});
            engine->Finish(true, QString::fromUtf8(file.readAll()));
        },
        Qt::QueuedConnection);
}

std::string CWebBrowser2::GetLocationName() const {
    if (busy_) return {};
    // A page without a title is named by its address, as the engine names it.
    const QString title = engine_->view->documentTitle();
    return title.isEmpty() ? url_ : ui::ToUtf8(title);
}

void CWebBrowser2::Stop() {
    busy_ = false;
    if (QNetworkReply* reply = engine_->reply) {
        // Cleared before abort, which emits finished at once: the handler then finds another value
        // than its reply and returns without reporting an error.
        engine_->reply = nullptr;
        reply->abort();
    }
}

void CWebBrowser2::GetDocumentText(std::function<void(const std::string& text)> done) const {
    done(busy_ ? std::string() : ui::ToUtf8(engine_->view->toPlainText()));
}
