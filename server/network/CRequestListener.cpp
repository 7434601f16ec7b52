#include "CRequestListener.h"

#include <QTimer>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <utility>

#include "AgentRequests.h"
#include "CServerContext.h"
#include "ado/connection_syncs.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "text/gbk.h"

namespace {

// Longer than the five of old: a full accept queue drops the peers' handshakes, and a dropped
// one is tried again only a second later; the PCs of a large cafe starting together fit (the
// system's own limit, somaxconn, is 4,096 by default).
constexpr int kBacklog = 4096;
constexpr int kAcceptsPerTurn = 16;

long long ClockMs() {
    const std::timespec now = timekeeping::NowSpec();
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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

void CRequestConnection::Accepted() {
    GetPeerName(host_, port_);
    CloseAfter(kIoTimeoutMs);
}

void CRequestConnection::CloseAfter(int milliseconds) {
    if (!closeTimer_) {
        closeTimer_ = std::make_unique<QTimer>();
        closeTimer_->setSingleShot(true);
        closeTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(closeTimer_.get(), &QTimer::timeout, [this] { Finish(); });
    }
    closeTimer_->start(milliseconds);
}

void CRequestConnection::OnReceive(int errorCode) {
    if (served_) {
        Drain();
        return;
    }
    if (errorCode != 0) {
        served_ = true;
        CTimeoutSocket::OnReceive(errorCode);
        ShutDown(SD_SEND);
        CloseAfter(kLingerMs);
        answered_ = true;
        return;
    }
    ReadPending();
    CTimeoutSocket::OnReceive(errorCode);
}

void CRequestConnection::ReadPending() {
    if (TakeWhole()) listener_.ServeTogether(*this);
}

bool CRequestConnection::TakeWhole() {
    if (served_) return false;
    // Only what is there: a peer that sends a piece and falls silent waits alone (2).
    while (received_ < request_.size()) {
        const int got = CAsyncSocket::Receive(request_.data() + received_,
                                              static_cast<int>(request_.size() - received_));
        if (got <= 0) return false;
        received_ += static_cast<std::size_t>(got);
    }
    return true;
}

std::uint32_t CRequestConnection::RequestCode() const {
    NetPacket packet;
    std::copy(request_.begin(), request_.end(), packet.Bytes());
    return packet.Cmd();
}

void CRequestConnection::Prepare() {
    served_ = true;
    std::copy(request_.begin(), request_.end(), reply_.Bytes());
    const std::uint32_t cmd = reply_.Cmd();
    try {
        replying_ = listener_.Dispatch(reply_, host_, &afterReply_);
    } catch (const com::ComError& error) {
        std::cerr << "Corvala: request " << cmd << " from " << host_ << ':' << port_
                  << " failed (0x" << std::hex << static_cast<std::uint32_t>(error.Error())
                  << std::dec << ")\n";
        replying_ = false;
        afterReply_ = nullptr;
    } catch (const text::EncodingError&) {
        std::cerr << "Corvala: request " << cmd << " from " << host_ << ':' << port_
                  << " has a text that is no GBK text\n";
        replying_ = false;
        afterReply_ = nullptr;
    }
}

void CRequestConnection::Answer(bool send) {
    // 168 bytes into a new connection's empty buffer: the wait is a bound, not a stall.
    if (send && replying_) SendAll(reply_.Bytes(), NetPacket::kSize, 0, kIoTimeoutMs);
    if (const std::function<void()> then = std::exchange(afterReply_, nullptr); then && send)
        then();
    ShutDown(SD_SEND);
    CloseAfter(kLingerMs);
    answered_ = true;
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
    refused_.clear();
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
    // The pending peers are taken in rounds of kAcceptsPerTurn, so a burst of PCs does not
    // overflow the backlog while one request is served, and peers that connect again as fast
    // as they are closed never keep the loop from the requests already in.
    for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
        auto connection = std::make_unique<CRequestConnection>(ownerValue_, *this);
        if (!Accept(*connection)) return;
        std::string host;
        UINT port = 0;
        connection->GetPeerName(host, port);
        // A peer refused costs its accept and its close, nothing more.
        if (const long long until = PausedUntil(host)) {
            Refuse(std::move(connection), host, until);
            continue;
        }
        if (!AdmitFrom(host)) {
            connection->ShutDown(SD_BOTH);
            connection->Close();
            continue;
        }
        connection->Accepted();
        if (connections_.size() >= kMaxConnections) {
            const auto going = MakeRoom();
            if (going != connections_.end()) {
                if ((*going)->Silent()) Pause((*going)->Host());
                (*going)->Finish();
            }
        }
        connections_.push_back(std::move(connection));
    }
}

std::vector<std::unique_ptr<CRequestConnection>>::iterator CRequestListener::MakeRoom() {
    const auto answered = std::find_if(connections_.begin(), connections_.end(),
                                       [](const auto& held) { return held->Answered(); });
    if (answered != connections_.end()) return answered;
    // The oldest goes; a request of its that is already in is served first. The others' requests
    // are served as their own data arrive: a peer that keeps connecting costs one read here, not
    // one read of every connection held.
    connections_.front()->ReadPending();
    return connections_.begin();
}

bool CRequestListener::AdmitFrom(const std::string& host) {
    std::size_t held = 0;
    auto answered = connections_.end();
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if ((*it)->Host() != host) continue;
        ++held;
        if (answered == connections_.end() && (*it)->Answered()) answered = it;
    }
    if (held < kMaxPerPeer) return true;
    if (answered == connections_.end()) return false;
    (*answered)->Finish();
    return true;
}

long long CRequestListener::PausedUntil(const std::string& host) {
    if (pausedUntilMs_.empty()) return 0;
    const auto it = pausedUntilMs_.find(host);
    if (it == pausedUntilMs_.end()) return 0;
    const long long left = it->second - ClockMs();
    // A clock set back never makes a pause longer than its own length.
    if (left > 0 && left <= kSilentPauseMs) return it->second;
    pausedUntilMs_.erase(it);
    return 0;
}

void CRequestListener::Pause(const std::string& host) {
    const long long now = ClockMs();
    // Bounded by the addresses of the last pause's length.
    if (pausedUntilMs_.size() >= 4 * kMaxConnections)
        std::erase_if(pausedUntilMs_, [now](const auto& entry) {
            const long long left = entry.second - now;
            return left <= 0 || left > kSilentPauseMs;
        });
    pausedUntilMs_[host] = now + kSilentPauseMs;
}

void CRequestListener::Refuse(std::unique_ptr<CRequestConnection> connection,
                              const std::string& host, long long untilMs) {
    // Reset when it goes: nothing of it is left here waiting out a close.
    const linger reset{1, 0};
    connection->SetSockOpt(SO_LINGER, &reset, sizeof reset);
    const auto ofHost =
        std::count_if(refused_.begin(), refused_.end(),
                      [&host](const RefusedPeer& held) { return held.host == host; });
    if (refused_.size() >= kMaxConnections || static_cast<std::size_t>(ofHost) >= kMaxPerPeer) {
        connection->Close();
        return;
    }
    connection->AsyncSelect(0);  // held unread: nothing of it is told
    refused_.push_back({host, untilMs, std::move(connection)});
    if (!releaseTimer_) {
        releaseTimer_ = std::make_unique<QTimer>();
        releaseTimer_->setSingleShot(true);
        QObject::connect(releaseTimer_.get(), &QTimer::timeout, [this] { ReleaseRefused(); });
    }
    if (!releaseTimer_->isActive()) ReleaseRefused();
}

void CRequestListener::ReleaseRefused() {
    const long long now = ClockMs();
    const auto over = [now](const RefusedPeer& held) {
        const long long left = held.untilMs - now;
        return left <= 0 || left > kSilentPauseMs;
    };
    std::erase_if(refused_, over);  // reset
    if (refused_.empty()) return;
    long long next = kSilentPauseMs;
    for (const RefusedPeer& held : refused_) next = std::min(next, held.untilMs - now);
    // The pause is on the server's clock; the timer runs on the window timers' time.
    const double rate = timekeeping::TimerRate();
    releaseTimer_->start(static_cast<int>(std::max(1.0, static_cast<double>(next) / rate)));
}

void CRequestListener::ServeTogether(CRequestConnection& first) {
    std::vector<CRequestConnection*> logons{&first}, others;
    if (first.RequestCode() == CmdLogon) {
        for (const auto& held : connections_) {
            if (held.get() == &first || !held->TakeWhole()) continue;
            (held->RequestCode() == CmdLogon ? logons : others).push_back(held.get());
        }
    }
    {
        ado::DeferredSyncs syncs(logons.size() > 1 ? context_.ConnControl.get() : nullptr);
        for (CRequestConnection* connection : logons) connection->Prepare();
        const HRESULT synced = syncs.Sync();
        if (FAILED(synced))
            std::cerr << "Corvala: " << logons.size()
                      << " log-ons could not be put on the disk and are not answered (0x"
                      << std::hex << static_cast<std::uint32_t>(synced) << std::dec << ")\n";
        for (CRequestConnection* connection : logons) connection->Answer(SUCCEEDED(synced));
    }
    // Read out already: no further notification would bring them.
    for (CRequestConnection* connection : others) {
        connection->Prepare();
        connection->Answer();
    }
}

void CRequestListener::RemoveConnection(CRequestConnection* connection) {
    const auto it =
        std::find_if(connections_.begin(), connections_.end(),
                     [connection](const auto& held) { return held.get() == connection; });
    if (it == connections_.end()) return;
    // The object may be the one whose notification is running; it goes once that returns.
    std::unique_ptr<CRequestConnection> going = std::move(*it);
    connections_.erase(it);
    QTimer::singleShot(0, [going = std::shared_ptr<CRequestConnection>(std::move(going))] {});
}

bool CRequestListener::Dispatch(NetPacket& packet, const std::string& host,
                                std::function<void()>* afterReply) {
    const std::uint32_t cmd = packet.Cmd();
    if (CashierRequests::IsLayoutMapCode(cmd) || CashierRequests::IsCashierCode(cmd)) {
        CashierRequests handlers(context_, frame_, passwords_);
        if (!CashierRequests::IsLayoutMapCode(cmd) && !handlers.MayServeCashier(host, cmd))
            return false;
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
