// A recording customer PC for the system utility's tests: a route table, a display, desktop
// windows, a disk and the power and device requests, each installed as the facade's back-end.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "system/desktop.h"
#include "system/devices.h"
#include "system/display.h"
#include "system/ip_helper.h"
#include "system/power.h"
#include "system/storage.h"

class FakeRoutes : public system_facade::RouteBackEnd {
public:
    std::vector<MIB_IPFORWARDROW> rows;
    int failSetAt = -1;   // the n-th SetIpForwardEntry (from 0) fails
    int growOnReads = 0;  // this many reads add a row just before they answer
    int setCalls = 0;

    DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, ULONG* size, BOOL) override {
        if (growOnReads > 0) {
            --growOnReads;
            rows.push_back(HostRoute(0x0A000000u + static_cast<DWORD>(rows.size())));
        }
        std::vector<MIB_IPFORWARDROW> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.dwForwardDest < b.dwForwardDest;
        });
        const ULONG needed = IpForwardTableSize(static_cast<ULONG>(sorted.size()));
        if (!table || *size < needed) {
            *size = needed;
            return ERROR_INSUFFICIENT_BUFFER;
        }
        table->dwNumEntries = static_cast<DWORD>(sorted.size());
        std::memcpy(table->table, sorted.data(), sorted.size() * sizeof(MIB_IPFORWARDROW));
        return NO_ERROR;
    }
    DWORD DeleteIpForwardEntry(const MIB_IPFORWARDROW& route) override {
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (Same(*it, route)) {
                rows.erase(it);
                return NO_ERROR;
            }
        return ERROR_NOT_FOUND;
    }
    DWORD SetIpForwardEntry(const MIB_IPFORWARDROW& route) override {
        if (setCalls++ == failSetAt) return 87;
        rows.push_back(route);
        return NO_ERROR;
    }

    static MIB_IPFORWARDROW HostRoute(DWORD destination) {
        MIB_IPFORWARDROW row{};
        row.dwForwardDest = destination;
        row.dwForwardMask = 0xFFFFFFFFu;
        row.dwForwardIfIndex = 2;
        row.dwForwardType = 3;
        row.dwForwardProto = 3;
        row.dwForwardMetric1 = 1;
        return row;
    }
    static MIB_IPFORWARDROW DefaultRoute(DWORD gateway, DWORD metric) {
        MIB_IPFORWARDROW row = HostRoute(0);
        row.dwForwardMask = 0;
        row.dwForwardNextHop = gateway;
        row.dwForwardType = 4;
        row.dwForwardMetric1 = metric;
        return row;
    }
    static bool Same(const MIB_IPFORWARDROW& a, const MIB_IPFORWARDROW& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

class FakePower : public system_facade::PowerBackEnd {
public:
    std::vector<UINT> requests;
    BOOL ExitWindowsEx(UINT flags, DWORD) override {
        requests.push_back(flags);
        return TRUE;
    }
};

class FakeDisplay : public system_facade::DisplayBackEnd {
public:
    DEVMODE mode{0, 32, 1024, 768, 60};
    std::vector<DEVMODE> changes;

    BOOL EnumDisplaySettings(DWORD, DEVMODE* out) override {
        *out = mode;
        return TRUE;
    }
    LONG ChangeDisplaySettingsEx(const DEVMODE& wanted, DWORD) override {
        changes.push_back(wanted);
        // The colour depth cannot change here: only the size and the frequency do.
        mode.dmPelsWidth = wanted.dmPelsWidth;
        mode.dmPelsHeight = wanted.dmPelsHeight;
        mode.dmDisplayFrequency = wanted.dmDisplayFrequency;
        return DISP_CHANGE_SUCCESSFUL;
    }
    int GetSystemMetrics(int index) override {
        return static_cast<int>(index == SM_CXSCREEN ? mode.dmPelsWidth : mode.dmPelsHeight);
    }
};

class FakeDesktop : public system_facade::DesktopBackEnd {
public:
    struct Window {
        HWND handle;
        std::string className;
        HWND parent;
        bool visible;
        bool enabled;
        DWORD process;
    };
    struct Placement {
        HWND window;
        int x, y, width, height;
    };
    std::vector<Window> windows;
    std::vector<Placement> placements;
    bool grabbed = false;

    HWND Add(const std::string& className, DWORD process, HWND parent = nullptr) {
        HWND handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + windows.size()));
        windows.push_back({handle, className, parent, true, true, process});
        return handle;
    }
    Window* Find(HWND handle) {
        for (auto& w : windows)
            if (w.handle == handle) return &w;
        return nullptr;
    }

    HWND FindWindowEx(HWND parent, HWND, const std::string& className,
                      const std::string&) override {
        for (auto& w : windows)
            if (w.parent == parent && (className.empty() || w.className == className))
                return w.handle;
        return nullptr;
    }
    BOOL ShowWindow(HWND window, int command) override {
        if (Window* w = Find(window)) w->visible = command != SW_HIDE;
        return TRUE;
    }
    BOOL EnableWindow(HWND window, BOOL enable) override {
        if (Window* w = Find(window)) w->enabled = enable != FALSE;
        return TRUE;
    }
    BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT) override {
        placements.push_back({window, x, y, width, height});
        return TRUE;
    }
    std::vector<HWND> TopLevelWindows() override {
        std::vector<HWND> top;
        for (auto& w : windows)
            if (!w.parent) top.push_back(w.handle);
        return top;
    }
    BOOL IsWindowVisible(HWND window) override {
        Window* w = Find(window);
        return w && w->visible;
    }
    DWORD WindowProcess(HWND window) override {
        Window* w = Find(window);
        return w ? w->process : 0;
    }
    bool GrabSystemKeys() override { return grabbed = true; }
    void ReleaseSystemKeys() override { grabbed = false; }
};

class FakeStorage : public system_facade::StorageBackEnd {
public:
    std::vector<system_facade::FolderKind> emptied;
    BOOL GetDiskFreeSpace(const std::string&, DWORD* sectors, DWORD* bytes, DWORD* freeClusters,
                          DWORD* total) override {
        *sectors = 8;
        *bytes = 512;
        *freeClusters = 3000000;  // 12,288,000,000 bytes: beyond 32 bits
        *total = 4000000;
        return TRUE;
    }
    bool SpecialFolderPath(int folder, std::string* path) override {
        if (folder != CSIDL_WINDOWS) return false;
        *path = "C:\\Windows";
        return true;
    }
    int EmptyFolder(system_facade::FolderKind kind) override {
        emptied.push_back(kind);
        return 0;
    }
};

class FakeDevices : public system_facade::DeviceBackEnd {
public:
    std::vector<std::pair<std::string, DWORD>> requests;
    bool ControlDevice(const std::string& device, DWORD code) override {
        requests.emplace_back(device, code);
        return true;
    }
};

// Installs every fake for the life of a test.
struct FakePc {
    std::shared_ptr<FakeRoutes> routes = std::make_shared<FakeRoutes>();
    std::shared_ptr<FakePower> power = std::make_shared<FakePower>();
    std::shared_ptr<FakeDisplay> display = std::make_shared<FakeDisplay>();
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    std::shared_ptr<FakeDevices> devices = std::make_shared<FakeDevices>();

    FakePc() {
        system_facade::SetRouteBackEnd(routes);
        system_facade::SetPowerBackEnd(power);
        system_facade::SetDisplayBackEnd(display);
        system_facade::SetDesktopBackEnd(desktop);
        system_facade::SetStorageBackEnd(storage);
        system_facade::SetDeviceBackEnd(devices);
    }
    ~FakePc() {
        system_facade::SetRouteBackEnd(nullptr);
        system_facade::SetPowerBackEnd(nullptr);
        system_facade::SetDisplayBackEnd(nullptr);
        system_facade::SetDesktopBackEnd(nullptr);
        system_facade::SetStorageBackEnd(nullptr);
        system_facade::SetDeviceBackEnd(nullptr);
    }
};
