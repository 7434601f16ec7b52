#include "system/recording_system.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace pcsystem {
namespace {

bool IsDefaultForm(const MIB_IPFORWARDROW& row) {
    return row.dwForwardDest == 0 && (row.dwForwardMask == 0 || row.dwForwardMask == 0xFFFFFFFF);
}

bool SameRoute(const MIB_IPFORWARDROW& a, const MIB_IPFORWARDROW& b) {
    return a.dwForwardDest == b.dwForwardDest && a.dwForwardMask == b.dwForwardMask &&
           a.dwForwardNextHop == b.dwForwardNextHop;
}

std::string ModeText(const DEVMODE& mode) {
    return std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight) + "@" +
           std::to_string(mode.dmDisplayFrequency);
}

}  // namespace

std::string AddressText(DWORD address) {
    in_addr value{};
    value.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &value, text, sizeof text);
    return text;
}

std::string RouteText(const MIB_IPFORWARDROW& row) {
    return AddressText(row.dwForwardDest) + "/" + AddressText(row.dwForwardMask) + " via " +
           AddressText(row.dwForwardNextHop) + " if " + std::to_string(row.dwForwardIfIndex);
}

RecordingSystem::RecordingSystem() {
    DEVMODE mode{DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, 32, 1024, 768,
                 60};
    modes_ = {mode, {mode.dmFields, 32, 800, 600, 60}, {mode.dmFields, 32, 1280, 1024, 60}};
    current_ = mode;
}

void RecordingSystem::Record(std::string line) { requests_.push_back(std::move(line)); }

std::vector<std::string> RecordingSystem::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RecordingSystem::SetRoutes(std::vector<MIB_IPFORWARDROW> rows) {
    std::lock_guard lock(mutex_);
    routes_ = std::move(rows);
}

std::vector<MIB_IPFORWARDROW> RecordingSystem::Routes() const {
    std::lock_guard lock(mutex_);
    return routes_;
}

void RecordingSystem::FailNextDelete(DWORD error) {
    std::lock_guard lock(mutex_);
    failDelete_ = error;
}

void RecordingSystem::FailNextAdd(DWORD error) {
    std::lock_guard lock(mutex_);
    failAdd_ = error;
}

void RecordingSystem::SetModes(std::vector<DEVMODE> modes, DEVMODE current) {
    std::lock_guard lock(mutex_);
    modes_ = std::move(modes);
    current_ = current;
}

void RecordingSystem::SetWindows(std::vector<RecordedWindow> windows) {
    std::lock_guard lock(mutex_);
    windows_ = std::move(windows);
}

std::vector<RecordedWindow> RecordingSystem::Windows() const {
    std::lock_guard lock(mutex_);
    return windows_;
}

bool RecordingSystem::Grabbed() const {
    std::lock_guard lock(mutex_);
    return grabbed_;
}

void RecordingSystem::SetPowerResult(bool handedOn) {
    std::lock_guard lock(mutex_);
    powerResult_ = handedOn;
}

DWORD RecordingSystem::ReadRoutes(std::vector<MIB_IPFORWARDROW>& rows) {
    std::lock_guard lock(mutex_);
    rows = routes_;
    return NO_ERROR;
}

DWORD RecordingSystem::DeleteRoute(const MIB_IPFORWARDROW& row) {
    std::lock_guard lock(mutex_);
    Record("DeleteRoute " + RouteText(row));
    if (DWORD error = std::exchange(failDelete_, NO_ERROR); error != NO_ERROR) return error;
    if (!IsDefaultForm(row)) return ERROR_ACCESS_DENIED;
    auto found = std::find_if(routes_.begin(), routes_.end(),
                              [&](const auto& r) { return SameRoute(r, row); });
    if (found == routes_.end()) return ERROR_NOT_FOUND;
    routes_.erase(found);
    return NO_ERROR;
}

DWORD RecordingSystem::AddRoute(const MIB_IPFORWARDROW& row) {
    std::lock_guard lock(mutex_);
    Record("AddRoute " + RouteText(row));
    if (DWORD error = std::exchange(failAdd_, NO_ERROR); error != NO_ERROR) return error;
    if (!IsDefaultForm(row)) return ERROR_ACCESS_DENIED;
    if (std::any_of(routes_.begin(), routes_.end(),
                    [&](const auto& r) { return SameRoute(r, row); }))
        return NO_ERROR;  // already there: the call replaces a route
    routes_.push_back(row);
    return NO_ERROR;
}

bool RecordingSystem::PowerOff() {
    std::lock_guard lock(mutex_);
    Record("PowerOff");
    return powerResult_;
}

bool RecordingSystem::SetClock(std::int64_t seconds) {
    std::lock_guard lock(mutex_);
    Record("SetClock " + std::to_string(seconds));
    return powerResult_;
}

bool RecordingSystem::Reboot() {
    std::lock_guard lock(mutex_);
    Record("Reboot");
    return powerResult_;
}

bool RecordingSystem::CurrentMode(DEVMODE& mode) {
    std::lock_guard lock(mutex_);
    mode = current_;
    return true;
}

std::vector<DEVMODE> RecordingSystem::Modes() {
    std::lock_guard lock(mutex_);
    return modes_;
}

LONG RecordingSystem::SetMode(const DEVMODE& mode) {
    std::lock_guard lock(mutex_);
    Record("SetMode " + ModeText(mode));
    for (const DEVMODE& offered : modes_) {
        if (offered.dmPelsWidth == mode.dmPelsWidth && offered.dmPelsHeight == mode.dmPelsHeight &&
            (mode.dmDisplayFrequency <= 1 ||
             offered.dmDisplayFrequency == mode.dmDisplayFrequency)) {
            current_ = offered;
            return DISP_CHANGE_SUCCESSFUL;
        }
    }
    return DISP_CHANGE_BADMODE;
}

bool RecordingSystem::Grab() {
    std::lock_guard lock(mutex_);
    Record("Grab");
    grabbed_ = true;
    return true;
}

void RecordingSystem::Release() {
    std::lock_guard lock(mutex_);
    Record("Release");
    grabbed_ = false;
}

std::vector<HWND> RecordingSystem::List() {
    std::lock_guard lock(mutex_);
    std::vector<HWND> list;
    for (const auto& window : windows_) list.push_back(window.window);
    return list;
}

bool RecordingSystem::IsVisible(HWND window) {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_)
        if (w.window == window) return w.visible;
    return false;
}

DWORD RecordingSystem::OwnerProcess(HWND window) {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_)
        if (w.window == window) return w.process;
    return 0;
}

bool RecordingSystem::Close(HWND window) {
    std::lock_guard lock(mutex_);
    Record("Close " + std::to_string(window));
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const auto& w) { return w.window == window; });
    if (found == windows_.end()) return false;
    windows_.erase(found);
    return true;
}

bool RecordingSystem::Minimize(HWND window) {
    std::lock_guard lock(mutex_);
    Record("Minimize " + std::to_string(window));
    for (auto& w : windows_)
        if (w.window == window) {
            w.visible = false;
            return true;
        }
    return false;
}

EmptyResult RecordingSystem::Empty(CustomerFolder kind) {
    std::lock_guard lock(mutex_);
    Record("Empty " + std::to_string(static_cast<int>(kind)));
    return {};
}

long RecordingSystem::Launch(const std::vector<std::string>& arguments, const std::string& folder) {
    std::lock_guard lock(mutex_);
    std::string line = "Launch";
    for (const auto& argument : arguments) line += " " + argument;
    Record(line + " | " + folder);
    return nextProcess_++;
}

int RecordingSystem::Terminate(DWORD process) {
    std::lock_guard lock(mutex_);
    Record("Terminate " + std::to_string(process));
    const auto before = windows_.size();
    std::erase_if(windows_, [&](const RecordedWindow& w) { return w.process == process; });
    return windows_.size() == before ? ESRCH : 0;
}

int RecordingSystem::BrowserPolicy(DWORD browserOptions) {
    char text[32];
    std::snprintf(text, sizeof text, "BrowserPolicy 0x%02x", static_cast<unsigned>(browserOptions));
    std::lock_guard lock(mutex_);
    Record(text);
    return 0;
}

int RecordingSystem::AutoStart(bool on) {
    std::lock_guard lock(mutex_);
    Record(on ? "AutoStart 1" : "AutoStart 0");
    return 0;
}

int RecordingSystem::DiskGuard(DWORD code, const std::vector<std::uint8_t>& filter) {
    char text[48];
    std::snprintf(text, sizeof text, "DiskGuard 0x%08x %zu", static_cast<unsigned>(code),
                  filter.size());
    std::lock_guard lock(mutex_);
    Record(text);
    if (code == 0x84000018) lastFilter_ = filter;
    return 0;
}

std::vector<std::uint8_t> RecordingSystem::LastFilter() const {
    std::lock_guard lock(mutex_);
    return lastFilter_;
}

ScopedRecordingSystem::ScopedRecordingSystem() : system_(std::make_shared<RecordingSystem>()) {
    SetRouteBackend(system_);
    SetPowerBackend(system_);
    SetDisplayBackend(system_);
    SetKeyGrabBackend(system_);
    SetWindowBackend(system_);
    SetCustomerBackend(system_);
    SetLockdownBackend(system_);
}

ScopedRecordingSystem::~ScopedRecordingSystem() {
    SetRouteBackend(nullptr);
    SetPowerBackend(nullptr);
    SetDisplayBackend(nullptr);
    SetKeyGrabBackend(nullptr);
    SetWindowBackend(nullptr);
    SetCustomerBackend(nullptr);
    SetLockdownBackend(nullptr);
}

}  // namespace pcsystem
