// The system utility's registry values. Kept apart from the route calls: both families of
// Windows calls name their own error codes.
#include <unistd.h>

#include <climits>

#include "common_settings/RegistryKeys.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "utility/SysUtility.h"

namespace {

std::string ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

}  // namespace

std::string CSysUtility::RegistryFile() { return registry::Path(); }

// Registry writes that fail are not the agent's concern.
void CSysUtility::WriteProductValues() {
    registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "WriteUrl",
                         static_cast<DWORD>(m_ClientSetting.WriteUrl));
    HKEY runtime = nullptr;
    if (RegCreateKey(HKEY_LOCAL_MACHINE, (std::string(kNestivaKey) + "\\runtime").c_str(),
                     &runtime) == ERROR_SUCCESS)
        RegCloseKey(runtime);
}

void CSysUtility::EnableHardwareAcceleration(BOOL on) {
    const DWORD value = on ? 0 : 1;
    registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Direct3D\\Drivers",
                         "SoftwareOnly", value);
    registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectDraw", "EmulationOnly",
                         value);
    registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectDraw", "DisableAGPSupport",
                         value);
}

void CSysUtility::WriteExePath() {
    registry::WriteString(HKEY_LOCAL_MACHINE, kNestivaKey, "ExEPath", ExecutablePath());
}
