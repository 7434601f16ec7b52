#include "ScriptedMapServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/Loopback.h"

using process_testing::Endpoint;

ScriptedMapServer::ScriptedMapServer(std::string address) : address_(std::move(address)) {
    listener_ = process_testing::ListenStream(address_, netport::Request);
    if (listener_ < 0) throw std::runtime_error("the scripted server cannot listen on " + address_);
    thread_ = std::thread([this] { Serve(); });
}

ScriptedMapServer::~ScriptedMapServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

void ScriptedMapServer::SetMachines(std::vector<Machine> machines, std::int32_t count) {
    std::lock_guard lock(mutex_);
    machines_ = std::move(machines);
    count_ = count;
}

void ScriptedMapServer::Serve() {
    std::vector<int> held;
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        ++connections_;
        unsigned char bytes[NetPacket::kSize];
        if (process_testing::ReadWhole(connection, bytes, sizeof bytes, 3000) != sizeof bytes) {
            close(connection);
            continue;
        }
        const auto request = NetPacket::FromBytes(bytes, sizeof bytes);
        NetPacket reply(request->Cmd());
        {
            std::lock_guard lock(mutex_);
            if (request->Cmd() == CmdGetMachineCount) {
                reply.SetNetInt32(
                    0, count_ >= 0 ? count_ : static_cast<std::int32_t>(machines_.size()));
            } else {
                const std::int32_t index = request->NetInt32(0);
                if (index == silentAt_) {
                    held.push_back(connection);  // never answered
                    continue;
                }
                MachineStateRec record;
                record.Flag = 1;
                if (index >= 0 && index < static_cast<std::int32_t>(machines_.size())) {
                    record = machines_[index].record;
                    record.Flag = machines_[index].flag;
                }
                record.Write(reply, MachineStateRec::StateOrder::Network);
            }
        }
        send(connection, reply.Bytes(), NetPacket::kSize, MSG_NOSIGNAL);
        shutdown(connection, SHUT_WR);
        close(connection);
    }
    for (int connection : held) close(connection);
}

void SendDatagram(const std::string& from, const std::string& to, const std::string& bytes) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in source = Endpoint(from, 0);
    bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
    const sockaddr_in target = Endpoint(to, netport::ClientCommand);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target),
           sizeof target);
    close(fd);
}
