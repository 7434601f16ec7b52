// Where windows are published: "<runtime>/windows/<handle>.sock" is the window's socket and
// "<handle>.window" its title and class (two UTF-8 lines). The files of a program that
// died are removed by the first lookup that finds them dead.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>

#include "ipc/window_message.h"

namespace ipc {

// The address of a window's socket. A folder too deep for a socket address (an installation
// far down the tree) is named through a descriptor of it, which the address holds open until
// the socket is bound or connected.
class SocketAddress {
public:
    explicit SocketAddress(const std::string& path);
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool Valid() const { return valid_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return sizeof address_; }

private:
    sockaddr_un address_{};
    int folder_ = -1;
    bool valid_ = false;
};

struct WindowDescription {
    WindowHandle handle = 0;
    std::string title;
    std::string className;
};

class WindowDirectory {
public:
    // Empty: the installation's runtime folder.
    explicit WindowDirectory(const std::string& runtimeFolder);

    bool Usable() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }
    std::string SocketPath(WindowHandle window) const;

    static WindowHandle NewHandle();
    bool Publish(const WindowDescription& description, std::string& error) const;
    void Withdraw(WindowHandle window) const;
    std::vector<WindowDescription> Windows() const;

    // A connected stream socket to the window, or -1 when it is gone (its files then go too).
    int Connect(WindowHandle window) const;

    // Windows of this process, so a send from the window's own thread calls its handler
    // directly instead of waiting on itself.
    using LocalHandler = std::function<std::intptr_t(const WindowMessage&)>;
    static void AddLocal(WindowHandle window, LocalHandler handler);
    static void RemoveLocal(WindowHandle window);
    static LocalHandler LocalOnThisThread(WindowHandle window);

private:
    std::string folder_;
};

}  // namespace ipc
