/*
 * Turns an OLE date into the limits of its month or day, along two separate paths. MonthBegin goes
 * through mktime and gives time_t values in the local zone, while MonthEnd and DayEnd count in
 * timegm's zone-free seconds and stay with DATE values. Each of them first splits the date with
 * DateToParts and answers a refused date with false or 0.
 */
#include "common_records/RecordDates.h"

#include "text/ole_date.h"

namespace records {

namespace {

// Calendar arithmetic in whole seconds, free of any zone: parts in, parts out.
DATE ShiftedBySeconds(const text::DateParts& parts, long long seconds) {
    std::tm moment{};
    moment.tm_year = parts.year - 1900;
    moment.tm_mon = parts.month - 1;
    moment.tm_mday = parts.day;
    moment.tm_hour = parts.hour;
    moment.tm_min = parts.minute;
    moment.tm_sec = parts.second;
    const std::time_t shifted = timegm(&moment) + static_cast<std::time_t>(seconds);
    std::tm out{};
    gmtime_r(&shifted, &out);
    text::DateParts result{};
    result.year = out.tm_year + 1900;
    result.month = out.tm_mon + 1;
    result.day = out.tm_mday;
    result.hour = out.tm_hour;
    result.minute = out.tm_min;
    result.second = out.tm_sec;
    DATE date = 0;
    text::PartsToDate(result, &date);
    return date;
}

std::time_t LocalMidnight(int year, int month, int day) {
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_isdst = -1;  // the runtime decides daylight saving
    return std::mktime(&moment);
}

}  // namespace

bool MonthBegin(DATE date, std::time_t& monthBegin, std::time_t& dayBegin) {
    // Cleared before the check, so a refused date leaves 0 in both results.
    monthBegin = dayBegin = 0;
    text::DateParts parts{};
    if (!text::DateToParts(date, &parts)) return false;
    dayBegin = LocalMidnight(parts.year, parts.month, parts.day);
    monthBegin = LocalMidnight(parts.year, parts.month, 1);
    return true;
}

DATE MonthEnd(DATE date) {
    text::DateParts parts{};
    if (!text::DateToParts(date, &parts)) return 0;
    text::DateParts next{};
    next.year = parts.month == 12 ? parts.year + 1 : parts.year;
    next.month = parts.month == 12 ? 1 : parts.month + 1;
    next.day = 1;
    // One second before the next month starts, which needs no table of month lengths: 2004-02-10
    // gives 2004-03-01 less a second, that is 2004-02-29 23:59:59.
    return ShiftedBySeconds(next, -1);
}

DATE DayEnd(DATE date) {
    text::DateParts parts{};
    if (!text::DateToParts(date, &parts)) return 0;
    // Counts on from the time that date carries, so a date at midnight gives 23:59:59 of the same
    // day.
    return ShiftedBySeconds(parts, 23 * 3600 + 59 * 60 + 59);
}

}  // namespace records
