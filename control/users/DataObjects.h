// Every database, business and result object a member needs is created by class identifier for
// that one call and released before the member returns.
#pragma once

#include "com/activation.h"
#include "com/ptr.h"

template <class Interface>
HRESULT CreateForCall(REFCLSID clsid, com::ComPtr<Interface>& object) {
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, com::IidOf<Interface>(),
                                  object.OutVoid());
    if (SUCCEEDED(hr) && !object) hr = E_NOINTERFACE;
    return hr;
}
