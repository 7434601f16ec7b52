// Shutting the PC down and restarting it.
#pragma once

#include <memory>

#include "base/win_types.h"

inline constexpr UINT EWX_LOGOFF = 0x0;
inline constexpr UINT EWX_SHUTDOWN = 0x1;
inline constexpr UINT EWX_REBOOT = 0x2;
inline constexpr UINT EWX_FORCE = 0x4;
inline constexpr UINT EWX_POWEROFF = 0x8;

// TRUE when the request was taken; the PC goes down afterwards.
BOOL ExitWindowsEx(UINT flags, DWORD reason);

namespace system_facade {

class PowerBackEnd {
public:
    virtual ~PowerBackEnd() = default;
    virtual BOOL ExitWindowsEx(UINT flags, DWORD reason) = 0;
};

void SetPowerBackEnd(std::shared_ptr<PowerBackEnd> backEnd);

}  // namespace system_facade
