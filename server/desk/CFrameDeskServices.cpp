#include "CFrameDeskServices.h"

#include <cstring>

#include "CServerContext.h"
#include "CUserListModel.h"
#include "CUserRowEventSink.h"
#include "ContextServices.h"
#include "DeskCalls.h"
#include "FrameServices.h"
#include "Workers.h"
#include "common_members/CMemberDotRule.h"
#include "text/gbk.h"

namespace {

constexpr std::int32_t kCmdGASoftRegisterInfo = 48;

void Slot(std::array<unsigned char, 152>& body, std::size_t offset, std::size_t size,
          const std::string& utf8) {
    // A text without a GBK code is sent empty, never as raw UTF-8.
    const std::string gbk = text::TryGbkFromUtf8(utf8).value_or(std::string());
    text::WriteSlot(reinterpret_cast<char*>(body.data() + offset), size, gbk);
}

}  // namespace

std::optional<std::array<unsigned char, 152>> RegisterInfoGASoftBody(CServerContext& context,
                                                                     const std::string& machineID) {
    auto machines = InterfaceFrom<Ibus_MachinesCPtr>(context.NetPub.GetMachines());
    auto machine = InterfaceFrom<Ibus_MachineCPtr>(machines.GetByMachineID(machineID));
    if (!machine) return std::nullopt;
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    Ibus_UserCPtr user;
    for (LONG i = 1; i <= users.GetCount() && !user; ++i) {
        auto candidate = InterfaceFrom<Ibus_UserCPtr>(users.GetItem(i));
        if (candidate && candidate.GetMachineID().utf8() == machineID) user = candidate;
    }
    if (!user) return std::nullopt;
    std::array<unsigned char, 152> body{};
    const std::uint32_t address = IPAddrToNum(machine.GetIPAddr().utf8());
    for (int i = 0; i < 4; ++i) body[i] = static_cast<unsigned char>(address >> (8 * i));
    const std::string userID = user.GetUserID().utf8();
    Slot(body, 4, 11, userID);
    auto records = user.GetRegisterInfo(userID, context.ConnControl.get());
    if (records && records.GetRecordCount() == 1) {
        Slot(body, 15, 3, TextOf(FieldOf(records, "CertificateType")));
        Slot(body, 18, 19, TextOf(FieldOf(records, "CertificateID")));
        Slot(body, 37, 31, TextOf(FieldOf(records, "Name")));
        Slot(body, 68, 31, TextOf(FieldOf(records, "Company")));
        Slot(body, 99, 21, TextOf(FieldOf(records, "Country")));
        Slot(body, 120, 32, TextOf(FieldOf(records, "Detail")));
    }
    return body;
}

CFrameDeskServices::CFrameDeskServices(CServerContext& context, CUserListModel& model,
                                       CMemberDotRule& dotRule, ClientManagerService* clientManager)
    : context_(context), model_(model), dotRule_(dotRule), clientManager_(clientManager) {}

void CFrameDeskServices::AddUser(const Ibus_UserCPtr& user) { model_.AddUser(user); }

void CFrameDeskServices::RefreshUser(const std::string& userID) { model_.RefreshUser(userID); }

com::ComPtr<IUnknown> CFrameDeskServices::MakeUserEventSink() {
    return com::ComPtr<IUnknown>(
        static_cast<IUserEvent*>(new CUserRowEventSink(model_, clientManager_)));
}

void CFrameDeskServices::ToRegister(const std::string& machineID) {
    if (clientManager_) clientManager_->OnToRegister(machineID);
}

void CFrameDeskServices::SendRegisterInfoToGASoft(const std::string& machineID) {
    if (!clientManager_ || context_.GASoftIPAddr.empty()) return;
    const auto body = RegisterInfoGASoftBody(context_, machineID);
    if (!body) return;
    clientManager_->SendCommand(kCmdGASoftRegisterInfo, context_.GASoftIPAddr, body->data(),
                                body->size());
}

CY CFrameDeskServices::CalcMemberCharge(std::int32_t memberDot, const std::string& userType,
                                        CY charge) {
    return dotRule_.CalcCharge(memberDot, userType, charge);
}

void CFrameDeskServices::AddDotAfterConsumption(const std::string& memberID, CY amount) {
    if (dotRule_.Mode == CMemberDotRule::kModeAfterConsumption)
        dotRule_.AddDot(memberID, amount, 0, CMemberDotRule::kModeAfterConsumption);
}

void CFrameDeskServices::SpeakAmount(std::int32_t cents) { StartSpeakAmount(cents); }
