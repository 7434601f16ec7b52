// The event-loop side of a socket: Qt notifiers for readable, writable and exceptional states.
#pragma once

#include <functional>

class QSocketNotifier;

class SocketNotifiers {
public:
    enum Kind { Read = 0, Write = 1, Exception = 2 };

    // Nothing is created when the calling thread runs no event loop: blocking use still works.
    SocketNotifiers(int socket, std::function<void(int kind)> activated);
    ~SocketNotifiers();
    SocketNotifiers(const SocketNotifiers&) = delete;
    SocketNotifiers& operator=(const SocketNotifiers&) = delete;

    bool Active() const { return active_; }
    void Enable(int kind, bool on);

private:
    bool active_ = false;
    QSocketNotifier* notifiers_[3] = {nullptr, nullptr, nullptr};
};
