// What the desk dialogs reach outside the control objects: the rows of the user list, the
// receiver of user events, the client PCs and the monitor, the members' points rule and the
// voice. The main frame gives the real ones; a dialog never asks where they come from.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/ptr.h"
#include "com/types.h"

class DeskServices {
public:
    virtual ~DeskServices() = default;

    // The user list (the frame's CUserListModel).
    virtual void AddUser(const Ibus_UserCPtr& user) = 0;
    virtual void RefreshUser(const std::string& userID) = 0;
    // A new receiver of one user object's events, connected only around one call.
    virtual com::ComPtr<IUnknown> MakeUserEventSink() = 0;
    // The client manager: ask the PC for the customer's identity (command 5); report the
    // identity of the user on the machine to the public-security monitor (code 48).
    virtual void ToRegister(const std::string& machineID) = 0;
    virtual void SendRegisterInfoToGASoft(const std::string& machineID) = 0;
    // The members' points rule applied to a computer charge before rounding.
    virtual CY CalcMemberCharge(std::int32_t memberDot, const std::string& userType, CY charge) = 0;
    // At a member's check-out, when the rule gives points after consumption: the points of the
    // amount added to the member's record, a logged-on user's points left alone.
    virtual void AddDotAfterConsumption(const std::string& memberID, CY amount) = 0;
    // Announces an amount of hundredths on a thread of its own.
    virtual void SpeakAmount(std::int32_t cents) = 0;
};
