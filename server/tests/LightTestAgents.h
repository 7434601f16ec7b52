// The PCs of a cafe, light: a UDP socket per PC on its own address and port 18021, all served
// by one thread that answers every poll with a status report (three processes, 20,000 free
// on C:, the poll's reminder echoed), as the agent does. No windows, no helper.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"

class LightTestAgents {
public:
    using Clock = std::chrono::steady_clock;

    LightTestAgents(const std::vector<std::string>& addresses, const std::string& server) {
        RaiseFileLimit(addresses.size() + 256);  // a socket per PC
        for (const std::string& address : addresses) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(netport::ClientCommand);
            ::inet_pton(AF_INET, address.c_str(), &local.sin_addr);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0)
                ++bound_;
            fds_.push_back({fd, POLLIN, 0});
        }
        server_.sin_family = AF_INET;
        server_.sin_port = htons(netport::ServerDatagram);
        ::inet_pton(AF_INET, server.c_str(), &server_.sin_addr);
        thread_ = std::thread([this] { Run(); });
    }
    ~LightTestAgents() {
        stop_ = true;
        thread_.join();
        for (const auto& p : fds_) ::close(p.fd);
    }
    LightTestAgents(const LightTestAgents&) = delete;
    LightTestAgents& operator=(const LightTestAgents&) = delete;

    // The process's limit of open files raised to at least `needed`, where the hard limit
    // allows.
    static void RaiseFileLimit(std::size_t needed) {
        rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur =
            std::max(files.rlim_cur, std::min(files.rlim_max, static_cast<rlim_t>(needed)));
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    std::size_t Bound() const { return bound_; }
    // The times polls arrived since the last call.
    std::vector<Clock::time_point> TakePolls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(polls_, {});
    }
    long Reports() const { return reports_; }

private:
    void Run() {
        while (!stop_) {
            if (::poll(fds_.data(), fds_.size(), 50) <= 0) continue;
            for (auto& p : fds_) {
                if ((p.revents & POLLIN) == 0) continue;
                unsigned char buffer[NetPacket::kSize];
                while (::recv(p.fd, buffer, sizeof buffer, 0) == NetPacket::kSize) {
                    const auto packet = NetPacket::FromBytes(buffer, sizeof buffer);
                    if (!packet || packet->Cmd() != CmdPollStatus) continue;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        polls_.push_back(Clock::now());
                    }
                    NetPacket report(CmdStatusReport);
                    report.SetNetInt16(0, 3);
                    report.SetNetInt32(4, 20000);
                    report.SetNetInt32(8, packet->NetInt32(4));
                    if (::sendto(p.fd, report.Bytes(), NetPacket::kSize, 0,
                                 reinterpret_cast<sockaddr*>(&server_),
                                 sizeof server_) == static_cast<ssize_t>(NetPacket::kSize))
                        ++reports_;
                }
            }
        }
    }

    std::vector<pollfd> fds_;
    sockaddr_in server_{};
    std::size_t bound_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long> reports_{0};
    std::mutex mutex_;
    std::vector<Clock::time_point> polls_;
    std::thread thread_;
};
