/*
 * Passes each desk request on to the object that handles it: the user list model, the points rule,
 * the client manager or the voice worker. It keeps references and a plain pointer and deletes none
 * of them, so they must outlive it. The client manager may be null, and the two methods that send
 * through it then do nothing.
 */
#include "CFrameDeskServices.h"

#include "CServerContext.h"
#include "CUserEventSink.h"
#include "CUserListModel.h"
#include "FrameServices.h"
#include "MonitorBodies.h"
#include "Workers.h"
#include "common_members/CMemberDotRule.h"

namespace {

constexpr std::int32_t kCmdGASoftRegisterInfo = 48;

}  // namespace

CFrameDeskServices::CFrameDeskServices(CServerContext& context, CUserListModel& model,
                                       CMemberDotRule& dotRule, ClientManagerService* clientManager)
    : context_(context), model_(model), dotRule_(dotRule), clientManager_(clientManager) {}

void CFrameDeskServices::AddUser(const Ibus_UserCPtr& user) { model_.AddUser(user); }

void CFrameDeskServices::RefreshUser(const std::string& userID) { model_.RefreshUser(userID); }

com::ComPtr<IUnknown> CFrameDeskServices::MakeUserEventSink() {
    // The cast names the interface whose pointer is handed out as IUnknown. The sink receives the
    // client manager pointer as it is, null included.
    return com::ComPtr<IUnknown>(
        static_cast<IUserEvent*>(new CUserEventSink(model_, clientManager_)));
}

void CFrameDeskServices::ToRegister(const std::string& machineID) {
    if (clientManager_) clientManager_->OnToRegister(machineID);
}

void CFrameDeskServices::SendRegisterInfoToGASoft(const std::string& machineID) {
    // Nothing is sent without a client manager, a configured monitor address and register
    // information for this machine; each gap ends the call silently.
    if (!clientManager_ || !MonitorAddressSet(context_.GASoftIPAddr)) return;
    const auto info = RegisterInfoGASoftOf(context_, machineID);
    if (!info) return;
    const auto body = EncodeRegisterInfoGASoft(*info);
    clientManager_->SendCommand(kCmdGASoftRegisterInfo, context_.GASoftIPAddr, body.data(),
                                body.size());
}

CY CFrameDeskServices::CalcMemberCharge(std::int32_t memberDot, const std::string& userType,
                                        CY charge) {
    return dotRule_.CalcCharge(memberDot, userType, charge);
}

void CFrameDeskServices::AddDotAfterConsumption(const std::string& memberID, CY amount) {
    // In any other mode of the rule this call adds no points, so callers need not test the mode
    // themselves.
    if (dotRule_.Mode == CMemberDotRule::kModeAfterConsumption)
        dotRule_.AddDot(memberID, amount, 0, CMemberDotRule::kModeAfterConsumption);
}

void CFrameDeskServices::SpeakAmount(std::int32_t cents) { StartSpeakAmount(cents); }
