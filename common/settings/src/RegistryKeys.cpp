#include "common_settings/RegistryKeys.h"

#include "registry/registry.h"
#include "registry/winreg.h"

void WriteMifareOPFlag(std::int32_t value) {
    registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag",
                         static_cast<DWORD>(value));
}
