// The admission rule as the desk meets it: card type, local hour, date and the holiday switch,
// on a fixed clock in the cafe's time zone.
#include <cstdio>
#include <ctime>

#include "PellorinTest.h"
#include "base_testing/local_time.h"
#include "clock/clock.h"

namespace {

// "YYYY-MM-DD HH:MM" local time.
std::time_t Local(const char* text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    EXPECT_EQ(std::sscanf(text, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute), 5);
    return base_testing::LocalTime(year, month, day, hour, minute);
}

struct Case {
    SHORT cardType;
    const char* now;
    SHORT holiday;
    LONG usedTm;
    LONG allowed;
};

using GCardAdmissionRule = PellorinTest;

void ExpectCases(Ibus_GCardPtr& gcard, const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        timekeeping::ClockGuard clock(Local(c.now));
        EXPECT_EQ(gcard.IsAllowed(c.cardType, c.usedTm, c.holiday, 0.0, 0), c.allowed)
            << "card " << c.cardType << " at " << c.now << " holiday switch " << c.holiday
            << " used " << c.usedTm;
    }
}

// 2025-03-12 is a Wednesday of no holiday, 2025-03-15 a Saturday, 2025-03-16 a Sunday; the
// calendar's dates below all fall on weekdays, so only the calendar makes them holidays.
TEST_F(GCardAdmissionRule, FollowsCardTypeHourDateAndHolidaySwitch) {
    const Case cases[] = {
        // A student card is refused only at night on working days.
        {2, "2025-03-12 05:59", 0, 0, 0},
        {2, "2025-03-12 06:00", 0, 0, 1},
        {2, "2025-03-12 22:59", 0, 0, 1},
        {2, "2025-03-12 23:00", 0, 0, 0},
        {2, "2025-03-12 00:00", 0, 0, 0},
        {2, "2025-03-12 23:00", 1, 0, 1},
        {2, "2025-03-12 05:59", 1, 0, 1},
        {2, "2025-03-15 23:30", 0, 0, 1},
        {2, "2025-03-16 05:59", 0, 0, 1},
        {2, "2025-10-03 02:00", 0, 0, 1},
        // A pupil card only in daytime on holidays, below 180 minutes of use.
        {3, "2025-03-16 07:59", 0, 0, 0},
        {3, "2025-03-16 08:00", 0, 0, 1},
        {3, "2025-03-16 19:59", 0, 0, 1},
        {3, "2025-03-16 20:00", 0, 0, 0},
        {3, "2025-03-15 12:00", 0, 179, 1},
        {3, "2025-03-15 12:00", 0, 180, 0},
        {3, "2025-03-15 08:00", 0, 180, 0},
        {3, "2025-03-12 10:00", 0, 0, 0},
        {3, "2025-03-12 07:59", 1, 0, 0},
        {3, "2025-03-12 08:00", 1, 0, 1},
        {3, "2025-03-12 19:59", 1, 0, 1},
        {3, "2025-03-12 20:00", 1, 0, 0},
        {3, "2025-03-12 12:00", 1, 180, 0},
        {3, "2025-03-12 05:59", 1, 0, 0},
        {3, "2025-03-12 22:59", 1, 0, 0},
        // The calendar, with the switch off.
        {3, "2024-01-01 10:00", 0, 0, 1},
        {3, "2024-01-03 10:00", 0, 0, 1},
        {3, "2024-01-04 10:00", 0, 0, 0},
        {3, "2025-05-01 10:00", 0, 0, 1},
        {3, "2025-05-07 10:00", 0, 0, 1},
        {3, "2025-05-08 10:00", 0, 0, 0},
        {3, "2026-06-01 10:00", 0, 0, 1},
        {3, "2026-06-02 10:00", 0, 0, 0},
        {3, "2025-10-01 10:00", 0, 0, 1},
        {3, "2025-10-07 10:00", 0, 0, 1},
        {3, "2025-10-08 10:00", 0, 0, 0},
        {3, "2024-12-31 10:00", 0, 0, 0},
        {3, "2025-04-30 10:00", 0, 0, 0},
        {3, "2025-09-30 10:00", 0, 0, 0},
    };
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    ExpectCases(gcard, cases, std::size(cases));
}

TEST_F(GCardAdmissionRule, OtherCardTypesAreAllowedAtAnyHourOnAnyDay) {
    const char* moments[] = {"2025-03-12 00:00", "2025-03-12 05:59", "2025-03-12 23:59",
                             "2025-03-16 03:00", "2025-03-16 20:00"};
    const SHORT types[] = {0, 1, 6, 7, -1};
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    for (const char* now : moments) {
        for (SHORT type : types) {
            const Case cases[] = {{type, now, 0, 0, 1}, {type, now, 1, 100000, 1}};
            ExpectCases(gcard, cases, std::size(cases));
        }
    }
}

TEST_F(GCardAdmissionRule, FixedAnswersDoNotDependOnTheTime) {
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    for (const char* now : {"2025-03-12 03:00", "2025-03-16 23:30"}) {
        timekeeping::ClockGuard clock(Local(now));
        EXPECT_EQ(gcard.GetAllowNewByKey(), 1) << now;
        EXPECT_EQ(gcard.GetAllowAutoLogon(), 1) << now;
        EXPECT_EQ(gcard.GetIsGCard(), 0) << now;
    }
}

}  // namespace
