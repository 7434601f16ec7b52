// The event-loop side of a socket: readable, writable and exceptional states told on the event
// loop of the thread that made it.
//
// The sockets of a thread share one epoll set, watched by one Qt notifier, instead of three Qt
// notifiers each: a program that makes a connection per request (the server, the layout map's
// polls) would otherwise register and unregister notifiers with the event loop several times
// per connection.
//
// (1) Enable only records what is wanted; the set learns it when the thread's loop next looks at
//     its sockets, so a socket made, used and closed between two turns of the loop costs the set
//     nothing, and the switching off and on around each notification costs no system call.
// (2) A kind is told only while it is wanted at the moment of telling, whatever the set still
//     holds from before.
// (3) A notification may run a loop of its own (a modal dialog); what the outer turn had found
//     is then left to the next turn, since the inner one may have served it already.
#pragma once

#include <functional>
#include <memory>

class SocketNotifiers {
public:
    enum Kind { Read = 0, Write = 1, Exception = 2 };

    // Nothing is watched when the calling thread runs no event loop: blocking use still works.
    SocketNotifiers(int socket, std::function<void(int kind)> activated);
    ~SocketNotifiers();
    SocketNotifiers(const SocketNotifiers&) = delete;
    SocketNotifiers& operator=(const SocketNotifiers&) = delete;

    bool Active() const { return hub_ != nullptr; }
    void Enable(int kind, bool on);

    class Hub;
    struct Entry;

private:
    std::shared_ptr<Hub> hub_;
    std::shared_ptr<Entry> entry_;
};
