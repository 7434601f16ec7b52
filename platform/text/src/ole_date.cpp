/*
 * Converts between OLE dates and calendar fields, with the count of days since 1970-01-01 as the
 * middle step. DateToParts does the rounding and range checks, and both the formatting and the
 * conversion to seconds since 1970 go through it, so they agree on the second. PartsToDate goes
 * the other way and checks each field it uses before computing.
 */
#include "text/ole_date.h"

#include <ctime>

#include <cmath>
#include <cstdio>

namespace text {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kHalfSecond = 0.5 / kSecondsPerDay;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
// Days from 1970-01-01 to the calendar's day 0, 1899-12-30.
constexpr long kDayZero = -25569;
// Beyond these the year is surely out of range; keeps the casts below defined.
constexpr double kNoDateBelow = -700000.0;
// The last day of year 9999 is day 2958465, well inside this bound.
constexpr double kNoDateAbove = 3000000.0;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(long year, int month, int day) {
    // The year is taken to begin in March, which puts the leap day at its end, where it shifts no
    // other month.
    year -= month <= 2;
    // Rounds down for negative years too, where plain division would round toward zero.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April.
    const long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long days, int* year, int* month, int* day) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460, the 29 February ending the first
    // four years, gives 1459 / 365 = 3 and stays in year 3; 1460 / 365 would give 4.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shiftedMonth = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2));
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool DateToParts(double date, DateParts* parts) {
    if (!std::isfinite(date) || date < kNoDateBelow || date > kNoDateAbove) return false;
    // Rounding to the nearest second comes first, so 23:59:59.6 is already the next day.
    const double rounded = date + (date > 0 ? kHalfSecond : -kHalfSecond);
    const long dayNumber = static_cast<long>(rounded);  // toward zero, as the calendar counts
    // The time counts forward even on negative dates: -1.25 is day -1, 1899-12-29, at 06:00. On
    // day 0 the sign makes no difference, so -0.25 and 0.25 are the same moment.
    const double absolute = std::fabs(rounded);
    long secondOfDay = static_cast<long>((absolute - std::floor(absolute)) * kSecondsPerDay);
    if (secondOfDay >= 86400) secondOfDay = 86399;  // a product rounded up to a whole day

    const long days = dayNumber + kDayZero;
    // Filled locally, so *parts stays untouched when the year is refused.
    DateParts result;
    CivilFromDays(days, &result.year, &result.month, &result.day);
    if (result.year < kFirstYear || result.year > kLastYear) return false;
    result.hour = static_cast<int>(secondOfDay / 3600);
    result.minute = static_cast<int>(secondOfDay / 60 % 60);
    result.second = static_cast<int>(secondOfDay % 60);
    // 1970-01-01 was a Thursday, day 5 when Sunday is 1.
    result.dayOfWeek = static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
    result.dayOfYear = static_cast<int>(days - DaysFromCivil(result.year, 1, 1)) + 1;
    *parts = result;
    return true;
}

bool PartsToDate(const DateParts& parts, double* date) {
    if (parts.year < kFirstYear || parts.year > kLastYear) return false;
    if (parts.month < 1 || parts.month > 12) return false;
    // The month has to be checked before this, as DaysInMonth uses it as an array index.
    if (parts.day < 1 || parts.day > DaysInMonth(parts.year, parts.month)) return false;
    if (parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59 ||
        parts.second < 0 || parts.second > 59)
        return false;
    const long dayNumber = DaysFromCivil(parts.year, parts.month, parts.day) - kDayZero;
    // 1899-12-29 06:00 is day -1 with time 0.25, which the next step joins to -1.25, the form
    // DateToParts reads back.
    const double time = (parts.hour * 3600 + parts.minute * 60 + parts.second) / kSecondsPerDay;
    *date = static_cast<double>(dayNumber) + (dayNumber >= 0 ? time : -time);
    return true;
}

std::string FormatDate(double date, const char* format) {
    DateParts parts;
    if (!format || !DateToParts(date, &parts)) return {};
    struct Field {
        char letter;
        const char* form;
        int value;
    };
    const Field fields[] = {
        {'Y', "%d", parts.year},          {'y', "%02d", parts.year % 100},
        {'m', "%02d", parts.month},       {'d', "%02d", parts.day},
        {'H', "%02d", parts.hour},        {'M', "%02d", parts.minute},
        {'S', "%02d", parts.second},      {'j', "%03d", parts.dayOfYear},
        {'w', "%d", parts.dayOfWeek - 1},  // 0 = Sunday, as strftime counts
    };
    std::string text;
    for (const char* p = format; *p; ++p) {
        // A "%" at the very end has no letter after it and is copied as it is.
        if (*p != '%' || !p[1]) {
            text += *p;
            continue;
        }
        const char letter = *++p;
        const Field* field = nullptr;
        for (const Field& f : fields)
            if (f.letter == letter) field = &f;
        if (field) {
            char digits[16];
            std::snprintf(digits, sizeof digits, field->form, field->value);
            text += digits;
        } else if (letter == '%') {
            text += '%';
        } else {
            // An unknown letter keeps its "%", so "%q" comes out as "%q".
            text += '%';
            text += letter;
        }
    }
    return text;
}

long long LocalCalendarTime(double date) {
    DateParts parts{};
    if (!DateToParts(date, &parts)) return 0;
    std::tm local{};
    // std::tm counts years from 1900 and months from 0.
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    // 0 tells mktime that the time is standard time; a negative value would let it decide on
    // summer time by itself.
    local.tm_isdst = 0;
    return static_cast<long long>(std::mktime(&local));
}

}  // namespace text
