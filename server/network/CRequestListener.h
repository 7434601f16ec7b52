// The server's request port, TCP 18020: the listening socket and one connection object per
// accepted peer. Each connection serves one request: it collects one 168-byte packet as its
// pieces arrive, dispatches it by code, sends the reply (for the codes that have one) within
// 3,000 ms and shuts its sending side down. Nothing waits on a peer: one that sends part of a
// request, or nothing, holds only its own connection, never the desk or the other PCs.
//
// (1) After the first request, further data on the connection is read and dropped: a second
//     request on one connection is never carried out.
// (2) A connection is closed 5 s after its reply (or its refusal), and 3,000 ms after its
//     accept while no whole request arrived, whether or not the peer closes.
// (3) At most kMaxConnections are held. At the bound a new peer takes the place of the oldest
//     connection that has already been answered (it has nothing left to do but wait for its
//     peer's close), else of the oldest still without a whole request; a connection whose
//     request is in is served before it could go. Peers are accepted kAcceptsPerTurn at a time.
// (4) At most kMaxPerPeer connections of one address are held: a further one takes the place
//     of that address's oldest answered connection, or is closed at once.
// (5) A control-object error raised by a handler ends that request without a reply; it is
//     logged with the code and the peer, and the next request is served as usual.
// (5a) An address whose connection had to go at the bound (3) before it sent a single byte is
//     refused for kSilentPauseMs: its new connections are not served and get no slot and no
//     timer of their own. Up to kMaxPerPeer of them per address (kMaxConnections in all) are
//     held unread until the pause ends and then reset, so silent peers that connect again as
//     soon as they are closed wait out the pause instead of keeping the port busy; any further
//     one is reset at once. A PC speaks as soon as it is connected and never goes so; one
//     refused during a pause tries again later.
// (6) Log-ons (22) whose requests are in together are served one after the other with the
//     syncs of their commits to the Control database held back (ado/connection_syncs.h), then
//     synced once and answered: a cafe's PCs logging on at once wait for one sync, not one
//     each. No reply goes out before its commit is on the disk; when the sync fails, none of
//     them is answered. Any other request is served on its own, as it comes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CashierRequests.h"
#include "common_net/CTimeoutSocket.h"
#include "common_net/NetPacket.h"

class CClientManager;
class CRequestListener;
class CServerContext;
class QTimer;
class RequestFrame;

class CRequestConnection : public CTimeoutSocket {
public:
    static constexpr int kIoTimeoutMs = 3000;
    static constexpr int kLingerMs = 5000;

    CRequestConnection(std::int32_t ownerValue, CRequestListener& listener);
    ~CRequestConnection() override;

    // Once accepted: the peer's address, and the time its request has to arrive in (2).
    void Accepted();
    const std::string& Host() const { return host_; }
    // Starts the time after which the connection goes even if the peer keeps it open.
    void CloseAfter(int milliseconds);
    // True once its request was handled (answered or refused): only the peer's close is awaited.
    bool Answered() const { return answered_; }
    // True while the peer has sent nothing at all.
    bool Silent() const { return received_ == 0 && !served_; }
    // Takes what the peer has sent so far, serving the request once it is whole.
    void ReadPending();
    // Takes what the peer has sent so far; true when the request is whole and not yet served.
    bool TakeWhole();
    std::uint32_t RequestCode() const;
    // Carries the whole request out, keeping its reply for Answer.
    void Prepare();
    // Sends the kept reply (unless told not to) and ends the connection's side.
    void Answer(bool send = true);
    // Reads what the peer still sent, then closes; the listener deletes the object.
    void Finish();

protected:
    void OnReceive(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    void Drain();

    [[maybe_unused]] std::int32_t ownerValue_;
    CRequestListener& listener_;
    std::string host_;
    UINT port_ = 0;
    std::array<unsigned char, NetPacket::kSize> request_{};
    std::size_t received_ = 0;
    bool served_ = false;
    bool answered_ = false;
    NetPacket reply_;
    bool replying_ = false;
    std::function<void()> afterReply_;
    std::unique_ptr<QTimer> closeTimer_;
};

class CRequestListener : public CTimeoutSocket {
public:
    static constexpr std::size_t kMaxConnections = 64;
    static constexpr std::size_t kMaxPerPeer = 4;
    static constexpr long long kSilentPauseMs = 1500;

    CRequestListener(std::int32_t ownerValue, CServerContext& context, CClientManager& manager,
                     RequestFrame& frame);
    ~CRequestListener() override;

    // TCP 18020 on the address (all addresses when empty), SO_REUSEADDR.
    bool Open(const std::string& address, unsigned port = 18020);

    // Deletes the connection when it is still in the list.
    void RemoveConnection(CRequestConnection* connection);
    // Serves the connection's whole request, with the log-ons in beside it (6).
    void ServeTogether(CRequestConnection& first);
    std::size_t ConnectionCount() const { return connections_.size(); }

    // Carries out one request; the reply, when there is one, is written into the packet.
    // True when the packet is to be sent back. What follows the reply is left in afterReply
    // (run at once without one).
    bool Dispatch(NetPacket& packet, const std::string& host,
                  std::function<void()>* afterReply = nullptr);

protected:
    void OnAccept(int errorCode) override;

private:
    // (3): the connection that goes for a new one at the bound; end() for none.
    std::vector<std::unique_ptr<CRequestConnection>>::iterator MakeRoom();
    // (4): false when the new connection is not to be held.
    bool AdmitFrom(const std::string& host);
    // (5a), on the server's clock: the end of the address's pause, 0 when there is none.
    long long PausedUntil(const std::string& host);
    void Pause(const std::string& host);
    void Refuse(std::unique_ptr<CRequestConnection> connection, const std::string& host,
                long long untilMs);
    void ReleaseRefused();

    std::int32_t ownerValue_;
    CServerContext& context_;
    CClientManager& manager_;
    RequestFrame& frame_;
    PasswordGuard passwords_;         // per cashier address
    PasswordGuard accountPasswords_;  // per account, for the agents' log-on and change
    std::vector<std::unique_ptr<CRequestConnection>> connections_;
    std::unordered_map<std::string, long long> pausedUntilMs_;
    struct RefusedPeer {
        std::string host;
        long long untilMs = 0;
        std::unique_ptr<CRequestConnection> connection;
    };
    std::vector<RefusedPeer> refused_;
    std::unique_ptr<QTimer> releaseTimer_;
};
