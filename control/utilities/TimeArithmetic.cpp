/*
 * Breaks OLE dates into parts to read or clear a field, and turns them into calendar seconds to
 * add or measure spans. Failed conversions end as 0 instead of an error, so callers cannot tell
 * them from a real 0.
 */
#include "utilities/TimeArithmetic.h"

#include <ctime>

#include "clock/clock.h"
#include "text/ole_date.h"

namespace time_arithmetic {

namespace {

// The parts are zeroed again on failure, so nothing half filled reaches the getters.
text::DateParts Parts(DATE value) {
    text::DateParts parts{};
    if (!text::DateToParts(value, &parts)) return text::DateParts{};
    return parts;
}

DATE FromParts(const text::DateParts& parts) {
    DATE date = 0.0;
    return text::PartsToDate(parts, &date) ? date : 0.0;
}

std::time_t Calendar(DATE value) {
    return static_cast<std::time_t>(text::LocalCalendarTime(value));
}

}  // namespace

SHORT GetMinute(DATE value) { return static_cast<SHORT>(Parts(value).minute); }
SHORT GetHour(DATE value) { return static_cast<SHORT>(Parts(value).hour); }
SHORT GetDayOfWeek(DATE value) { return static_cast<SHORT>(Parts(value).dayOfWeek); }
SHORT GetSecond(DATE value) { return static_cast<SHORT>(Parts(value).second); }

DATE GetStartInHour(DATE value) {
    // Converts by itself instead of through Parts, so that an unreadable date returns 0 at once
    // and is not rebuilt from zeroed parts. 14:37:20 gives 14:00:00.
    text::DateParts parts{};
    if (!text::DateToParts(value, &parts)) return 0.0;
    parts.minute = 0;
    parts.second = 0;
    return FromParts(parts);
}

DATE AddTimeSpan(DATE value, LONG seconds) {
    const std::time_t sum = Calendar(value) + seconds;
    std::tm local{};
    if (!localtime_r(&sum, &local)) return 0.0;
    text::DateParts parts{};
    // std::tm counts years from 1900 and months from 0, while the date parts take the full year
    // and months from 1.
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec;
    return FromParts(parts);
}

// Negative when end lies before begin; 10:00:00 to 11:30:00 gives 5400.
LONG CalcTimeSpan(DATE begin, DATE end) {
    return static_cast<LONG>(Calendar(end) - Calendar(begin));
}

LONG GetTime(DATE value) { return static_cast<LONG>(Calendar(value)); }

DATE GetCurTime() { return timekeeping::NowDate(); }

}  // namespace time_arithmetic
