/*
 * Reads typed values from the current row of a recordset and makes list texts of them. The field
 * objects are looked up by name once, in the constructor, and asked for their value at each read,
 * so one RecordFields serves a whole MoveNext loop. The typed reads all pass through Value, which
 * converts or raises. Amounts stay whole numbers of 1/10,000 until AmountText formats them.
 */
#include "RecordFields.h"

#include <unordered_map>

#include "CDatabaseHolder.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "text/ole_date.h"

RecordFields::RecordFields(const _RecordsetPtr& rows, const std::vector<const char*>& names) {
    const FieldsPtr fields = rows.GetFields();
    fields_.reserve(names.size());
    for (const char* name : names) fields_.push_back(fields.GetItem(com::Variant::FromUtf8(name)));
}

// Null and empty values are never converted: they raise, or with nullable come back as they are
// for the caller to test. A column beyond the names given makes at() throw std::out_of_range.
com::Variant RecordFields::Value(std::size_t column, VARTYPE type, bool nullable) const {
    com::Variant value = fields_.at(column).GetValue();
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) {
        if (!nullable) com::RaiseError(DISP_E_TYPEMISMATCH, IID_Field);
        return value;
    }
    if (value.vt != type) {
        // Converts in place, which VariantChangeType allows.
        if (const HRESULT hr = VariantChangeType(&value, &value, 0, type); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return value;
}

std::string RecordFields::Text(std::size_t column) const {
    return com::Utf8FromBstr(Value(column, VT_BSTR, false).bstrVal);
}

std::string RecordFields::TextOrEmpty(std::size_t column) const {
    const com::Variant value = Value(column, VT_BSTR, true);
    // Any type but VT_BSTR means the field was null or empty.
    return value.vt == VT_BSTR ? com::Utf8FromBstr(value.bstrVal) : std::string();
}

LONG RecordFields::Long(std::size_t column) const { return Value(column, VT_I4, false).lVal; }

SHORT RecordFields::Short(std::size_t column) const { return Value(column, VT_I2, false).iVal; }

CY RecordFields::Money(std::size_t column) const { return Value(column, VT_CY, false).cyVal; }

DATE RecordFields::Date(std::size_t column) const { return Value(column, VT_DATE, false).date; }

bool RecordFields::Bool(std::size_t column) const {
    return Value(column, VT_BOOL, false).boolVal != VARIANT_FALSE;
}

std::string NumberText(long number) { return std::to_string(number); }

std::string MomentText(DATE date) { return text::FormatDate(date, "%Y/%m/%d %H:%M"); }

std::string AmountText(CY amount) {
    // A list repeats few amounts: each is asked of the formatter once. Bounded, so a list of
    // many different amounts keeps no more than one of few.
    static std::unordered_map<LONGLONG, std::string> shown;
    if (auto found = shown.find(amount.int64); found != shown.end()) return found->second;
    if (shown.size() >= 4096) shown.clear();
    return shown.emplace(amount.int64, "￥" + theHolder.m_pCurrency.GetCYString(amount).utf8())
        .first->second;
}

CY PriceTimes(CY price, SHORT quantity) {
    CY product{};
    // For 2.50 times 3 this is 25000 * 3 = 75000. A product beyond 64 bits raises instead of
    // wrapping round.
    if (__builtin_mul_overflow(price.int64, static_cast<LONGLONG>(quantity), &product.int64))
        com::RaiseError(DISP_E_OVERFLOW);
    return product;
}
