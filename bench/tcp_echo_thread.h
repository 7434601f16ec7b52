// A trivial echo on a loopback address and port of its own, on a thread of its own: accept,
// read 168 bytes, write them back, close. The floor a request round trip is measured against.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common_net/NetPacket.h"

class TcpEchoThread {
public:
    TcpEchoThread(const std::string& address, unsigned port) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        address_.sin_family = AF_INET;
        address_.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &address_.sin_addr);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
        ::listen(listener_, 512);
        thread_ = std::thread([this] { Run(); });
    }
    ~TcpEchoThread() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    TcpEchoThread(const TcpEchoThread&) = delete;
    TcpEchoThread& operator=(const TcpEchoThread&) = delete;

    // Connect from the address, 168 bytes there and back, close: milliseconds.
    double RoundTrip(const std::string& from) const {
        const auto begun = std::chrono::steady_clock::now();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        unsigned char buffer[NetPacket::kSize] = {};
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0 &&
            ::send(fd, buffer, sizeof buffer, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof buffer))
            ReadPacket(fd, buffer);
        ::close(fd);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun)
            .count();
    }

private:
    static std::size_t ReadPacket(int fd, unsigned char (&buffer)[NetPacket::kSize]) {
        std::size_t got = 0;
        while (got < sizeof buffer) {
            const ssize_t n = ::recv(fd, buffer + got, sizeof buffer - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    }
    void Run() {
        pollfd p{listener_, POLLIN, 0};
        while (!stop_) {
            if (::poll(&p, 1, 50) <= 0) continue;
            const int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) continue;
            unsigned char buffer[NetPacket::kSize];
            ::send(peer, buffer, ReadPacket(peer, buffer), MSG_NOSIGNAL);
            ::shutdown(peer, SHUT_WR);
            ::close(peer);
        }
    }

    int listener_ = -1;
    sockaddr_in address_{};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
