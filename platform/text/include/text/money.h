// Money texts. An amount is the signed count of 1/10,000 of the currency unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The shortest decimal form with up to four decimals, no grouping, "." and a leading "-":
// 2.5 -> "2.5", -10 -> "-10", 0.0001 -> "0.0001".
std::string CurrencyShortText(std::int64_t units);

// Exactly two decimals, the further decimals cut (not rounded): 12.3456 -> "12.34",
// -0.0001 -> "-0.00", 0 -> "0.00".
std::string CurrencyText(std::int64_t units);

// Reads what an operator or a settings file holds: blanks around, an optional sign, digits with
// optional grouping commas, "." and at most four decimals ("2.5", "-1,200.75", ".5").
// Anything else, or an amount beyond the range, gives no value.
std::optional<std::int64_t> ParseCurrencyText(std::string_view text);

}  // namespace text
