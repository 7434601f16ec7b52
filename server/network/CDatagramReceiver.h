// The server's socket on UDP 18022: the client PCs' status reports, short messages, screen and
// exit notices, server searches, and the answers to the network page's alive test and MAC
// query. It never answers on this port; answers go out through the client manager.
//
// (1) Only datagrams of exactly 168 bytes are taken; longer ones are dropped whole.
// (2) Apart from the alive test's and the MAC query's answers (28, 30), a datagram from an
//     address that is not in the machine table is dropped without a trace.
// (3) Answers 28 and 30 reach the answer window only while one is set: the network page sets
//     it when it opens and withdraws it when its window goes, so a late answer never reaches
//     a closed window.
// (4) Bound to one address, it also listens on the configured broadcast address (platform/net,
//     NESTIVA_BROADCAST): a socket bound to a unicast address hears no broadcasts here, and a
//     PC that knows no server searches for it by the LAN's broadcast.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common_net/CTimeoutSocket.h"

class CClientManager;
class CServerContext;
class CWnd;
class ClientManagerFrame;
class NetPacket;

inline constexpr unsigned WM_MACHINEANSWERED = 0x0400 + 4097;  // posted, wParam the address
inline constexpr unsigned WM_MACHINEFOUND = 0x0400 + 4098;     // sent, lParam the 6-byte MAC

class CDatagramReceiver : public CTimeoutSocket {
public:
    CDatagramReceiver(std::int32_t ownerValue, CServerContext& context, CClientManager& manager,
                      ClientManagerFrame& frame);
    ~CDatagramReceiver() override;

    // Bound to UDP 18022 on the address (all addresses when empty), read notifications on;
    // (4) as well when it can be bound.
    bool Open(const std::string& address);
    bool HearsBroadcasts() const { return broadcast_ != nullptr; }

    void SetAnswerWindow(CWnd* window) { answerWindow_ = window; }
    // Withdraws the window only if it is still the one set.
    void WithdrawAnswerWindow(CWnd* window) {
        if (answerWindow_ == window) answerWindow_ = nullptr;
    }
    CWnd* AnswerWindow() const { return answerWindow_; }

protected:
    void OnReceive(int errorCode) override;

private:
    class BroadcastListener;
    void ReceiveOn(CTimeoutSocket& socket, int errorCode);
    void Handle(const NetPacket& packet, const std::string& host);
    void StatusReport(const NetPacket& packet, const std::string& machineID);
    void ShortMessage(const NetPacket& packet, const std::string& machineID);

    [[maybe_unused]] std::int32_t ownerValue_;  // kept for the frame; not used here
    CWnd* answerWindow_ = nullptr;
    CServerContext& context_;
    CClientManager& manager_;
    ClientManagerFrame& frame_;
    std::unique_ptr<BroadcastListener> broadcast_;
};
