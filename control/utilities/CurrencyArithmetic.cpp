/*
 * Computes on the raw 64-bit count without keeping any state. Sums, differences and negation go
 * through unsigned arithmetic, while products and quotients split each operand into sign and
 * magnitude and join them again in Signed. Only the rounding of a charge leaves integers: it works
 * in double and comes back through Truncate.
 */
#include "utilities/CurrencyArithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace currency {

namespace {

constexpr LONGLONG kMostNegative = std::numeric_limits<LONGLONG>::min();

// Two's complement steps without signed overflow.
LONGLONG Wrap(std::uint64_t bits) { return static_cast<LONGLONG>(bits); }
std::uint64_t Bits(LONGLONG value) { return static_cast<std::uint64_t>(value); }
// Unsigned, because the magnitude of the most negative value, 2^63, does not fit in a LONGLONG.
std::uint64_t Magnitude(LONGLONG value) { return value < 0 ? 0 - Bits(value) : Bits(value); }

CY Signed(std::uint64_t magnitude, bool negative) {
    return CY{Wrap(negative ? 0 - magnitude : magnitude)};
}

// r truncated toward zero to the 64-bit integer; beyond the range the nearest end, and a value
// that is no number gives 0.
LONGLONG Truncate(double r) {
    if (std::isnan(r)) return 0;
    // 2^63 is exact as a double but the largest LONGLONG is not, hence >= here and < at the lower
    // end, where -2^63 itself still converts. Casting a value outside these bounds would be
    // undefined.
    if (r >= 9223372036854775808.0) return std::numeric_limits<LONGLONG>::max();
    if (r < -9223372036854775808.0) return kMostNegative;
    return static_cast<LONGLONG>(r);
}

}  // namespace

SHORT Compare(CY left, CY right) {
    if (left.int64 > right.int64) return 1;
    return left.int64 == right.int64 ? 0 : -1;
}

bool LargeEqual(CY left, CY right) { return left.int64 >= right.int64; }

CY Minus(CY value) { return CY{Wrap(0 - Bits(value.int64))}; }

CY Plus(CY left, CY right) { return CY{Wrap(Bits(left.int64) + Bits(right.int64))}; }

CY Subtract(CY left, CY right) { return CY{Wrap(Bits(left.int64) - Bits(right.int64))}; }

CY Multiply(CY value, LONG multiplier) {
    const bool negative = (value.int64 < 0) != (multiplier < 0);
    return Signed(Magnitude(value.int64) * Magnitude(multiplier), negative);
}

// Dividing magnitudes also keeps the most negative amount divided by -1 defined: it wraps back to
// itself, where a signed division would overflow.
CY Divide(CY value, LONG divider) {
    if (divider == 0) return CY{kMostNegative};
    const bool negative = (value.int64 < 0) != (divider < 0);
    return Signed(Magnitude(value.int64) / Magnitude(divider), negative);
}

CY GetResult(CY value, SHORT degree, SHORT carry) {
    double scale = 1.0;
    if (degree == 1) {
        scale = 10000.0;
    } else {
        for (int i = 0; i < degree; ++i) scale *= 10.0;
    }
    // Binary double throughout, fraction compared as it comes out of the division.
    const double magnitude =
        value.int64 < 0 ? -static_cast<double>(value.int64) : static_cast<double>(value.int64);
    const double x = magnitude / scale;
    double whole = 0.0;
    const double fraction = std::modf(x, &whole);
    double step = 0.0;
    if (degree == 1) {
        // With Carry 1 the bounds are 0.05 and 0.55, so 3.30 becomes 3.50 and 3.60 becomes 4.00.
        const double lower = carry * 0.5 / 10;
        const double upper = lower + 0.5;
        step = fraction < lower ? 0.0 : (fraction < upper ? 0.5 : 1.0);
    } else {
        // The sum reaches 1 once the fraction is at least Carry tenths. With Degree 3 and Carry 5,
        // 2.35 is 23.5 steps and 0.5 + 0.5 gives one more, so 2.40; 2.34 stays at 2.30. Carry 10
        // adds nothing and cuts the fraction off.
        step = std::trunc(fraction + (10 - carry) / 10.0);
    }
    double r = (whole + step) * scale;
    // The sign returns only after rounding, so -2.35 goes to -2.40, just as 2.35 goes to 2.40.
    if (value.int64 < 0) r = -r;
    return CY{Truncate(r)};
}

}  // namespace currency
