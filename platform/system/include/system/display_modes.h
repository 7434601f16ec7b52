// Display modes in the shape of the Windows calls, over XRandR on the agent's display.
//
// Colour depth cannot change on a running X server: the mode reports the server's depth (32
// for a depth of 24), and a change that differs only in depth is no change and succeeds.
#pragma once

#include "base/win_types.h"

struct DEVMODE {
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
inline constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);

inline constexpr DWORD CDS_UPDATEREGISTRY = 0x00000001;
inline constexpr DWORD CDS_TEST = 0x00000002;

inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_RESTART = 1;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;

// mode: ENUM_CURRENT_SETTINGS or ENUM_REGISTRY_SETTINGS (both the mode in use: X keeps no
// other), or an index into the modes the display offers. The device name must be null.
BOOL EnumDisplaySettings(const char* device, DWORD mode, DEVMODE* devMode);
// Sets width, height and frequency (the fields named in dmFields). A frequency of 0 or 1
// takes the display's default rate for that size.
LONG ChangeDisplaySettingsEx(const char* device, DEVMODE* devMode, void* window, DWORD flags,
                             void* parameter);

// GetDeviceCaps of the screen: planes are always 1.
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
int GetScreenDeviceCaps(int index);
