#include "system/power.h"

#include "system/backends.h"

BOOL ExitWindowsEx(UINT flags, DWORD) {
    auto& power = pcsystem::CurrentPowerBackend();
    if (flags & EWX_REBOOT) return power.Reboot() ? TRUE : FALSE;
    if (flags & (EWX_POWEROFF | EWX_SHUTDOWN)) return power.PowerOff() ? TRUE : FALSE;
    return FALSE;
}

BOOL EnableShutdownPrivilege() { return TRUE; }

BOOL SetSystemClock(std::time_t seconds) {
    return pcsystem::CurrentPowerBackend().SetClock(static_cast<std::int64_t>(seconds)) ? TRUE
                                                                                        : FALSE;
}
