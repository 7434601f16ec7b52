// Money inside the programs: the signed count of 1/10,000 that CY carries, as a value type.
//
// (1) There is no construction from a double: an amount comes from a count of units, of whole
//     yuan or of fen, or from a CY at a component boundary (explicitly, both ways).
// (2) Addition, subtraction and negation are checked: a result beyond 64 bits throws
//     std::overflow_error and never wraps.
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>

#include "com/types.h"

class Money {
public:
    static constexpr std::int64_t kUnitsPerYuan = 10000;

    constexpr Money() = default;
    Money(double) = delete;
    Money(float) = delete;
    constexpr explicit Money(CY value) : units_(value.int64) {}

    static constexpr Money FromUnits(std::int64_t units) { return Money(CY{units}); }
    static constexpr Money FromYuan(std::int64_t yuan) { return FromUnits(Times(yuan, 10000)); }
    static constexpr Money FromFen(std::int64_t fen) { return FromUnits(Times(fen, 100)); }

    constexpr std::int64_t Units() const { return units_; }
    constexpr CY ToCY() const { return CY{units_}; }
    constexpr bool IsZero() const { return units_ == 0; }
    constexpr bool IsNegative() const { return units_ < 0; }

    friend constexpr Money operator+(Money a, Money b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a.units_, b.units_, &sum)) Overflow();
        return FromUnits(sum);
    }
    friend constexpr Money operator-(Money a, Money b) {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(a.units_, b.units_, &difference)) Overflow();
        return FromUnits(difference);
    }
    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr Money& operator-=(Money other) { return *this = *this - other; }

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money, Money) = default;

private:
    [[noreturn]] static void Overflow() { throw std::overflow_error("amount beyond 64 bits"); }
    static constexpr std::int64_t Times(std::int64_t count, std::int64_t factor) {
        std::int64_t product = 0;
        if (__builtin_mul_overflow(count, factor, &product)) Overflow();
        return product;
    }

    std::int64_t units_ = 0;
};
