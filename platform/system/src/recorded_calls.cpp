#include "system/recorded_calls.h"

#include <cctype>
#include <cstring>
#include <mutex>

#include "system/backends.h"

namespace {

std::mutex callMutex;
std::vector<std::string> calls;
// Only the last calls are kept: the agent repeats some every few seconds for as long as it runs.
constexpr std::size_t kKept = 1000;

void Record(std::string line) {
    std::lock_guard lock(callMutex);
    if (calls.size() == kKept) calls.erase(calls.begin());
    calls.push_back(std::move(line));
}

struct Device {
    std::string name;
    bool diskGuard = false;  // the disk guard's device, carried out by the helper
};

bool IsDiskGuardName(const std::string& name) {
    const std::string expected = "\\\\.\\NESTIVA.VXD";
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != expected[i]) return false;
    return true;
}

}  // namespace

HANDLE OpenDevice(const char* name) {
    Record(std::string("OpenDevice ") + (name != nullptr ? name : ""));
    auto* device = new Device{name != nullptr ? name : ""};
    device->diskGuard = IsDiskGuardName(device->name);
    return device;
}

HANDLE CreateFile(const char* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
    return OpenDevice(name);
}

BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void*, DWORD,
                     DWORD* returned, void*) {
    if (device == nullptr || device == INVALID_HANDLE_VALUE) return FALSE;
    if (returned != nullptr) *returned = 0;
    if (static_cast<Device*>(device)->diskGuard) {
        std::vector<std::uint8_t> filter;
        if (in != nullptr && inSize > 0) {
            const auto* bytes = static_cast<const std::uint8_t*>(in);
            filter.assign(bytes, bytes + inSize);
        }
        return pcsystem::CurrentLockdownBackend().DiskGuard(code, filter) == 0 ? TRUE : FALSE;
    }
    Record("DeviceIoControl " + static_cast<Device*>(device)->name + " " + std::to_string(code));
    if (returned != nullptr) *returned = 0;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
    // Closing the disk guard's device lifts its rules.
    if (static_cast<Device*>(handle)->diskGuard)
        pcsystem::CurrentLockdownBackend().DiskGuard(0, {});
    delete static_cast<Device*>(handle);
    return TRUE;
}

BOOL SystemParametersInfo(UINT action, UINT parameter, void*, UINT) {
    Record("SystemParametersInfo " + std::to_string(action) + " " + std::to_string(parameter));
    return TRUE;
}

BOOL ShowShellWindow(const char* className, BOOL show) {
    Record(std::string("ShowShellWindow ") + (className != nullptr ? className : "") + " " +
           (show ? "1" : "0"));
    return TRUE;
}

BOOL EnableShellWindow(const char* className, BOOL enable) {
    Record(std::string("EnableShellWindow ") + (className != nullptr ? className : "") + " " +
           (enable ? "1" : "0"));
    return TRUE;
}

namespace pcsystem {

std::vector<std::string> RecordedCalls() {
    std::lock_guard lock(callMutex);
    return calls;
}

void ClearRecordedCalls() {
    std::lock_guard lock(callMutex);
    calls.clear();
}

}  // namespace pcsystem
