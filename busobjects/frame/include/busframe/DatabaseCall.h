// How a business member reaches the object it hands its call to: created anew by class
// identifier for the one call, handed the call with the member's own arguments, released before
// the call returns, so nothing is held between calls. A failed creation or a failed member is
// the business member's status, so that a caller sees a record that was not written; any
// success is S_OK.
#pragma once

#include <utility>

#include "com/activation.h"

namespace busframe {

template <class Interface>
HRESULT CreateByClass(REFCLSID clsid, com::ComPtr<Interface>& object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, com::IidOf<Interface>(), object.OutVoid());
}

inline HRESULT Outcome(HRESULT status) { return FAILED(status) ? status : S_OK; }

// Out-arguments go on as the caller's own variables, so the database member writes straight
// into them.
template <class Interface, class... Params, class... Args>
HRESULT Forward(REFCLSID clsid, HRESULT (Interface::*member)(Params...), Args&&... args) {
    com::ComPtr<Interface> object;
    if (HRESULT created = CreateByClass(clsid, object); FAILED(created)) return created;
    return Outcome((object.get()->*member)(std::forward<Args>(args)...));
}

}  // namespace busframe
