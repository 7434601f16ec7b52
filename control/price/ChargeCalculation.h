// The computer charge of one account: its use segments priced hour by hour by their schemes.
//
// (1) Every segment is walked in slices that end at the full hours; a slice takes the price of
//     the weekday and hour it starts in, and its amount is truncated to 1/10,000 on its own.
// (2) Amounts go into buckets per scheme name (day or night, changed or unit price); the first
//     scheme met under a name is the one whose accumulated-time discount applies.
// (3) One night counter runs over every night slice of every segment: when it passes the night
//     length, a night is completed, charged at the night package price, and the night buckets
//     of every scheme start again from 0.
// (4) The night part still open never costs more than the package price; the total never less
//     than the highest minimum charge of the schemes met.
// Nothing is rounded to the cafe's rule here: the desk rounds what Total gives.
#pragma once

#include <cstdint>
#include <vector>

#include "PriceTariff.h"
#include "com/types.h"

class ChargeCalculation {
public:
    ChargeCalculation(std::int16_t nightBegin, std::int16_t nightEnd);

    // Prices the use from beginTm to endTm by the scheme, which must outlive the calculation.
    void ChargeSegment(const PriceSchemeData& scheme, DATE beginTm, DATE endTm);
    // False until a segment has been charged.
    bool HasCharged() const { return !records_.empty(); }
    CY Total() const;

private:
    struct SchemeCharge {
        const PriceSchemeData* scheme;
        std::int32_t countedTime = 0;  // seconds, the basis of the accumulated-time discount
        CY dayChanged{0};
        CY dayUnit{0};
        CY nightChanged{0};
        CY nightUnit{0};
    };

    SchemeCharge& RecordOf(const PriceSchemeData& scheme);
    bool IsNightHour(int hour) const;

    std::int16_t nightBegin_;
    std::int16_t nightEnd_;
    std::int32_t nightLength_;  // seconds; 0 without a night period
    std::vector<SchemeCharge> records_;
    CY highestMinCharge_{0};
    CY nightPackagePrice_{0};
    std::int32_t nightCounter_ = 0;
    std::int16_t completedNights_ = 0;
};
