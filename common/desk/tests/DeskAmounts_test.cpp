// The minutes and the pay/change rule every desk dialog shares.
#include "desk/DeskAmounts.h"

#include <gtest/gtest.h>

namespace {

TEST(DeskAmounts, MinutesAreWholeAndSurviveTheDateArithmetic) {
    const DATE begin = 46095.25;  // 2026-03-14 06:00
    struct Case {
        double minutes;
        std::int32_t expected;
    } cases[] = {{60.0, 60}, {59.5, 59}, {59.999997, 60}, {0.0, 0}, {1440.0, 1440}};
    for (const auto& c : cases)
        EXPECT_EQ(desk::MinutesBetween(begin, begin + c.minutes / 1440.0), c.expected) << c.minutes;
    // A span the calendar arithmetic leaves just short of 60 minutes still counts as 60.
    EXPECT_EQ(desk::MinutesBetween(46095.25, 46095.25 + 60.0 / 1440.0 - 1e-12), 60);
}

TEST(DeskAmounts, AmountsToPayAreBlueAndChangeIsRedWithoutItsSign) {
    const auto pay = desk::PayOrChange(CY{25000});
    EXPECT_FALSE(pay.change);
    EXPECT_EQ(pay.amount.int64, 25000);
    EXPECT_EQ(pay.colour, RGB(0, 0, 255));
    const auto zero = desk::PayOrChange(CY{0});
    EXPECT_FALSE(zero.change);
    const auto change = desk::PayOrChange(CY{-25000});
    EXPECT_TRUE(change.change);
    EXPECT_EQ(change.amount.int64, 25000);
    EXPECT_EQ(change.colour, RGB(225, 65, 65));
}

}  // namespace
