// A PC for tests: every facility in memory, every request recorded as one line, nothing
// touched. Its route table behaves as the helper's does (only default routes and their host
// form change); a failure can be armed for the next delete or add.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "system/backends.h"

namespace pcsystem {

struct RecordedWindow {
    HWND window = 0;
    DWORD process = 0;
    bool visible = true;
};

class RecordingSystem : public RouteBackend,
                        public PowerBackend,
                        public DisplayBackend,
                        public KeyGrabBackend,
                        public WindowBackend,
                        public CustomerBackend,
                        public LockdownBackend {
public:
    RecordingSystem();

    // "DeleteRoute 0.0.0.0/0.0.0.0 via 10.0.0.1", "AddRoute ...", "PowerOff", "Reboot",
    // "SetMode 1024x768@60", "Grab", "Release", "Close 5", "Minimize 5", "Empty 1",
    // "Launch prog arg | folder", "SetClock 1700000000", "Terminate 4001" (the process's
    // windows go with it), "BrowserPolicy 0x0e", "AutoStart 1", "DiskGuard 0x84000018 514".
    std::vector<std::string> Requests() const;

    void SetRoutes(std::vector<MIB_IPFORWARDROW> rows);
    std::vector<MIB_IPFORWARDROW> Routes() const;
    // The next delete or add answers this error and changes nothing.
    void FailNextDelete(DWORD error);
    void FailNextAdd(DWORD error);

    void SetModes(std::vector<DEVMODE> modes, DEVMODE current);
    void SetWindows(std::vector<RecordedWindow> windows);
    std::vector<RecordedWindow> Windows() const;
    bool Grabbed() const;
    void SetPowerResult(bool handedOn);

    DWORD ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) override;
    DWORD DeleteRoute(const MIB_IPFORWARDROW& row) override;
    DWORD AddRoute(const MIB_IPFORWARDROW& row) override;
    bool PowerOff() override;
    bool Reboot() override;
    bool SetClock(std::int64_t seconds) override;
    bool CurrentMode(DEVMODE& mode) override;
    std::vector<DEVMODE> Modes() override;
    LONG SetMode(const DEVMODE& mode) override;
    bool Grab() override;
    void Release() override;
    std::vector<HWND> List() override;
    bool IsVisible(HWND window) override;
    DWORD OwnerProcess(HWND window) override;
    bool Close(HWND window) override;
    bool Minimize(HWND window) override;
    EmptyResult Empty(CustomerFolder kind) override;
    long Launch(const std::vector<std::string>& arguments, const std::string& folder) override;
    int Terminate(DWORD process) override;
    int BrowserPolicy(DWORD browserOptions) override;
    int AutoStart(bool on) override;
    int DiskGuard(DWORD code, const std::vector<std::uint8_t>& filter) override;
    // The last filter sent with 0x84000018.
    std::vector<std::uint8_t> LastFilter() const;

private:
    void Record(std::string line);

    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<MIB_IPFORWARDROW> routes_;
    DWORD failDelete_ = NO_ERROR;
    DWORD failAdd_ = NO_ERROR;
    std::vector<DEVMODE> modes_;
    DEVMODE current_{};
    std::vector<RecordedWindow> windows_;
    bool grabbed_ = false;
    bool powerResult_ = true;
    long nextProcess_ = 4000;
    std::vector<std::uint8_t> lastFilter_;
};

// Installs one RecordingSystem for every facility for the life of a test.
class ScopedRecordingSystem {
public:
    ScopedRecordingSystem();
    ~ScopedRecordingSystem();
    ScopedRecordingSystem(const ScopedRecordingSystem&) = delete;
    ScopedRecordingSystem& operator=(const ScopedRecordingSystem&) = delete;

    RecordingSystem& operator*() const { return *system_; }
    RecordingSystem* operator->() const { return system_.get(); }

private:
    std::shared_ptr<RecordingSystem> system_;
};

// "10.0.0.1" of an address in network order.
std::string AddressText(DWORD address);
// A row in text, as the recorder writes it: "0.0.0.0/0.0.0.0 via 10.0.0.1 if 2".
std::string RouteText(const MIB_IPFORWARDROW& row);

}  // namespace pcsystem
