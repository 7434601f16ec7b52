#include "CRequestListener.h"

#include <poll.h>

#include <QTimer>

#include <algorithm>
#include <iostream>

#include "AgentRequests.h"
#include "CServerContext.h"
#include "common_binding/Binding.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "text/gbk.h"

namespace {

// Longer than the five of old: a full accept queue drops the peers' handshakes, and a dropped
// one is tried again only a second later; the PCs of a large cafe starting together fit.
constexpr int kBacklog = 512;

bool IsAgentCode(std::uint32_t cmd) {
    switch (cmd) {
        case CmdGetPatch:
        case CmdGetClientSetting:
        case CmdRegisterClient:
        case CmdLogon:
        case CmdChangeUseMode:
        case CmdSubmitRegisterInfo:
        case CmdSelfCheckOut:
        case CmdChangeMemberPswd:
        case CmdGetConsumeInfo:
        case CmdGetUrlForbid:
        case CmdLogoff:
        case CmdGetAutoCloseTm:
            return true;
        default:
            return false;
    }
}

}  // namespace

CRequestConnection::CRequestConnection(std::int32_t ownerValue, CRequestListener& listener)
    : ownerValue_(ownerValue), listener_(listener) {}

CRequestConnection::~CRequestConnection() = default;

void CRequestConnection::CloseAfter(int milliseconds) {
    if (!closeTimer_) {
        closeTimer_ = std::make_unique<QTimer>();
        closeTimer_->setSingleShot(true);
        QObject::connect(closeTimer_.get(), &QTimer::timeout, [this] { Finish(); });
    }
    closeTimer_->start(milliseconds);
}

void CRequestConnection::OnReceive(int errorCode) {
    if (served_) {
        Drain();
        return;
    }
    served_ = true;
    if (errorCode == 0) Serve();
    CTimeoutSocket::OnReceive(errorCode);
    ShutDown(SD_SEND);
    CloseAfter(kLingerMs);
    answered_ = true;
    listener_.ConnectionAnswered();
}

void CRequestConnection::Serve() {
    std::string host;
    UINT port = 0;
    GetPeerName(host, port);
    NetPacket packet;
    if (ReceiveAll(packet.Bytes(), NetPacket::kSize, 0, kIoTimeoutMs) !=
        static_cast<int>(NetPacket::kSize))
        return;
    const std::uint32_t cmd = packet.Cmd();
    bool reply = false;
    std::function<void()> afterReply;
    try {
        reply = listener_.Dispatch(packet, host, &afterReply);
    } catch (const com::ComError& error) {
        std::cerr << "Corvala: request " << cmd << " from " << host << ':' << port << " failed (0x"
                  << std::hex << static_cast<std::uint32_t>(error.Error()) << std::dec << ")\n";
        return;
    } catch (const text::EncodingError&) {
        std::cerr << "Corvala: request " << cmd << " from " << host << ':' << port
                  << " has a text that is no GBK text\n";
        return;
    }
    if (reply) SendAll(packet.Bytes(), NetPacket::kSize, 0, kIoTimeoutMs);
    if (afterReply) afterReply();
}

void CRequestConnection::Drain() {
    unsigned char bytes[NetPacket::kSize];
    while (CAsyncSocket::Receive(bytes, sizeof bytes) > 0) {
    }
}

void CRequestConnection::OnClose(int errorCode) {
    CTimeoutSocket::OnClose(errorCode);
    Finish();
}

void CRequestConnection::Finish() {
    Drain();  // unread data would turn the close into a reset that can take the reply with it
    ShutDown(SD_BOTH);
    Close();
    listener_.RemoveConnection(this);  // deletes this
}

CRequestListener::CRequestListener(std::int32_t ownerValue, CServerContext& context,
                                   CClientManager& manager, RequestFrame& frame)
    : ownerValue_(ownerValue), context_(context), manager_(manager), frame_(frame) {}

CRequestListener::~CRequestListener() {
    while (!connections_.empty()) connections_.pop_back();
}

bool CRequestListener::Open(const std::string& address, unsigned port) {
    if (!Create(port, SOCK_STREAM, FD_ALL_EVENTS, address.empty() ? nullptr : address.c_str()))
        return false;
    const int on = 1;
    SetSockOpt(SO_REUSEADDR, &on, sizeof on);
    if (!Listen(kBacklog)) {
        Close();
        return false;
    }
    return true;
}

void CRequestListener::OnAccept(int errorCode) {
    CTimeoutSocket::OnAccept(errorCode);
    if (errorCode != 0) return;
    // Every pending peer is taken at once: a burst of PCs would overflow the backlog while one
    // request is served.
    for (;;) {
        if (connections_.size() >= kMaxConnections) {
            // A burst of PCs that keep their connections open after the reply would otherwise
            // be served 64 at a time, one round per linger.
            const auto answered = std::find_if(connections_.begin(), connections_.end(),
                                               [](const auto& held) { return held->Answered(); });
            // With none answered no more are taken: the peers wait in the backlog (their own
            // stack retries beyond it) until a connection is answered or goes.
            if (answered == connections_.end()) {
                AsyncSelect(FD_ALL_EVENTS & ~FD_ACCEPT);
                return;
            }
            if (!PeerWaiting()) return;
            (*answered)->Finish();
            continue;
        }
        auto connection = std::make_unique<CRequestConnection>(ownerValue_, *this);
        if (!Accept(*connection)) return;
        connection->CloseAfter(CRequestConnection::kLingerMs);
        connections_.push_back(std::move(connection));
    }
}

bool CRequestListener::PeerWaiting() const {
    pollfd pending{static_cast<int>(m_hSocket), POLLIN, 0};
    return ::poll(&pending, 1, 0) > 0 && (pending.revents & POLLIN) != 0;
}

void CRequestListener::ConnectionAnswered() {
    if (connections_.size() >= kMaxConnections) AsyncSelect(FD_ALL_EVENTS);
}

void CRequestListener::RemoveConnection(CRequestConnection* connection) {
    const auto it =
        std::find_if(connections_.begin(), connections_.end(),
                     [connection](const auto& held) { return held.get() == connection; });
    if (it == connections_.end()) return;
    // The object may be the one whose notification is running; it goes once that returns.
    std::unique_ptr<CRequestConnection> going = std::move(*it);
    connections_.erase(it);
    if (connections_.size() == kMaxConnections - 1) AsyncSelect(FD_ALL_EVENTS);
    QTimer::singleShot(0, [going = std::shared_ptr<CRequestConnection>(std::move(going))] {});
}

bool CRequestListener::Dispatch(NetPacket& packet, const std::string& host,
                                std::function<void()>* afterReply) {
    const std::uint32_t cmd = packet.Cmd();
    if (CashierRequests::IsLayoutMapCode(cmd) || CashierRequests::IsCashierCode(cmd)) {
        CashierRequests handlers(context_, frame_, passwords_);
        if (!CashierRequests::IsLayoutMapCode(cmd) && !handlers.MayServeCashier(host)) return false;
        return handlers.Handle(packet, host);
    }
    if (!IsAgentCode(cmd)) return false;
    const auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context_.NetPub.GetMachines());
    const auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByIPAddr(host));
    if (!machine) return false;
    AgentRequests handlers(context_, manager_, frame_, accountPasswords_);
    const bool reply = handlers.Handle(packet, host, machine);
    if (std::function<void()> then = handlers.TakeAfterReply()) {
        if (afterReply)
            *afterReply = std::move(then);
        else
            then();
    }
    return reply;
}
