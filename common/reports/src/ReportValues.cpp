/*
 * Reads the columns of the current record as typed values and turns amounts, dates and numbers
 * into the text of a page. RecordColumns passes each read through Value, which converts to the
 * wanted type or raises; the typed readers then map a null or empty field to an empty result, or
 * to zero for money. The money functions raise on overflow rather than wrap.
 */
#include "common_reports/ReportValues.h"

#include <ctime>

#include "com/bstr.h"
#include "com/variant.h"
#include "text/ole_date.h"

namespace reports {

RecordColumns::RecordColumns(const _RecordsetPtr& rows, const std::vector<const char*>& names) {
    const FieldsPtr fields = rows.GetFields();
    fields_.reserve(names.size());
    // Looked up once, in the order of names, so a column number is a position in that list; each
    // Field then gives the value of the record the recordset stands on.
    for (const char* name : names) fields_.push_back(fields.GetItem(com::Variant::FromUtf8(name)));
}

com::Variant RecordColumns::Value(std::size_t column, VARTYPE type) const {
    com::Variant value = fields_.at(column).GetValue();
    // Null would fail to convert and empty would turn into 0, so both pass unchanged and the typed
    // readers see from vt that there is no value.
    if (value.vt != type && value.vt != VT_NULL && value.vt != VT_EMPTY) {
        if (const HRESULT hr = VariantChangeType(&value, &value, 0, type); FAILED(hr))
            com::RaiseError(hr, IID_Field);
    }
    return value;
}

std::string RecordColumns::Text(std::size_t column) const {
    const com::Variant value = Value(column, VT_BSTR);
    if (value.vt != VT_BSTR) return {};
    return com::Utf8FromBstr(value.bstrVal);
}

std::optional<LONG> RecordColumns::Long(std::size_t column) const {
    const com::Variant value = Value(column, VT_I4);
    if (value.vt != VT_I4) return std::nullopt;
    return value.lVal;
}

std::optional<SHORT> RecordColumns::Short(std::size_t column) const {
    const com::Variant value = Value(column, VT_I2);
    if (value.vt != VT_I2) return std::nullopt;
    return value.iVal;
}

CY RecordColumns::Money(std::size_t column) const {
    const com::Variant value = Value(column, VT_CY);
    if (value.vt != VT_CY) return CY{0};
    return value.cyVal;
}

std::optional<bool> RecordColumns::Bool(std::size_t column) const {
    const com::Variant value = Value(column, VT_BOOL);
    if (value.vt != VT_BOOL) return std::nullopt;
    // A true VARIANT_BOOL is -1, so the test is against false and not against 1.
    return value.boolVal != VARIANT_FALSE;
}

std::optional<DATE> RecordColumns::Date(std::size_t column) const {
    const com::Variant value = Value(column, VT_DATE);
    if (value.vt != VT_DATE) return std::nullopt;
    return value.date;
}

// Keyed by the raw integer of the amount, so GetCYString runs only for amounts not kept yet.
std::string PageValues::Money(CY amount) const {
    if (auto found = shown_.find(amount.int64); found != shown_.end()) return found->second;
    // Bounded, so a page of many different amounts keeps no more than a page of few.
    if (shown_.size() >= 4096) shown_.clear();
    return shown_.emplace(amount.int64, "￥" + currency_.GetCYString(amount).utf8()).first->second;
}

std::string PageValues::Moment(std::optional<DATE> date) {
    return date ? text::FormatDate(*date, "%Y/%m/%d %H:%M") : std::string();
}

std::string PageValues::Day(std::optional<DATE> date) {
    return date ? text::FormatDate(*date, "%Y/%m/%d") : std::string();
}

// Takes dutyID as seconds since 1970 and shows it in local time: 1083374100 reads 2004/05/01 09:15
// in a zone eight hours ahead of UTC.
std::string PageValues::HandOverTime(LONG dutyID) {
    const std::time_t moment = dutyID;
    std::tm local{};
    if (!localtime_r(&moment, &local)) return {};
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M", &local);
    return std::string(buffer, n);
}

std::string PageValues::Number(std::optional<LONG> number) {
    return number ? std::to_string(*number) : std::string();
}

CY AddMoney(CY a, CY b) {
    CY sum{};
    if (__builtin_add_overflow(a.int64, b.int64, &sum.int64)) com::RaiseError(DISP_E_OVERFLOW);
    return sum;
}

CY TimesQuantity(CY price, LONG quantity) {
    CY product{};
    // CY counts ten-thousandths, so a price times a plain number stays in scale: 1.50 is 15000,
    // times 3 is 45000, or 4.50.
    if (__builtin_mul_overflow(price.int64, static_cast<LONGLONG>(quantity), &product.int64))
        com::RaiseError(DISP_E_OVERFLOW);
    return product;
}

CY CashBookedIn(CY counted, CY left) {
    CY bookedIn{};
    if (__builtin_sub_overflow(counted.int64, left.int64, &bookedIn.int64))
        com::RaiseError(DISP_E_OVERFLOW);
    // Never negative: 100.00 counted with 120.00 left gives 0, not -20.00.
    return bookedIn.int64 < 0 ? CY{0} : bookedIn;
}

std::string RsvSaleEventName(SHORT event) {
    switch (event) {
        case 1:
            return "储值卡会员开户";
        case 2:
            return "储值卡会员增加金额";
        case 3:
            return "包时间会员开户";
        case 4:
            return "包时间会员延长有效期";
        default:
            return {};
    }
}

}  // namespace reports
