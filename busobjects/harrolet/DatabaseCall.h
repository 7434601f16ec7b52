// How a member business object reaches Kinnery: the database object is created anew by class
// identifier for the one call, handed the call with the member's own arguments and released
// before the call returns. Out-arguments are the caller's own variables, so the database member
// writes straight into them.
//
// A failure (of the creation or of the database member) is the business member's status, so
// that a caller sees a change that was not made; any success is S_OK.
#pragma once

#include <utility>

#include "com/activation.h"

namespace harrolet {

inline HRESULT Outcome(HRESULT status) { return FAILED(status) ? status : S_OK; }

template <class Interface>
HRESULT CreateByClass(REFCLSID clsid, com::ComPtr<Interface>& object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, com::IidOf<Interface>(), object.OutVoid());
}

template <class Database, class... Params, class... Args>
HRESULT Forward(REFCLSID clsid, HRESULT (Database::*member)(Params...), Args&&... args) {
    com::ComPtr<Database> object;
    if (HRESULT created = CreateByClass(clsid, object); FAILED(created)) return created;
    return Outcome((object.get()->*member)(std::forward<Args>(args)...));
}

}  // namespace harrolet
