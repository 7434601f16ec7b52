// The bounds of the archive tree's months and days, as every program's holder gives them.
// Dates are OLE dates of the cafe's local time; time_t values are the local-time conversion
// of the runtime (its time zone decides daylight saving).
#pragma once

#include <ctime>

#include "com/types.h"

namespace records {

// 00:00:00 of the first day of the date's month, and 00:00:00 of the date's own day. False
// (both 0) for a date outside the calendar.
bool MonthBegin(DATE date, std::time_t& monthBegin, std::time_t& dayBegin);
// 23:59:59 of the last day of the date's month (December rolls into January).
DATE MonthEnd(DATE date);
// The date plus 23:59:59; the time of day is kept, so 10:00 gives 09:59:59 of the next day.
DATE DayEnd(DATE date);

}  // namespace records
