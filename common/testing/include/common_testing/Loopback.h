// Loopback addresses of the test's own and the socket steps the tests share with them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace process_testing {

// 127.(pid>>8).(pid&255).host: an address of this test process's own block, so that tests
// running side by side never meet.
inline std::string LoopbackAddress(int host) {
    const unsigned pid = static_cast<unsigned>(::getpid());
    return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
           std::to_string(host);
}

// The IPv4 endpoint of an address in dotted form and a port.
inline sockaddr_in Endpoint(const std::string& address, unsigned port) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr);
    return endpoint;
}

// A stream socket listening on the address and port (reused at once after a test), or -1.
inline int ListenStream(const std::string& address, unsigned port, int backlog = 64) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const sockaddr_in at = Endpoint(address, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to length bytes from a stream socket, each wait at most waitMs; what arrived.
inline std::size_t ReadWhole(int fd, unsigned char* bytes, std::size_t length, int waitMs) {
    std::size_t got = 0;
    pollfd wait{fd, POLLIN, 0};
    while (got<length&& ::poll(&wait, 1, waitMs)> 0) {
        const ssize_t n = ::recv(fd, bytes + got, length - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace process_testing
