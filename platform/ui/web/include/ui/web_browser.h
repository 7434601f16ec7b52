// A web page as a control of a dialog, in the shape of the platform's WebBrowser control.
//
// (1) Built on Qt WebEngine when the build finds it (WebBrowserHasEngine). Without it the
//     control shows the page's HTML with a plain text browser: no scripts, no style sheets
//     beyond the simplest, images only from files; the same interface and notifications.
// (2) A program that shows one calls ui::PrepareWebBrowser before it creates its
//     QApplication. The engine's sandbox cannot run as root: tests set
//     QTWEBENGINE_DISABLE_SANDBOX=1 (the test main does so for root).
// (3) onDocumentComplete runs once a page has loaded, with its address; a page that could not
//     be loaded runs onNavigateError instead and shows an empty page.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ui/win_types.h"

namespace ui {

void PrepareWebBrowser();
bool WebBrowserHasEngine();

}  // namespace ui

class CWebBrowser2 : public QWidget {
public:
    explicit CWebBrowser2(QWidget* parent = nullptr);
    ~CWebBrowser2() override;

    // An address (http, https, file, about:blank); the page loads in the event loop.
    void Navigate(const std::string& url);
    // The address asked for last, and the page's title once it loaded (its address when it
    // has none).
    std::string GetLocationURL() const { return url_; }
    std::string GetLocationName() const;
    // True from Navigate until the page loaded or failed.
    BOOL GetBusy() const { return busy_ ? TRUE : FALSE; }
    void Stop();
    // The text of the loaded page as its reader sees it (no markup), handed to done once the
    // engine has it; empty while a page loads.
    void GetDocumentText(std::function<void(const std::string& text)> done) const;
    void Refresh() {
        if (!url_.empty()) Navigate(url_);
    }

    // (3)
    std::function<void(const std::string& url)> onDocumentComplete;
    std::function<void(const std::string& url)> onNavigateError;

    class Engine;

private:
    // The page loaded or failed (3).
    void Loaded(bool ok);

    std::unique_ptr<Engine> engine_;
    std::string url_;
    bool busy_ = false;
};
