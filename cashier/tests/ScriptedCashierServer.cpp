/*
 * Takes connections one after another on its own thread, reads one packet from each, records it
 * with the peer's address and plays back the pieces that the test's answer function returns. The
 * constructor listens before it starts the thread, so a client can connect as soon as the object
 * exists. The list of requests is shared with the test's thread under a mutex; the stop flag and
 * the connection count are atomics.
 */
#include "ScriptedCashierServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "common_net/NetCommands.h"
#include "common_testing/Loopback.h"

ScriptedCashierServer::ScriptedCashierServer(std::string address, Answer answer)
    : address_(std::move(address)), answer_(std::move(answer)) {
    listener_ = process_testing::ListenStream(address_, netport::Request);
    if (listener_ < 0) throw std::runtime_error("the scripted server cannot listen on " + address_);
    thread_ = std::thread([this] { Serve(); });
}

ScriptedCashierServer::~ScriptedCashierServer() {
    stopping_ = true;
    // Wakes the poll in Serve. The descriptor is closed only after the join, so its number cannot
    // be reused while the thread still works with it.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

std::vector<ScriptedCashierServer::Received> ScriptedCashierServer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<ScriptedCashierServer::Piece> ScriptedCashierServer::Whole(const NetPacket& reply) {
    return {{std::string(reinterpret_cast<const char*>(reply.Bytes()), NetPacket::kSize)}};
}

void ScriptedCashierServer::Serve() {
    std::vector<int> held;
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        // The 50 ms limit brings the loop back to the stop flag even when nobody connects.
        if (poll(&ready, 1, 50) <= 0) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int connection = accept(listener_, reinterpret_cast<sockaddr*>(&peer), &length);
        if (connection < 0) continue;
        // Counted before the packet is read, so a connection that sends too little shows in
        // Connections but not in Requests.
        ++connections_;
        unsigned char bytes[NetPacket::kSize];
        if (process_testing::ReadWhole(connection, bytes, sizeof bytes, 3000) != sizeof bytes) {
            close(connection);
            continue;
        }
        const NetPacket request = *NetPacket::FromBytes(bytes, sizeof bytes);
        char host[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, host, sizeof host);
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer goes out: a client that has its reply can count on
            // finding its request in the list.
            received_.push_back({request, host});
        }
        const auto pieces = answer_(request);
        if (!pieces) {
            // Kept open until the server stops, since closing it would show the client an ended
            // stream instead of silence.
            held.push_back(connection);
            continue;
        }
        for (const Piece& piece : *pieces) {
            std::this_thread::sleep_for(piece.before);
            // MSG_NOSIGNAL turns a client that has already gone into a failed send; SIGPIPE would
            // end the whole test process.
            send(connection, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL);
        }
        shutdown(connection, SHUT_WR);
        close(connection);
    }
    for (int connection : held) close(connection);
}
