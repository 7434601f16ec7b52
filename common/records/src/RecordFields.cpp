/*
 * Reads typed values from the current row of a recordset by field position. The constructor looks
 * the fields up once by name, and the order of the names becomes the index that the getters take.
 * The typed getters go through Value, which converts to the wanted type and either raises on NULL
 * or hands the NULL back for the getter to replace.
 */
#include "common_records/RecordFields.h"

#include "com/bstr.h"
#include "com/variant.h"

namespace records {

RecordFields::RecordFields(const _RecordsetPtr& rows, std::initializer_list<const char*> names) {
    const FieldsPtr fields = rows.GetFields();
    fields_.reserve(names.size());
    for (const char* name : names) fields_.push_back(fields.GetItem(com::Variant::FromUtf8(name)));
}

com::Variant RecordFields::Value(std::size_t field, VARTYPE type, bool nullAllowed) const {
    // An index beyond the names given to the constructor makes at() throw.
    com::Variant value = fields_.at(field).GetValue();
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) {
        if (!nullAllowed) com::RaiseError(DISP_E_TYPEMISMATCH, IID_Field);
        return value;
    }
    if (value.vt != type) {
        // Converts in place. A value that does not fit the type, such as 40000 wanted as VT_I2,
        // fails here and is raised instead of being cut.
        if (const HRESULT hr = VariantChangeType(&value, &value, 0, type); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return value;
}

bool RecordFields::IsNull(std::size_t field) const {
    const com::Variant value = fields_.at(field).GetValue();
    return value.vt == VT_NULL || value.vt == VT_EMPTY;
}

std::string RecordFields::Text(std::size_t field) const {
    // The temporary variant lives to the end of the full expression, so its string can still be
    // read during the conversion.
    return com::Utf8FromBstr(Value(field, VT_BSTR, false).bstrVal);
}

std::string RecordFields::TextOrEmpty(std::size_t field) const {
    const com::Variant value = Value(field, VT_BSTR, true);
    // Another type than VT_BSTR can only be NULL or EMPTY here, because Value raises when a
    // conversion fails.
    return value.vt == VT_BSTR ? com::Utf8FromBstr(value.bstrVal) : std::string();
}

LONG RecordFields::Long(std::size_t field) const { return Value(field, VT_I4, false).lVal; }

SHORT RecordFields::Short(std::size_t field) const { return Value(field, VT_I2, false).iVal; }

SHORT RecordFields::ShortOr(std::size_t field, SHORT ifNull) const {
    const com::Variant value = Value(field, VT_I2, true);
    return value.vt == VT_I2 ? value.iVal : ifNull;
}

CY RecordFields::Money(std::size_t field) const { return Value(field, VT_CY, false).cyVal; }

CY RecordFields::MoneyOrZero(std::size_t field) const {
    const com::Variant value = Value(field, VT_CY, true);
    return value.vt == VT_CY ? value.cyVal : CY{0};
}

DATE RecordFields::Date(std::size_t field) const { return Value(field, VT_DATE, false).date; }

DATE RecordFields::DateOrZero(std::size_t field) const {
    const com::Variant value = Value(field, VT_DATE, true);
    return value.vt == VT_DATE ? value.date : 0.0;
}

}  // namespace records
