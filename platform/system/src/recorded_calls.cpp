#include "system/recorded_calls.h"

#include <mutex>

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
};

}  // namespace

HANDLE OpenDevice(const char* name) {
    Record(std::string("OpenDevice ") + (name != nullptr ? name : ""));
    return new Device{name != nullptr ? name : ""};
}

BOOL DeviceIoControl(HANDLE device, DWORD code, void*, DWORD, void*, DWORD, DWORD* returned,
                     void*) {
    if (device == nullptr || device == INVALID_HANDLE_VALUE) return FALSE;
    Record("DeviceIoControl " + static_cast<Device*>(device)->name + " " + std::to_string(code));
    if (returned != nullptr) *returned = 0;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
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
