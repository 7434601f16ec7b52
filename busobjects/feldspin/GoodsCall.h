// How a goods member reaches the object it hands its call to: created anew by class identifier
// for this one call and released before the call returns, so that nothing is held between
// calls. A failed creation or a failed member is the goods member's status, so that a caller
// can see a row that was not written; every success is S_OK.
#pragma once

#include "com/activation.h"

namespace feldspin {

template <class Interface>
HRESULT CreateByClass(REFCLSID clsid, com::ComPtr<Interface>& object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, com::IidOf<Interface>(), object.OutVoid());
}

inline HRESULT Outcome(HRESULT status) { return FAILED(status) ? status : S_OK; }

// Out-arguments go on as the caller's own variables: the database member writes into them.
template <class Interface, class... Params, class... Args>
HRESULT Forward(REFCLSID clsid, HRESULT (Interface::*member)(Params...), Args... args) {
    com::ComPtr<Interface> object;
    HRESULT status = CreateByClass(clsid, object);
    if (FAILED(status)) return status;
    return Outcome((object.get()->*member)(args...));
}

}  // namespace feldspin
