// Display modes and the screen's size, as the Windows display calls give them.
#pragma once

#include <memory>

#include "base/win_types.h"
#include "system/desktop.h"

inline constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
inline constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFE;

inline constexpr DWORD DM_BITSPERPEL = 0x00040000;
inline constexpr DWORD DM_PELSWIDTH = 0x00080000;
inline constexpr DWORD DM_PELSHEIGHT = 0x00100000;
inline constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr DWORD CDS_UPDATEREGISTRY = 0x00000001;
inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

struct DEVMODE {
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// A null device is the primary display.
BOOL EnumDisplaySettings(const char* device, DWORD modeNumber, DEVMODE* mode);
LONG ChangeDisplaySettingsEx(const char* device, DEVMODE* mode, HWND window, DWORD flags,
                             void* parameter);
int GetSystemMetrics(int index);

namespace system_facade {

class DisplayBackEnd {
public:
    virtual ~DisplayBackEnd() = default;
    virtual BOOL EnumDisplaySettings(DWORD modeNumber, DEVMODE* mode) = 0;
    virtual LONG ChangeDisplaySettingsEx(const DEVMODE& mode, DWORD flags) = 0;
    virtual int GetSystemMetrics(int index) = 0;
};

void SetDisplayBackEnd(std::shared_ptr<DisplayBackEnd> backEnd);

}  // namespace system_facade
