// Each facility of the PC behind a small back-end: the Linux one (the privileged helper, X)
// until a test installs another, usually a RecordingSystem.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/customer.h"
#include "system/display_modes.h"
#include "system/ip_helper.h"
#include "system/top_level_windows.h"

namespace pcsystem {

// Errors are Windows error codes (NO_ERROR on success).
class RouteBackend {
public:
    virtual ~RouteBackend() = default;
    virtual DWORD ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) = 0;
    virtual DWORD DeleteRoute(const MIB_IPFORWARDROW& row) = 0;
    virtual DWORD AddRoute(const MIB_IPFORWARDROW& row) = 0;
};

class PowerBackend {
public:
    virtual ~PowerBackend() = default;
    virtual bool PowerOff() = 0;
    virtual bool Reboot() = 0;
    // Sets the system clock to the calendar second given.
    virtual bool SetClock(std::int64_t seconds) = 0;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual bool CurrentMode(DEVMODE& mode) = 0;
    virtual std::vector<DEVMODE> Modes() = 0;
    // Width, height and frequency of mode; a DISP_CHANGE_ result.
    virtual LONG SetMode(const DEVMODE& mode) = 0;
};

class KeyGrabBackend {
public:
    virtual ~KeyGrabBackend() = default;
    virtual bool Grab() = 0;
    virtual void Release() = 0;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual std::vector<HWND> List() = 0;
    virtual bool IsVisible(HWND window) = 0;
    virtual DWORD OwnerProcess(HWND window) = 0;
    virtual bool Close(HWND window) = 0;
    virtual bool Minimize(HWND window) = 0;
};

class CustomerBackend {
public:
    virtual ~CustomerBackend() = default;
    virtual EmptyResult Empty(CustomerFolder kind) = 0;
    virtual long Launch(const std::vector<std::string>& arguments, const std::string& folder) = 0;
    // Ends a customer's process and its process group: 0 or an errno value.
    virtual int Terminate(DWORD process) = 0;
};

// What the helper enforces of the lock-down: the kiosk browser's managed policy, the agent's
// auto-start, and the disk guard's device codes. Each answers 0 or an errno value.
class LockdownBackend {
public:
    virtual ~LockdownBackend() = default;
    virtual int BrowserPolicy(DWORD browserOptions) = 0;
    virtual int AutoStart(bool on) = 0;
    // code: 0x84000004, 0x84000018 (with the 514-byte filter), 0x84000014; 0 closes.
    virtual int DiskGuard(DWORD code, const std::vector<std::uint8_t>& filter) = 0;
};

RouteBackend& CurrentRouteBackend();
PowerBackend& CurrentPowerBackend();
DisplayBackend& CurrentDisplayBackend();
KeyGrabBackend& CurrentKeyGrabBackend();
WindowBackend& CurrentWindowBackend();
CustomerBackend& CurrentCustomerBackend();
LockdownBackend& CurrentLockdownBackend();

// Null goes back to the Linux back-end.
void SetRouteBackend(std::shared_ptr<RouteBackend> backend);
void SetPowerBackend(std::shared_ptr<PowerBackend> backend);
void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend);
void SetKeyGrabBackend(std::shared_ptr<KeyGrabBackend> backend);
void SetWindowBackend(std::shared_ptr<WindowBackend> backend);
void SetCustomerBackend(std::shared_ptr<CustomerBackend> backend);
void SetLockdownBackend(std::shared_ptr<LockdownBackend> backend);

}  // namespace pcsystem
