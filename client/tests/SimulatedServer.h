// A server of the test's own for the agent: TCP 18020 answering each request by script, UDP
// 18022 and 18042 recording what arrives, and datagrams to the agent's 18021 from the server's
// address or a stranger's. Every address is a loopback address of this test process's own
// (127.<pid>.<n>), so parallel runs never meet.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/Loopback.h"

namespace client_testing {

using process_testing::Endpoint;
using process_testing::LoopbackAddress;
using process_testing::ReadWhole;

// Request 22 as the lock bar's log-on sends it.
inline NetPacket LogonRequest(const std::string& number, const std::string& password) {
    NetPacket request(CmdLogon);
    request.SetText(0, 17, number);
    request.SetText(17, 17, password);
    return request;
}

struct Received {
    std::uint32_t cmd;
    NetPacket packet;
    std::string from;
    unsigned port;  // where it arrived: 18020, 18022 or 18042
};

class SimulatedServer {
public:
    // The reply to a request, none to close without answering.
    using Script = std::function<std::optional<NetPacket>(const NetPacket& request)>;

    explicit SimulatedServer(std::string address = LoopbackAddress(1))
        : address_(std::move(address)) {
        tcp_ = Bind(SOCK_STREAM, netport::Request);
        if (tcp_ >= 0) ::listen(tcp_, 8);
        udp_ = Bind(SOCK_DGRAM, netport::ServerDatagram);
        ended_ = Bind(SOCK_DGRAM, netport::SessionEnded);
        thread_ = std::thread([this] { Run(); });
    }
    ~SimulatedServer() {
        stop_ = true;
        thread_.join();
        for (int fd : {tcp_, udp_, ended_})
            if (fd >= 0) ::close(fd);
    }
    SimulatedServer(const SimulatedServer&) = delete;
    SimulatedServer& operator=(const SimulatedServer&) = delete;

    bool Ok() const { return tcp_ >= 0 && udp_ >= 0 && ended_ >= 0; }
    const std::string& Address() const { return address_; }

    void Answer(std::uint32_t cmd, Script script) {
        std::lock_guard lock(mutex_);
        scripts_[cmd] = std::move(script);
    }
    // A fixed reply body for cmd.
    void AnswerWith(std::uint32_t cmd, std::function<void(NetPacket&)> fill) {
        Answer(cmd, [cmd, fill](const NetPacket&) {
            NetPacket reply(cmd);
            fill(reply);
            return std::optional<NetPacket>(reply);
        });
    }
    // A request of cmd is refused: the connection closes unanswered.
    void Refuse(std::uint32_t cmd) {
        Answer(cmd, [](const NetPacket&) { return std::optional<NetPacket>(); });
    }

    std::vector<Received> Log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::vector<std::uint32_t> Commands(unsigned port = 0) const {
        std::vector<std::uint32_t> commands;
        for (const auto& r : Log())
            if (port == 0 || r.port == port) commands.push_back(r.cmd);
        return commands;
    }
    void ClearLog() {
        std::lock_guard lock(mutex_);
        log_.clear();
    }
    // Waits (without an event loop) until the log holds a message of cmd.
    bool WaitFor(std::uint32_t cmd, int timeoutMs = 15000) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& r : Log())
                if (r.cmd == cmd) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // A datagram of the given bytes from `from` to the agent's command port.
    static bool SendTo(const std::string& agent, const std::string& from, const void* bytes,
                       std::size_t length) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) return false;
        sockaddr_in source = Endpoint(from, 0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        sockaddr_in target = Endpoint(agent, netport::ClientCommand);
        const ssize_t sent =
            ::sendto(fd, bytes, length, 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
        ::close(fd);
        return sent == static_cast<ssize_t>(length);
    }
    bool Command(const std::string& agent, const NetPacket& packet) const {
        return SendTo(agent, address_, packet.Bytes(), NetPacket::kSize);
    }

private:
    int Bind(int type, unsigned port) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in endpoint = Endpoint(address_, port);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&endpoint), sizeof endpoint) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void Record(const unsigned char* bytes, const sockaddr_in& from, unsigned port) {
        auto packet = NetPacket::FromBytes(bytes, NetPacket::kSize);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        std::lock_guard lock(mutex_);
        log_.push_back({packet->Cmd(), *packet, text, port});
    }

    void Serve(int connection) {
        unsigned char request[NetPacket::kSize];
        if (ReadWhole(connection, request, sizeof request, 3000) != sizeof request) return;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        ::getpeername(connection, reinterpret_cast<sockaddr*>(&peer), &length);
        Record(request, peer, netport::Request);
        const auto packet = NetPacket::FromBytes(request, sizeof request);
        Script script;
        {
            std::lock_guard lock(mutex_);
            auto found = scripts_.find(packet->Cmd());
            if (found != scripts_.end()) script = found->second;
        }
        if (!script) return;
        if (auto reply = script(*packet))
            ::send(connection, reply->Bytes(), NetPacket::kSize, MSG_NOSIGNAL);
    }

    void Run() {
        while (!stop_) {
            pollfd fds[3] = {{tcp_, POLLIN, 0}, {udp_, POLLIN, 0}, {ended_, POLLIN, 0}};
            if (::poll(fds, 3, 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int connection = ::accept4(tcp_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    Serve(connection);
                    ::close(connection);
                }
            }
            for (int i = 1; i < 3; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                unsigned char bytes[NetPacket::kSize + 8];
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t n = ::recvfrom(fds[i].fd, bytes, sizeof bytes, 0,
                                             reinterpret_cast<sockaddr*>(&from), &length);
                if (n == static_cast<ssize_t>(NetPacket::kSize))
                    Record(bytes, from, i == 1 ? netport::ServerDatagram : netport::SessionEnded);
            }
        }
    }

    std::string address_;
    int tcp_ = -1, udp_ = -1, ended_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::uint32_t, Script> scripts_;
    std::vector<Received> log_;
    std::thread thread_;
};

}  // namespace client_testing
