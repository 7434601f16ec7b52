// Registers one class under HKEY_CLASSES_ROOT\CLSID with this module's own path. Fails with
// E_FAIL while HKEY_LOCAL_MACHINE\Software\RegsvrTest has Fail = 1, as a broken module would,
// and with Fail = 2 after it has written its first key.
#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "com/types.h"
#include "registry/registry.h"

namespace {

constexpr const char* kClassKey = "CLSID\\{8A1C2D3E-0001-4000-8000-00000000AB01}";

std::string ModulePath() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&ModulePath), &info);
    return info.dli_fname ? info.dli_fname : "";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() {
    const DWORD fail = registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\RegsvrTest", "Fail");
    if (fail == 1) return E_FAIL;
    std::string key = kClassKey;
    if (fail == 2) {
        registry::WriteString(HKEY_CLASSES_ROOT, key, "", "RegsvrTest Class");
        return E_FAIL;
    }
    if (registry::WriteString(HKEY_CLASSES_ROOT, key, "", "RegsvrTest Class") ||
        registry::WriteString(HKEY_CLASSES_ROOT, key + "\\ProgID", "", "Regsvr.Test.1") ||
        registry::WriteString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "", ModulePath()))
        return REGDB_E_WRITEREGDB;
    return 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer() {
    RegDeleteTree(HKEY_CLASSES_ROOT, kClassKey);
    return 0;
}
