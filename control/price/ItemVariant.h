// The 1-based item getters of the price objects: a VARIANT holding the item's IDispatch with a
// reference the caller releases.
#pragma once

#include <cstddef>
#include <vector>

#include "com/ptr.h"
#include "com/variant.h"

// E_POINTER for a null result, E_INVALIDARG for an index below 1 or above the count; the
// result is emptied first either way.
template <class T>
HRESULT ItemAsVariant(const std::vector<com::ComPtr<T>>& items, LONG index, VARIANT* result) {
    if (!result) return E_POINTER;
    VariantInit(result);
    if (index < 1 || static_cast<std::size_t>(index) > items.size()) return E_INVALIDARG;
    IDispatch* dispatch = nullptr;
    HRESULT hr = items[static_cast<std::size_t>(index) - 1]->QueryInterface(
        IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr)) return hr;
    result->vt = VT_DISPATCH;
    result->pdispVal = dispatch;
    return S_OK;
}

// A VARIANT holding the object's IDispatch, or a null IDispatch when there is none.
template <class T>
HRESULT ObjectAsVariant(T* object, VARIANT* result) {
    if (!result) return E_POINTER;
    VariantInit(result);
    IDispatch* dispatch = nullptr;
    if (object) {
        HRESULT hr = object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        if (FAILED(hr)) return hr;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = dispatch;
    return S_OK;
}
