#include "TopLevelErrors.h"

#include <cstdio>

#include "common_binding/Binding.h"
#include "ui/modal_driver.h"

void ReportEscapedError(const std::exception& error) {
    std::fprintf(stderr, "Corvala: an operation failed: %s\n", error.what());
    ui::MessageBoxRequest box;
    box.text = std::string("操作失败：") + error.what();
    box.caption = ui::kCaptionError;
    box.style = MB_OK | MB_ICONSTOP;
    ui::ModalDriver::Current().ShowMessageBox(box);
}

bool CorvalaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // A library call's error above all; any other failure of a handler alike.
        ReportEscapedError(error);
    }
    return false;
}

int RunGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const LibraryObjectError& error) {
        std::fprintf(stderr, "Corvala: cannot create %s of the library %s: %s\n",
                     error.ClassName().c_str(), error.Library().c_str(), error.what());
        ui::MessageBoxRequest box;
        box.text = "无法创建 " + error.Library() + " 库的 " + error.ClassName() +
                   " 对象，服务版不能启动。请重新安装服务版！";
        box.caption = ui::kCaptionError;
        box.style = MB_OK | MB_ICONSTOP;
        ui::ModalDriver::Current().ShowMessageBox(box);
        return 1;
    } catch (const com::ComError& error) {
        std::fprintf(stderr, "Corvala: start-up failed: %s\n", error.what());
        ui::MessageBoxRequest box;
        box.text = std::string("服务版启动失败：") + error.what();
        box.caption = ui::kCaptionError;
        box.style = MB_OK | MB_ICONSTOP;
        ui::ModalDriver::Current().ShowMessageBox(box);
        return 1;
    }
}
