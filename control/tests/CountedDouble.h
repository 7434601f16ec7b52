// Test objects of the server's side (sinks, stand-ins): IUnknown over one dual interface.
#pragma once

#include "com/dispatch.h"

// IUnknown of a test object answering one dual interface; the module's lock count is not its
// business.
template <class Derived, class Interface>
class CountedDouble : public com::DispatchImpl<Interface> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == com::IidOf<Interface>()) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    ULONG References() const { return references_; }

private:
    ULONG references_ = 0;
};
