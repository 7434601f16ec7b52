/*
 * Carries out the requests of the cashier points and the machine-layout queries, one packet at a
 * time. Handle picks the handler by code; the handler reads its request out of the packet, works
 * on the open accounts and the Control, Member and Business databases, and the packet is refilled
 * with the reply. The handlers that sell, top up, extend or pay out stored value write through
 * Bookings, which commits at the end and rolls back on a failure. The handlers that check a
 * password ask PasswordGuard for a lock first and count a wrong answer against the cashier's
 * address. MayServeCashier decides from the machine list and the settings file whether an address
 * may send a code.
 */
#include "CashierRequests.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "MemberBookings.h"
#include "RequestFrame.h"
#include "SettingsRecords.h"
#include "StoredMember.h"
#include "TessalyPtr.h"
#include "YarrickPtr.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_cards/CardRecord.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "common_net/CashierBodies.h"
#include "common_net/MachineStateRec.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_settings/CorvalaConfig.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

using namespace cashier;

namespace {

// 39's account states.
constexpr std::int16_t kNoAccount = 1;
constexpr std::int16_t kAccountOpen = 2;
// 114's statuses.
constexpr std::int32_t kAdvFilled = 0;
constexpr std::int32_t kAdvNoUser = 1;
constexpr std::int32_t kAdvFixedAccount = 2;
// 102's points of a member that does not exist.
constexpr std::int32_t kNoMemberDot = -1;

// Written both to the account's register record and to its row on the desk, so that the two agree.
constexpr std::int16_t kRegistered = 2;
constexpr std::int16_t kTempCard = 6;
// Not a kind IsGCardKind knows. OpenAccount turns it into kTempCard before the account gets its
// card kind; elsewhere it counts as no card.
constexpr std::int16_t kCard7 = 7;

// A fraction of a second, so that a span of whole minutes in DATE arithmetic stays whole.
constexpr double kMinuteRounding = 5.787037037037037e-6;

// Decides which branch GCardRefusal takes and whether OpenAccount stores the request's password
// with the account. Kind 6 belongs here, kind 7 does not.
bool IsGCardKind(std::int16_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 6; }

// At most `bytes` GBK bytes of the text, cut at a character boundary.
std::string Cut(const std::string& utf8, std::size_t bytes) {
    // The fields are measured in GBK bytes, not in UTF-8 ones. Three Chinese characters are 6
    // bytes in GBK, so a limit of 5 keeps two of them, 4 bytes, and never half of the third.
    return text::Utf8FromGbk(text::CutGbk(text::GbkFromUtf8(utf8), bytes));
}

// The writes of one request to the Member and Business databases, held until Commit and
// rolled back otherwise. A database whose transaction cannot be begun (another writer holds
// it) is written as it would be without one; HoldsMember tells the caller to put back by hand.
class Bookings {
public:
    // Member is begun before Business, in the order the fields are declared.
    explicit Bookings(CServerContext& context)
        : member_(Begin(context.ConnMember)), business_(Begin(context.ConnBusiness)) {
        // Kept as a flag of its own because Commit and Rollback clear member_: a handler asks
        // HoldsMember after it has rolled back and still has to learn whether the transaction had
        // covered the Member rows.
        holdsMember_ = member_ != nullptr;
    }
    // Any way out of a handler without Commit, an early return or an exception, undoes the held
    // writes. After a full Commit both pointers are null and nothing happens here.
    ~Bookings() { Rollback(); }
    // Not copyable: two objects holding the same connection would end its transaction twice.
    Bookings(const Bookings&) = delete;
    Bookings& operator=(const Bookings&) = delete;

    bool HoldsMember() const { return holdsMember_; }
    void Commit() {
        // Member is committed first. When that fails, End raises before Business is touched, and
        // business_ is still set for Rollback or the destructor to undo.
        End(member_);
        End(business_);
    }
    // May be called more than once: each pointer is cleared before its transaction is ended, so
    // the destructor finds nothing left after an explicit call.
    void Rollback() {
        if (member_) std::exchange(member_, nullptr)->RollbackTrans();
        if (business_) std::exchange(business_, nullptr)->RollbackTrans();
    }

private:
    static _Connection* Begin(const _ConnectionPtr& connection) {
        LONG level = 0;
        // Null stands for "no transaction here" and makes End and Rollback skip this database; the
        // request goes on without one.
        if (!connection || FAILED(connection->BeginTrans(&level))) return nullptr;
        return connection.get();
    }
    static void End(_Connection*& connection) {
        if (!connection) return;
        // Cleared before the commit is tried, so that after a failure the destructor does not roll
        // back the same transaction a second time.
        _Connection* held = std::exchange(connection, nullptr);
        const HRESULT hr = held->CommitTrans();
        if (FAILED(hr)) {
            // The failed transaction is ended here and the error then raised, so the handler's
            // catch answers a refusal as for any other failed booking.
            held->RollbackTrans();
            com::RaiseError(hr);
        }
    }

    _Connection* member_;
    _Connection* business_;
    bool holdsMember_ = false;
};

// Logs the error code in hex. std::hex stays set on a stream, so std::dec puts the shared
// std::cerr back for whoever writes next.
void LogFailure(const char* what, const std::string& number, const com::ComError& error) {
    std::cerr << "Corvala: " << what << " of " << number << " was not booked (0x" << std::hex
              << static_cast<std::uint32_t>(error.Error()) << std::dec << ")\n";
}

// Runs a put-back after a failed booking; its own failure is only logged.
template <class Step>
void PutBack(const char* what, const std::string& number, Step&& step) {
    // Called from inside a catch block. Were a second ComError to leave it, the handler would end
    // without the refusal the cashier is waiting for.
    try {
        step();
    } catch (const com::ComError& error) {
        LogFailure(what, number, error);
    }
}

}  // namespace

// --- the password guard -----------------------------------------------------------------

bool PasswordGuard::Locked(const std::string& key, std::time_t now) {
    // Looks up with find and not with [], so that asking about an unknown key adds no entry. The
    // lock ends at lockedUntil itself: at that very second the key may try again.
    const auto it = peers_.find(key);
    return it != peers_.end() && now < it->second.lockedUntil;
}

// Counts wrong answers in a sliding window of kWrongWindow seconds. The one that brings the count
// to kMaxWrongAnswers locks the key for kLockSeconds and empties the list, so after the lock the
// counting starts from nothing. A right answer is not reported here and leaves the count as it is.
void PasswordGuard::Wrong(const std::string& key, std::time_t now) {
    // Has to come before the entry is taken: it may erase this very key, and a reference fetched
    // earlier would then dangle.
    Forget(now);
    Peer& peer = peers_[key];
    while (!peer.wrong.empty() && now - peer.wrong.front() >= kWrongWindow) peer.wrong.pop_front();
    peer.wrong.push_back(now);
    if (peer.wrong.size() < kMaxWrongAnswers) return;
    peer.wrong.clear();
    peer.lockedUntil = now + kLockSeconds;
}

void PasswordGuard::Forget(std::time_t now) {
    // Bounded by the peers of the last minute: older ones have nothing left to count.
    std::erase_if(peers_, [now](const auto& entry) {
        // An entry stays while its lock runs or while its newest wrong answer is still inside the
        // window. The newest is at the back, as Wrong appends in order of time.
        const Peer& peer = entry.second;
        return now >= peer.lockedUntil &&
               (peer.wrong.empty() || now - peer.wrong.back() >= kWrongWindow);
    });
}

// --- dispatch -----------------------------------------------------------------------------

bool CashierRequests::IsCashierCode(std::uint32_t cmd) {
    switch (cmd) {
        case CmdQueryUser:
        case CmdOpenAccount:
        case CmdCheckOut:
        case CmdUpdateRegisterInfo:
        case CmdGetAdminPswd:
        case CmdAddMember:
        case CmdAddMemberRsv:
        case CmdExtendMemberLimitTm:
        case CmdUpdateMemberPswd:
        case CmdQueryMemberForRsv:
        case CmdGetMemberInfo:
        case CmdRsvToCash:
        case CmdGetMemberTypes:
        case CmdQueryMemberForPswd:
        case CmdQueryMemberForCash:
        case CmdGetAdvPayment:
        case CmdAddAdvPayment:
            return true;
        default:
            return false;
    }
}

// These two only read the list of machines and change neither an account nor a database.
bool CashierRequests::IsLayoutMapCode(std::uint32_t cmd) {
    return cmd == CmdGetMachineCount || cmd == CmdGetMachineItem;
}

// Reads the file afresh at each call, so a point enrolled by one request is known to the next.
// Blank entries are left out: the result can be shorter than Num, and its positions are not the IP
// numbers. A Num of zero or less gives an empty list.
std::vector<std::string> CashierPoints(const std::string& cfgPath) {
    const CorvalaConfig file(cfgPath);
    const int count = file.ReadInt("CashierIPAddrs", "Num", 0);
    std::vector<std::string> points;
    for (int i = 0; i < count; ++i) {
        const std::string key = "IP" + std::to_string(i);
        std::string address = file.ReadText("CashierIPAddrs", key.c_str(), "", 16);
        if (!address.empty()) points.push_back(std::move(address));
    }
    return points;
}

// Adds the address to the list, or does nothing and reports success when it is already there, so a
// repeated consent makes no second entry. False means that the file could not be written.
bool EnrolCashierPoint(const std::string& cfgPath, const std::string& host) {
    const auto points = CashierPoints(cfgPath);
    if (std::find(points.begin(), points.end(), host) != points.end()) return true;
    // The next number comes from Num and not from the size of the list, which skips blanks. With
    // Num 3 and IP1 blank the list has 2 points; the new one goes to IP3 and Num becomes 4, so the
    // existing IP2 is not overwritten.
    const int count = std::max(0, CorvalaConfig(cfgPath).ReadInt("CashierIPAddrs", "Num", 0));
    // The address and the new count go out in one commit: a count raised without its address, or
    // an address beyond the count, would leave the point unlisted.
    profile::ProfileBatch batch;
    batch.WriteString("CashierIPAddrs", "IP" + std::to_string(count), host);
    batch.WriteString("CashierIPAddrs", "Num", std::to_string(count + 1));
    return batch.Commit(cfgPath.c_str());
}

// The machine list is asked first, ahead of the exception for the administrator's password: the
// address of a known machine is refused for every code and so cannot enrol itself as a cashier
// point. Listed addresses are compared as texts.
bool CashierRequests::MayServeCashier(const std::string& host, std::uint32_t cmd) {
    if (InterfaceFrom<Ibus_MachineCPtr>(Machines().GetByIPAddr(host))) return false;
    // The administrator's consent is what enrols a cashier point, so it is asked unlisted.
    if (cmd == CmdGetAdminPswd) return true;
    const auto points = CashierPoints(context_.GetCfgPath());
    return std::find(points.begin(), points.end(), host) != points.end();
}

// Returns true when the packet now holds a reply to send. It is false for the register
// information, which is carried out without an answer, and for a code the switch does not know.
bool CashierRequests::Handle(NetPacket& packet, const std::string& host) {
    const std::uint32_t cmd = packet.Cmd();
    // Starts a fresh packet under the same code, so nothing of the request, a password for
    // instance, is sent back. The handler in result(...) runs first, as an argument is evaluated
    // before the call, and still finds the request whole.
    auto result = [&packet, cmd](std::int16_t value) {
        packet = NetPacket(cmd);
        packet.Put(requestbody::ResultReply{value});
        return true;
    };
    switch (cmd) {
        case CmdQueryUser:
            QueryUser(packet);
            return true;
        case CmdOpenAccount:
            return result(OpenAccount(packet));
        case CmdCheckOut:
            return result(CheckOut(packet));
        case CmdUpdateRegisterInfo:
            UpdateRegisterInfo(packet);
            return false;
        case CmdGetMachineCount:
            packet = NetPacket(cmd);
            packet.Put(requestbody::MachineCountReply{Machines().GetCount()});
            return true;
        case CmdGetMachineItem:
            MachineItem(packet);
            return true;
        case CmdGetAdminPswd: {
            // Worked out before the packet is replaced on the next line, because the password is
            // read from it.
            const std::int16_t answer = AdminPswd(packet, host);
            packet = NetPacket(cmd);
            packet.Put(requestbody::AdminPswdReply{answer});
            return true;
        }
        case CmdGetAdvPayment:
            GetAdvPayment(packet);
            return true;
        case CmdAddAdvPayment:
            return result(AddAdvPayment(packet));
        case CmdAddMember:
            return result(AddMember(packet));
        case CmdAddMemberRsv:
            return result(AddMemberRsv(packet));
        case CmdExtendMemberLimitTm:
            return result(ExtendMemberLimitTm(packet));
        case CmdUpdateMemberPswd:
            return result(UpdateMemberPswd(packet, host));
        case CmdQueryMemberForRsv:
            QueryMemberForRsv(packet);
            return true;
        case CmdGetMemberInfo:
            GetMemberInfo(packet);
            return true;
        case CmdRsvToCash:
            return result(RsvToCash(packet));
        case CmdGetMemberTypes:
            GetMemberTypes(packet);
            return true;
        case CmdQueryMemberForPswd:
            QueryMemberForPswd(packet, host);
            return true;
        case CmdQueryMemberForCash:
            QueryMemberForCash(packet);
            return true;
        default:
            return false;
    }
}

Ibus_UsersCPtr CashierRequests::Users() const {
    return InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
}

Ibus_MachinesCPtr CashierRequests::Machines() const {
    return InterfaceFrom<Ibus_MachinesCPtr>(context_.NetPub.GetMachines());
}

// Finds an open account, not a stored member. Null means that nobody is logged on under the
// number, which the member handlers use to tell where the stored value is at the moment.
Ibus_UserCPtr CashierRequests::User(const std::string& userID) const {
    return InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(userID));
}

// Turns the outcome of a comparison into the answer and counts a wrong one. The key is the
// cashier's address, so wrong answers for different members, and for the administrator, add up. It
// does not look at the lock: callers ask Locked beforehand.
std::int16_t CashierRequests::CheckPassword(const std::string& host, bool matches) {
    const std::time_t now = timekeeping::Now();
    if (matches) return kDone;
    passwords_.Wrong(host, now);
    return kWrongPassword;
}

// --- accounts -----------------------------------------------------------------------------

std::int16_t CashierRequests::GCardRefusal(std::int16_t cardKind, double cardValidity, DATE now) {
    const Ibus_GCardPtr& gcard = context_.GCard;
    if (IsGCardKind(cardKind)) {
        if (!gcard || gcard.GetIsGCard() == 0) return kNoGCard;
        // The end of the validity still counts as valid: only a later moment is refused.
        if (now > cardValidity) return kGCardExpired;
        if (gcard.IsAllowed(cardKind, 0, static_cast<SHORT>(context_.Holiday), 0.0, 0) == 0)
            return kCardKindNotNow;
        return 0;
    }
    // Reached without a card of a known kind. Typing a number is refused only when the card system
    // is there and forbids it; without a card system it is let through.
    if (gcard && gcard.GetAllowNewByKey() == 0) return kMustUseGCard;
    return 0;
}

// Answers one of three things: what is needed to open an account for a number without a member,
// the same for a stored member (or the reason why not), or the amounts for closing an account
// already open. It books nothing; the cashier sends the figures back with OpenAccount or CheckOut.
void CashierRequests::QueryUser(NetPacket& packet) {
    // Copied out before the packet is replaced below, which discards the request.
    const requestbody::QueryUser request = packet.Get<requestbody::QueryUser>();
    const DATE now = timekeeping::NowDate();
    packet = NetPacket(CmdQueryUser);
    requestbody::QueryUserReply reply;
    const ServerSettingRecord& setting = context_.ServerSetting;
    // Suggested timers for a new account. The replies for a refusal and for an open account are
    // built as separate records and do not carry them.
    reply.TimerType = setting.NormalTimerType;
    reply.Timer = setting.NormalTimer;

    const Ibus_UserCPtr user = User(request.Number);
    if (!user) {
        reply.AccountState = kNoAccount;
        const StoredMember member =
            ReadStoredMember(context_, request.Number, MemberRows::ExactlyOne);
        if (!member.Exists) {
            reply.UserType = IsStaffNumber(request.Number) ? context_.StafferUserTypeName
                                                           : context_.NormalUserTypeName;
            // Byte-wise, as texts: with "500", "499" is on the LAN and "6" is not.
            reply.UseMode =
                text::GbkFromUtf8(request.Number) < text::GbkFromUtf8(context_.LANCode) ? 1 : 2;
            reply.AdvCash = Money(setting.NormalAdvPayment.Amount);
            packet.Put(reply);
            return;
        }
        // Only a stored member gets this far; a number without one has been answered above. The
        // card is judged before the time package, so an expired package is reported only when the
        // card raised no objection.
        std::int16_t refusal = GCardRefusal(request.CardKind, request.CardValidity, now);
        if (refusal == 0 && member.MemberType == context_.LimitTmUserTypeName) {
            reply.LimitTmEnd = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                                   .GetValidRange(request.Number, context_.ConnMember.get());
            // The last moment of the package still counts, as with the card's validity.
            if (now > reply.LimitTmEnd) refusal = kLimitTmExpired;
        }
        if (refusal != 0) {
            // A new record instead of the one filled so far, so that timers and package end do not
            // go out with a refusal.
            requestbody::QueryUserReply refused;
            refused.AccountState = kNoAccount;
            refused.Refusal = refusal;
            packet.Put(refused);
            return;
        }
        reply.UserType = member.MemberType;
        // The cashier asks for the password, which the server then checks.
        reply.HasPassword = !member.Pswd.empty();
        reply.RemainMoney = Money(member.RemainMoney);
        reply.AdvRsv = reply.RemainMoney;  // the whole balance is offered as the advance
        reply.AdvCash = Money(setting.MemberAdvPayment.Amount);
        reply.UseMode = setting.MemberUseMode;
        packet.Put(reply);
        return;
    }

    // An open account: the amounts for closing it.
    requestbody::QueryUserReply open;
    open.AccountState = kAccountOpen;
    const std::string type = user.GetUserType().utf8();
    open.UserType = type;
    // Accounts of these two types are not charged by use: their charge and service stay 0 here,
    // and CheckOut settles them with zeros too.
    const bool fixedAccount =
        type == context_.LimitTmUserTypeName || type == context_.StafferUserTypeName;
    // Whatever is neither normal, time package nor staff is a member with stored value.
    // OpenAccount and CheckOut sort the types the same way; a new type has to be considered in all
    // three.
    const bool storedValueMember = !fixedAccount && type != context_.NormalUserTypeName;
    CY charge{0}, service{0};
    if (!fixedAccount) {
        const Ibus_PriceStandardCPtr& price = context_.PriceStandard;
        charge = user.CalcComputerConsume(price.get(), UserMachineType(context_, user), now,
                                          context_.ConnControl.get());
        service = user.CalcServiceConsume(context_.ConnControl.get());
        // The member's rule changes the charge first and the precision is applied last, so that
        // the precision holds for the figure really charged. Members and normal users have
        // separate precision settings but share the carry amount. The service amount passes
        // through neither step.
        if (storedValueMember) {
            charge = frame_.MemberDotRule().CalcCharge(user.GetMemberDot(), type, charge);
            charge = context_.CurrencyUtil.GetResultCY(charge, price.GetPrecisionDegreeMember(),
                                                       price.GetCarryAmount());
        } else {
            charge = context_.CurrencyUtil.GetResultCY(charge, price.GetPrecisionDegree(),
                                                       price.GetCarryAmount());
        }
    }
    CY stored{0};
    if (storedValueMember)
        stored = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                     .GetMoney(request.Number, context_.ConnMember.get());
    // Divides what is due between cash and stored value. For an account without stored value,
    // stored is still 0 here.
    const auto payment = PaymentDataOf(user.CalcPayment(0, charge, service, stored));
    open.CashIncome = Money(payment.GetCashIncome());
    open.Charge = Money(charge);
    open.Service = Money(service);
    open.CashPay = Money(payment.GetCashPay());
    open.BeginTm = user.GetBeginTm();
    open.RsvIncome = Money(payment.GetRsvIncome());
    open.StoredValue = Money(stored);
    open.RsvPay = Money(payment.GetRsvPay());
    // The cashier lets the money taken differ from the amount due as the desk does.
    open.ChangeFactPay = static_cast<std::int16_t>(context_.ChangeFactPay != 0);
    packet.Put(open);
}

// Checks everything that needs no writing, adds the account, then finds it again to set card kind
// and password. The row on the desk comes last, so a refused opening shows none.
std::int16_t CashierRequests::OpenAccount(const NetPacket& packet) {
    const requestbody::OpenAccount request = packet.Get<requestbody::OpenAccount>();
    if (request.UserID.empty()) return kUserError;
    // A number can be open only once; a second opening would otherwise compete with the account
    // that is running.
    if (User(request.UserID)) return kUserError;
    if (context_.GCard && context_.GCard.IsAllowed(0, 0, 0, 0.0, 0) == 0) return kOutsideBusinessTm;
    std::int16_t cardKind = request.CardKind;
    // Kind 7 is accepted only where the setting lets it pass as a temporary card. It then goes on
    // as kind 6, which IsGCardKind accepts, so the account also gets the request's password below.
    if (cardKind == kCard7) {
        if (context_.Card7IsTemp == 0) return kMustUseGCard;
        cardKind = kTempCard;
    }
    // Less than nothing is no prepayment, as at the desk.
    if (request.AdvCash.IsNegative() || request.AdvRsv.IsNegative()) return kNotAllowed;

    const DATE now = timekeeping::NowDate();
    _Connection* control = context_.ConnControl.get();
    _Connection* member = context_.ConnMember.get();
    const std::string& type = request.UserType;
    try {
        // The type name selects the call and with it which amounts count: a normal user brings
        // cash only, package and staff accounts bring no prepayment, and a name that is none of
        // the three is opened as a stored-value member with both cash and stored value.
        if (type == context_.NormalUserTypeName)
            Users().AddNormalUser(request.UserID, type, now, request.Timer, request.TimerType,
                                  request.AdvCash.ToCY(), request.UseMode, control);
        else if (type == context_.LimitTmUserTypeName)
            Users().AddLimitTmUser(request.UserID, type, now, request.LimitTmEnd, control, member);
        else if (type == context_.StafferUserTypeName)
            Users().AddStafferUser(request.UserID, type, now, control);
        else
            Users().AddMemberUser(request.UserID, type, now, request.Timer, request.TimerType,
                                  request.AdvCash.ToCY(), request.AdvRsv.ToCY(), request.UseMode,
                                  context_.CurDuty.get(), control, member);
    } catch (const com::ComError& error) {
        LogFailure("the opening", request.UserID, error);
        return kNotAllowed;
    }
    // The account just added is looked up in the list, since the steps below work on the object
    // itself.
    const Ibus_UserCPtr user = User(request.UserID);
    if (!user) return kUserError;
    user.UpdateCardType(cardKind, control);
    // The password goes to the account in memory and to its record in the Control database, so
    // that both hold the same one.
    if (IsGCardKind(cardKind)) {
        user.PutPswd(request.Password);
        CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
            .UpdateLogon(request.UserID, request.Password, "", VARIANT_FALSE, control);
    }
    frame_.AddUserRow(user);
    return kDone;
}

// Settles the account with the amounts the cashier sends and takes it off the list only when the
// settlement went through. After a refusal the account is still open and the check-out can be
// asked again.
std::int16_t CashierRequests::CheckOut(const NetPacket& packet) {
    const requestbody::CheckOut request = packet.Get<requestbody::CheckOut>();
    const Ibus_UserCPtr user = User(request.UserID);
    if (!user) return kUserError;
    const std::string type = user.GetUserType().utf8();
    const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
    // The event connection is local to this lambda, so it is there for the one Payment call and
    // ends with it, also when the call throws.
    auto pay = [&](CY cashIncome, CY rsvIncome, CY rsvRemain, CY computer, CY service, CY rsvChange,
                   CY cashPay, CY factCash) {
        EventConnection connection(user.get(), IID_IUserEvent, sink.get());
        user.Payment(context_.CurDuty.get(), context_.ConnControl.get(),
                     context_.ConnBusiness.get(), context_.ConnCommodity.get(),
                     context_.ConnMember.get(), cashIncome, rsvIncome, rsvRemain, computer, service,
                     rsvChange, cashPay, factCash);
    };

    if (type == context_.NormalUserTypeName || type == context_.LimitTmUserTypeName ||
        type == context_.StafferUserTypeName) {
        // Of these three types only the normal user pays the amounts of the request, with every
        // stored-value amount at 0. Package and staff accounts are settled with zeros, whatever
        // the request contains.
        const bool normal = type == context_.NormalUserTypeName;
        try {
            if (normal)
                pay(request.CashIncome.ToCY(), CY{0}, CY{0}, request.Computer.ToCY(),
                    request.Service.ToCY(), CY{0}, request.CashPay.ToCY(), request.FactCash.ToCY());
            else
                pay(CY{0}, CY{0}, CY{0}, CY{0}, CY{0}, CY{0}, CY{0}, CY{0});
        } catch (const com::ComError& error) {
            // A settlement refused before its shares committed leaves the account open.
            LogFailure("the check-out", request.UserID, error);
            return kNotAllowed;
        }
        // Not reached after a failed payment, so an unsettled account is never dropped from the
        // list.
        Users().Remove(request.UserID);
        return kDone;
    }

    // A stored-value member: the change of stored value and the points are booked with the
    // settlement's Member share, under its recovery record, so a check-out killed at any
    // moment and asked again (or finished at the restart) takes them once.
    const CY change = request.RsvChange.ToCY();
    // The one change that has no negative: refused, as any amount the stored value cannot take.
    if (change.int64 == std::numeric_limits<std::int64_t>::min()) return kNotAllowed;
    // Remembered because the new points are put on the account before the payment, while the
    // payment can still be refused.
    const LONG pointsBefore = user.GetMemberDot();
    try {
        // In the mode that counts points after consumption, the new total must be on the account
        // before Payment runs, as the settlement books the points from there. When DotAfter has no
        // value the account keeps its points.
        CMemberDotRule& points = frame_.MemberDotRule();
        if (points.Mode == CMemberDotRule::kModeAfterConsumption)
            if (const auto after = points.DotAfter(request.UserID, request.DotAmount.ToCY(),
                                                   CMemberDotRule::kModeAfterConsumption))
                user.PutMemberDot(*after);
        pay(request.CashIncome.ToCY(), request.RsvIncome.ToCY(), request.RsvRemain.ToCY(),
            request.Computer.ToCY(), request.Service.ToCY(), change, request.CashPay.ToCY(),
            request.FactCash.ToCY());
    } catch (const com::ComError& error) {
        LogFailure("the check-out", request.UserID, error);
        user.PutMemberDot(pointsBefore);  // the account stays open with the points it had
        return kNotAllowed;
    }
    Users().Remove(request.UserID);
    return kDone;
}

// Applies to an open account only. For any other number nothing is written and, as Handle sends no
// reply to this code, the cashier is not told.
void CashierRequests::UpdateRegisterInfo(const NetPacket& packet) {
    const requestbody::RegisterInfoDesk info = packet.Get<requestbody::RegisterInfoDesk>();
    const Ibus_UserCPtr user = User(info.UserID);
    if (!user) return;
    user.UpdateRegisterInfo(info.UserID, info.Name, info.CertificateType, info.CertificateID,
                            info.Company, info.Country, info.Detail, kRegistered,
                            context_.ConnControl.get());
    // After the database write, so the desk does not show the information as registered when the
    // write has failed.
    frame_.UpdateRegisterInfoRow(info.UserID, kRegistered);
}

void CashierRequests::MachineItem(NetPacket& packet) {
    // The cashier counts from 0 and the collection from 1. With 10 machines the positions 0 to 9
    // are valid, and position 0 reads item 1.
    const std::int32_t position = packet.Get<requestbody::MachineItemRequest>().Position;
    packet = NetPacket(CmdGetMachineItem);
    MachineStateRec record;
    // Preset to "nothing here" and cleared only once a machine has been read, so a position
    // outside the list still gets a reply, with Flag 1.
    record.Flag = 1;
    const Ibus_MachinesCPtr machines = Machines();
    if (position >= 0 && position < machines.GetCount()) {
        if (const auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetItem(position + 1))) {
            record.MachineID = Cut(machine.GetMachineID().utf8(), 16);
            record.UsedBy = Cut(machine.GetUsedBy().utf8(), 18);
            const bool inUse = !record.UsedBy.empty();
            // Combines the machine's own state with whether someone uses it: state 1 gives 3 when
            // used and 4 when free, any other state gives 1 when used and 2 when free.
            record.State = machine.GetState() == 1 ? (inUse ? 3 : 4) : (inUse ? 1 : 2);
            record.Flag = 0;
        }
    }
    record.Write(packet, MachineStateRec::StateOrder::Network);
}

// Checks the administrator's password and, when it is right, enrols the asking address as a
// cashier point. While the address is locked the answer is that of a wrong password, given without
// comparing or counting.
std::int16_t CashierRequests::AdminPswd(const NetPacket& packet, const std::string& host) {
    if (passwords_.Locked(host, timekeeping::Now())) return kWrongPassword;
    const std::int16_t answer = CheckPassword(
        host, packet.Get<requestbody::AdminPswd>().Password == context_.ServerSetting.AdminPswd);
    // The enrolment is tried only after a right password, as the left side of the && is tested
    // first. A list that cannot be written does not change the answer.
    if (answer == kDone && !EnrolCashierPoint(context_.GetCfgPath(), host)) {
        // The cashier is told it was released, and will be refused: the desk must know why.
        std::cerr << "Corvala: the cashier point " << host << " could not be enrolled in "
                  << context_.GetCfgPath() << "\n";
    }
    return answer;
}

// Status tells the cashier how to read the reply. Without an open account the amounts keep their
// defaults; a package or staff account has its amounts filled in like any other but is marked as
// fixed.
void CashierRequests::GetAdvPayment(NetPacket& packet) {
    const std::string number = packet.Get<requestbody::NumberRequest>().Number;
    packet = NetPacket(CmdGetAdvPayment);
    requestbody::AdvPaymentReply reply;
    reply.UserID = Cut(number, 15);
    const Ibus_UserCPtr user = User(number);
    if (!user) {
        reply.Status = kAdvNoUser;
        packet.Put(reply);
        return;
    }
    reply.Cash = Money(user.GetAdvPaymentCash());
    reply.Rsv = Money(user.GetAdvPaymentRsv());
    reply.TimerType = user.GetTimerType();
    const std::string type = user.GetUserType().utf8();
    reply.Status = type == context_.LimitTmUserTypeName || type == context_.StafferUserTypeName
                       ? kAdvFixedAccount
                       : kAdvFilled;
    packet.Put(reply);
}

// Adds cash, stored value and time to an open account. Amounts may be zero but not negative, and
// the same goes for the minutes.
std::int16_t CashierRequests::AddAdvPayment(const NetPacket& packet) {
    const requestbody::AddAdvPayment request = packet.Get<requestbody::AddAdvPayment>();
    const Ibus_UserCPtr user = User(request.UserID);
    if (!user) return kNoSuchMember;
    if (request.Cash.IsNegative() || request.Rsv.IsNegative() || request.Minutes < 0)
        return kNotAllowed;
    // In double on purpose: the span of two DATEs in days, to whole minutes toward zero.
    const double span = timekeeping::NowDate() - user.GetBeginTm();
    // The timer counts from the opening of the account, so the elapsed time is added to the
    // minutes bought: opened 90 minutes ago and 60 bought gives 150. The cast cuts toward zero,
    // and a span of 100 minutes can come out as 99.9999999; the small addition keeps it at 100 and
    // not 99. The sum is made in 64 bits so that the next line can still see a value too large.
    const std::int64_t timer =
        static_cast<std::int64_t>(span * 1440 + kMinuteRounding) + request.Minutes;
    if (timer > INT32_MAX) return kNotAllowed;  // it would wrap into a negative timer
    try {
        const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
        EventConnection connection(user.get(), IID_IUserEvent, sink.get());
        user.AddAdvPayment(static_cast<std::int32_t>(timer), request.TimerType, request.Cash.ToCY(),
                           request.Rsv.ToCY(), context_.ConnControl.get());
    } catch (const com::ComError& error) {
        LogFailure("the prepayment", request.UserID, error);
        return kNotAllowed;
    }
    return kDone;
}

// --- members ------------------------------------------------------------------------------

std::int16_t CashierRequests::AddMember(const NetPacket& packet) {
    const requestbody::MemberInfoRecord r = packet.Get<requestbody::MemberInfoRecord>();
    if (r.MemberID.empty() || r.RemainMoney.IsNegative()) return kNotAllowed;
    _Connection* memberDb = context_.ConnMember.get();
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    // Looked up before the transaction begins, so a number already taken is refused without
    // opening one. A count ADO cannot determine is -1, which also counts as taken.
    _RecordsetPtr existing = members.ListByQuery(r.MemberID, "", "", "", "", "", "", "", memberDb);
    if (existing && existing.GetRecordCount() != 0) return kMemberExists;

    const DutyStamp stamp = ReadDutyStamp(context_);
    const CY money = r.RemainMoney.ToCY();
    Bookings bookings(context_);
    try {
        // The installation's pub title, as the duty holds it cut to the column.
        members.Add(r.MemberID, r.MemberType, r.Name, r.CertificateType, r.CertificateID, r.Company,
                    r.Country, r.Detail, "", r.OpenDate, money, stamp.pubTitle, r.Remark, memberDb);
        // Only the history entry gets this copy. Cash income and the sale below keep the stamp
        // with the present time.
        DutyStamp opened = stamp;  // the history dates the opening as the record does
        opened.now = r.OpenDate;
        BookMemberHistory(context_, opened, r.MemberID, MemberEventOpened, money);
        BookCashIncome(context_, stamp, IncomeMemberStoredValue, r.MemberID, r.MemberType, money);
        BookRsvSale(context_, stamp, r.MemberID, RsvSaleOpening, money);
        // A time package is booked with its end and earns no points. Other types get points for
        // the opening amount only in the mode that grants them at a top-up.
        if (r.MemberType == context_.LimitTmUserTypeName) {
            BookTimePackage(context_, stamp, r.MemberID, r.EndTm);
        } else if (frame_.MemberDotRule().Mode == CMemberDotRule::kModeAtTopUp) {
            frame_.MemberDotRule().AddDot(r.MemberID, money, 0, CMemberDotRule::kModeAtTopUp);
        }
        // The last step on purpose: an error in any booking above leaves before it, and the
        // destructor then undoes what was held.
        bookings.Commit();
    } catch (const com::ComError& error) {
        LogFailure("the new member", r.MemberID, error);
        return kNotAllowed;
    }
    return kDone;
}

// Credits a paid amount plus its bonus to a member, either to the running account or to the stored
// value. With 100 paid and a bonus of 20, the member is credited 120, and sale and history show
// 120, while cash income and points are reckoned on the 100 paid.
std::int16_t CashierRequests::AddMemberRsv(const NetPacket& packet) {
    const requestbody::MemberAmount request = packet.Get<requestbody::MemberAmount>();
    const StoredMember member =
        ReadStoredMember(context_, request.MemberID, MemberRows::AtLeastOne);
    if (!member.Exists) return kNoSuchMember;
    if (member.MemberType == context_.LimitTmUserTypeName) return kWrongUserType;
    if (request.Amount.IsNegative()) return kNotAllowed;
    const CY amount = request.Amount.ToCY();
    // May be null, which means that no bonus is given.
    const CRsvLargressList* bonuses = frame_.RsvLargressList();
    // A sum beyond the amounts' range is refused, never wrapped.
    CY total{0}, takenBack{0};
    // The reverse amount is worked out here too, before anything is written, so that a later
    // put-back cannot fail on the arithmetic.
    try {
        const Money sum = request.Amount + Money(bonuses ? bonuses->GetLargress(amount) : CY{0});
        total = sum.ToCY();
        takenBack = (-sum).ToCY();
    } catch (const std::overflow_error&) {
        return kNotAllowed;
    }

    const Ibus_UserCPtr user = User(request.MemberID);
    const DutyStamp stamp = ReadDutyStamp(context_);
    _Connection* memberDb = context_.ConnMember.get();
    // Set once the credit has gone through. Without it, a failure of the credit itself would lead
    // to taking back money the member never received.
    bool credited = false;
    Bookings bookings(context_);
    try {
        // A logged-on member's stored value travels with the account until check-out.
        if (user)
            user.AddAdvPayment(-1, -1, CY{0}, total, context_.ConnControl.get());
        else
            CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                .AddMoney(request.MemberID, total, memberDb);
        credited = true;
        BookCashIncome(context_, stamp, IncomeMemberStoredValue, request.MemberID,
                       member.MemberType, amount);
        BookRsvSale(context_, stamp, request.MemberID, RsvSaleAdded, total);
        BookMemberHistory(context_, stamp, request.MemberID, MemberEventStoredValueAdded, total);
        CMemberDotRule& points = frame_.MemberDotRule();
        if (points.Mode == CMemberDotRule::kModeAtTopUp)
            points.AddDot(request.MemberID, amount, 1, CMemberDotRule::kModeAtTopUp);
        bookings.Commit();
    } catch (const com::ComError& error) {
        LogFailure("the top-up", request.MemberID, error);
        // Ended before any correction by hand, so the put-back does not run inside a transaction
        // about to be undone. Three cases follow: a credit to a running account is taken back by
        // hand, a credit to a held Member database went with the rollback, and one to a Member
        // database not held is taken back by hand.
        bookings.Rollback();
        // The account's prepayment is no row of the held databases: taken back by hand.
        if (credited && (user || !bookings.HoldsMember()))
            PutBack("the put-back of a top-up", request.MemberID, [&] {
                if (user)
                    user.AddAdvPayment(-1, -1, CY{0}, takenBack, context_.ConnControl.get());
                else
                    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                        .AddMoney(request.MemberID, takenBack, memberDb);
            });
        return kNotAllowed;
    }
    // Only a logged-on member has a row on the desk whose prepayment has changed.
    if (user) frame_.UpdateAdvPaymentRow(request.MemberID);
    return kDone;
}

// Sells a time-package member a new end of validity. Only members of that type are accepted, the
// reverse of AddMemberRsv and RsvToCash, which refuse them. An amount of zero is allowed.
std::int16_t CashierRequests::ExtendMemberLimitTm(const NetPacket& packet) {
    const requestbody::MemberExtension request = packet.Get<requestbody::MemberExtension>();
    const StoredMember member =
        ReadStoredMember(context_, request.MemberID, MemberRows::AtLeastOne);
    if (!member.Exists) return kNoSuchMember;
    if (member.MemberType != context_.LimitTmUserTypeName) return kWrongUserType;
    if (request.Amount.IsNegative()) return kNotAllowed;
    const CY amount = request.Amount.ToCY();
    const DutyStamp stamp = ReadDutyStamp(context_);
    _Connection* memberDb = context_.ConnMember.get();
    Bookings bookings(context_);
    try {
        BookMemberHistory(context_, stamp, request.MemberID, MemberEventValidityExtended, amount);
        BookCashIncome(context_, stamp, IncomeTimePackageSale, request.MemberID, member.MemberType,
                       amount);
        BookRsvSale(context_, stamp, request.MemberID, RsvSaleAdded, amount);
        CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .UpdateValidDate(request.MemberID, request.NewEnd, memberDb);
        // As the system books it: the amount paid goes to the member's stored value as well.
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .AddMoney(request.MemberID, amount, memberDb);
        bookings.Commit();
    } catch (const com::ComError& error) {
        LogFailure("the extension", request.MemberID, error);
        return kNotAllowed;
    }
    return kDone;
}

// Tests the member, the lock and the old password in that order, then stores the new one. An
// unknown number is answered before the password is looked at and does not count as a wrong
// answer.
std::int16_t CashierRequests::UpdateMemberPswd(const NetPacket& packet, const std::string& host) {
    const requestbody::MemberPswdChange request = packet.Get<requestbody::MemberPswdChange>();
    if (!ReadStoredMember(context_, request.MemberID, MemberRows::AtLeastOne).Exists)
        return kNoSuchMember;
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    _Connection* memberDb = context_.ConnMember.get();
    // The old password is a guess like any other.
    if (passwords_.Locked(host, timekeeping::Now())) return kWrongPassword;
    if (CheckPassword(host, members.GetPswd(request.MemberID, memberDb).utf8() == request.Old) !=
        kDone)
        return kWrongPassword;
    try {
        // The database comes before the running account: when the write is refused, the logged-on
        // member keeps the old password in both places.
        members.UpdatePswd(request.MemberID, request.New, memberDb);
    } catch (const com::ComError& error) {
        LogFailure("the password", request.MemberID, error);
        return kNotAllowed;
    }
    // A logged-on member's account has a password of its own in memory, which would go on
    // accepting the old one until check-out.
    if (const Ibus_UserCPtr user = User(request.MemberID)) user.PutPswd(request.New);
    return kDone;
}

// Shows the cashier whom a top-up would credit and how much the member has. On success Result is
// left at the value it starts with.
void CashierRequests::QueryMemberForRsv(NetPacket& packet) {
    const std::string number = packet.Get<requestbody::NumberRequest>().Number;
    packet = NetPacket(CmdQueryMemberForRsv);
    requestbody::MemberForRsvReply reply;
    const StoredMember member = ReadStoredMember(context_, number, MemberRows::AtLeastOne);
    if (!member.Exists) {
        reply.Result = kNoSuchMember;
        packet.Put(reply);
        return;
    }
    reply.Name = member.Name;
    reply.StoredValue = Money(member.RemainMoney);
    // Stored value taken along by a logged-on member sits on the account, so both parts are added:
    // 30 in the Member database and 50 on the account show as 80. AddMemberRsv credits the account
    // in the same situation.
    if (const Ibus_UserCPtr user = User(number))
        reply.StoredValue += Money(user.GetAdvPaymentRsv());
    packet.Put(reply);
}

void CashierRequests::GetMemberInfo(NetPacket& packet) {
    const std::string number = packet.Get<requestbody::NumberRequest>().Number;
    packet = NetPacket(CmdGetMemberInfo);
    requestbody::MemberInfoRecord record;
    const StoredMember member = ReadStoredMember(context_, number, MemberRows::ExactlyOne);
    if (!member.Exists) {
        // The record has no result field in use here: points of -1 are what marks the number as
        // unknown, with the other fields left at their defaults.
        record.MemberDot = kNoMemberDot;
        packet.Put(record);
        return;
    }
    // The cuts below fit each text to its width in the record, in GBK bytes. A name of 10 bytes
    // holds five Chinese characters.
    record.MemberID = Cut(member.MemberID, 12);
    record.MemberType = Cut(member.MemberType, 16);
    record.CertificateType = Cut(member.CertificateType, 2);
    record.CertificateID = Cut(member.CertificateID, 18);
    record.Name = Cut(member.Name, 10);
    record.Country = Cut(member.Country, 10);
    record.Detail = Cut(member.Detail, 10);
    record.Remark = Cut(member.Remark, 10);
    record.Company = Cut(member.Company, 14);
    record.OpenDate = member.OpenDate;
    record.RemainMoney = Money(member.RemainMoney);
    record.MemberDot = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                           .GetMemberDot(number, context_.ConnMember.get());
    packet.Put(record);
}

// Pays stored value out in cash. The conditions of QueryMemberForCash are tested again here,
// because the member may have logged on or spent something between the query and this request.
std::int16_t CashierRequests::RsvToCash(const NetPacket& packet) {
    if (context_.AllowRsvToCash == 0) return kNotAllowed;
    const requestbody::MemberAmount request = packet.Get<requestbody::MemberAmount>();
    const StoredMember member =
        ReadStoredMember(context_, request.MemberID, MemberRows::AtLeastOne);
    if (!member.Exists) return kNoSuchMember;
    if (member.MemberType == context_.LimitTmUserTypeName) return kWrongUserType;
    // Stored value is paid out only to a member who has checked out, and only what is there.
    if (User(request.MemberID)) return kMustCheckOut;
    // With 50 stored, 50 can be paid out, while 0, a negative amount and 50.01 are refused. The
    // amount is therefore positive from here on and can be negated for the booking.
    if (request.Amount <= Money() || request.Amount > Money(member.RemainMoney)) return kNotAllowed;

    const CY amount = request.Amount.ToCY();
    const DutyStamp stamp = ReadDutyStamp(context_);
    _Connection* memberDb = context_.ConnMember.get();
    Bookings bookings(context_);
    bool paidOut = false;
    try {
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .SubMoney(request.MemberID, amount, memberDb);
        // Marks that the stored value really went down, so that a failed subtraction is not
        // followed by giving money back.
        paidOut = true;
        BookMemberHistory(context_, stamp, request.MemberID, MemberEventCashWithdrawn, amount);
        // Money leaving the till is booked as negative income: paying out 20 is an income of -20,
        // while the history above keeps the positive amount.
        BookCashIncome(context_, stamp, IncomeMemberWithdrawal, request.MemberID, member.MemberType,
                       CY{-amount.int64});
        CMemberDotRule& points = frame_.MemberDotRule();
        // Where points are granted at a top-up, those belonging to the withdrawn amount are taken
        // off again.
        if (points.Mode == CMemberDotRule::kModeAtTopUp) points.SubDot(request.MemberID, amount);
        bookings.Commit();
    } catch (const com::ComError& error) {
        LogFailure("the withdrawal", request.MemberID, error);
        bookings.Rollback();
        // Unlike the top-up there is no running account to consider, as a logged-on member was
        // turned away above. Only a Member database without a transaction needs the amount put
        // back by hand.
        if (paidOut && !bookings.HoldsMember())
            PutBack("the put-back of a withdrawal", request.MemberID, [&] {
                CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
                    .AddMoney(request.MemberID, amount, memberDb);
            });
        return kNotAllowed;
    }
    return kDone;
}

// Sends the title and the names of the member types from the settings file, read anew at each
// request.
void CashierRequests::GetMemberTypes(NetPacket& packet) {
    packet = NetPacket(CmdGetMemberTypes);
    requestbody::MemberTypesReply reply;
    reply.PubTitle = Cut(context_.ServerSetting.PubTitle, 30);
    const CorvalaConfig file(context_.GetCfgPath());
    // Capped at the size of the reply's array, which the loop indexes directly. A count of zero or
    // less sends no types.
    const int count = std::min<int>(file.ReadInt("UserType", "Count", 0),
                                    static_cast<int>(requestbody::kMemberTypeEntries));
    for (int i = 0; i < count; ++i) {
        const std::string key = "UserType" + std::to_string(i);
        // An entry that cannot be read leaves its slot empty instead of moving the later ones up,
        // so a slot's position stays the type's number in the file.
        if (const auto item = file.ReadRecord<UserTypeItem>("UserType", key.c_str()))
            reply.Types[static_cast<std::size_t>(i)] = Cut(item->Name, 16);
    }
    packet.Put(reply);
}

// Checks a member's password for the cashier, under the same count and lock as the administrator's
// password and the password change.
void CashierRequests::QueryMemberForPswd(NetPacket& packet, const std::string& host) {
    const requestbody::MemberPswd request = packet.Get<requestbody::MemberPswd>();
    packet = NetPacket(CmdQueryMemberForPswd);
    requestbody::MemberForPswdReply reply;
    const StoredMember member =
        ReadStoredMember(context_, request.MemberID, MemberRows::AtLeastOne);
    if (!member.Exists) {
        reply.Result = kNoSuchMember;
        packet.Put(reply);
        return;
    }
    reply.Name = member.Name;
    // While the address is locked CheckPassword is not called: even the right password is answered
    // as wrong, and the attempt neither counts nor prolongs the lock.
    reply.Result = passwords_.Locked(host, timekeeping::Now())
                       ? kWrongPassword
                       : CheckPassword(host, member.Pswd == request.Password);
    packet.Put(reply);
}

// Tells the cashier what RsvToCash could pay out. A member who is logged on is told to check out
// first, and neither name nor balance is filled in for that answer, since part of the stored value
// may be on the running account.
void CashierRequests::QueryMemberForCash(NetPacket& packet) {
    const std::string number = packet.Get<requestbody::NumberRequest>().Number;
    packet = NetPacket(CmdQueryMemberForCash);
    requestbody::MemberForCashReply reply;
    const StoredMember member = ReadStoredMember(context_, number, MemberRows::AtLeastOne);
    if (!member.Exists) {
        reply.Result = kNoSuchMember;
    } else if (User(number)) {
        reply.Result = kMustCheckOut;
    } else {
        reply.Name = member.Name;
        reply.StoredValue = Money(member.RemainMoney);
    }
    packet.Put(reply);
}
