// The agent's drivers that have no counterpart here (the keyboard driver): a request is
// recorded and taken, so the agent's calls stay as they are.
#pragma once

#include <memory>
#include <string>

#include "base/win_types.h"

namespace system_facade {

class DeviceBackEnd {
public:
    virtual ~DeviceBackEnd() = default;
    // Opens the device, sends the control code without buffers and closes it; false when the
    // device cannot be opened.
    virtual bool ControlDevice(const std::string& device, DWORD code) = 0;
};

void SetDeviceBackEnd(std::shared_ptr<DeviceBackEnd> backEnd);

bool ControlDevice(const std::string& device, DWORD code);

}  // namespace system_facade
