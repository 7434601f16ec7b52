// Test support: a calendar second given as the cafe's local time (the process's TZ; the tests
// run in Asia/Shanghai).
#pragma once

#include <ctime>

namespace base_testing {

inline std::time_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace base_testing
