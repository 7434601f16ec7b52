#include "LockNotice.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "ipc/window_messenger.h"
#include "net/winsock.h"

namespace {

constexpr int kConnectMs = 3000;
constexpr int kSendMs = 1000;

// The worker has no event loop, so it uses a plain socket with its own waits; the
// notification sockets belong to the user-interface thread.
int Connected(int fd, const sockaddr_in& to) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return 1;
    if (errno != EINPROGRESS) return 0;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kConnectMs) <= 0) return 0;
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    return error == 0 ? 1 : 0;
}

int SendNotice(int fd) {
    const NetPacket notice(CmdLockNotice);
    std::size_t sent = 0;
    while (sent < NetPacket::kSize) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kSendMs) <= 0) break;
        const ssize_t n = ::send(fd, notice.Bytes() + sent, NetPacket::kSize - sent, MSG_NOSIGNAL);
        if (n <= 0) return WSAECONNRESET;
        sent += static_cast<std::size_t>(n);
    }
    return sent > 0 ? 0 : WSAETIMEDOUT;
}

}  // namespace

int NotifyClient(std::uint32_t address, std::uintptr_t window, unsigned port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(address);
    int result = 1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        if (Connected(fd, to)) result = SendNotice(fd);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    if (result != 0 && window != 0)
        ipc::PostWindowMessage(static_cast<ipc::WindowHandle>(window), WM_CLIENTUNREACHABLE,
                               htonl(address), 0);
    return result;
}

void StartNotifyClientThread(std::uint32_t address, std::uintptr_t window, unsigned port) {
    std::thread([address, window, port] { NotifyClient(address, window, port); }).detach();
}
