/*
 * Checks conversion between dates held as a double, their calendar parts and formatted text. The
 * whole part of the double counts days from 30 December 1899, and the size of the fraction is the
 * time of day, on negative dates too. Parts, Text and Date wrap the calls so that the tests can
 * compare plain values; Parts and Date also record a failure when a conversion is refused.
 */
#include "text/ole_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kSecond = 1.0 / 86400;

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
text::DateParts Parts(double date) {
    text::DateParts parts{};
    EXPECT_TRUE(text::DateToParts(date, &parts)) << date;
    return parts;
}

std::string Text(double date) { return text::FormatDate(date, "%Y/%m/%d %H:%M:%S"); }

double Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    double date = 0;
    EXPECT_TRUE(text::PartsToDate({year, month, day, hour, minute, second, 0, 0}, &date));
    return date;
}

TEST(OleDate, DayZeroIsSaturdayThirtiethOfDecember1899) {
    const text::DateParts parts = Parts(0);
    EXPECT_EQ(parts.year, 1899);
    EXPECT_EQ(parts.month, 12);
    EXPECT_EQ(parts.day, 30);
    // Weekdays count from 1 for Sunday, so 7 is Saturday.
    EXPECT_EQ(parts.dayOfWeek, 7);
    EXPECT_EQ(parts.dayOfYear, 364);
    EXPECT_EQ(Text(0), "1899/12/30 00:00:00");
}

TEST(OleDate, BreakdownRoundsToTheNearestSecondFirst) {
    struct Case {
        double date;
        const char* text;
    };
    const double day = Date(2024, 2, 28);
    // 86399 seconds is 23:59:59, so another 0.6 carries into the next day while 0.4 does not. For
    // -1.25 the day is -1, 29 December, and the fraction counts forward from its midnight: 06:00.
    const Case cases[] = {
        {day + (86399 + 0.6) * kSecond, "2024/02/29 00:00:00"},  // 23:59:59.6
        {day + (86399 + 0.4) * kSecond, "2024/02/28 23:59:59"},
        {day + (10 * 3600 + 59 * 60 + 59.7) * kSecond, "2024/02/28 11:00:00"},
        {day + (10 * 3600 + 44 * 60 + 59.4) * kSecond, "2024/02/28 10:44:59"},
        {day + 0.5, "2024/02/28 12:00:00"},
        {-0.25, "1899/12/30 06:00:00"},  // the fraction of a negative date counts forward too
        {-1.25, "1899/12/29 06:00:00"},
        {-1.0, "1899/12/29 00:00:00"},
        {-1.0 - 0.4 * kSecond, "1899/12/29 00:00:00"},
        // 23:59:59.6 of a negative day: away from zero is towards -2.0, 1899-12-28
        {-(1 + 86399.6 * kSecond), "1899/12/28 00:00:00"},
        {1.5, "1899/12/31 12:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.date), c.text) << c.date;
    EXPECT_EQ(Text(-(1 + 86399.6 * kSecond)), Text(-2.0));
}

TEST(OleDate, PartsToDateIsTheInverseOnBothSidesOfDayZero) {
    struct Case {
        int year, month, day, hour, minute, second;
        double expected;
    };
    // Before day zero the time is subtracted: 29 December 06:00 is -1 - 0.25 = -1.25. Adding it
    // would give -0.75, which reads as 18:00 on day zero. The last two rows are the first and last
    // days accepted.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},    {1899, 12, 30, 6, 0, 0, 0.25},
        {1899, 12, 29, 6, 0, 0, -1.25},  {1899, 12, 31, 18, 0, 0, 1.75},
        {1900, 1, 1, 0, 0, 0, 2.0},      {2000, 1, 1, 0, 0, 0, 36526.0},
        {100, 1, 1, 0, 0, 0, -657434.0}, {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const Case& c : cases) {
        const double date = Date(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_DOUBLE_EQ(date, c.expected);
        const text::DateParts parts = Parts(date);
        EXPECT_EQ(parts.year, c.year);
        EXPECT_EQ(parts.month, c.month);
        EXPECT_EQ(parts.day, c.day);
        EXPECT_EQ(parts.hour, c.hour);
        EXPECT_EQ(parts.minute, c.minute);
        EXPECT_EQ(parts.second, c.second);
    }
}

TEST(OleDate, EverySecondOfADayRoundTrips) {
    const double day = Date(2001, 9, 9);
    for (int second = 0; second < 86400; ++second) {
        const text::DateParts parts = Parts(day + second * kSecond);
        // Asserting ends the test at the first wrong second instead of reporting up to 86400 of
        // them.
        ASSERT_EQ(parts.hour * 3600 + parts.minute * 60 + parts.second, second);
        double back = 0;
        ASSERT_TRUE(text::PartsToDate(parts, &back));
        // Compared exactly: the way back must give the very same double, not just a close one.
        ASSERT_EQ(back, day + second / 86400.0);
    }
}

TEST(OleDate, WeekdayAndDayOfYearFollowTheCalendar) {
    struct Case {
        int year, month, day;
        int dayOfWeek, dayOfYear;
    };
    // 1 March 1900 is day 31 + 28 + 1 = 60, the same number as 29 February 2000.
    const Case cases[] = {
        {2001, 9, 9, 1, 252},    // a Sunday
        {2024, 12, 31, 3, 366},  // leap year, a Tuesday
        {1900, 3, 1, 5, 60},     // 1900 is no leap year
        {2000, 2, 29, 3, 60},   {1970, 1, 1, 5, 1}, {1899, 12, 29, 6, 363},
    };
    for (const Case& c : cases) {
        // The hour shows that a time of day shifts neither value, even before day zero, where the
        // fraction is negative.
        const text::DateParts parts = Parts(Date(c.year, c.month, c.day, 13, 0, 0));
        EXPECT_EQ(parts.dayOfWeek, c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(parts.dayOfYear, c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(OleDate, OutOfRangeOrInvalidIsRefused) {
    text::DateParts parts{};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The two plain day numbers lie one day outside the years 100 to 9999. NaN compares false with
    // everything, so a test such as date < low || date > high would let it through.
    for (double date : {nan, inf, -inf, -657435.0, 2958466.0, 1e300, -1e300})
        EXPECT_FALSE(text::DateToParts(date, &parts)) << date;
    // The day itself is valid, so the range has to hold after rounding as well.
    EXPECT_FALSE(text::DateToParts(2958465.0 + 86399.6 * kSecond, &parts));  // rounds into 10000

    double date = 0;
    // Covers both year limits, days that the month lacks, and each time field one past its end.
    const text::DateParts invalid[] = {
        {99, 12, 31, 0, 0, 0, 0, 0},  {10000, 1, 1, 0, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0, 0}, {2024, 1, 1, 0, 0, 60, 0, 0},
        {2024, 1, 1, -1, 0, 0, 0, 0},
    };
    for (const text::DateParts& p : invalid) {
        EXPECT_FALSE(text::PartsToDate(p, &date)) << p.year << "-" << p.month << "-" << p.day;
    }
    // A refused date formats as empty text.
    EXPECT_EQ(text::FormatDate(nan, "%Y"), "");
}

TEST(OleDate, FormatKnowsTheFieldsTheDeskShows) {
    const double date = Date(2001, 9, 9, 9, 46, 40);
    struct Case {
        const char* format;
        const char* text;
    };
    // %w counts from 0 for Sunday, unlike dayOfWeek, and %j has three digits. An unknown field
    // such as %q stays as written, and so does a lone percent sign at the end.
    const Case cases[] = {
        {"%Y/%m/%d %H:%M:%S", "2001/09/09 09:46:40"},
        {"%m/%d %H:%M", "09/09 09:46"},
        {"%m/%d %H:%M:%S", "09/09 09:46:40"},
        {"%Y/%m/%d", "2001/09/09"},
        {"%y-%j-%w", "01-252-0"},
        {"%Y年%m月%d日", "2001年09月09日"},
        {"100%% %q%", "100% %q%"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::FormatDate(date, c.format), c.text);
    // %Y does not pad a three-digit year, while %y keeps two digits.
    EXPECT_EQ(text::FormatDate(Date(105, 3, 4), "%Y %y"), "105 05");
}

}  // namespace
