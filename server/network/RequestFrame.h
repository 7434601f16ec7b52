// What the request handlers need of the main frame beyond the client manager: a receiver for
// the user events of one call, the desk's user list and the machine types open to
// time-package members. The frame implements it through the network service; tests implement
// it with a recorder.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/ptr.h"

class CMemberDotRule;
class CRsvLargressList;

class RequestFrame {
public:
    virtual ~RequestFrame() = default;

    // A new receiver of IUserEvent, connected by the handler around one call.
    virtual com::ComPtr<IUnknown> NewUserEventSink() = 0;
    // A user the handler added to the user table gets its row in the desk's list.
    virtual void AddUserRow(const Ibus_UserCPtr& user) = 0;
    virtual void UpdateMachineOfUser(const std::string& userID, const std::string& machineID) = 0;
    // Non-zero when time-package members may log on at machines of the type name.
    virtual std::int32_t LimitTmMachineAllowed(const std::string& typeName) = 0;
    virtual CMemberDotRule& MemberDotRule() = 0;

    // The remote cashier's: the top-up bonus table (none: no bonus), and the desk's rows of a
    // user whose registration or prepayment changed without a user event. A frame without a
    // user list leaves them.
    virtual const CRsvLargressList* RsvLargressList() { return nullptr; }
    virtual void UpdateRegisterInfoRow(const std::string& /*userID*/, std::int16_t /*state*/) {}
    virtual void UpdateAdvPaymentRow(const std::string& /*userID*/) {}
};
