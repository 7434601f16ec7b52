// The computer charge of one continuous use, through CalcComputerConsumeInMem, as a table of
// tariffs and uses with their exact amounts. Monday 8 January 2024 is the first day used.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "PriceTestSupport.h"
#include "SappetaPtr.h"

namespace {

struct ChargeCase {
    const char* name;
    // The one scheme "普通", for user type "普通" on machine type 0 in use mode 2.
    LONGLONG unitPrice = 30000;
    LONGLONG minCharge = 10000;
    SHORT nightBegin = 0, nightEnd = 0;
    LONGLONG nightMaxCharge = 0;
    std::vector<TmSectionDiscountItem> sections = {};
    std::vector<TmSumDiscountItem> sums = {};
    LONG flag = 0;
    DATE begin = 0, end = 0;
    LONGLONG expected = 0;
};

// Test names and messages show the case by its name.
void PrintTo(const ChargeCase& c, std::ostream* os) { *os << c.name; }

constexpr LONG kMonday = 0x02;
constexpr LONG kEveryDay = 0x7F;

DATE Monday(int hour, int minute = 0, int second = 0) {
    return LocalDate(2024, 1, 8, hour, minute, second);
}
DATE Tuesday(int hour, int minute = 0) { return LocalDate(2024, 1, 9, hour, minute); }
DATE Wednesday(int hour) { return LocalDate(2024, 1, 10, hour); }
DATE Sunday(int hour) { return LocalDate(2024, 1, 7, hour); }

std::vector<ChargeCase> Cases() {
    // Night from 22:00 to 08:00, with a package of 15.0000 unless a case says otherwise.
    const SHORT b = 22, e = 8;
    const TmSumDiscountItem firstTenHours{60, 600, 90};
    const std::vector<TmSectionDiscountItem> evening{{kMonday, 21, 22, 80}};
    const std::vector<TmSumDiscountItem> fromTwoHours{{120, 6000, 50}};
    return {
        {.name = "SingleHour", .begin = Monday(10), .end = Monday(11), .expected = 30000},
        {.name = "SplitHours", .begin = Monday(10, 20), .end = Monday(11, 5), .expected = 22500},
        // 5 s and 5 s, each truncated: 13 + 13, where 10 s at once would give 27.
        {.name = "SlicesTruncatedAlone",
         .unitPrice = 10000,
         .minCharge = 0,
         .begin = Monday(10, 59, 55),
         .end = Monday(11, 0, 5),
         .expected = 26},
        {.name = "NoTimeGivesTheMinimum",
         .begin = Monday(10, 20),
         .end = Monday(10, 20),
         .expected = 10000},
        {.name = "EndBeforeBeginGivesTheMinimum",
         .begin = Monday(11, 20),
         .end = Monday(10, 20),
         .expected = 10000},
        {.name = "EndBeforeBeginWithoutMinimumIsZero",
         .minCharge = 0,
         .begin = Monday(11, 20),
         .end = Monday(10, 20),
         .expected = 0},
        {.name = "DateThatIsNoCalendarDateGivesTheMinimum",
         .begin = std::numeric_limits<double>::quiet_NaN(),
         .end = Monday(11),
         .expected = 10000},
        {.name = "MinimumAboveTheHours",
         .minCharge = 50000,
         .begin = Monday(10),
         .end = Monday(11),
         .expected = 50000},
        // Monday 23:00 to Tuesday 07:00 at 2.4000 an hour.
        {.name = "OvernightSectionSpillsIntoTheNextDay",
         .sections = {{kMonday, 23, 7, 80}},
         .begin = Monday(23),
         .end = Tuesday(7),
         .expected = 192000},
        {.name = "OvernightSectionLeavesItsOwnMorning",
         .sections = {{kMonday, 23, 7, 80}},
         .begin = Monday(0),
         .end = Monday(7),
         .expected = 210000},
        {.name = "OvernightSectionOfSundayReachesMonday",
         .sections = {{0x01, 23, 1, 50}},
         .begin = Sunday(23),
         .end = Monday(2),
         .expected = 15000 + 15000 + 30000},
        {.name = "SectionBeginningWhereItEndsChangesNothing",
         .sections = {{kEveryDay, 10, 10, 50}},
         .begin = Monday(9),
         .end = Monday(12),
         .expected = 90000},
        {.name = "SectionOnOtherDaysChangesNothing",
         .sections = {{0x7D, 0, 23, 50}},
         .begin = Monday(10),
         .end = Monday(11),
         .expected = 30000},
        // 3.0001 x 50% truncates to 1.5000, x 200% gives 3.0000: each step truncates.
        {.name = "OverlappingSectionsCompoundInFileOrder",
         .unitPrice = 30001,
         .minCharge = 0,
         .sections = {{kMonday, 10, 11, 50}, {kEveryDay, 9, 12, 200}},
         .begin = Monday(10),
         .end = Monday(11),
         .expected = 30000},
        {.name = "OverlappingSectionsInTheOtherOrder",
         .unitPrice = 30001,
         .minCharge = 0,
         .sections = {{kEveryDay, 9, 12, 200}, {kMonday, 10, 11, 50}},
         .begin = Monday(10),
         .end = Monday(11),
         .expected = 30001},
        // Day 20:00-22:00 and 08:00-09:00, ten night hours capped at the package.
        {.name = "NightCappedAtThePackage",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 150000,
         .begin = Monday(20),
         .end = Tuesday(9),
         .expected = 240000},
        {.name = "NightBelowThePackageCostsItsHours",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 150000,
         .begin = Monday(22),
         .end = Tuesday(2),
         .expected = 120000},
        // The counter passes the night length in the slice from 22:00 of the second evening.
        {.name = "OneCompletedNight",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 150000,
         .begin = Monday(22),
         .end = Tuesday(23),
         .expected = 150000 + 30000 + 420000},
        {.name = "TwoCompletedNights",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 150000,
         .begin = Monday(22),
         .end = Wednesday(23),
         .expected = 2 * 150000 + 30000 + 2 * 420000},
        {.name = "NightWithoutPackageCostsNothing",
         .nightBegin = b,
         .nightEnd = e,
         .begin = Monday(20),
         .end = Tuesday(9),
         .expected = 90000},
        {.name = "NightInsideOneDay",
         .nightBegin = 1,
         .nightEnd = 5,
         .nightMaxCharge = 50000,
         .begin = Monday(0),
         .end = Monday(6),
         .expected = 30000 + 50000 + 30000},
        {.name = "AccumulatedTimeDiscount",
         .sums = {firstTenHours},
         .begin = Monday(10),
         .end = Monday(12),
         .expected = 54000},
        {.name = "AccumulatedTimeBelowItsMinimum",
         .sums = {firstTenHours},
         .begin = Monday(10),
         .end = Monday(10, 59),
         .expected = 29500},
        {.name = "AccumulatedTimeAtItsMaximumNoLongerApplies",
         .sums = {firstTenHours},
         .begin = Monday(10),
         .end = Monday(20),
         .expected = 300000},
        {.name = "FirstApplicableAccumulatedItemWins",
         .sums = {{0, 30, 10}, {60, 600, 90}, {60, 600, 50}},
         .begin = Monday(10),
         .end = Monday(12),
         .expected = 54000},
        // 20-21 day 3.0000, 21-22 changed 2.4000, 22-24 night 3.0000 + 3.0000; from two hours
        // counted, half price on the buckets the flag names.
        {.name = "FlagCountsOnlyDayHoursAtTheUnitPrice",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 1000000,
         .sections = evening,
         .sums = fromTwoHours,
         .flag = 0,
         .begin = Monday(20),
         .end = Tuesday(0),
         .expected = 114000},
        {.name = "FlagCountsNightHours",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 1000000,
         .sections = evening,
         .sums = fromTwoHours,
         .flag = 1,
         .begin = Monday(20),
         .end = Tuesday(0),
         .expected = 69000},
        {.name = "FlagCountsChangedHours",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 1000000,
         .sections = evening,
         .sums = fromTwoHours,
         .flag = 2,
         .begin = Monday(20),
         .end = Tuesday(0),
         .expected = 87000},
        {.name = "FlagCountsEveryHour",
         .nightBegin = b,
         .nightEnd = e,
         .nightMaxCharge = 1000000,
         .sections = evening,
         .sums = fromTwoHours,
         .flag = 3,
         .begin = Monday(20),
         .end = Tuesday(0),
         .expected = 57000},
    };
}

class ChargeInMemory : public PriceStandardTest,
                       public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargeInMemory, ChargesTheUseExactly) {
    const ChargeCase& c = GetParam();
    PriceTariff tariff;
    tariff.NightBegin = c.nightBegin;
    tariff.NightEnd = c.nightEnd;
    PriceSchemeData scheme = Scheme("普通", c.unitPrice, c.minCharge);
    scheme.NightMaxCharge = TenThousandths(c.nightMaxCharge);
    scheme.TmSectionDiscounts = c.sections;
    scheme.TmSumDiscounts = c.sums;
    scheme.TmSumDiscountFlag = c.flag;
    tariff.Schemes.push_back(scheme);
    Ibus_PriceStandardCPtr standard = LoadTariff(tariff);
    EXPECT_EQ(standard.CalcComputerConsumeInMem("普通", 0, 2, c.begin, c.end).int64, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tariffs, ChargeInMemory, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ChargeInMemoryMatch : public PriceStandardTest {};

TEST_F(ChargeInMemoryMatch, UseWithoutMatchingSchemeCostsNothingNotEvenTheMinimum) {
    PriceTariff tariff;
    tariff.Schemes.push_back(Scheme("普通", 30000, 10000));
    Ibus_PriceStandardCPtr standard = LoadTariff(tariff);
    struct Case {
        const char* userType;
        SHORT machineType, useMode;
        LONGLONG expected;
    } cases[] = {
        {"普通", 0, 2, 30000}, {"普通", -1, 2, 30000},  // not logged on yet: machine type 0
        {"普通", 1, 2, 0},     {"普通", 0, 1, 0},      {"会员", 0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            standard
                .CalcComputerConsumeInMem(c.userType, c.machineType, c.useMode,
                                          LocalDate(2024, 1, 8, 10), LocalDate(2024, 1, 8, 11))
                .int64,
            c.expected)
            << c.userType << " " << c.machineType << " " << c.useMode;
}

TEST_F(ChargeInMemoryMatch, NullResultIsRefused) {
    Ibus_PriceStandardCPtr standard = LoadFile(PricePath());
    EXPECT_EQ(standard->CalcComputerConsumeInMem(nullptr, 0, 2, 0, 0, nullptr), E_POINTER);
}

}  // namespace
