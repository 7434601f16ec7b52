#include "system/display_modes.h"

#include "system/backends.h"

BOOL EnumDisplaySettings(const char* device, DWORD mode, DEVMODE* devMode) {
    if (device != nullptr || devMode == nullptr) return FALSE;
    auto& display = pcsystem::CurrentDisplayBackend();
    if (mode == ENUM_CURRENT_SETTINGS || mode == ENUM_REGISTRY_SETTINGS)
        return display.CurrentMode(*devMode) ? TRUE : FALSE;
    auto modes = display.Modes();
    if (mode >= modes.size()) return FALSE;
    *devMode = modes[mode];
    return TRUE;
}

LONG ChangeDisplaySettingsEx(const char* device, DEVMODE* devMode, void*, DWORD flags, void*) {
    if (device != nullptr) return DISP_CHANGE_BADMODE;
    auto& display = pcsystem::CurrentDisplayBackend();
    DEVMODE current{};
    if (!display.CurrentMode(current)) return DISP_CHANGE_FAILED;
    if (devMode == nullptr) return DISP_CHANGE_SUCCESSFUL;  // back to the registry mode: in use
    DEVMODE wanted = current;
    if (devMode->dmFields & DM_PELSWIDTH) wanted.dmPelsWidth = devMode->dmPelsWidth;
    if (devMode->dmFields & DM_PELSHEIGHT) wanted.dmPelsHeight = devMode->dmPelsHeight;
    wanted.dmDisplayFrequency =
        (devMode->dmFields & DM_DISPLAYFREQUENCY) ? devMode->dmDisplayFrequency : 0;
    // The depth cannot change: a mode that differs only there is the mode in use.
    bool sameSize =
        wanted.dmPelsWidth == current.dmPelsWidth && wanted.dmPelsHeight == current.dmPelsHeight;
    bool sameRate =
        wanted.dmDisplayFrequency <= 1 || wanted.dmDisplayFrequency == current.dmDisplayFrequency;
    bool offered = false;
    for (const DEVMODE& mode : display.Modes()) {
        if (mode.dmPelsWidth == wanted.dmPelsWidth && mode.dmPelsHeight == wanted.dmPelsHeight &&
            (wanted.dmDisplayFrequency <= 1 ||
             mode.dmDisplayFrequency == wanted.dmDisplayFrequency))
            offered = true;
    }
    if (!offered && !(sameSize && sameRate)) return DISP_CHANGE_BADMODE;
    if ((flags & CDS_TEST) || (sameSize && sameRate)) return DISP_CHANGE_SUCCESSFUL;
    return display.SetMode(wanted);
}

int GetScreenDeviceCaps(int index) {
    DEVMODE mode{};
    if (!pcsystem::CurrentDisplayBackend().CurrentMode(mode)) return 0;
    switch (index) {
        case BITSPIXEL:
            return static_cast<int>(mode.dmBitsPerPel);
        case PLANES:
            return 1;
        case HORZRES:
            return static_cast<int>(mode.dmPelsWidth);
        case VERTRES:
            return static_cast<int>(mode.dmPelsHeight);
        default:
            return 0;
    }
}
