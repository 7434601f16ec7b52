/*
 * ValueFromVariant takes a caller's VARIANT towards the engine by letting OLE Automation convert
 * it to the type matching the ADO type, then storing the result as text, a double or a 64-bit
 * integer. VariantFromValue goes the other way: the stored alternative is examined first, and the
 * column's field type then picks the VARIANT type. Booleans are -1 or 0 on both ways.
 */
#include "variant_values.h"

#include "ado_status.h"
#include "com/bstr.h"
#include "text/utf.h"

namespace ado {

// The same six types have a case in ValueFromVariant; a type added to one switch needs adding to
// the other.
bool IsBindableType(long type) {
    switch (type) {
        case adBSTR:
        case adDate:
        case adCurrency:
        case adInteger:
        case adSmallInt:
        case adBoolean:
            return true;
        default:
            return false;
    }
}

HRESULT ValueFromVariant(const VARIANT& variant, long type, Value& value) {
    const VARIANT* source = &variant;
    if (source->vt == (VT_VARIANT | VT_BYREF) && source->pvarVal) source = source->pvarVal;
    // Null is handled before the type is looked at, so it suits any parameter type.
    if (source->vt == VT_NULL) {
        value = {};
        return S_OK;
    }
    // An unset VARIANT is refused rather than converted, because VariantChangeType would quietly
    // turn it into 0 or an empty string.
    if (source->vt == VT_EMPTY) return DB_E_PARAMNOTOPTIONAL;

    VARTYPE wanted = VT_EMPTY;
    switch (type) {
        case adBSTR:
            wanted = VT_BSTR;
            break;
        case adDate:
            wanted = VT_DATE;
            break;
        case adCurrency:
            wanted = VT_CY;
            break;
        case adInteger:
            wanted = VT_I4;
            break;
        case adSmallInt:
            wanted = VT_I2;
            break;
        case adBoolean:
            wanted = VT_BOOL;
            break;
        default:
            return ADO_E_FEATURENOTAVAILABLE;
    }
    com::Variant converted;
    HRESULT hr = VariantChangeType(&converted, source, 0, wanted);
    if (FAILED(hr)) return hr;
    switch (wanted) {
        case VT_BSTR: {
            // Strict: a broken UTF-16 text is refused, never stored half-replaced.
            auto utf8 = text::TryUtf8FromUtf16(com::View(converted.bstrVal));
            if (!utf8) return DISP_E_TYPEMISMATCH;
            value = std::move(*utf8);
            break;
        }
        case VT_DATE:
            // Dates stay in the Automation form, a double counting days, with the time as the
            // fraction.
            value = converted.date;
            break;
        case VT_CY:
            // The integer is the amount times 10,000, so 12.34 is stored as 123400 and no rounding
            // through a double occurs.
            value = std::int64_t{converted.cyVal.int64};
            break;
        case VT_I4:
            value = std::int64_t{converted.lVal};
            break;
        case VT_I2:
            value = std::int64_t{converted.iVal};
            break;
        case VT_BOOL:
            value = std::int64_t{converted.boolVal != 0 ? -1 : 0};
            break;
        default:
            break;
    }
    return S_OK;
}

HRESULT VariantFromValue(const ValueView& value, FieldType type, VARIANT* variant) {
    VariantInit(variant);
    if (std::holds_alternative<std::monostate>(value)) {
        variant->vt = VT_NULL;
        return S_OK;
    }
    if (auto* text = std::get_if<std::string_view>(&value)) {
        variant->bstrVal = com::BstrFromUtf8(*text);
        // A null BSTR counts as an empty string in Automation, so null signals a failed allocation
        // only when there was text to copy. The type is set after this test, which leaves the
        // VARIANT empty on failure.
        if (!variant->bstrVal && !text->empty()) return E_OUTOFMEMORY;
        variant->vt = VT_BSTR;
        return S_OK;
    }
    if (auto* real = std::get_if<double>(&value)) {
        switch (type) {
            case FieldType::Date:
                variant->vt = VT_DATE;
                variant->date = *real;
                break;
            case FieldType::Single:
                variant->vt = VT_R4;
                variant->fltVal = static_cast<float>(*real);
                break;
            // Any other real column is handed out in full double precision.
            default:
                variant->vt = VT_R8;
                variant->dblVal = *real;
                break;
        }
        return S_OK;
    }
    // Null, text and real have returned above, so an integer is what remains.
    const std::int64_t integer = std::get<std::int64_t>(value);
    switch (type) {
        case FieldType::Currency:
            variant->vt = VT_CY;
            variant->cyVal.int64 = integer;
            break;
        case FieldType::Boolean:
            variant->vt = VT_BOOL;
            variant->boolVal = integer != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case FieldType::SmallInt:
            variant->vt = VT_I2;
            // The narrowing casts here and below rely on ReadValue in database.cpp, which checks
            // the range for the column's type when the row is read.
            variant->iVal = static_cast<SHORT>(integer);
            break;
        case FieldType::TinyInt:
            variant->vt = VT_UI1;
            variant->bVal = static_cast<BYTE>(integer);
            break;
        default:
            variant->vt = VT_I4;
            variant->lVal = static_cast<LONG>(integer);
            break;
    }
    return S_OK;
}

}  // namespace ado
