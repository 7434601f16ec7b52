/*
 * Parameters are held in append order, each with an optional direct route to the engine. Append
 * looks for that route once, get_Item finds a parameter by name or position, and Collect turns the
 * list into engine values just before a statement runs. Names serve lookup here; they do not
 * affect the order.
 */
#include "parameters.h"

#include <cctype>

#include "ado_status.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "variant_values.h"

namespace ado {

HRESULT CParameters::get_Count(LONG* count) {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(items_.size());
    return S_OK;
}

HRESULT CParameters::get_Item(VARIANT index, _Parameter** parameter) {
    if (!parameter) return E_POINTER;
    *parameter = nullptr;
    return Guarded([&]() -> HRESULT {
        const VARIANT* key = &index;
        if (key->vt == (VT_VARIANT | VT_BYREF) && key->pvarVal) key = key->pvarVal;
        if (key->vt == VT_BSTR) {
            std::string wanted = com::Utf8FromBstr(key->bstrVal);
            // Append does not refuse duplicate names, so the earliest of several equal names wins.
            for (const Item& item : items_) {
                com::Bstr name;
                // A parameter that cannot tell its name is passed over, yet it can still be
                // reached by position.
                if (FAILED(item.parameter->get_Name(name.Out()))) continue;
                std::string have = name.utf8();
                // Equal lengths are required first, which also keeps wanted[i] within bounds in
                // the loop.
                bool same = have.size() == wanted.size();
                // The comparison goes byte by byte over UTF-8. The casts matter because tolower is
                // undefined for negative values, which bytes above 127 would be where char is
                // signed.
                for (std::size_t i = 0; same && i < have.size(); ++i)
                    same = std::tolower(static_cast<unsigned char>(have[i])) ==
                           std::tolower(static_cast<unsigned char>(wanted[i]));
                if (same) {
                    *parameter = com::ComPtr<_Parameter>(item.parameter).Detach();
                    return S_OK;
                }
            }
            return ADO_E_ITEMNOTFOUND;
        }
        com::Variant position;
        if (FAILED(VariantChangeType(&position, key, 0, VT_I4))) return ADO_E_INVALIDARGUMENT;
        // Positions start at zero: with two items, 0 and 1 are valid. The sign is tested before
        // the cast to an unsigned type.
        if (position.lVal < 0 || static_cast<std::size_t>(position.lVal) >= items_.size())
            return ADO_E_ITEMNOTFOUND;
        *parameter = com::ComPtr<_Parameter>(items_[position.lVal].parameter).Detach();
        return S_OK;
    });
}

HRESULT CParameters::Append(_Parameter* parameter) {
    if (!parameter) return ADO_E_INVALIDARGUMENT;
    return Guarded([&] {
        Item item{parameter, nullptr};
        // The result is deliberately not checked: an object without IParameterData is still
        // accepted, and Collect reads it through its properties.
        com::ComPtr<_Parameter>(parameter).As(item.data);
        items_.push_back(std::move(item));
        return S_OK;
    });
}

HRESULT CParameters::Collect(std::vector<Parameter>& parameters) const {
    parameters.clear();
    parameters.reserve(items_.size());
    for (const Item& item : items_) {
        Parameter parameter;
        if (item.data) {
            HRESULT hr = item.data->ToEngine(parameter);
            // Parameters converted before the failure remain in the output, so the list is usable
            // only when the status is a success.
            if (FAILED(hr)) return hr;
            parameters.push_back(std::move(parameter));
            continue;
        }
        const com::ComPtr<_Parameter>& other = item.parameter;
        com::Bstr name;
        LONG type = 0, size = 0;
        com::Variant value;
        HRESULT hr = other->get_Name(name.Out());
        // Each step runs only if the one before succeeded. The type has to be read before the
        // value is converted, since it selects the conversion.
        if (SUCCEEDED(hr)) hr = other->get_Type(&type);
        if (SUCCEEDED(hr)) hr = other->get_Size(&size);
        if (SUCCEEDED(hr)) hr = other->get_Value(&value);
        if (SUCCEEDED(hr)) hr = ValueFromVariant(value, type, parameter.value);
        if (FAILED(hr)) return hr;
        parameter.name = name.utf8();
        parameter.type = type;
        parameter.size = size;
        parameters.push_back(std::move(parameter));
    }
    return S_OK;
}

}  // namespace ado
