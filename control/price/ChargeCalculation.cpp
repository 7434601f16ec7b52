#include "ChargeCalculation.h"

#include <algorithm>
#include <array>

#include "text/ole_date.h"
#include "utilities/CurrencyArithmetic.h"
#include "utilities/TimeArithmetic.h"

namespace {

constexpr LONG kSecondsPerHour = 3600;
constexpr int kHoursPerDay = 24;
constexpr int kDaysPerWeek = 7;

using HourPriceTable = std::array<std::array<CY, kHoursPerDay>, kDaysPerWeek>;

// entry x rate / 100, truncated to 1/10,000.
CY ApplyRate(CY amount, LONG rate) {
    return currency::Divide(currency::Multiply(amount, rate), 100);
}

void ApplySection(HourPriceTable& table, int day, int firstHour, int endHour, LONG rate) {
    // Hours outside the day (a damaged file) change nothing.
    firstHour = std::max(firstHour, 0);
    endHour = std::min(endHour, kHoursPerDay);
    for (int hour = firstHour; hour < endHour; ++hour)
        table[day][hour] = ApplyRate(table[day][hour], rate);
}

// Sections that cover the same hour compound, in file order.
void BuildHourPriceTable(const PriceSchemeData& scheme, HourPriceTable& table) {
    for (auto& day : table) day.fill(scheme.UnitPrice);
    for (const TmSectionDiscountItem& section : scheme.TmSectionDiscounts) {
        for (int day = 0; day < kDaysPerWeek; ++day) {
            if (!(section.WeekDay & (1 << day))) continue;
            if (section.EndTm < section.BeginTm) {
                // Past midnight: the rest of the evening, then the next morning.
                ApplySection(table, day, section.BeginTm, kHoursPerDay, section.DiscountRate);
                ApplySection(table, (day + 1) % kDaysPerWeek, 0, section.EndTm,
                             section.DiscountRate);
            } else {
                ApplySection(table, day, section.BeginTm, section.EndTm, section.DiscountRate);
            }
        }
    }
}

bool IsCalendarDate(DATE value) {
    text::DateParts parts{};
    return text::DateToParts(value, &parts);
}

bool IsTmSumPartCounted(bool night, bool changed, std::int32_t flag) {
    return (!night || (flag & kTmSumCountsNightHours)) &&
           (!changed || (flag & kTmSumCountsChangedHours));
}

}  // namespace

ChargeCalculation::ChargeCalculation(std::int16_t nightBegin, std::int16_t nightEnd)
    : nightBegin_(nightBegin), nightEnd_(nightEnd) {
    if (nightBegin == nightEnd)
        nightLength_ = 0;
    else if (nightBegin < nightEnd)
        nightLength_ = (nightEnd - nightBegin) * kSecondsPerHour;
    else
        nightLength_ = (nightEnd - nightBegin + kHoursPerDay) * kSecondsPerHour;
}

bool ChargeCalculation::IsNightHour(int hour) const {
    if (nightLength_ <= 0) return false;
    if (nightBegin_ < nightEnd_) return nightBegin_ <= hour && hour < nightEnd_;
    return hour >= nightBegin_ || hour < nightEnd_;
}

ChargeCalculation::SchemeCharge& ChargeCalculation::RecordOf(const PriceSchemeData& scheme) {
    for (SchemeCharge& record : records_)
        if (record.scheme->SchemeName == scheme.SchemeName) return record;
    records_.push_back(SchemeCharge{&scheme});
    return records_.back();
}

void ChargeCalculation::ChargeSegment(const PriceSchemeData& scheme, DATE beginTm, DATE endTm) {
    SchemeCharge& record = RecordOf(scheme);
    if (currency::Compare(scheme.MinCharge, highestMinCharge_) > 0)
        highestMinCharge_ = scheme.MinCharge;

    HourPriceTable table;
    BuildHourPriceTable(scheme, table);

    // A date that is no calendar date (not a number, say) has no hours to walk.
    if (!IsCalendarDate(beginTm) || !IsCalendarDate(endTm)) return;

    const std::int32_t flag = scheme.TmSumDiscountFlag;
    bool nightSeen = false;
    DATE cur = beginTm;
    DATE next = time_arithmetic::GetStartInHour(beginTm);
    // The span of a slice is the calendar time of its end less that of its start; each slice
    // starts where the last ended, so the start's calendar time is carried over.
    LONG curTime = time_arithmetic::GetTime(cur);
    for (bool last = false; !last;) {
        const DATE previous = next;
        next = time_arithmetic::AddTimeSpan(next, kSecondsPerHour);
        if (next >= endTm) {
            next = endTm;
            last = true;
        } else if (next <= previous) {
            break;  // a date beyond the calendar: the hours cannot be counted further
        }

        const int weekDay = time_arithmetic::GetDayOfWeek(cur);
        const int hour = time_arithmetic::GetHour(cur);
        const CY price = table[(weekDay - 1 + kDaysPerWeek) % kDaysPerWeek][hour];
        const LONG nextTime = time_arithmetic::GetTime(next);
        const auto seconds = static_cast<LONG>(static_cast<std::uint32_t>(nextTime) -
                                               static_cast<std::uint32_t>(curTime));

        const bool night = IsNightHour(hour);
        if (night) {
            nightSeen = true;
            nightCounter_ += seconds;
            if (nightCounter_ > nightLength_) {
                nightCounter_ -= nightLength_;
                ++completedNights_;
                for (SchemeCharge& each : records_) each.nightChanged = each.nightUnit = CY{0};
            }
        }

        const bool changed = currency::Compare(price, scheme.UnitPrice) != 0;
        const CY amount = currency::Divide(currency::Multiply(price, seconds), kSecondsPerHour);
        CY& bucket = night ? (changed ? record.nightChanged : record.nightUnit)
                           : (changed ? record.dayChanged : record.dayUnit);
        bucket = currency::Plus(bucket, amount);
        if (IsTmSumPartCounted(night, changed, flag)) record.countedTime += seconds;

        cur = next;
        curTime = nextTime;
    }

    if (nightSeen && currency::Compare(scheme.NightMaxCharge, nightPackagePrice_) > 0)
        nightPackagePrice_ = scheme.NightMaxCharge;
}

CY ChargeCalculation::Total() const {
    CY day{0};
    CY night{0};
    for (const SchemeCharge& record : records_) {
        const PriceSchemeData& scheme = *record.scheme;
        LONG rate = 100;
        for (const TmSumDiscountItem& item : scheme.TmSumDiscounts) {
            if (item.MinTime * 60 <= record.countedTime && record.countedTime < item.MaxTime * 60) {
                rate = item.DiscountRate;
                break;
            }
        }
        const std::int32_t flag = scheme.TmSumDiscountFlag;
        auto discounted = [&](CY bucket, bool isNight, bool changed) {
            return IsTmSumPartCounted(isNight, changed, flag) ? ApplyRate(bucket, rate) : bucket;
        };
        day = currency::Plus(day, currency::Plus(discounted(record.dayChanged, false, true),
                                                 discounted(record.dayUnit, false, false)));
        night = currency::Plus(night, currency::Plus(discounted(record.nightChanged, true, true),
                                                     discounted(record.nightUnit, true, false)));
    }
    if (currency::Compare(night, nightPackagePrice_) > 0) night = nightPackagePrice_;
    CY total = currency::Plus(
        currency::Plus(currency::Multiply(nightPackagePrice_, completedNights_), night), day);
    if (currency::Compare(total, highestMinCharge_) < 0) total = highestMinCharge_;
    return total;
}
