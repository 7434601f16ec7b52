// A simulated peer of the request port: a TCP socket bound to its own loopback address before
// it connects, so the server sees the address of a machine of the table (or a stranger's).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

class TestRequester {
public:
    TestRequester(const std::string& from, const std::string& server, unsigned port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, server.c_str(), &to.sin_addr);
        // The kernel completes the handshake against the listener's backlog; the server
        // accepts once its loop runs.
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~TestRequester() { ::close(fd_); }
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
