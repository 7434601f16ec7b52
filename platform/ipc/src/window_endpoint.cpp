#include "ipc/window_endpoint.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QSocketNotifier>

#include "window_directory.h"
#include "wire_frame.h"

namespace ipc {

struct WindowEndpoint::State : std::enable_shared_from_this<WindowEndpoint::State> {
    struct Connection {
        std::string received;
        QSocketNotifier* notifier = nullptr;
    };

    State(std::string chosenTitle, std::string chosenClass, Handler chosenHandler,
          const std::string& runtimeFolder)
        : title(std::move(chosenTitle)),
          className(std::move(chosenClass)),
          handler(std::move(chosenHandler)),
          directory(runtimeFolder) {}

    void Accept();
    void Read(int socket);
    void Drop(int socket);
    void Shut();

    std::string title;
    std::string className;
    Handler handler;
    WindowDirectory directory;
    WindowHandle handle = 0;
    std::string error;
    int listener = -1;
    QSocketNotifier* listenerNotifier = nullptr;
    std::map<int, Connection> connections;
};

namespace {

void Retire(QSocketNotifier*& notifier) {
    if (notifier != nullptr) {
        notifier->setEnabled(false);
        QObject::disconnect(notifier, nullptr, nullptr, nullptr);
        // It may be the notifier whose signal is running now.
        notifier->deleteLater();
        notifier = nullptr;
    }
}

}  // namespace

void WindowEndpoint::State::Accept() {
    for (;;) {
        int socket = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            return;
        }
        Connection& connection = connections[socket];
        connection.notifier = new QSocketNotifier(socket, QSocketNotifier::Read);
        std::weak_ptr<State> weak = weak_from_this();
        QObject::connect(connection.notifier, &QSocketNotifier::activated, [weak, socket] {
            if (std::shared_ptr<State> state = weak.lock()) {
                state->Read(socket);
            }
        });
    }
}

void WindowEndpoint::State::Read(int socket) {
    auto found = connections.find(socket);
    if (found == connections.end()) {
        return;
    }
    char buffer[65536];
    bool ended = false;
    for (;;) {
        ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count > 0) {
            found->second.received.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        ended = count == 0 || errno != EAGAIN;
        break;
    }
    FrameKind kind = FrameKind::Post;
    WindowMessage message;
    FrameStatus status = DecodeFrame(found->second.received, kind, message);
    if (status == FrameStatus::Incomplete && !ended) {
        return;
    }
    if (status != FrameStatus::Complete) {
        Drop(socket);
        return;
    }
    Retire(found->second.notifier);
    connections.erase(found);
    if (kind == FrameKind::Post) {
        ::close(socket);
        // Posted: handled later on this loop, in the order the messages came.
        std::weak_ptr<State> weak = weak_from_this();
        QMetaObject::invokeMethod(
            listenerNotifier,
            [weak, message] {
                if (std::shared_ptr<State> state = weak.lock(); state && state->listener >= 0) {
                    state->handler(message);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    std::intptr_t result = handler(message);
    std::string reply = EncodeResult(result);
    ::send(socket, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(socket);
}

void WindowEndpoint::State::Drop(int socket) {
    auto found = connections.find(socket);
    if (found != connections.end()) {
        Retire(found->second.notifier);
        connections.erase(found);
    }
    ::close(socket);
}

void WindowEndpoint::State::Shut() {
    if (listener < 0) {
        return;
    }
    WindowDirectory::RemoveLocal(handle);
    directory.Withdraw(handle);
    Retire(listenerNotifier);
    ::close(listener);
    listener = -1;
    while (!connections.empty()) {
        Drop(connections.begin()->first);
    }
}

WindowEndpoint::WindowEndpoint(std::string title, std::string className, Handler handler,
                               std::string runtimeFolder)
    : state_(std::make_shared<State>(std::move(title), std::move(className), std::move(handler),
                                     runtimeFolder)) {}

WindowEndpoint::~WindowEndpoint() { state_->Shut(); }

bool WindowEndpoint::Open() {
    State& state = *state_;
    if (state.listener >= 0) {
        return true;
    }
    if (QAbstractEventDispatcher::instance() == nullptr) {
        state.error = "a window needs the thread's event loop";
        return false;
    }
    if (!state.directory.Usable()) {
        state.error = "no runtime folder for windows";
        return false;
    }
    WindowHandle handle = WindowDirectory::NewHandle();
    std::string path = state.directory.SocketPath(handle);
    const SocketAddress address(path);
    if (!address.Valid()) {
        state.error = "the runtime folder cannot be reached for a socket: " + path;
        return false;
    }
    ::unlink(path.c_str());
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, address.Get(), address.Size()) != 0 ||
        ::listen(listener, 16) != 0) {
        state.error = "cannot open " + path + ": " + std::strerror(errno);
        if (listener >= 0) {
            ::close(listener);
        }
        return false;
    }
    if (!state.directory.Publish({handle, state.title, state.className}, state.error)) {
        ::close(listener);
        ::unlink(path.c_str());
        return false;
    }
    state.handle = handle;
    state.listener = listener;
    state.listenerNotifier = new QSocketNotifier(listener, QSocketNotifier::Read);
    std::weak_ptr<State> weak = state_;
    QObject::connect(state.listenerNotifier, &QSocketNotifier::activated, [weak] {
        if (std::shared_ptr<State> alive = weak.lock()) {
            alive->Accept();
        }
    });
    WindowDirectory::AddLocal(handle, [weak](const WindowMessage& message) -> std::intptr_t {
        std::shared_ptr<State> alive = weak.lock();
        return alive ? alive->handler(message) : 0;
    });
    return true;
}

WindowHandle WindowEndpoint::Handle() const { return state_->handle; }

const std::string& WindowEndpoint::Error() const { return state_->error; }

}  // namespace ipc
