// The PC facilities of the Windows shell that have no counterpart in the kiosk session: the
// keyboard device and its control code, the screen-saver flag, the taskbar, the Start button
// and the desktop window. The session runs no taskbar or desktop and the X grabs hold the
// system keys, so each call is recorded and answers success; the calls stay so the agent's
// sequence reads as it does on Windows.
#pragma once

#include <string>
#include <vector>

#include "base/win_types.h"

using HANDLE = void*;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);

// A device such as "\\.\CVXDKEYB": a handle that accepts every control code. The disk
// guard's "\\.\NESTIVA.VXD" is the exception: its codes go to the helper (backends.h),
// which answers each, and closing its handle lifts its rules.
HANDLE OpenDevice(const char* name);
HANDLE CreateFile(const char* name, DWORD access, DWORD share, void* security, DWORD disposition,
                  DWORD flags, HANDLE templateFile);
inline constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;
inline constexpr DWORD OPEN_EXISTING = 3;
BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                     DWORD* returned, void* overlapped);
BOOL CloseHandle(HANDLE handle);

inline constexpr UINT SPI_SETSCREENSAVERRUNNING = 97;
BOOL SystemParametersInfo(UINT action, UINT parameter, void* value, UINT winIni);

// Windows of the shell by class: "Shell_TrayWnd" (taskbar), "Button" (the Start button),
// "Progman" (the desktop).
BOOL ShowShellWindow(const char* className, BOOL show);
BOOL EnableShellWindow(const char* className, BOOL enable);

namespace pcsystem {

// Each call as one line, e.g. "DeviceIoControl \\.\CVXDKEYB 1", "SystemParametersInfo 97 1",
// "ShowShellWindow Shell_TrayWnd 0", "EnableShellWindow Progman 1".
std::vector<std::string> RecordedCalls();
void ClearRecordedCalls();

}  // namespace pcsystem
