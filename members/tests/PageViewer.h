// A report page as the browser engine shows it: read from its file by the web control of a
// dialog, its title and its text as the cafe reads them.
#pragma once

#include <QDialog>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

#include "ui/dialog.h"
#include "ui/web_browser.h"
#include "ui_testing/scripted_modal_driver.h"

namespace member_testing {

struct ShownPage {
    std::string title, text;
};

class PageViewer : public CDialog {
public:
    PageViewer() {
        auto* layout = new QVBoxLayout(Dialog());
        browser = new CWebBrowser2(Dialog());
        layout->addWidget(browser);
        Dialog()->resize(1000, 500);
    }
    CWebBrowser2* browser;
};

inline ShownPage ShowPage(ui_testing::ScriptedModalDriver& driver, const std::string& path) {
    ShownPage shown;
    PageViewer viewer;
    bool loaded = false;
    viewer.browser->onDocumentComplete = [&](const std::string&) { loaded = true; };
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        viewer.browser->Navigate("file://" + path);
        ASSERT_TRUE(script.WaitUntil([&] { return loaded; }, 30000));
        shown.title = viewer.browser->GetLocationName();
        bool read = false;
        viewer.browser->GetDocumentText([&](const std::string& t) {
            shown.text = t;
            read = true;
        });
        EXPECT_TRUE(script.WaitUntil([&] { return read; }, 10000));
    });
    viewer.DoModal();
    return shown;
}

}  // namespace member_testing
