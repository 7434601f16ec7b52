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
// (5) No report is lost for want of reading: the socket's receive buffer holds the reports of
//     a whole machine table (kReportBufferBytes; a smaller grant is logged), and the refresh
//     pass, which runs on the desk's thread, has the socket read out between its polls. What is
//     read then is handled in arrival order once the pass is over. The datagrams the system
//     dropped all the same (its drop counter) are logged as they grow.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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
    // 3,000 PCs answering one pass, each datagram taking about a kilobyte of buffer.
    static constexpr int kReportBufferBytes = 4 << 20;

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

    // Reads every datagram waiting on the sockets and keeps them for handling once control is
    // back in the event loop (5).
    void ReadWaiting();
    // The receive buffer the system granted, in bytes as it counts them (Linux doubles the
    // size asked for, for its own bookkeeping).
    int ReceiveBufferBytes();
    // Datagrams the system dropped on the sockets for want of room.
    std::uint32_t DroppedDatagrams();

protected:
    void OnReceive(int errorCode) override;

private:
    class BroadcastListener;
    void ReceiveOn(CTimeoutSocket& socket, int errorCode);
    void Handle(const NetPacket& packet, const std::string& host);
    void HandleWaiting();
    // One datagram off the socket into the waiting ones; false when none was there.
    bool ReadOne(CTimeoutSocket& socket);
    void LogDrops();
    void StatusReport(const NetPacket& packet, const std::string& machineID);
    void ShortMessage(const NetPacket& packet, const std::string& machineID);

    [[maybe_unused]] std::int32_t ownerValue_;  // kept for the frame; not used here
    CWnd* answerWindow_ = nullptr;
    CServerContext& context_;
    CClientManager& manager_;
    ClientManagerFrame& frame_;
    std::unique_ptr<BroadcastListener> broadcast_;
    struct Waiting {
        std::vector<unsigned char> bytes;
        std::string host;
    };
    std::deque<Waiting> waiting_;
    bool handlingScheduled_ = false;
    std::uint32_t dropsLogged_ = 0;
    std::shared_ptr<CDatagramReceiver*> alive_;
};
