// What a type library description says of itself, its classes and its interfaces.
// The interface generator emits these tables; the module frame and IDispatch read them.
#pragma once

#include <cstddef>

#include "com/unknown.h"

namespace com {

struct InterfaceInfo;  // members of one interface, for IDispatch (com/dispatch.h)

struct CoClassInfo {
    const CLSID* clsid;
    const char* name;            // coclass name, e.g. "db_UserPropC"
    const char* registeredName;  // name in the program identifiers (usually the coclass name)
    const char* description;     // e.g. "db_UserPropC Class"
    const IID* defaultInterface;
    const IID* defaultSource;  // null when the class raises no events
};

struct TypeLibInfo {
    const GUID* libid;
    const char* name;         // library name, e.g. "Tessaly"
    const char* description;  // e.g. "Tessaly 1.0 Type Library"
    WORD majorVersion;
    WORD minorVersion;
    const CoClassInfo* const* classes;  // in description order
    std::size_t classCount;
    const InterfaceInfo* const* interfaces;  // in description order
    std::size_t interfaceCount;
};

}  // namespace com
