// The machine states the server pushes to UDP 18021 whenever a machine's user or connection
// changes.
#pragma once

#include <functional>
#include <string>

#include "common_net/CTimeoutSocket.h"

struct MachineStateRec;

class CStateReceiver : public CTimeoutSocket {
public:
    using StateHandler = std::function<void(const std::string& machineID, const MachineStateRec&)>;

    explicit CStateReceiver(StateHandler handler) : handler_(std::move(handler)) {}

    // Bound to port 18021 of localAddress (empty: every address), then address reuse set.
    BOOL CreateReceiver(const std::string& localAddress);

protected:
    void OnReceive(int errorCode) override;

private:
    StateHandler handler_;
};
