#include "AgentRequests.h"

#include <cstdlib>
#include <filesystem>

#include "Binding.h"
#include "CClientManager.h"
#include "CServerContext.h"
#include "DeskCalls.h"
#include "HarroletPtr.h"
#include "PellorinPtr.h"
#include "RequestBodies.h"
#include "RequestFrame.h"
#include "clock/clock.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"

namespace {

constexpr std::int16_t kNoCustomer = 5;
constexpr std::int16_t kFromClientPC = 2;
constexpr std::int16_t kInternet = 2;

// Results of 22.
constexpr std::int16_t kWrongPassword = 3;
constexpr std::int16_t kNoSuchUser = 5;
constexpr std::int16_t kSelfLogonRefused = 6;
constexpr std::int16_t kNoStoredValue = 7;
constexpr std::int16_t kMembershipExpired = 8;
constexpr std::int16_t kOpened = 0;  // not a reply: the account exists now

// Results of 23.
constexpr std::int16_t kChangeRefused = 1;
constexpr std::int16_t kChangedTooOften = 2;
constexpr std::int16_t kSameMode = 3;

struct MemberRecord {
    bool Exists = false;
    std::string MemberType;
    std::string Pswd;
    CY RemainMoney{0};
};

MemberRecord ReadMember(CServerContext& context, const std::string& memberID) {
    auto members = CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM);
    _RecordsetPtr rows = members.GetByMemberID(memberID, context.ConnMember.get());
    MemberRecord member;
    if (!rows || rows.GetRecordCount() != 1) return member;
    member.Exists = true;
    member.MemberType = TextOf(FieldOf(rows, "MemberType"));
    member.Pswd = TextOf(FieldOf(rows, "Pswd"));
    if (const com::Variant money = FieldOf(rows, "RemainMoney"); money.vt == VT_CY)
        member.RemainMoney = money.cyVal;
    return member;
}

}  // namespace

Ibus_UsersCPtr AgentRequests::Users() const {
    return InterfaceFrom<Ibus_UsersCPtr>(context_.NetPub.GetUsers());
}

Ibus_MachinesCPtr AgentRequests::Machines() const {
    return InterfaceFrom<Ibus_MachinesCPtr>(context_.NetPub.GetMachines());
}

bool AgentRequests::Handle(NetPacket& packet, const std::string& host,
                           const Ibus_MachineCPtr& machine) {
    const std::uint32_t cmd = packet.Cmd();
    switch (cmd) {
        case CmdGetPatch:
            GetPatch(packet);
            return true;
        case CmdGetClientSetting:
            packet = NetPacket(cmd);
            requestbody::WriteClientSettingReply(packet, context_.ClientSetting);
            return true;
        case CmdRegisterClient:
            RegisterClient(packet, host, machine);
            return true;
        case CmdLogon:
            Logon(packet, host, machine);
            return true;
        case CmdChangeUseMode: {
            const std::int16_t result = ChangeUseMode(requestbody::ReadUseMode(packet), machine);
            packet = NetPacket(cmd);
            requestbody::WriteShortReply(packet, result);
            return true;
        }
        case CmdGetUrlForbid:
            packet = NetPacket(cmd);
            requestbody::WriteUrlForbidReply(packet, context_.UrlForbid);
            return true;
        case CmdLogoff:
            Logoff(machine);
            return false;
        case CmdGetAutoCloseTm:
            packet = NetPacket(cmd);
            requestbody::WriteShortReply(packet, context_.AutoCloseTm);
            return true;
        default:
            return false;
    }
}

std::int32_t AgentRequests::PatchVersion(const std::string& path) {
    std::string title = std::filesystem::path(path).stem().string();
    title.erase(0, title.find_first_not_of("Patch_"));
    return static_cast<std::int32_t>(std::atoi(title.c_str()));
}

void AgentRequests::GetPatch(NetPacket& packet) {
    std::int32_t version = 0;
    const std::string& command = context_.ClientPatchPath;
    std::error_code error;
    if (!command.empty() && std::filesystem::is_regular_file(command, error))
        version = PatchVersion(command);
    packet = NetPacket(CmdGetPatch);
    requestbody::WritePatchReply(packet, 1, command, version);
}

void AgentRequests::RegisterClient(NetPacket& packet, const std::string& host,
                                   const Ibus_MachineCPtr& machine) {
    const requestbody::RegisterClient report = requestbody::ReadRegisterClient(packet);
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
        if (user) {
            reply.State = user.GetUseMode();
            reply.StartTime = context_.TimeUtil.GetTime(user.GetBeginTm());
        }
    }
    packet = NetPacket(CmdRegisterClient);
    requestbody::WriteRegisterClientReply(packet, reply);
    if (user) PollRunOut(host, user);
}

void AgentRequests::PollRunOut(const std::string& host, const Ibus_UserCPtr& user) {
    if (user.GetTimerType() != TimerRunOut) return;
    manager_.SendPoll(host, user.GetUseMode(), 1);
}

bool AgentRequests::LimitTmAllowedOn(const Ibus_MachineCPtr& machine) {
    return frame_.LimitTmMachineAllowed(context_.GetMachineTypeName(machine.GetMachineType())) != 0;
}

void AgentRequests::Logon(NetPacket& packet, const std::string& host,
                          const Ibus_MachineCPtr& machine) {
    const requestbody::Logon request = requestbody::ReadLogon(packet);
    packet = NetPacket(CmdLogon);

    Ibus_UserCPtr user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(request.Number));
    if (!user) {
        const std::int16_t refusal = OpenMemberAccount(request.Number, request.Password, machine);
        if (refusal != kOpened) {
            requestbody::WriteLogonReply(packet, refusal, 0);
            return;
        }
        user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(request.Number));
        if (!user) {
            requestbody::WriteLogonReply(packet, kNoSuchUser, 0);
            return;
        }
        frame_.AddUserRow(user);
    }

    const std::string oldMachineID = user.GetMachineID().utf8();
    Ibus_MachineCPtr oldMachine;
    if (!oldMachineID.empty())
        oldMachine = InterfaceFrom<Ibus_MachineCPtr>(Machines().GetByMachineID(oldMachineID));
    if (user.GetUserType().utf8() == context_.LimitTmUserTypeName && !LimitTmAllowedOn(machine)) {
        requestbody::WriteLogonReply(packet, kSelfLogonRefused, 0);
        return;
    }

    SHORT result = 0;
    {
        const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
        EventConnection connection(user.get(), IID_IUserEvent, sink.get());
        result = user.Logon(oldMachine.get(), machine.get(), request.Password,
                            context_.ConnControl.get());
    }
    const bool loggedOn = result == 1 || result == 2 || result == 4;
    requestbody::WriteLogonReply(packet, result,
                                 loggedOn ? context_.TimeUtil.GetTime(user.GetBeginTm()) : 0);
    PollRunOut(host, user);
}

std::int16_t AgentRequests::OpenMemberAccount(const std::string& number,
                                              const std::string& password,
                                              const Ibus_MachineCPtr& machine) {
    const MemberRecord member = ReadMember(context_, number);
    if (!member.Exists) return kNoSuchUser;
    const DATE now = timekeeping::NowDate();
    _Connection* control = context_.ConnControl.get();
    _Connection* memberDb = context_.ConnMember.get();

    if (member.MemberType == context_.LimitTmUserTypeName) {
        if (context_.AllowLimitTm == 0 || !LimitTmAllowedOn(machine) ||
            context_.ServerSetting.LimitTmMemberSelfLogon == 0 ||
            (context_.GCard && context_.GCard.GetAllowAutoLogon() == 0))
            return kSelfLogonRefused;
        auto limits = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
        const DATE validUntil = limits.GetValidRange(number, memberDb);
        if (now > validUntil) return kMembershipExpired;
        if (password != member.Pswd) return kWrongPassword;
        Users().AddLimitTmUser(number, member.MemberType, now, validUntil, control, memberDb);
        return kOpened;
    }

    if (context_.ServerSetting.RsvMemberSelfLogon == 0) return kSelfLogonRefused;
    if (member.RemainMoney.int64 <= 0) return kNoStoredValue;
    if (password != member.Pswd) return kWrongPassword;
    const CY least = context_.PriceStandard.CalcComputerConsumeInMem(
        member.MemberType, machine.GetMachineType(), kInternet, 0.0, 0.0);
    if (member.RemainMoney.int64 < least.int64) return kNoStoredValue;
    Users().AddMemberUser(number, member.MemberType, now, 0, 2, CY{0}, member.RemainMoney,
                          kInternet, context_.CurDuty.get(), control, memberDb);
    return kOpened;
}

std::int16_t AgentRequests::ChangeUseMode(std::int16_t requested, const Ibus_MachineCPtr& machine) {
    if (context_.ServerSetting.AllowChangeUseMode == 0) return kChangeRefused;
    const auto user = InterfaceFrom<Ibus_UserCPtr>(Users().GetByUserID(machine.GetUsedBy().utf8()));
    if (!user) return kChangeRefused;
    if (user.GetUseModeChangedNum() >= context_.ServerSetting.MaxUseModeChanges)
        return kChangedTooOften;
    if (requested == user.GetUseMode()) return kSameMode;
    const com::ComPtr<IUnknown> sink = frame_.NewUserEventSink();
    EventConnection connection(user.get(), IID_IUserEvent, sink.get());
    return user.ChangeUseMode(requested, machine.get(), kFromClientPC, context_.ConnControl.get());
}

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
