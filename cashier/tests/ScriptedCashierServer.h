// A server on TCP 18020 of a loopback address of the test that answers the cashier's requests
// as the test says: whole, in pieces, or not at all. On a thread of its own, since the
// cashier's requests block the window's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common_net/NetPacket.h"

class ScriptedCashierServer {
public:
    struct Piece {
        std::string bytes;
        std::chrono::milliseconds before{0};
    };
    // The pieces to send back for a request; none: the connection is held, unanswered.
    using Answer = std::function<std::optional<std::vector<Piece>>(const NetPacket& request)>;

    ScriptedCashierServer(std::string address, Answer answer);
    ~ScriptedCashierServer();

    struct Received {
        NetPacket packet;
        std::string peer;
    };
    std::vector<Received> Requests() const;
    int Connections() const { return connections_; }

    // The reply whole, as one piece.
    static std::vector<Piece> Whole(const NetPacket& reply);

private:
    void Serve();

    std::string address_;
    Answer answer_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    std::thread thread_;
};
