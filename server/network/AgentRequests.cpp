/*
 * Answers the requests a client PC sends about itself and the customer sitting at it:
 * registration, logon, use mode, charges, password change and self check-out. Handle() picks the
 * method by command; a method that answers replaces the request packet with the reply. Accounts in
 * use come from Users(), while a number without an open account is looked up among the stored
 * members and opened by Logon(). Checking out and showing the charge share ChargeMember(), and the
 * password checks share one lock kept in passwords_.
 */
#include "AgentRequests.h"

#include <cstdlib>
#include <filesystem>

#include "CClientManager.h"
#include "CServerContext.h"
#include "CashierRequests.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "PellorinPtr.h"
#include "RequestFrame.h"
#include "StoredMember.h"
#include "TessalyPtr.h"
#include "Workers.h"
#include "clock/clock.h"
#include "common_binding/Binding.h"
#include "common_members/CMemberDotRule.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_net/RequestBodies.h"
#include "common_net/RequestResults.h"

// The server passes the user object's own results on: their numbers are the wire's.
static_assert(logon::LogonLocalNetwork == ::LogonLocalNetwork &&
              logon::LogonInternet == ::LogonInternet &&
              logon::LogonWrongPassword == ::LogonWrongPassword &&
              logon::LogonMustRegister == ::LogonMustRegister);
static_assert(usemode::UseModeChanged == ::UseModeChanged &&
              usemode::UseModeChangedMustRegister == ::UseModeChangedMustRegister &&
              usemode::UseModeLocalNetwork == ::UseModeLocalNetwork &&
              usemode::UseModeInternet == ::UseModeInternet);

namespace {

constexpr std::int16_t kNoCustomer = 5;
constexpr std::int16_t kFromClientPC = 2;
constexpr std::int16_t kOpened = 0;  // not a reply: the account exists now

constexpr std::int16_t kRegisterWaiting = 3;
constexpr int kRegisteredPrompt = 801;

}  // namespace

Ibus_UsersCPtr AgentRequests::Users() const {
    return InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
}

Ibus_MachinesCPtr AgentRequests::Machines() const {
    return InterfaceFrom<Ibus_MachinesCPtr>(context_.NetPub.GetMachines());
}

// Returns true when the packet now holds a reply, and false when there is none: for the two
// commands that are carried out silently and for a command not known here. The same packet carries
// request and reply, so whatever is needed from the request must be read before the packet is
// replaced.
bool AgentRequests::Handle(NetPacket& packet, const std::string& host,
                           const Ibus_MachineCPtr& machine) {
    const std::uint32_t cmd = packet.Cmd();
    switch (cmd) {
        case CmdGetPatch:
            GetPatch(packet);
            return true;
        case CmdGetClientSetting:
            packet = NetPacket(cmd);
            packet.Put(context_.ClientSetting);
            return true;
        case CmdRegisterClient:
            RegisterClient(packet, host, machine);
            return true;
        case CmdLogon:
            Logon(packet, host, machine);
            return true;
        case CmdChangeUseMode: {
            // The mode is taken out of the request here, before the next statement overwrites the
            // packet.
            const std::int16_t result =
                ChangeUseMode(packet.Get<requestbody::UseMode>().Mode, machine);
            packet = NetPacket(cmd);
            packet.Put(requestbody::ShortReply{result});
            return true;
        }
        case CmdSubmitRegisterInfo:
            SubmitRegisterInfo(packet, machine);
            return false;
        case CmdSelfCheckOut: {
            const std::int16_t result = SelfCheckOut(machine);
            packet = NetPacket(cmd);
            packet.Put(requestbody::ShortReply{result});
            return true;
        }
        case CmdChangeMemberPswd: {
            const std::int16_t result = ChangeMemberPswd(packet, machine);
            packet = NetPacket(cmd);
            packet.Put(requestbody::ShortReply{result});
            return true;
        }
        case CmdGetConsumeInfo:
            GetConsumeInfo(packet, machine);
            return true;
        case CmdGetUrlForbid:
            packet = NetPacket(cmd);
            packet.Put(context_.UrlForbid);
            return true;
        case CmdLogoff:
            Logoff(machine);
            return false;
        case CmdGetAutoCloseTm:
            packet = NetPacket(cmd);
            packet.Put(requestbody::ShortReply{context_.AutoCloseTm});
            return true;
        default:
            return false;
    }
}

// Drops the leading characters that belong to the set P, a, t, c, h and underscore, then reads the
// number that follows: "Patch_12.exe" has the stem "Patch_12" and gives 12. A name with no digits
// after that run gives 0.
std::int32_t AgentRequests::PatchVersion(const std::string& path) {
    std::string title = std::filesystem::path(path).stem().string();
    title.erase(0, title.find_first_not_of("Patch_"));
    return static_cast<std::int32_t>(std::atoi(title.c_str()));
}

void AgentRequests::GetPatch(NetPacket& packet) {
    std::int32_t version = 0;
    const std::string& command = context_.ClientPatchPath;
    std::error_code error;
    // The overload with an error code does not throw on a path that cannot be examined; the
    // version then stays 0, and the reply still carries the configured path.
    if (!command.empty() && std::filesystem::is_regular_file(command, error))
        version = PatchVersion(command);
    packet = NetPacket(CmdGetPatch);
    packet.Put(requestbody::PatchReply{1, command, version});
}

// Stores what the PC reports in the machine object first, then in the manager, and only then has
// the diagrams notified, so that they find the new values. The reply tells the PC who is using it.
void AgentRequests::RegisterClient(NetPacket& packet, const std::string& host,
                                   const Ibus_MachineCPtr& machine) {
    const requestbody::RegisterClient report = packet.Get<requestbody::RegisterClient>();
    const std::string machineID = machine.GetMachineID().utf8();
    machine.PutProcessNum(report.ProcessNum);
    machine.PutFreeDskC(report.FreeDskC);
    machine.PutState(2);
    manager_.UpdateMachineState(machineID, 2, report.ProcessNum, report.FreeDskC);
    manager_.NotifyDiagrams(machineID);

    requestbody::RegisterClientReply reply;
    reply.PubTitle = context_.ServerSetting.PubTitle;
    reply.ServerClock = static_cast<std::int32_t>(timekeeping::Now());
    const std::string usedBy = machine.GetUsedBy().utf8();
    Ibus_UserCPtr user;
    if (!usedBy.empty()) {
        reply.UserID = usedBy;
        user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(usedBy));
        // If the machine names a customer whose account is not open, the reply has the number but
        // keeps its default state and start time, and no poll is prepared.
        if (user) {
            reply.State = user.GetUseMode();
            reply.StartTime = context_.TimeUtil.GetTime(user.GetBeginTm());
        }
    }
    packet = NetPacket(CmdRegisterClient);
    packet.Put(reply);
    if (user) PollRunOut(host, user);
}

// Leaves a poll in afterReply_ for an account whose timer has run out, instead of sending it while
// the reply is still being built. The host and the use mode are copied into the closure; the
// manager is held by reference and must outlive it. A later assignment replaces the poll that was
// waiting.
void AgentRequests::PollRunOut(const std::string& host, const Ibus_UserCPtr& user) {
    if (user.GetTimerType() != TimerRunOut) return;
    afterReply_ = [&manager = manager_, host, useMode = user.GetUseMode()] {
        manager.SendPoll(host, useMode, 1);
    };
}

bool AgentRequests::LimitTmAllowedOn(const Ibus_MachineCPtr& machine) {
    return frame_.LimitTmMachineAllowed(context_.GetMachineTypeName(machine.GetMachineType())) != 0;
}

// Logs a customer on in two stages: find the open account, or open one from the stored member, and
// then log that account on to this machine. Each refusal puts its own code into the reply with a
// start time of 0.
void AgentRequests::Logon(NetPacket& packet, const std::string& host,
                          const Ibus_MachineCPtr& machine) {
    const requestbody::Logon request = packet.Get<requestbody::Logon>();
    packet = NetPacket(CmdLogon);

    Ibus_UserCPtr user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(request.Number));
    if (!user) {
        const std::int16_t refusal = OpenMemberAccount(request.Number, request.Password, machine);
        if (refusal != kOpened) {
            packet.Put(requestbody::LogonReply{refusal, 0});
            return;
        }
        // OpenMemberAccount() returns only a code, so the new account is fetched from the
        // collection. It is in the frame's list from here on, even if a later check refuses the
        // logon.
        user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(request.Number));
        if (!user) {
            packet.Put(requestbody::LogonReply{logon::LogonNoSuchUser, 0});
            return;
        }
        frame_.AddUserRow(user);
    }

    // An account that is not on any machine leaves oldMachine null, and the null is passed on to
    // Logon() below.
    const std::string oldMachineID = user.GetMachineID().utf8();
    Ibus_MachineCPtr oldMachine;
    if (!oldMachineID.empty())
        oldMachine = InterfaceFrom<Ibus_MachineCPtr>(Machines().GetByMachineID(oldMachineID));
    if (user.GetUserType().utf8() == context_.LimitTmUserTypeName && !LimitTmAllowedOn(machine)) {
        packet.Put(requestbody::LogonReply{logon::LogonSelfRefused, 0});
        return;
    }

    // Needed for an account that was open already, since OpenMemberAccount() and its password
    // check were passed over. A locked number gets the same answer as a wrong password.
    if (PasswordBlocked(request.Number)) {
        packet.Put(requestbody::LogonReply{logon::LogonWrongPassword, 0});
        return;
    }
    SHORT result = 0;
    {
        // The connection lives only for this block, so the frame's sink is attached to the account
        // just around the call that may raise events.
        const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
        EventConnection connection(user.get(), IID_IUserEvent, sink.get());
        result = user.Logon(oldMachine.get(), machine.get(), request.Password,
                            context_.ConnControl.get());
    }
    // Here the user object compares the password itself, so a failure has to be counted by hand;
    // PasswordRight() does its own counting.
    if (result == logon::LogonWrongPassword) PasswordWrong(request.Number);
    const bool loggedOn = logon::LoggedOn(result);
    packet.Put(requestbody::LogonReply{
        result, loggedOn ? context_.TimeUtil.GetTime(user.GetBeginTm()) : 0});
    PollRunOut(host, user);
}

// Opens an account for a stored member and returns kOpened, or the code of the first check that
// fails. Time-package members and members with stored money follow separate rules. In both
// branches the checks ahead of the password do not count as wrong attempts, and nothing is added
// to Users() until every check has passed.
std::int16_t AgentRequests::OpenMemberAccount(const std::string& number,
                                              const std::string& password,
                                              const Ibus_MachineCPtr& machine) {
    const StoredMember member = ReadStoredMember(context_, number, MemberRows::ExactlyOne);
    if (!member.Exists) return logon::LogonNoSuchUser;
    const DATE now = timekeeping::NowDate();
    _Connection* control = context_.ConnControl.get();
    _Connection* memberDb = context_.ConnMember.get();

    if (member.MemberType == context_.LimitTmUserTypeName) {
        // The card setting takes part only when context_.GCard is present; without it the other
        // three conditions decide.
        if (context_.AllowLimitTm == 0 || !LimitTmAllowedOn(machine) ||
            context_.ServerSetting.LimitTmMemberSelfLogon == 0 ||
            (context_.GCard && context_.GCard.GetAllowAutoLogon() == 0))
            return logon::LogonSelfRefused;
        auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
        const DATE validUntil = limits.GetValidRange(number, memberDb);
        // The comparison is strict, so a logon at the very moment of validUntil is still accepted.
        if (now > validUntil) return logon::LogonMembershipExpired;
        if (!PasswordRight(number, password, member.Pswd)) return logon::LogonWrongPassword;
        Users().AddLimitTmUser(number, member.MemberType, now, validUntil, control, memberDb);
        return kOpened;
    }

    if (context_.ServerSetting.RsvMemberSelfLogon == 0) return logon::LogonSelfRefused;
    if (member.RemainMoney.int64 <= 0) return logon::LogonNoStoredValue;
    if (!PasswordRight(number, password, member.Pswd)) return logon::LogonWrongPassword;
    // The price for zero time used is the least the member must be able to pay. If it comes to
    // 2.00 (20000), a member with 1.50 (15000) is refused and one with exactly 2.00 is let in.
    const CY least = context_.PriceStandard.CalcComputerConsumeInMem(
        member.MemberType, machine.GetMachineType(), usemode::UseModeInternet, 0.0, 0.0);
    if (member.RemainMoney.int64 < least.int64) return logon::LogonNoStoredValue;
    Users().AddMemberUser(number, member.MemberType, now, 0, 2, CY{0}, member.RemainMoney,
                          usemode::UseModeInternet, context_.CurDuty.get(), control, memberDb);
    return kOpened;
}

std::int16_t AgentRequests::ChangeUseMode(std::int16_t requested, const Ibus_MachineCPtr& machine) {
    if (context_.ServerSetting.AllowChangeUseMode == 0) return usemode::UseModeChangeRefused;
    // A mode no PC knows is refused like a change that is not allowed.
    if (requested != usemode::UseModeLocalNetwork && requested != usemode::UseModeInternet)
        return usemode::UseModeChangeRefused;
    const auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(machine.GetUsedBy().utf8()));
    if (!user) return usemode::UseModeChangeRefused;
    // With a maximum of 3, the fourth request is refused. This stands before the comparison with
    // the current mode, so a customer at the limit hears "too often" even when asking for the mode
    // already in use.
    if (user.GetUseModeChangedNum() >= context_.ServerSetting.MaxUseModeChanges)
        return usemode::UseModeChangedTooOften;
    if (requested == user.GetUseMode()) return usemode::UseModeSame;
    const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
    EventConnection connection(user.get(), IID_IUserEvent, sink.get());
    return user.ChangeUseMode(requested, machine.get(), kFromClientPC, context_.ConnControl.get());
}

// Undoes the link between account and machine on both sides, then in the manager and the frame.
// The account is neither charged nor removed, so the customer can log on elsewhere. If no account
// is found, the machine is still released and the user number stays empty.
void AgentRequests::Logoff(const Ibus_MachineCPtr& machine) {
    const std::string machineID = machine.GetMachineID().utf8();
    std::string userID;
    if (const auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByMachineID(machineID))) {
        userID = user.GetUserID().utf8();
        user.PutMachineID("");
    }
    machine.PutUsedBy("");
    manager_.UpdateUserOfMachine(machineID, "");
    frame_.UpdateMachineOfUser(userID, "");
}

// Finds the customer through the machine's own UsedBy mark. The result is null both for an idle
// machine and for a number without an open account, and callers must test for it.
Ibus_UserCPtr AgentRequests::Customer(const Ibus_MachineCPtr& machine) const {
    const std::string usedBy = machine.GetUsedBy().utf8();
    if (usedBy.empty()) return {};
    return InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(usedBy));
}

void AgentRequests::SubmitRegisterInfo(const NetPacket& packet, const Ibus_MachineCPtr& machine) {
    const requestbody::RegisterInfoClient info = packet.Get<requestbody::RegisterInfoClient>();
    const auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByMachineID(machine.GetMachineID()));
    // The command has no reply, so details from a machine without an account are dropped without a
    // word to the PC.
    if (!user) return;
    const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
    EventConnection connection(user.get(), IID_IUserEvent, sink.get());
    user.UpdateRegisterInfo(user.GetUserID(), info.Name, info.CertificateType, info.CertificateID,
                            info.Company, info.Country, info.Detail, kRegisterWaiting,
                            context_.ConnControl.get());
    PlaySoundFileAsync(kRegisteredPrompt);
}

// Works out what the customer owes at this moment without booking it. The computer charge goes
// through the points rule and is then rounded to the member precision; the service charge is added
// only in CalcPayment(), which splits the total. Raw keeps the charge before discount and rounding
// because points are earned on that amount.
AgentRequests::MemberCharge AgentRequests::ChargeMember(const Ibus_UserCPtr& user,
                                                        const Ibus_MachineCPtr& machine) {
    const Ibus_PriceStandardCPtr& price = context_.PriceStandard;
    MemberCharge charge;
    charge.Raw = user.CalcComputerConsume(price.get(), machine.GetMachineType(),
                                          timekeeping::NowDate(), context_.ConnControl.get());
    charge.Service = user.CalcServiceConsume(context_.ConnControl.get());
    charge.Charge = frame_.MemberDotRule().CalcCharge(user.GetMemberDot(),
                                                      user.GetUserType().utf8(), charge.Raw);
    charge.Charge = context_.CurrencyUtil.GetResultCY(
        charge.Charge, price.GetPrecisionDegreeMember(), price.GetCarryAmount());
    charge.Payment = PaymentDataOf(user.CalcPayment(0, charge.Charge, charge.Service, CY{0}));
    return charge;
}

// Closes the account of a member at the member's own request. The account must belong to exactly
// one stored member. Remove() comes after Payment(), so an exception from the payment leaves the
// account open in Users().
std::int16_t AgentRequests::SelfCheckOut(const Ibus_MachineCPtr& machine) {
    if (context_.ServerSetting.RsvMemberSelfCheckOut == 0) return selfcheckout::kRefused;
    const Ibus_UserCPtr user = Customer(machine);
    if (!user) return selfcheckout::kNoCustomer;
    const std::string userID = user.GetUserID().utf8();
    if (!ReadStoredMember(context_, userID, MemberRows::ExactlyOne).Exists)
        return selfcheckout::kNotAMember;

    const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
    if (user.GetUserType().utf8() == context_.LimitTmUserTypeName) {
        {
            EventConnection connection(user.get(), IID_IUserEvent, sink.get());
            // A time package is settled with every amount at zero, so neither a charge nor new
            // points are worked out for it.
            user.Payment(context_.CurDuty.get(), context_.ConnControl.get(),
                         context_.ConnBusiness.get(), context_.ConnCommodity.get(),
                         context_.ConnMember.get(), CY{0}, CY{0}, CY{0}, CY{0}, CY{0}, CY{0}, CY{0},
                         CY{0});
        }
        Users().Remove(userID);
        return selfcheckout::kCheckedOut;
    }

    const MemberCharge charge = ChargeMember(user, machine);
    const CY rsvPay = charge.Payment.GetRsvPay();
    const CY cashPay = charge.Payment.GetCashPay();
    // The stored value and the points move with the payment's Member share.
    CMemberDotRule& points = frame_.MemberDotRule();
    // The new points must be on the user object before Payment() runs, since the payment is what
    // carries them to the member. When DotAfter() has no value to give, the old points stay.
    if (points.Mode == CMemberDotRule::kModeAfterConsumption)
        if (const auto after =
                points.DotAfter(userID, charge.Raw, CMemberDotRule::kModeAfterConsumption))
            user.PutMemberDot(*after);
    {
        EventConnection connection(user.get(), IID_IUserEvent, sink.get());
        user.Payment(context_.CurDuty.get(), context_.ConnControl.get(),
                     context_.ConnBusiness.get(), context_.ConnCommodity.get(),
                     context_.ConnMember.get(), charge.Payment.GetCashIncome(),
                     charge.Payment.GetRsvIncome(), CY{0}, charge.Charge, charge.Service, rsvPay,
                     cashPay, cashPay);
    }
    Users().Remove(userID);
    return selfcheckout::kCheckedOut;
}

std::int16_t AgentRequests::ChangeMemberPswd(const NetPacket& packet,
                                             const Ibus_MachineCPtr& machine) {
    const requestbody::MemberPasswords passwords = packet.Get<requestbody::MemberPasswords>();
    // The member is taken from the machine and not from the packet, so a PC can change only the
    // password of the customer using it.
    const std::string memberID = machine.GetUsedBy().utf8();
    if (memberID.empty() || !ReadStoredMember(context_, memberID, MemberRows::ExactlyOne).Exists)
        return memberpswd::kNotAMember;
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    // The old password counts towards the same lock as a logon. While the number is locked, even
    // the right old password is answered with kOldPasswordWrong.
    if (!PasswordRight(memberID, passwords.Old,
                       members.GetPswd(memberID, context_.ConnMember.get()).utf8()))
        return memberpswd::kOldPasswordWrong;
    // The member table goes first: if it refuses the new password, the method returns before the
    // open account is touched, and both keep the old one.
    try {
        members.UpdatePswd(memberID, passwords.New, context_.ConnMember.get());
    } catch (const com::ComError&) {
        return memberpswd::kRefused;
    }
    // The open account's row too: a restart reads the password from there.
    if (const auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(memberID))) {
        user.PutPswd(passwords.New);
        CreateForCall<Idb_UserPropCPtr>(CLSID_db_UserPropC)
            .UpdateLogon(memberID, passwords.New, user.GetMachineID(), user.GetPriceChanged(),
                         context_.ConnControl.get());
    }
    return memberpswd::kChanged;
}

namespace {

// Account numbers are compared without regard to case, as the tables do.
std::string AccountKey(const std::string& account) {
    // Only the ASCII letters a to z are changed, so "ab12" becomes "AB12" and the bytes of other
    // UTF-8 characters stay as they are.
    std::string key = account;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

}  // namespace

// Both this and PasswordWrong() go through AccountKey(), so attempts on "ab12" and "AB12" add up
// on one lock.
bool AgentRequests::PasswordBlocked(const std::string& account) {
    return passwords_.Locked(AccountKey(account), timekeeping::Now());
}

void AgentRequests::PasswordWrong(const std::string& account) {
    passwords_.Wrong(AccountKey(account), timekeeping::Now());
}

// A locked account fails before the comparison, and that attempt is not counted again. The
// passwords are compared exactly, with case.
bool AgentRequests::PasswordRight(const std::string& account, const std::string& given,
                                  const std::string& stored) {
    if (PasswordBlocked(account)) return false;
    if (given == stored) return true;
    PasswordWrong(account);
    return false;
}

// Shows what a check-out would cost now. It reads the same ChargeMember() as SelfCheckOut() but
// calls no Payment() and sets nothing on the user, so it can be asked repeatedly.
void AgentRequests::GetConsumeInfo(NetPacket& packet, const Ibus_MachineCPtr& machine) {
    packet = NetPacket(CmdGetConsumeInfo);
    requestbody::ConsumeInfo info;
    const Ibus_UserCPtr user = Customer(machine);
    if (!user) {
        info.Status = consumeinfo::kNoCustomer;
        packet.Put(info);
        return;
    }
    const std::string userID = user.GetUserID().utf8();
    if (!ReadStoredMember(context_, userID, MemberRows::ExactlyOne).Exists) {
        info.Status = consumeinfo::kNotAMember;
        packet.Put(info);
        return;
    }
    info.BeginTm = user.GetBeginTm();
    const MemberCharge charge = ChargeMember(user, machine);
    info.UsageFee = Money(charge.Charge);
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    // The stored money minus the part this payment would take from it: 30.00 less 12.50 leaves
    // 17.50. A negative result is shown as zero.
    const Money left = Money(members.GetMoney(userID, context_.ConnMember.get())) -
                       Money(charge.Payment.GetRsvPay());
    info.RsvLeft = left.IsNegative() ? Money() : left;
    info.CashDue = Money(charge.Payment.GetCashPay());

    const CMemberDotRule& rule = frame_.MemberDotRule();
    // Adds the points this session would earn to those already held, so the level shown is the one
    // reached by checking out now.
    const std::int32_t points = user.GetMemberDot() + rule.CalcDot(charge.Raw);
    const std::string userType = user.GetUserType().utf8();
    if (const MemberDotRate* rate = rule.FindRate(userType, points)) {
        std::string extra;
        // Free points run from FirstDot for FreeDot points. With 100 and 20, a member at 110 has
        // 10 left; at 120 the text still appears with 0, and at 121 the result is -1 and it is
        // left out.
        const std::int32_t freeLeft = rate->FirstDot + rate->FreeDot - points;
        if (freeLeft >= 0 && rule.Mode == CMemberDotRule::kModeAfterConsumption)
            extra = "您现在正在享受免费消费\n免费点数剩余：" + std::to_string(freeLeft);
        info.Points = "当前积点：" + std::to_string(points) + "\n会员等级：" + rate->Name +
                      "\n享受折扣：" + std::to_string(rate->Discount) + "%\n" + extra;
    } else {
        info.Points = "该会员没有积点定义";
    }
    info.Status = consumeinfo::kFilled;
    packet.Put(info);
}
