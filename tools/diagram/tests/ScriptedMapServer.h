// A server of the layout map's two requests on a loopback address of the test, answering from
// a table the test sets, on a thread of its own (the map's poll blocks the window's thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common_net/MachineStateRec.h"

class ScriptedMapServer {
public:
    struct Machine {
        MachineStateRec record;
        std::int32_t flag = 0;
    };

    explicit ScriptedMapServer(std::string address);
    ~ScriptedMapServer();

    // What the server answers; a count of -1 answers the count with the table's size.
    void SetMachines(std::vector<Machine> machines, std::int32_t count = -1);
    // The request for this machine index gets no reply (the connection is held open).
    void SilentAt(std::int32_t index) { silentAt_ = index; }
    int Connections() const { return connections_; }
    const std::string& Address() const { return address_; }

private:
    void Serve();

    std::string address_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<std::int32_t> silentAt_{-1};
    std::mutex mutex_;
    std::vector<Machine> machines_;
    std::int32_t count_ = -1;
    std::thread thread_;
};

// Sends bytes as one datagram from `from` to port 18021 of `to`.
void SendDatagram(const std::string& from, const std::string& to, const std::string& bytes);
