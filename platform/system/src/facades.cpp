// The Windows-shaped calls hand over to the back-end in use. Until one is installed, a call
// that needs the helper or the display reports the failure the Windows call would.
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "system/desktop.h"
#include "system/devices.h"
#include "system/display.h"
#include "system/ip_helper.h"
#include "system/power.h"
#include "system/storage.h"

namespace system_facade {
namespace {

constexpr DWORD kNotSupported = 50;  // ERROR_NOT_SUPPORTED

class NoRoutes : public RouteBackEnd {
public:
    DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE, ULONG*, BOOL) override { return kNotSupported; }
    DWORD DeleteIpForwardEntry(const MIB_IPFORWARDROW&) override { return kNotSupported; }
    DWORD SetIpForwardEntry(const MIB_IPFORWARDROW&) override { return kNotSupported; }
};

class NoPower : public PowerBackEnd {
public:
    BOOL ExitWindowsEx(UINT, DWORD) override { return FALSE; }
};

class NoDisplay : public DisplayBackEnd {
public:
    BOOL EnumDisplaySettings(DWORD, DEVMODE*) override { return FALSE; }
    LONG ChangeDisplaySettingsEx(const DEVMODE&, DWORD) override { return DISP_CHANGE_FAILED; }
    int GetSystemMetrics(int) override { return 0; }
};

class NoDesktop : public DesktopBackEnd {
public:
    HWND FindWindowEx(HWND, HWND, const std::string&, const std::string&) override {
        return nullptr;
    }
    BOOL ShowWindow(HWND, int) override { return FALSE; }
    BOOL EnableWindow(HWND, BOOL) override { return FALSE; }
    BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) override { return FALSE; }
    std::vector<HWND> TopLevelWindows() override { return {}; }
    BOOL IsWindowVisible(HWND) override { return FALSE; }
    DWORD WindowProcess(HWND) override { return 0; }
    bool GrabSystemKeys() override { return false; }
    void ReleaseSystemKeys() override {}
};

// Free space of the home folder, which stands for C:.
class HomeStorage : public StorageBackEnd {
public:
    BOOL GetDiskFreeSpace(const std::string&, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                          DWORD* freeClusters, DWORD* totalClusters) override {
        const char* home = std::getenv("HOME");
        struct statvfs status {};
        if (::statvfs(home ? home : "/", &status) != 0) return FALSE;
        if (sectorsPerCluster) *sectorsPerCluster = 1;
        if (bytesPerSector) *bytesPerSector = static_cast<DWORD>(status.f_frsize);
        if (freeClusters) *freeClusters = static_cast<DWORD>(status.f_bavail);
        if (totalClusters) *totalClusters = static_cast<DWORD>(status.f_blocks);
        return TRUE;
    }
    bool SpecialFolderPath(int, std::string*) override { return false; }
    int EmptyFolder(FolderKind) override { return ENOSYS; }
};

class RecordedDevices : public DeviceBackEnd {
public:
    bool ControlDevice(const std::string&, DWORD) override { return true; }
};

template <class BackEnd, class Default>
class Slot {
public:
    std::shared_ptr<BackEnd> Get() {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!current_) current_ = std::make_shared<Default>();
        return current_;
    }
    void Set(std::shared_ptr<BackEnd> backEnd) {
        std::lock_guard<std::mutex> guard(mutex_);
        current_ = std::move(backEnd);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<BackEnd> current_;
};

Slot<RouteBackEnd, NoRoutes> routes;
Slot<PowerBackEnd, NoPower> power;
Slot<DisplayBackEnd, NoDisplay> display;
Slot<DesktopBackEnd, NoDesktop> desktop;
Slot<StorageBackEnd, HomeStorage> storage;
Slot<DeviceBackEnd, RecordedDevices> devices;

}  // namespace

void SetRouteBackEnd(std::shared_ptr<RouteBackEnd> backEnd) { routes.Set(std::move(backEnd)); }
void SetPowerBackEnd(std::shared_ptr<PowerBackEnd> backEnd) { power.Set(std::move(backEnd)); }
void SetDisplayBackEnd(std::shared_ptr<DisplayBackEnd> backEnd) { display.Set(std::move(backEnd)); }
void SetDesktopBackEnd(std::shared_ptr<DesktopBackEnd> backEnd) { desktop.Set(std::move(backEnd)); }
void SetStorageBackEnd(std::shared_ptr<StorageBackEnd> backEnd) { storage.Set(std::move(backEnd)); }
void SetDeviceBackEnd(std::shared_ptr<DeviceBackEnd> backEnd) { devices.Set(std::move(backEnd)); }

std::vector<HWND> TopLevelWindows() { return desktop.Get()->TopLevelWindows(); }
bool GrabSystemKeys() { return desktop.Get()->GrabSystemKeys(); }
void ReleaseSystemKeys() { desktop.Get()->ReleaseSystemKeys(); }
int EmptyFolder(FolderKind kind) { return storage.Get()->EmptyFolder(kind); }
bool ControlDevice(const std::string& device, DWORD code) {
    return devices.Get()->ControlDevice(device, code);
}

}  // namespace system_facade

using namespace system_facade;

DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, ULONG* size, BOOL order) {
    if (!size) return 87;  // ERROR_INVALID_PARAMETER
    return routes.Get()->GetIpForwardTable(table, size, order);
}
DWORD DeleteIpForwardEntry(PMIB_IPFORWARDROW route) {
    return route ? routes.Get()->DeleteIpForwardEntry(*route) : 87;
}
DWORD SetIpForwardEntry(PMIB_IPFORWARDROW route) {
    return route ? routes.Get()->SetIpForwardEntry(*route) : 87;
}

BOOL ExitWindowsEx(UINT flags, DWORD reason) { return power.Get()->ExitWindowsEx(flags, reason); }

BOOL EnumDisplaySettings(const char*, DWORD modeNumber, DEVMODE* mode) {
    return mode ? display.Get()->EnumDisplaySettings(modeNumber, mode) : FALSE;
}
LONG ChangeDisplaySettingsEx(const char*, DEVMODE* mode, HWND, DWORD flags, void*) {
    return mode ? display.Get()->ChangeDisplaySettingsEx(*mode, flags) : DISP_CHANGE_FAILED;
}
int GetSystemMetrics(int index) { return display.Get()->GetSystemMetrics(index); }

HWND FindWindow(const char* className, const char* title) {
    return FindWindowEx(nullptr, nullptr, className, title);
}
HWND FindWindowEx(HWND parent, HWND after, const char* className, const char* title) {
    return desktop.Get()->FindWindowEx(parent, after, className ? className : "",
                                       title ? title : "");
}
BOOL ShowWindow(HWND window, int command) {
    return window ? desktop.Get()->ShowWindow(window, command) : FALSE;
}
BOOL EnableWindow(HWND window, BOOL enable) {
    return window ? desktop.Get()->EnableWindow(window, enable) : FALSE;
}
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
    return window ? desktop.Get()->SetWindowPos(window, after, x, y, width, height, flags) : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    return window ? desktop.Get()->IsWindowVisible(window) : FALSE;
}
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    const DWORD process = window ? desktop.Get()->WindowProcess(window) : 0;
    if (processId) *processId = process;
    return 0;
}

BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters) {
    return storage.Get()->GetDiskFreeSpace(root ? root : "C:\\", sectorsPerCluster, bytesPerSector,
                                           freeClusters, totalClusters);
}
BOOL SHGetSpecialFolderPath(void*, char* path, int folder, BOOL) {
    std::string found;
    if (!path || !storage.Get()->SpecialFolderPath(folder, &found) || found.size() >= 260)
        return FALSE;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return TRUE;
}
