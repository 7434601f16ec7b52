// What the members of a class share: out-parameters written only where the caller gave room
// for them, and bodies that throw nothing across the interface.
#pragma once

#include <type_traits>
#include <utility>

#include "com/bstr.h"

namespace com {

// E_POINTER for a null out-parameter; otherwise the value and S_OK.
template <class T>
HRESULT Give(T* out, std::type_identity_t<T> value) {
    if (!out) return E_POINTER;
    *out = std::move(value);
    return S_OK;
}

// A copy of the text for the caller, who frees it; a null text gives a null BSTR.
inline HRESULT GiveText(BSTR* out, const Bstr& text) {
    if (!out) return E_POINTER;
    *out = text.Copy();
    return *out || !text.get() ? S_OK : E_OUTOFMEMORY;
}

// The status of the exception being handled: a ComError's own, E_OUTOFMEMORY for bad_alloc,
// E_FAIL for anything else. Call it only inside a catch block.
HRESULT StatusOfCurrentException();

// Runs a member's body and turns what it throws into a status; `statusOf` (called inside the
// catch block, so it may rethrow to look) names the statuses of the body's own layer.
template <class Body, class StatusOf>
HRESULT Guarded(Body&& body, StatusOf&& statusOf) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return std::forward<StatusOf>(statusOf)();
    }
}

template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    return Guarded(std::forward<Body>(body), StatusOfCurrentException);
}

}  // namespace com
