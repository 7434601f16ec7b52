// A simulated client PC: a UDP socket on its own loopback address and port 18021 that keeps
// every datagram it receives and sends reports to the server's port 18022 from there.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/Loopback.h"

using process_testing::LoopbackAddress;

class TestAgent {
public:
    struct Received {
        std::vector<unsigned char> bytes;
        std::string from;
        NetPacket Packet() const {
            return NetPacket::FromBytes(bytes.data(), bytes.size()).value_or(NetPacket(0));
        }
    };

    TestAgent(const std::string& address, unsigned port = netport::ClientCommand)
        : address_(address) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    ~TestAgent() { ::close(fd_); }
    TestAgent(const TestAgent&) = delete;
    TestAgent& operator=(const TestAgent&) = delete;

    bool Bound() const { return bound_; }
    const std::string& Address() const { return address_; }

    // Takes whatever arrived, waiting at most waitMs for the first datagram.
    const std::vector<Received>& Collect(int waitMs = 0) {
        pollfd p{fd_, POLLIN, 0};
        int wait = waitMs;
        while (::poll(&p, 1, wait) > 0) {
            unsigned char buffer[2048];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) break;
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            received_.push_back({std::vector<unsigned char>(buffer, buffer + n), text});
            wait = 0;
        }
        return received_;
    }
    // The packets of one code received so far.
    std::vector<NetPacket> Of(std::uint32_t cmd) {
        std::vector<NetPacket> result;
        for (const auto& r : Collect())
            if (r.bytes.size() == NetPacket::kSize && r.Packet().Cmd() == cmd)
                result.push_back(r.Packet());
        return result;
    }
    void Clear() {
        Collect();
        received_.clear();
    }

    void SendBytes(const std::string& server, const void* bytes, std::size_t length,
                   unsigned port = netport::ServerDatagram) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, server.c_str(), &to.sin_addr);
        ::sendto(fd_, bytes, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    void Send(const std::string& server, const NetPacket& packet) {
        SendBytes(server, packet.Bytes(), NetPacket::kSize);
    }
    // The answer to a poll: windows, free megabytes and the reminder echoed.
    void Report(const std::string& server, std::int16_t windows, std::int32_t freeMb,
                std::int32_t echo) {
        NetPacket packet(CmdStatusReport);
        packet.SetNetInt16(0, windows);
        packet.SetNetInt32(4, freeMb);
        packet.SetNetInt32(8, echo);
        Send(server, packet);
    }

private:
    std::string address_;
    int fd_ = -1;
    bool bound_ = false;
    std::vector<Received> received_;
};
