#include "ipc/window_messenger.h"

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

#include "registry/registry.h"
#include "window_directory.h"
#include "wire_frame.h"

namespace ipc {
namespace {

constexpr const char* kNestivaKey = "Software\\Quillmoor\\nestiva";

bool WriteAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

std::optional<std::intptr_t> Send(WindowHandle window, const WindowMessage& message,
                                  const std::string& runtimeFolder) {
    if (WindowDirectory::LocalHandler local = WindowDirectory::LocalOnThisThread(window)) {
        return local(message);
    }
    WindowDirectory directory(runtimeFolder);
    int socket = directory.Connect(window);
    if (socket < 0) {
        return std::nullopt;
    }
    std::optional<std::intptr_t> result;
    if (WriteAll(socket, EncodeFrame(FrameKind::Send, message))) {
        std::string reply;
        char buffer[8];
        for (;;) {
            ssize_t count = ::recv(socket, buffer, sizeof buffer - reply.size(), 0);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(count));
            if (reply.size() == sizeof buffer) {
                result = static_cast<std::intptr_t>(DecodeResult(reply));
                break;
            }
        }
    }
    ::close(socket);
    return result;
}

bool Matches(const char* wanted, const std::string& actual) {
    return wanted == nullptr || *wanted == '\0' || actual == wanted;
}

}  // namespace

WindowHandle FindWindow(const char* className, const char* title,
                        const std::string& runtimeFolder) {
    WindowDirectory directory(runtimeFolder);
    for (const WindowDescription& window : directory.Windows()) {
        if (Matches(className, window.className) && Matches(title, window.title) &&
            IsWindow(window.handle, runtimeFolder)) {
            return window.handle;
        }
    }
    return 0;
}

bool IsWindow(WindowHandle window, const std::string& runtimeFolder) {
    int socket = WindowDirectory(runtimeFolder).Connect(window);
    if (socket < 0) {
        return false;
    }
    ::close(socket);
    return true;
}

std::optional<std::intptr_t> SendWindowMessage(WindowHandle window, unsigned message,
                                               std::uintptr_t wParam, std::intptr_t lParam,
                                               const std::string& runtimeFolder) {
    WindowMessage sent;
    sent.message = message;
    sent.wParam = wParam;
    sent.lParam = lParam;
    return Send(window, sent, runtimeFolder);
}

std::optional<std::intptr_t> SendCopyData(WindowHandle window, WindowHandle sender,
                                          std::uintptr_t dwData, const void* data, std::size_t size,
                                          const std::string& runtimeFolder) {
    if (size > kMaxFrameData) {
        return std::nullopt;
    }
    WindowMessage sent;
    sent.message = kCopyDataMessage;
    sent.wParam = sender;
    sent.sender = sender;
    sent.dwData = dwData;
    sent.data.assign(static_cast<const char*>(data), size);
    return Send(window, sent, runtimeFolder);
}

bool PostWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, const std::string& runtimeFolder) {
    int socket = WindowDirectory(runtimeFolder).Connect(window);
    if (socket < 0) {
        return false;
    }
    WindowMessage posted;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    bool queued = WriteAll(socket, EncodeFrame(FrameKind::Post, posted));
    ::close(socket);
    return queued;
}

long PublishMainWindow(WindowHandle window) {
    return registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MainWnd", window);
}

WindowHandle PublishedMainWindow() {
    return registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MainWnd", 0);
}

}  // namespace ipc
