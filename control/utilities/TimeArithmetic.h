// Time steps of the control objects on OLE dates (local time). Every breakdown first rounds the
// date to the nearest second; calendar time is seconds since 1970 UTC, the date read as local
// time with daylight saving off. Dates outside the calendar (years 100 to 9999) give 0.
#pragma once

#include "com/types.h"

namespace time_arithmetic {

SHORT GetMinute(DATE value);
SHORT GetHour(DATE value);
SHORT GetDayOfWeek(DATE value);  // 1 (Sunday) to 7 (Saturday)
SHORT GetSecond(DATE value);
// The same day and hour, minute and second 0.
DATE GetStartInHour(DATE value);
DATE AddTimeSpan(DATE value, LONG seconds);
// End minus begin, in seconds.
LONG CalcTimeSpan(DATE begin, DATE end);
LONG GetTime(DATE value);
// The clock's local time, whole seconds.
DATE GetCurTime();

}  // namespace time_arithmetic
