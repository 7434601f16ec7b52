/*
 * A parameter keeps the caller's value as given and converts it to the declared type when the
 * engine asks through ToEngine. Type, direction and size are checked once at creation and have no
 * setters, while the value can be replaced between runs.
 */
#include "parameter.h"

#include "ado_status.h"
#include "variant_values.h"

namespace ado {

HRESULT CParameter::Create(BSTR name, LONG type, LONG direction, LONG size, const VARIANT& value,
                           _Parameter** parameter) {
    if (!parameter) return E_POINTER;
    *parameter = nullptr;
    // Every parameter of the system is an input of one of the six bound types.
    if (!IsBindableType(type) || direction != adParamInput || size < 0)
        return ADO_E_INVALIDARGUMENT;
    return Guarded([&] {
        com::ComPtr<CParameter> made(new CParameter());
        made->name_ = com::Bstr(com::View(name));
        // Kept beside the BSTR form so that ToEngine need not convert the name at each run.
        made->nameUtf8_ = com::Utf8FromBstr(name);
        made->type_ = type;
        made->direction_ = direction;
        made->size_ = size;
        HRESULT hr = made->put_Value(value);
        // The half-built object is released by its pointer here, and the caller's result stays
        // null.
        if (FAILED(hr)) return hr;
        *parameter = made.Detach();
        return S_OK;
    });
}

HRESULT CParameter::get_Name(BSTR* name) {
    if (!name) return E_POINTER;
    *name = name_.Copy();
    return S_OK;
}

HRESULT CParameter::get_Type(LONG* type) {
    if (!type) return E_POINTER;
    *type = type_;
    return S_OK;
}

HRESULT CParameter::get_Direction(LONG* direction) {
    if (!direction) return E_POINTER;
    *direction = direction_;
    return S_OK;
}

HRESULT CParameter::get_Size(LONG* size) {
    if (!size) return E_POINTER;
    *size = size_;
    return S_OK;
}

HRESULT CParameter::get_Value(VARIANT* value) {
    if (!value) return E_POINTER;
    // VariantCopy clears its target first, so the caller's possibly uninitialised memory has to
    // become a valid empty VARIANT before it.
    VariantInit(value);
    return VariantCopy(value, &value_);
}

HRESULT CParameter::put_Value(VARIANT value) {
    const VARIANT* source = &value;
    // Unwrapped because VariantCopy would copy just the pointer of a by-reference VARIANT, leaving
    // the parameter tied to the caller's variable.
    if (source->vt == (VT_VARIANT | VT_BYREF) && source->pvarVal) source = source->pvarVal;
    // Copied aside first: if the copy fails, the old value remains.
    com::Variant copy;
    HRESULT hr = VariantCopy(&copy, source);
    if (FAILED(hr)) return hr;
    value_ = std::move(copy);
    return S_OK;
}

HRESULT CParameter::ToEngine(Parameter& parameter) {
    parameter.name = nameUtf8_;
    parameter.type = type_;
    parameter.size = size_;
    // A value that does not fit the type is reported here, not by put_Value.
    return ValueFromVariant(value_, type_, parameter.value);
}

}  // namespace ado
