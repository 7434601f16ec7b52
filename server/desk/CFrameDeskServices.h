// The desk services of the running server: the main frame's user list model and its receiver of
// user events, the client manager for the client PCs and the public-security monitor, the
// members' points rule and the voice thread.
#pragma once

#include <cstdint>
#include <string>

#include "DeskServices.h"

class CMemberDotRule;
class CServerContext;
class CUserListModel;
class ClientManagerService;

class CFrameDeskServices : public DeskServices {
public:
    CFrameDeskServices(CServerContext& context, CUserListModel& model, CMemberDotRule& dotRule,
                       ClientManagerService* clientManager);

    void AddUser(const Ibus_UserCPtr& user) override;
    void RefreshUser(const std::string& userID) override;
    com::ComPtr<IUnknown> MakeUserEventSink() override;
    void ToRegister(const std::string& machineID) override;
    void SendRegisterInfoToGASoft(const std::string& machineID) override;
    CY CalcMemberCharge(std::int32_t memberDot, const std::string& userType, CY charge) override;
    void AddDotAfterConsumption(const std::string& memberID, CY amount) override;
    void SpeakAmount(std::int32_t cents) override;

private:
    CServerContext& context_;
    CUserListModel& model_;
    CMemberDotRule& dotRule_;
    ClientManagerService* clientManager_;
};
