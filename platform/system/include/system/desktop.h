// The desktop's top-level windows and the system-key lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/win_types.h"

// A window of the desktop, the agent's own or another program's; never dereferenced.
struct DesktopWindowHandle;
using HWND = DesktopWindowHandle*;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;

HWND FindWindow(const char* className, const char* title);
HWND FindWindowEx(HWND parent, HWND after, const char* className, const char* title);
BOOL ShowWindow(HWND window, int command);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags);
BOOL IsWindowVisible(HWND window);
// The owner's thread id (0 here); the process id into *processId, 0 when unknown.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

namespace system_facade {

class DesktopBackEnd {
public:
    virtual ~DesktopBackEnd() = default;
    virtual HWND FindWindowEx(HWND parent, HWND after, const std::string& className,
                              const std::string& title) = 0;
    virtual BOOL ShowWindow(HWND window, int command) = 0;
    virtual BOOL EnableWindow(HWND window, BOOL enable) = 0;
    virtual BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height,
                              UINT flags) = 0;
    // The top-level windows, bottom to top as the window manager stacks them.
    virtual std::vector<HWND> TopLevelWindows() = 0;
    virtual BOOL IsWindowVisible(HWND window) = 0;
    // The process that shows the window, 0 when it cannot be told.
    virtual DWORD WindowProcess(HWND window) = 0;
    // The system keys (the Windows keys, Alt+Escape, Ctrl+Escape) kept from every other program
    // while grabbed.
    virtual bool GrabSystemKeys() = 0;
    virtual void ReleaseSystemKeys() = 0;
};

void SetDesktopBackEnd(std::shared_ptr<DesktopBackEnd> backEnd);

// EnumWindows without the callback.
std::vector<HWND> TopLevelWindows();

// The lock of the system keys (the desktop hook).
bool GrabSystemKeys();
void ReleaseSystemKeys();

}  // namespace system_facade
