// The cafe's tariff as plain values: the general settings of the price file and its schemes in
// file order, each with its match items and its two kinds of discount. The price objects hand
// these out through their interfaces; the charge calculation reads them directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "com/types.h"

// One condition under which a scheme applies.
struct PriceMatchItem {
    std::int16_t MachineType = 0;
    std::string UserType;  // UTF-8, compared exactly
    std::int16_t UseMode = 0;
};

// A change of the hourly price on some weekdays between two whole hours; an end below the begin
// runs past midnight into the next day.
struct TmSectionDiscountItem {
    std::int32_t WeekDay = 0;  // bit 0 Sunday .. bit 6 Saturday
    std::int16_t BeginTm = 0;
    std::int16_t EndTm = 0;
    std::int16_t DiscountRate = 0;  // percent of the unit price
};

// A rate for the hours of a use once its accumulated time is in [MinTime, MaxTime) minutes.
struct TmSumDiscountItem {
    std::int16_t MinTime = 0;
    std::int16_t MaxTime = 0;
    std::int16_t DiscountRate = 0;
};

// Bits of TmSumDiscountFlag: which hours count toward, and are discounted by, the
// accumulated-time discount besides the day hours at the unit price.
inline constexpr std::int32_t kTmSumCountsNightHours = 0x1;
inline constexpr std::int32_t kTmSumCountsChangedHours = 0x2;

struct PriceSchemeData {
    std::string SchemeName;  // UTF-8
    CY UnitPrice{0};
    CY MinCharge{0};
    CY NightMaxCharge{0};
    std::int32_t TmSumDiscountFlag = 0;
    std::vector<PriceMatchItem> MatchItems;
    std::vector<TmSectionDiscountItem> TmSectionDiscounts;
    std::vector<TmSumDiscountItem> TmSumDiscounts;

    // True at the first match item of the use mode, the user type (case-sensitive) and the
    // machine type, where -1 (no machine yet) counts as 0. No item, no match.
    bool IsMatch(std::int16_t useMode, std::string_view userType, std::int16_t machineType) const;
};

// "Advance" absent from the file reads as this: members are rounded like normal users.
inline constexpr std::int16_t kAdvanceSameAsPrecisionDegree = 1000;

struct PriceTariff {
    std::int16_t CarryAmount = 0;
    std::int16_t PrecisionDegree = 0;
    std::int16_t NightBegin = 0;
    std::int16_t NightEnd = 0;
    std::int16_t Advance = kAdvanceSameAsPrecisionDegree;  // as the file holds it
    std::vector<PriceSchemeData> Schemes;                  // in file order

    std::int16_t PrecisionDegreeMember() const {
        return Advance == kAdvanceSameAsPrecisionDegree ? PrecisionDegree : Advance;
    }
};
