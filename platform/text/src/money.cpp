/*
 * Converts amounts between a signed count of 1/10,000 and decimal text using integers only, so no
 * binary fraction can distort them. The two-decimal form is cut from the short form, and the
 * parser collects an unsigned magnitude to which the sign is applied last.
 */
#include "text/money.h"

#include <cstdio>
#include <limits>

namespace text {

std::string CurrencyShortText(std::int64_t units) {
    const bool negative = units < 0;
    // Through unsigned so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    if (const unsigned fraction = magnitude % 10000) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04u", fraction);
        std::string decimals(digits);
        // 25000 leaves the fraction 5000, which becomes "5" and gives "2.5". A nonzero fraction
        // has a digit to stop at.
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += '.';
        text += decimals;
    }
    return text;
}

std::string CurrencyText(std::int64_t units) {
    std::string text = CurrencyShortText(units);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text + ".00";
    const std::size_t decimals = text.size() - point - 1;
    if (decimals >= 2) {
        // -1 gives "-0.0001"; the point is at index 2, so five characters stay: "-0.00".
        text.resize(point + 3);  // truncation, never rounding
    } else {
        text += '0';
    }
    return text;
}

std::optional<std::int64_t> ParseCurrencyText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    constexpr std::uint64_t kMostPositive = std::numeric_limits<std::int64_t>::max();
    // The negative range reaches one unit further than the positive one.
    const std::uint64_t limit = negative ? kMostPositive + 1 : kMostPositive;
    std::uint64_t magnitude = 0;
    const auto addDigit = [&](char c) {
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, so that magnitude * 10 + digit never passes the limit.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
        return true;
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    std::size_t i = 0;
    std::size_t wholeDigits = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        if (text[i] == ',') {
            // A grouping comma stands between digits.
            if (wholeDigits == 0 || i + 1 >= text.size() || !isDigit(text[i + 1]))
                return std::nullopt;
            continue;
        }
        if (!isDigit(text[i])) return std::nullopt;
        if (!addDigit(text[i])) return std::nullopt;
        ++wholeDigits;
    }
    std::size_t decimals = 0;
    if (i < text.size()) {  // at the point
        for (++i; i < text.size(); ++i) {
            // A fifth decimal is refused even when it is 0, and so is a comma after the point.
            if (!isDigit(text[i]) || decimals == 4) return std::nullopt;
            if (!addDigit(text[i])) return std::nullopt;
            ++decimals;
        }
    }
    // Refuses an empty text, a lone sign and a lone "."; "5." is accepted.
    if (wholeDigits + decimals == 0) return std::nullopt;
    // Scales to 1/10,000: "2.5" has collected 25 with one decimal, and three zeros make it 25000.
    // The range check applies to these zeros too.
    for (; decimals < 4; ++decimals)
        if (!addDigit('0')) return std::nullopt;
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

}  // namespace text
