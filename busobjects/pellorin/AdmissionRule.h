// When a card of the cafe's one-card system may be used: by card type, hour of day and whether
// the day is a holiday.
#pragma once

#include <ctime>

namespace pellorin {

// A pupil is admitted only while his minutes of use today stay below this.
inline constexpr long kPupilMinutesPerDay = 180;

// Saturdays, Sundays and the fixed holidays (1-3 January, 1-7 May, 1 June, 1-7 October) of a
// local calendar date; the same every year.
bool IsHoliday(const std::tm& local);

// The rule at a local time; `holidaySwitch` nonzero makes any day a holiday.
bool IsCardAllowed(short cardType, long usedMinutes, short holidaySwitch, const std::tm& local);

}  // namespace pellorin
