/*
 * Reads one recordset through two layers: Raw fetches a column's VARIANT at the current row, and
 * Read converts it to the type asked for. The typed readers sit on Read, while IsNull looks at the
 * raw value, because a conversion would already have failed on NULL. The position is shared by all
 * of them, so AtRow must have reported a row before a column is read.
 */
#include "users/Rows.h"

#include "com/variant.h"

HRESULT Rows::AtRow(bool& atRow) const {
    atRow = false;
    if (!rows_) return E_POINTER;
    // Starting at true means that a position never filled in counts as the end, not as a row.
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    HRESULT hr = rows_->get_EOF(&atEnd);
    if (FAILED(hr)) return hr;
    atRow = atEnd == VARIANT_FALSE;
    return S_OK;
}

HRESULT Rows::MoveNext() { return rows_ ? rows_->MoveNext() : E_POINTER; }

HRESULT Rows::Raw(const char* column, VARIANT& value) const {
    if (!rows_) return E_POINTER;
    com::ComPtr<Fields> fields;
    HRESULT hr = rows_->get_Fields(fields.Out());
    if (FAILED(hr)) return hr;
    if (!fields) return E_POINTER;
    com::ComPtr<Field> field;
    hr = fields->get_Item(com::Variant::FromUtf8(column), field.Out());
    if (FAILED(hr)) return hr;
    if (!field) return E_POINTER;
    return field->get_Value(&value);
}

HRESULT Rows::Read(const char* column, VARTYPE type, VARIANT& value) const {
    com::Variant raw;
    HRESULT hr = Raw(column, raw);
    if (FAILED(hr)) return hr;
    return VariantChangeType(&value, &raw, 0, type);
}

HRESULT Rows::IsNull(const char* column, bool& null) const {
    com::Variant raw;
    HRESULT hr = Raw(column, raw);
    if (FAILED(hr)) return hr;
    null = raw.vt == VT_NULL || raw.vt == VT_EMPTY;
    return S_OK;
}

HRESULT Rows::ReadText(const char* column, com::Bstr& value) const {
    com::Variant text;
    HRESULT hr = Read(column, VT_BSTR, text);
    if (FAILED(hr)) return hr;
    value = com::Bstr(com::View(text.bstrVal));
    return S_OK;
}

HRESULT Rows::ReadTextOrEmpty(const char* column, com::Bstr& value) const {
    bool null = false;
    HRESULT hr = IsNull(column, null);
    if (FAILED(hr)) return hr;
    // NULL is settled before the conversion, since VariantChangeType refuses to turn VT_NULL into
    // a string.
    if (null) {
        value = com::Bstr("");
        return S_OK;
    }
    return ReadText(column, value);
}

// The type and the member pointer must name the same VARIANT field, such as VT_I2 with iVal. On
// failure the caller's value stays as it was: 40000 read as VT_I2 overflows and writes nothing.
template <class T>
HRESULT Rows::ReadAs(const char* column, VARTYPE type, T VARIANT::*member, T& value) const {
    com::Variant read;
    HRESULT hr = Read(column, type, read);
    if (SUCCEEDED(hr)) value = read.*member;
    return hr;
}

HRESULT Rows::ReadShort(const char* column, SHORT& value) const {
    return ReadAs(column, VT_I2, &VARIANT::iVal, value);
}

HRESULT Rows::ReadLong(const char* column, LONG& value) const {
    return ReadAs(column, VT_I4, &VARIANT::lVal, value);
}

HRESULT Rows::ReadDate(const char* column, DATE& value) const {
    return ReadAs(column, VT_DATE, &VARIANT::date, value);
}

HRESULT Rows::ReadMoney(const char* column, CY& value) const {
    return ReadAs(column, VT_CY, &VARIANT::cyVal, value);
}

HRESULT Rows::ReadBool(const char* column, bool& value) const {
    VARIANT_BOOL read = VARIANT_FALSE;
    HRESULT hr = ReadAs(column, VT_BOOL, &VARIANT::boolVal, read);
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and not against 1.
    if (SUCCEEDED(hr)) value = read != VARIANT_FALSE;
    return hr;
}
