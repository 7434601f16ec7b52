#include "ui/top_level_errors.h"

#include <cstdio>

#include "com/library_object_error.h"
#include "ui/modal_driver.h"
#include "ui/qt_text.h"

namespace ui {
namespace {

std::string LogName() { return ToUtf8(QCoreApplication::applicationName()); }

void ShowError(const std::string& text) {
    MessageBoxRequest box;
    box.text = text;
    box.caption = kCaptionError;
    box.style = MB_OK | MB_ICONSTOP;
    ModalDriver::Current().ShowMessageBox(box);
}

}  // namespace

void ReportEscapedError(const std::exception& error) {
    std::fprintf(stderr, "%s: an operation failed: %s\n", LogName().c_str(), error.what());
    ShowError(kEscapedErrorPrefix + std::string(error.what()));
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // A library call's error above all; any other failure of a handler alike.
        ReportEscapedError(error);
    }
    return false;
}

int RunGuarded(const std::string& programName, const std::function<int()>& body) {
    try {
        return body();
    } catch (const com::LibraryObjectError& error) {
        std::fprintf(stderr, "%s: cannot create %s of the library %s: %s\n", LogName().c_str(),
                     error.ClassName().c_str(), error.Library().c_str(), error.what());
        ShowError("无法创建 " + error.Library() + " 库的 " + error.ClassName() + " 对象，" +
                  programName + "不能启动。请重新安装服务版！");
        return 1;
    } catch (const com::ComError& error) {
        std::fprintf(stderr, "%s: start-up failed: %s\n", LogName().c_str(), error.what());
        ShowError(programName + "启动失败：" + error.what());
        return 1;
    }
}

}  // namespace ui
