// A simulated peer of the request port: a TCP socket bound to its own loopback address before
// it connects, so the server sees the address of a machine of the table (or a stranger's).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A peer on a thread of its own: a blocking socket bound to its loopback address and connected
// (a send or connect waits at most timeoutMs when given); -1 when that failed.
inline int ConnectBlocking(const std::string& from, const std::string& server, unsigned port,
                           int timeoutMs = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, server.c_str(), &to.sin_addr);
    if (timeoutMs > 0) {
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the server ends its side, the limit or the stop; what arrived.
inline std::vector<unsigned char> ReadToEnd(int fd, int limitMs,
                                            const std::atomic<bool>* stop = nullptr) {
    std::vector<unsigned char> received;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end && !(stop && *stop)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        unsigned char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.insert(received.end(), buffer, buffer + n);
    }
    return received;
}

class TestRequester {
public:
    // The kernel completes the handshake against the listener's backlog; the server accepts
    // once its loop runs.
    TestRequester(const std::string& from, const std::string& server, unsigned port)
        : fd_(ConnectBlocking(from, server, port)), connected_(fd_ >= 0) {
        if (connected_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~TestRequester() {
        if (fd_ >= 0) ::close(fd_);
    }
    TestRequester(const TestRequester&) = delete;
    TestRequester& operator=(const TestRequester&) = delete;

    bool Connected() const { return connected_; }
    bool Send(const void* bytes, std::size_t length) {
        return ::send(fd_, bytes, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
    }
    // Reads what arrived; true once the server has ended its side (or reset the connection).
    bool Ended() {
        for (;;) {
            unsigned char buffer[512];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                received.insert(received.end(), buffer, buffer + n);
                continue;
            }
            if (n == 0) return ended_ = true;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return ended_;
            return ended_ = true;
        }
    }
    // True when the connection was reset or fully closed by the server (a send fails).
    bool Reset() {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, 0);
        return (p.revents & (POLLHUP | POLLERR)) != 0;
    }

    std::vector<unsigned char> received;

private:
    int fd_ = -1;
    bool connected_ = false;
    bool ended_ = false;
};
