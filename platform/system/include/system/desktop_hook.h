// The low-level keyboard hook that keeps the system keys from the customer, in the shape of
// the Windows calls, as passive grabs on the X server.
//
// (1) While the hook is installed, Super_L, Super_R, Alt+Escape and Ctrl+Escape are grabbed on
//     the root window with every combination of the lock modifiers (Caps, Num, Scroll Lock),
//     so they never reach the customer's programs; every other key passes.
// (2) The grabs are taken again every 3 s: a program that grabbed the keyboard meanwhile cannot
//     keep them.
// (3) The hook procedure is kept but not called: the X server gives only the grabbed keys, and
//     those are exactly the ones the procedure swallows.
#pragma once

#include <cstdint>

#include "base/win_types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct HookHandle;
using HHOOK = HookHandle*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_KEYBOARD_LL = 13;
inline constexpr int HC_ACTION = 0;
inline constexpr WPARAM WM_KEYDOWN = 0x0100;
inline constexpr WPARAM WM_KEYUP = 0x0101;
inline constexpr WPARAM WM_SYSKEYDOWN = 0x0104;
inline constexpr WPARAM WM_SYSKEYUP = 0x0105;
inline constexpr DWORD VK_ESCAPE = 0x1B;
inline constexpr DWORD VK_LWIN = 0x5B;
inline constexpr DWORD VK_RWIN = 0x5C;
inline constexpr DWORD LLKHF_ALTDOWN = 0x20;

struct KBDLLHOOKSTRUCT {
    DWORD vkCode;
    DWORD scanCode;
    DWORD flags;
    DWORD time;
    std::uintptr_t dwExtraInfo;
};

// Only WH_KEYBOARD_LL; null when the display cannot be reached. One hook at a time: a second
// install gives the same grabs.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void* module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// (2): takes the grabs again while the hook is installed; FALSE when none is.
BOOL RetakeKeyboardHook();
