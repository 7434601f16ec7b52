// The top-level windows of the customer's session, in the shape of the Windows calls, over
// the window manager's client list (EWMH). A window's owner is the process the X resource
// extension names, else the window's _NET_WM_PID.
#pragma once

#include <cstdint>

#include "base/win_types.h"

using HWND = std::uintptr_t;  // the X window id; 0 is no window
using LPARAM = std::intptr_t;
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM lParam);

// Calls proc for each managed top-level window, bottom to top, until it returns FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL IsWindowVisible(HWND window);  // mapped and not iconified
// The owning process id into *processId (0 when unknown); the thread id returned is the same.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
// WM_CLOSE: asks the window to close (WM_DELETE_WINDOW). FALSE when it is gone.
BOOL CloseTopLevelWindow(HWND window);
// Iconifies the window through the window manager.
BOOL MinimizeTopLevelWindow(HWND window);
