// The values of a report page: how a record's columns are read and shown.
//
// Money is "￥" and the amount text of the currency object (two decimals); sums are added as
// exact currency and formatted once. Moments read "%Y/%m/%d %H:%M" and dates "%Y/%m/%d", from
// the stored date without any zone conversion; a duty's number shown as its hand-over time is
// a count of seconds in local time. Numbers are "%d". A NULL text, date or number shows empty,
// a NULL amount as zero.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"

namespace reports {

// The columns of one recordset by name, looked up once; each read gives the value of the
// current record. A missing column or a value that does not convert raises com::ComError.
class RecordColumns {
public:
    RecordColumns(const _RecordsetPtr& rows, const std::vector<const char*>& names);

    // As stored; NULL gives the empty text. Not escaped.
    std::string Text(std::size_t column) const;
    std::optional<LONG> Long(std::size_t column) const;
    std::optional<SHORT> Short(std::size_t column) const;
    // NULL gives zero.
    CY Money(std::size_t column) const;
    std::optional<DATE> Date(std::size_t column) const;
    std::optional<bool> Bool(std::size_t column) const;

private:
    com::Variant Value(std::size_t column, VARTYPE type) const;

    std::vector<FieldPtr> fields_;
};

class PageValues {
public:
    explicit PageValues(Ibus_CurrencyCPtr currency) : currency_(std::move(currency)) {}

    // The currency object's text; amounts a page has shown already are not asked again.
    std::string Money(CY amount) const;
    static std::string Moment(std::optional<DATE> date);
    static std::string Day(std::optional<DATE> date);
    // The moment a duty was taken over: its number as seconds since 1970, in local time.
    static std::string HandOverTime(LONG dutyID);
    static std::string Number(std::optional<LONG> number);

private:
    Ibus_CurrencyCPtr currency_;
    mutable std::unordered_map<LONGLONG, std::string> shown_;
};

// How a stored-value sale came about: 1 a stored-value opening, 2 money added, 3 a time-card
// opening, 4 a time card extended; another code has no name.
std::string RsvSaleEventName(SHORT event);

// Exact sums; a sum beyond the currency's range raises com::ComError (DISP_E_OVERFLOW).
CY AddMoney(CY a, CY b);
CY TimesQuantity(CY price, LONG quantity);
// The cash a hand-over books in: the counted cash less the cash left to the next duty, and
// nothing when more was left than counted.
CY CashBookedIn(CY counted, CY left);

}  // namespace reports
