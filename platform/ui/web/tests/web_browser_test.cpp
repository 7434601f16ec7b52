/*
 * Checks the web control through its public interface, so the same tests fit the build with the
 * engine and the one without. The first test runs the control inside a modal dialog against a
 * small local server and compares address, title and the path that was asked for. The second uses
 * the control alone and tells a failed load from an empty page by counting the two callbacks.
 * Loading needs a running event loop: the dialog's script waits in the first test, a local helper
 * pumps events in the second.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/web_browser.h"
#include "ui_testing/ui_test.h"

namespace {

// A web server of one page on a loopback port of its own; every other path is 404.
class PageServer {
public:
    explicit PageServer(QByteArray page) : page_(std::move(page)) {
        // Port 0 lets the system pick a free port, which Url reads back, so parallel tests do not
        // collide.
        server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                // The second word of the request line: "GET /a.html HTTP/1.1" gives "/a.html". A
                // request without one gives an empty path and a 404.
                const QByteArray path = request.split(' ').value(1);
                paths.push_back(QUrl::fromPercentEncoding(path).toStdString());
                const bool found = path.endsWith(".html");
                const QByteArray body = found ? page_ : QByteArray("missing");
                socket->write((found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") +
                              QByteArray("Content-Type: text/html; charset=utf-8\r\n") +
                              "Content-Length: " + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                // Closes once the pending bytes are written, so the answer is not cut short.
                socket->disconnectFromHost();
            });
        });
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    std::vector<std::string> paths;

private:
    QTcpServer server_;
    QByteArray page_;
};

// A welcome window: the page over the whole client area.
class WelcomeDlg : public CDialog {
public:
    WelcomeDlg() {
        auto* layout = new QVBoxLayout(Dialog());
        browser = new CWebBrowser2(Dialog());
        ui::SetControlId(browser, 1000);
        layout->addWidget(browser);
        Dialog()->resize(400, 300);
    }
    CWebBrowser2* browser;
};

TEST(WebBrowser, AControlOfADialogLoadsAPageAndTellsWhenItIsThere) {
    ui_testing::ScriptedModalDriver driver;
    PageServer server("<html><head><title>欢迎光临</title></head><body>上网愉快</body></html>");
    WelcomeDlg dialog;
    std::vector<std::string> completed;
    dialog.browser->onDocumentComplete = [&](const std::string& url) { completed.push_back(url); };
    // Encoded as a browser address needs it, with the space as %20; the server decodes it again
    // before it stores the path.
    const std::string url = server.Url("/" + QUrl::toPercentEncoding("欢迎 页.html").toStdString());
    std::string title;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        auto* browser = static_cast<CWebBrowser2*>(script.Control(1000));
        browser->Navigate(url);
        EXPECT_TRUE(browser->GetBusy());
        EXPECT_TRUE(script.WaitUntil([&] { return !completed.empty(); }, 20000));
        title = browser->GetLocationName();
    });
    dialog.DoModal();
    // One entry, equal to the string given to Navigate: a second notification would fail here too.
    EXPECT_EQ(completed, (std::vector<std::string>{url}));
    EXPECT_EQ(title, "欢迎光临");
    EXPECT_EQ(dialog.browser->GetLocationURL(), url);
    EXPECT_FALSE(dialog.browser->GetBusy());
    ASSERT_FALSE(server.paths.empty());
    // Just the first request is compared, since an engine may ask for more, such as an icon.
    EXPECT_EQ(server.paths.front(), "/欢迎 页.html");
}

TEST(WebBrowser, APageThatCannotBeReachedIsAnErrorAndAnEmptyPageIsNot) {
    ui_testing::ScriptedModalDriver driver;
    CWebBrowser2 browser;
    browser.resize(200, 100);
    browser.show();
    int errors = 0;
    int completes = 0;
    browser.onNavigateError = [&](const std::string&) { ++errors; };
    browser.onDocumentComplete = [&](const std::string&) { ++completes; };
    // Port 1 has no listener here; a port freed by a probe could be taken by a parallel test.
    const std::string closed = "http://127.0.0.1:1/welcome.html";
    browser.Navigate(closed);
    // Pumps events for up to 20 seconds and then tests once more, so a load that never ends fails
    // the test and does not hang it.
    const auto wait = [](const std::function<bool()>& condition) {
        QDeadlineTimer deadline(20000);
        while (!condition() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return condition();
    };
    // The sum ends the wait on either callback, so a wrong one shows in the next line without a
    // timeout.
    EXPECT_TRUE(wait([&] { return errors + completes == 1; }));
    EXPECT_EQ(errors, 1);
    browser.Navigate("about:blank");
    EXPECT_TRUE(wait([&] { return errors + completes == 2; }));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(browser.GetLocationName(), "about:blank");  // no title: the address
}

}  // namespace
