// How the server creates and connects to the library objects. Members are called through the
// raising wrappers the interface generator makes (SappetaPtr.h and the others): an empty
// reference raises E_POINTER, a failed member raises its HRESULT with the interface.
//
// (1) A long-lived object of the context that cannot be created raises com::LibraryObjectError,
//     naming the library and the class, so start-up can say what is missing and end in order.
// (2) An object made for one call raises the creation status, except E_NOINTERFACE, which
//     leaves the reference empty.
// (3) An event connection is a scope guard: it keeps its own cookie and disconnects on every
//     path out of the scope, a raised error included.
#pragma once

#include <string>
#include <utility>

#include "com/activation.h"
#include "com/dispatch.h"
#include "com/library_object_error.h"
#include "com/ptr.h"
#include "com/unknown.h"

template <class Reference>
void CreateLongLived(REFCLSID clsid, Reference& target, const char* library,
                     const char* className) {
    HRESULT hr = com::CreateInstance(clsid, target);
    if (FAILED(hr)) {
        target.Reset();
        throw com::LibraryObjectError(hr, library, className);
    }
}

template <class Reference>
Reference CreateForCall(REFCLSID clsid) {
    Reference target;
    HRESULT hr = com::CreateInstance(clsid, target);
    if (FAILED(hr) && hr != E_NOINTERFACE) com::RaiseError(hr);
    return target;
}

// A VARIANT holding an object as the wanted reference; empty when it holds none or the object
// lacks the interface. The VARIANT is cleared.
template <class Reference>
Reference InterfaceFrom(com::Variant value) {
    return com::FromVariant<Reference>(value);
}

class EventConnection {
public:
    EventConnection() = default;
    // Connects `sink` to the source's connection point for `eventIid`. A source without that
    // point leaves the connection empty (Connected() false) without raising.
    EventConnection(IUnknown* source, REFIID eventIid, IUnknown* sink);
    ~EventConnection() { Disconnect(); }
    EventConnection(EventConnection&& other) noexcept
        : point_(std::move(other.point_)), cookie_(std::exchange(other.cookie_, 0)) {}
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            point_ = std::move(other.point_);
            cookie_ = std::exchange(other.cookie_, 0);
        }
        return *this;
    }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;

    bool Connected() const { return cookie_ != 0; }
    DWORD Cookie() const { return cookie_; }
    // Failures are ignored: the source may already be gone.
    void Disconnect();

private:
    com::ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};
