// The OLE DATE calendar: days since 1899-12-30 00:00 as a double, the fraction being the time of
// day. A date is always rounded to the nearest second before it is broken down.
#pragma once

#include <string>

namespace text {

struct DateParts {
    int year, month, day, hour, minute, second;
    int dayOfWeek;  // 1 = Sunday .. 7 = Saturday
    int dayOfYear;  // 1..366
};

// Rounds to the nearest second (half a second away from zero); the integer day counts the
// proleptic Gregorian calendar from 1899-12-30 and the absolute fraction gives the time of day.
// False when the year falls outside 100..9999 or the date is not a number.
bool DateToParts(double date, DateParts* parts);

// The inverse; dayOfWeek and dayOfYear are not read. For a day before 1899-12-30 the fraction
// is subtracted, so that its absolute value still counts forward from the day's start.
// False for an invalid date or time or a year outside 100..9999.
bool PartsToDate(const DateParts& parts, double* date);

// The date read as local time, as seconds since 1970 (the cafe's clock never shifts for summer
// time); 0 for a date that cannot be broken down.
long long LocalCalendarTime(double date);

// %Y %m %d %H %M %S %y %j %w (0 = Sunday) and %%; other text is copied as it stands.
// An invalid date gives an empty text.
std::string FormatDate(double date, const char* format);

}  // namespace text
