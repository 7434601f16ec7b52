// The remote cashier's requests on TCP 18020 (accounts, prepayments, members, the
// administrator-password check) and the layout map's (the machines and their state).
//
// (1) Money and member codes are served only to cashier points: the addresses corvala.cfg
//     [CashierIPAddrs] lists, never to an address of the machine table. An address is enrolled
//     there when it passes the administrator-password check (81), which is answered to any
//     address outside the machine table; with the list empty no money or member code is served.
//     A refused peer gets no reply, like an unknown agent. The layout map's two read-only codes
//     are served to any peer.
// (2) A handler changes nothing before its checks are passed; a refusal is a result code.
// (3) A member handler's Member and Business writes are held in one transaction per database
//     and committed at its end: when a money step fails, nothing of the request is booked and
//     the reply is kNotAllowed. What a control object changed in memory is put back by hand.
//     A check-out's payment commits its own shares (they must survive a kill); when it fails,
//     the stored-value change and the points made before it are put back.
// (4) Password checks (81, 105) are limited per address: after kMaxWrongAnswers wrong answers
//     within kWrongWindow seconds, that address is answered "wrong" without a check for the
//     next kLockSeconds (the server's clock; memory only).
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "SappetaPtr.h"
#include "common_net/RequestResults.h"

class CServerContext;
class NetPacket;
class RequestFrame;

// Wrong password answers per key: a peer address for the cashier's codes, an account number
// for the agents' log-on and password change (any PC may guess for one account).
class PasswordGuard {
public:
    static constexpr std::size_t kMaxWrongAnswers = 5;
    static constexpr std::time_t kWrongWindow = 60;
    static constexpr std::time_t kLockSeconds = 60;

    // True while the key is answered without a check.
    bool Locked(const std::string& key, std::time_t now);
    void Wrong(const std::string& key, std::time_t now);

private:
    struct Peer {
        std::deque<std::time_t> wrong;
        std::time_t lockedUntil = 0;
    };
    void Forget(std::time_t now);
    std::map<std::string, Peer> peers_;
};

// The cashier points of corvala.cfg [CashierIPAddrs] (Num, IP%d), and one more enrolled; false
// when the file could not be written.
std::vector<std::string> CashierPoints(const std::string& cfgPath);
bool EnrolCashierPoint(const std::string& cfgPath, const std::string& host);

class CashierRequests {
public:
    CashierRequests(CServerContext& context, RequestFrame& frame, PasswordGuard& passwords)
        : context_(context), frame_(frame), passwords_(passwords) {}

    static bool IsCashierCode(std::uint32_t cmd);
    static bool IsLayoutMapCode(std::uint32_t cmd);
    // (1) for the code.
    bool MayServeCashier(const std::string& host, std::uint32_t cmd);

    // Carries out the request; true when the packet now holds the reply to send.
    bool Handle(NetPacket& packet, const std::string& host);

private:
    void QueryUser(NetPacket& packet);
    std::int16_t OpenAccount(const NetPacket& packet);
    std::int16_t CheckOut(const NetPacket& packet);
    void UpdateRegisterInfo(const NetPacket& packet);
    void MachineItem(NetPacket& packet);
    std::int16_t AdminPswd(const NetPacket& packet, const std::string& host);
    void GetAdvPayment(NetPacket& packet);
    std::int16_t AddAdvPayment(const NetPacket& packet);

    std::int16_t AddMember(const NetPacket& packet);
    std::int16_t AddMemberRsv(const NetPacket& packet);
    std::int16_t ExtendMemberLimitTm(const NetPacket& packet);
    std::int16_t UpdateMemberPswd(const NetPacket& packet, const std::string& host);
    void QueryMemberForRsv(NetPacket& packet);
    void GetMemberInfo(NetPacket& packet);
    std::int16_t RsvToCash(const NetPacket& packet);
    void GetMemberTypes(NetPacket& packet);
    void QueryMemberForPswd(NetPacket& packet, const std::string& host);
    void QueryMemberForCash(NetPacket& packet);

    // The one-card refusal of a member's opening in 39 (0 when none).
    std::int16_t GCardRefusal(std::int16_t cardKind, double cardValidity, DATE now);
    // A password answer through the guard: kDone or kWrongPassword.
    std::int16_t CheckPassword(const std::string& host, bool matches);
    Ibus_UserCPtr User(const std::string& userID) const;
    Ibus_UsersCPtr Users() const;
    Ibus_MachinesCPtr Machines() const;

    CServerContext& context_;
    RequestFrame& frame_;
    PasswordGuard& passwords_;
};
