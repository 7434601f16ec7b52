// The one place where an error raised by a library call and not caught by its handler ends up:
// the event loop's boundary. It is logged and shown to the operator once, and the program goes
// on. Every program creates a GuardedApplication in place of a plain QApplication.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include <QApplication>

namespace ui {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    // Every handler of a timer, a command, a socket or a message runs inside this call.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Logs the error (with the application's name) and shows it in a message box: the prefix, then
// the error.
inline constexpr const char* kEscapedErrorPrefix = "操作失败：";
void ReportEscapedError(const std::exception& error);

// Runs start-up and the event loop. A library object that cannot be created, or any other
// component error of the start, ends the program in order with a message that names the
// library and the class. programName is what the operator calls the program ("服务版").
int RunGuarded(const std::string& programName, const std::function<int()>& body);

}  // namespace ui
