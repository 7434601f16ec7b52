// The frame of an in-process module: its class table and the four exports built on it.
//
// A module lists its classes once, in registration order:
//
//     const com::ModuleInfo& com::ThisModule() {
//         static const com::ClassEntry classes[] = {
//             com::ClassOf<Cdb_UserPropC>(CoClass_db_UserPropC),
//             ...
//         };
//         static const com::ModuleInfo module{&TypeLib_Tessaly, classes};
//         return module;
//     }
//
// and links nestiva_com_module, which supplies DllCanUnloadNow, DllGetClassObject,
// DllRegisterServer and DllUnregisterServer over that table.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "com/object.h"
#include "com/typelib.h"

namespace com {

struct ClassEntry {
    const CoClassInfo* info;
    HRESULT (*create)(IUnknown* outer, REFIID iid, void** object);
};

template <class T, bool kAggregatable = false>
constexpr ClassEntry ClassOf(const CoClassInfo& info) {
    return ClassEntry{&info, &CreateObject<T, kAggregatable>};
}

struct ModuleInfo {
    const TypeLibInfo* typeLib;
    std::span<const ClassEntry> classes;
};

// Defined once by each module.
const ModuleInfo& ThisModule();

// The full path of this module's file.
std::string ModulePath();

// The registration script of one class, in either direction (as the exports run it).
HRESULT RegisterClass(const TypeLibInfo& library, const CoClassInfo& info, bool registering);
HRESULT RegisterTypeLib(const TypeLibInfo& library, bool registering);

}  // namespace com

extern "C" {
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow();
__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                 void** object);
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
}
