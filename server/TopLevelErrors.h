// The one place where an error raised by a library call and not caught by its handler ends up:
// the event loop's boundary. It is logged and shown to the operator, and the program goes on.
#pragma once

#include <functional>

#include <QApplication>

class CorvalaApplication : public QApplication {
public:
    CorvalaApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    // Every handler of a timer, a command, a socket or a message runs inside this call.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Logs the error and shows it in a message box.
void ReportEscapedError(const std::exception& error);

// Runs start-up and the event loop; a library object that cannot be created ends the program in
// order with a message that names the library and the class.
int RunGuarded(const std::function<int()>& body);
