#include "system/top_level_windows.h"

#include "system/backends.h"

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) return FALSE;
    for (HWND window : pcsystem::CurrentWindowBackend().List())
        if (!proc(window, lParam)) break;
    return TRUE;
}

BOOL IsWindowVisible(HWND window) {
    return pcsystem::CurrentWindowBackend().IsVisible(window) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    DWORD owner = pcsystem::CurrentWindowBackend().OwnerProcess(window);
    if (processId != nullptr) *processId = owner;
    return owner;
}

BOOL CloseTopLevelWindow(HWND window) {
    return pcsystem::CurrentWindowBackend().Close(window) ? TRUE : FALSE;
}

BOOL MinimizeTopLevelWindow(HWND window) {
    return pcsystem::CurrentWindowBackend().Minimize(window) ? TRUE : FALSE;
}
