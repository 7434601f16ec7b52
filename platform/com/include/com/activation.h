// Creating objects by class identifier through the registered in-process modules.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "com/ptr.h"

HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();
// Finds the module registered for the class under HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32,
// loads it once for the process, and asks its class factory.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// In-process objects are running as soon as they exist.
HRESULT OleRun(IUnknown* object);

namespace com {

std::string GuidToString(const GUID& guid);  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
bool GuidFromString(const std::string& text, GUID* guid);

// Creation as the libraries do it: an in-process object of the class, asked for the interface
// of the reference at once. A class that hands back no object is E_NOINTERFACE.
template <class Interface>
HRESULT CreateByClass(REFCLSID clsid, ComPtr<Interface>& object) {
    object.Reset();
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IidOf<Interface>(),
                                  object.OutVoid());
    if (SUCCEEDED(hr) && !object) hr = E_NOINTERFACE;
    return hr;
}

// One call handed on to an object made for it: the object is created by class identifier,
// called with the caller's own arguments (so out-arguments are written straight into the
// caller's variables) and released before the call returns. A failed creation or member is the
// status; any success is S_OK.
template <class Interface, class... Params, class... Args>
HRESULT ForwardToNew(REFCLSID clsid, HRESULT (STDMETHODCALLTYPE Interface::*member)(Params...),
                     Args&&... args) {
    ComPtr<Interface> object;
    if (HRESULT created = CreateByClass(clsid, object); FAILED(created)) return created;
    HRESULT status = (object.get()->*member)(std::forward<Args>(args)...);
    return FAILED(status) ? status : S_OK;
}

// Creation as the desk programs do it: CoCreateInstance for IUnknown, OleRun, then the
// interface wanted. The status of the first failing step, or S_OK.
template <class Interface>
HRESULT CreateInstance(REFCLSID clsid, ComPtr<Interface>& target) {
    target.Reset();
    ComPtr<IUnknown> unknown;
    HRESULT hr = CoCreateInstance(
        clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
        IID_IUnknown, unknown.OutVoid());
    if (FAILED(hr)) return hr;
    hr = OleRun(unknown.get());
    if (FAILED(hr)) return hr;
    return unknown.As(target);
}

// An object made as CreateInstance makes it, for callers whose step fails as a whole when a
// class is missing: the failure is raised as the interface's error.
template <class Reference>
Reference MakeOrRaise(REFCLSID clsid) {
    Reference object;
    if (HRESULT hr = CreateInstance(clsid, object); FAILED(hr))
        RaiseError(hr, IidOf<std::remove_pointer_t<decltype(object.get())>>());
    return object;
}

// Forgets every loaded module's factories; tests use it between registries.
void ResetActivationCache();

}  // namespace com
