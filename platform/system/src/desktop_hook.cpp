#include "system/desktop_hook.h"

#include <mutex>

#include "system/backends.h"

struct HookHandle {
    HOOKPROC proc;
};

namespace {
std::mutex hookMutex;
HookHandle* installed = nullptr;
}  // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void*, DWORD) {
    if (idHook != WH_KEYBOARD_LL) return nullptr;
    std::lock_guard lock(hookMutex);
    if (installed != nullptr) return installed;
    if (!pcsystem::CurrentKeyGrabBackend().Grab()) return nullptr;
    installed = new HookHandle{proc};
    return installed;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    std::lock_guard lock(hookMutex);
    if (hook == nullptr || hook != installed) return FALSE;
    pcsystem::CurrentKeyGrabBackend().Release();
    delete installed;
    installed = nullptr;
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

BOOL RetakeKeyboardHook() {
    std::lock_guard lock(hookMutex);
    if (installed == nullptr) return FALSE;
    return pcsystem::CurrentKeyGrabBackend().Grab() ? TRUE : FALSE;
}
