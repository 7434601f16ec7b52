// Shutting the PC down and restarting it, in the shape of the Windows calls. The privileged
// helper answers before it carries the request out.
#pragma once

#include <ctime>

#include "base/win_types.h"

inline constexpr UINT EWX_LOGOFF = 0x0000;
inline constexpr UINT EWX_SHUTDOWN = 0x0001;
inline constexpr UINT EWX_REBOOT = 0x0002;
inline constexpr UINT EWX_FORCE = 0x0004;
inline constexpr UINT EWX_POWEROFF = 0x0008;

// EWX_POWEROFF or EWX_SHUTDOWN power the PC off, EWX_REBOOT restarts it; EWX_FORCE changes
// nothing here (the session's programs are ended either way). A log-off alone is refused.
// FALSE when the request could not be handed on.
BOOL ExitWindowsEx(UINT flags, DWORD reason);

// The agent's service user may always ask the helper; kept so the Windows sequence reads the
// same. Always TRUE.
BOOL EnableShutdownPrivilege();

// Sets the PC's clock to the calendar second given (through the helper). FALSE when the
// request could not be carried out.
BOOL SetSystemClock(std::time_t seconds);
