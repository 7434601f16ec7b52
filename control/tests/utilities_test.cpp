// The money and time service through its three interfaces, as the programs call it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "Sappeta.h"
#include "SappetaPtr.h"
#include "SappetaTest.h"
#include "clock/clock.h"
#include "com/bstr.h"
#include "com/dispatch.h"
#include "registry/registry.h"

namespace {

// A DATE counts days, so a second is this fraction of 1.
constexpr double kSecond = 1.0 / 86400.0;
constexpr DATE kFriday2024Jan5Noon = 45296.5;  // 2024-01-05 12:00:00, Asia/Shanghai
// The same moment in seconds since 1970 UTC. Shanghai is eight hours ahead, so noon there is 04:00
// UTC.
constexpr LONG kFriday2024Jan5NoonCalendar = 1704427200;

// A CY counts ten-thousandths, so Units(25000) is the amount 2.5.
CY Units(LONGLONG units) { return CY{units}; }

// Holds three interfaces of one object. The tests call each method through the interface that
// declares it.
class Utilities : public SappetaTest {
protected:
    void SetUp() override {
        SappetaTest::SetUp();
        ASSERT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, utilities_), S_OK);
        ASSERT_EQ(utilities_.As(time_), S_OK);
        ASSERT_EQ(utilities_.As(currency_), S_OK);
    }
    Ibus_UtilitiesCPtr utilities_;
    Ibus_TimeCPtr time_;
    Ibus_CurrencyCPtr currency_;
};

TEST_F(Utilities, GetResultCYRoundsInBinaryDouble) {
    struct Case {
        LONGLONG amount;
        // Degree sets the step: 4 is a whole unit, 3 a tenth, 2 a hundredth, 1 a half unit and 0
        // no rounding. Carry is the number of tenths of a step from which the amount goes up.
        // 12345 with degree 3 is 12.345 steps; .345 is below the .5 of Carry 5, so 12 steps or
        // 12000 remain.
        SHORT degree, carry;
        LONGLONG rounded;
    } cases[] = {
        {12345, 3, 5, 12000},    // 1.2345 -> 1.2
        {12500, 3, 5, 13000},    // 1.25 -> 1.3
        {32000, 1, 5, 30000},    // half units: 3.2 -> 3.0
        {33000, 1, 5, 35000},    // 3.3 -> 3.5
        {38000, 1, 5, 40000},    // 3.8 -> 4.0
        {-38000, 1, 5, -40000},  // the sign is put back after rounding the magnitude
        {24999, 4, 5, 20000},
        {25000, 4, 5, 30000},
        {10001, 4, 1, 10000},
        {14999, 4, 1, 20000},
        {12350, 2, 5, 12400},
        {12349, 2, 5, 12300},
        {12000, 3, 0, 13000},   // Carry 0 adds a step even to an exact amount
        {19999, 3, 10, 19000},  // Carry 10 truncates
        // Binary double: 3.1 / 1 leaves a fraction a hair above 0.1, 4.1 one a hair below.
        {31000, 4, 1, 40000},
        {41000, 4, 1, 40000},
        {410, 2, 1, 400},  // 0.041 in cents: 4.1 again
        {-41000, 4, 1, -40000},
        {0, 4, 5, 0},
        {12345, 0, 5, 12345},  // steps of 1/10,000: nothing to round
        {LLONG_MIN, 4, 5, LLONG_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(currency_.GetResultCY(Units(c.amount), c.degree, c.carry).int64, c.rounded)
            << c.amount << " degree " << c.degree << " carry " << c.carry;
    }
}

TEST_F(Utilities, CurrencyArithmeticWorksOnTheIntegerCount) {
    EXPECT_EQ(currency_.CompareCY(Units(5), Units(5)), 0);
    EXPECT_EQ(currency_.CompareCY(Units(-1), Units(1)), -1);
    // The difference of these two does not fit into 64 bits, so a comparison made by subtracting
    // would get the wrong sign.
    EXPECT_EQ(currency_.CompareCY(Units(LLONG_MAX), Units(LLONG_MIN)), 1);
    EXPECT_EQ(currency_.LargeEqualCY(Units(5), Units(5)), 1);  // 1, not VARIANT_TRUE
    EXPECT_EQ(currency_.LargeEqualCY(Units(4), Units(5)), 0);
    // The most negative amount has no positive counterpart in 64 bits and comes back unchanged.
    EXPECT_EQ(currency_.MinusCY(Units(LLONG_MIN)).int64, LLONG_MIN);
    EXPECT_EQ(currency_.MinusCY(Units(25000)).int64, -25000);
    EXPECT_EQ(currency_.PlusCY(Units(15000), Units(-25000)).int64, -10000);
    EXPECT_EQ(currency_.SubtractCY(Units(15000), Units(25000)).int64, -10000);

    // Products and quotients are in ten-thousandths like the amounts, while the operand is a plain
    // number. Quotients are cut towards zero, so -100000 / 3 gives -33333 and not -33334.
    struct Case {
        LONGLONG amount;
        LONG operand;
        LONGLONG product, quotient;
    } cases[] = {
        {25000, 3, 75000, 8333},     // 2.5 x 3 = 7.5; 2.5 / 3 = 0.8333
        {100000, 3, 300000, 33333},  // 10 / 3 = 3.3333, truncated
        {-100000, 3, -300000, -33333}, {100000, -3, -300000, -33333},
        {-100000, -3, 300000, 33333},  {0, 7, 0, 0},
        {12345, 0, 0, LLONG_MIN},  // division by 0 gives the most negative amount
    };
    for (const auto& c : cases) {
        EXPECT_EQ(currency_.MultiplyCY(Units(c.amount), c.operand).int64, c.product)
            << c.amount << " x " << c.operand;
        EXPECT_EQ(currency_.DivideCY(Units(c.amount), c.operand).int64, c.quotient)
            << c.amount << " / " << c.operand;
    }
}

// Digits after the second decimal are dropped and not rounded: 123456 is 12.3456 and prints as
// 12.34. The sign must survive a whole part of zero, as in -0.50.
TEST_F(Utilities, GetCYStringGivesTwoDecimalsCut) {
    struct Case {
        LONGLONG amount;
        const char* text;
    } cases[] = {
        {120000, "12.00"}, {125000, "12.50"}, {123456, "12.34"},   {-5000, "-0.50"},
        {0, "0.00"},       {1, "0.00"},       {-120000, "-12.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(currency_.GetCYString(Units(c.amount)).utf8(), c.text);
}

// Rounding has to come before the split into fields. 23:59:59.6 on Friday then carries through
// second, minute and hour into Saturday, day 7; rounding the seconds alone would give 60. Days
// count from Sunday as 1.
TEST_F(Utilities, DateBreakdownRoundsToTheNearestSecond) {
    struct Case {
        DATE date;
        SHORT dayOfWeek, hour, minute, second;
    } cases[] = {
        {0.0, 7, 0, 0, 0},  // 30 December 1899, a Saturday
        {kFriday2024Jan5Noon, 6, 12, 0, 0},
        {kFriday2024Jan5Noon + 59 * 60 * kSecond + 59.4 * kSecond, 6, 12, 59, 59},
        // 23:59:59.6 is the next day's midnight.
        {45296.0 + (86399.6) * kSecond, 7, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_.GetDayOfWeek(c.date), c.dayOfWeek) << c.date;
        EXPECT_EQ(time_.GetHour(c.date), c.hour) << c.date;
        EXPECT_EQ(time_.GetMinute(c.date), c.minute) << c.date;
        EXPECT_EQ(time_.GetSecond(c.date), c.second) << c.date;
    }
    // 10:59:59.7 starts the hour of 11:00.
    const DATE almostEleven = 45296.0 + (10 * 3600 + 59 * 60 + 59.7) * kSecond;
    // Hours and seconds are not exact binary fractions of a day, so results are compared within a
    // tenth of a second.
    EXPECT_NEAR(time_.GetStartInHour(almostEleven), 45296.0 + 11.0 / 24, 0.1 * kSecond);
    // 1799 seconds after noon is 12:29:59, which still belongs to the hour that starts at 12:00.
    EXPECT_NEAR(time_.GetStartInHour(kFriday2024Jan5Noon + 1799 * kSecond), kFriday2024Jan5Noon,
                0.1 * kSecond);
}

TEST_F(Utilities, CalendarTimeIsTheCafesLocalTime) {
    EXPECT_EQ(time_.GetTime(kFriday2024Jan5Noon), kFriday2024Jan5NoonCalendar);
    // The span is the second argument minus the first, in seconds, so swapped arguments give a
    // negative span.
    EXPECT_EQ(time_.CalcTimeSpan(kFriday2024Jan5Noon, kFriday2024Jan5Noon + 1), 86400);
    EXPECT_EQ(time_.CalcTimeSpan(kFriday2024Jan5Noon + 1, kFriday2024Jan5Noon), -86400);
    // Across the month's end, the breakdown of the sum is local time again.
    EXPECT_NEAR(time_.AddTimeSpan(kFriday2024Jan5Noon, 27 * 86400 + 3600),
                kFriday2024Jan5Noon + 27 + 1.0 / 24, 0.1 * kSecond);
    EXPECT_NEAR(time_.AddTimeSpan(kFriday2024Jan5Noon, -43200), 45296.0, 0.1 * kSecond);
}

TEST_F(Utilities, GetCurTimeReadsTheClock) {
    // A named object, so the set time lasts until the end of the test. 61 seconds past noon makes
    // both minute and second differ from zero.
    timekeeping::ClockGuard clock(kFriday2024Jan5NoonCalendar + 61);
    EXPECT_NEAR(time_.GetCurTime(), kFriday2024Jan5Noon + 61 * kSecond, 0.1 * kSecond);
}

// Three characters make category 1 even for "999". The leading 999 counts for the longer
// "9991234", which gives 3, and the remaining lengths give 2, the empty ID included.
TEST_F(Utilities, GetUserCategoryTestsTheLengthFirst) {
    struct Case {
        const char* userID;
        SHORT category;
    } cases[] = {
        {"123", 1}, {"999", 1}, {"9991234", 3}, {"12345", 2}, {"99", 2}, {"", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(utilities_.GetUserCategory(c.userID), c.category);
}

// A name is known to the dispatch of the interface that declares it and unknown to the other two,
// although one object stands behind all three. Scripts and late-bound callers therefore need the
// right interface first.
TEST_F(Utilities, EachInterfaceHasItsOwnDispatch) {
    struct Case {
        IDispatch* dispatch;
        const char16_t* own;
        const char16_t* foreign;
    } cases[] = {
        {utilities_.get(), u"GetUserCategory", u"GetHour"},
        {time_.get(), u"GetHour", u"PlusCY"},
        {currency_.get(), u"PlusCY", u"GetUserCategory"},
    };
    for (const auto& c : cases) {
        // Local copies, because GetIDsOfNames takes pointers to writable characters and the table
        // holds literals.
        std::u16string own = c.own, foreign = c.foreign;
        LPOLESTR ownName[] = {own.data()}, foreignName[] = {foreign.data()};
        DISPID id = 0;
        EXPECT_EQ(c.dispatch->GetIDsOfNames(GUID_NULL, ownName, 1, 0, &id), S_OK);
        EXPECT_EQ(c.dispatch->GetIDsOfNames(GUID_NULL, foreignName, 1, 0, &id), DISP_E_UNKNOWNNAME);
    }
    // A call by name through the currency interface's own dispatch.
    std::u16string plus = u"PlusCY";
    LPOLESTR names[] = {plus.data()};
    DISPID id = 0;
    ASSERT_EQ(currency_->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
    // DISPPARAMS lists arguments from last to first. Both orders give the same sum here, but a
    // call to SubtractCY built this way would need its operands reversed.
    com::Variant arguments[] = {com::Variant::FromCy(Units(20000)),
                                com::Variant::FromCy(Units(5000))};
    // Two positional arguments and no named ones.
    DISPPARAMS params{arguments, nullptr, 2, 0};
    com::Variant result;
    ASSERT_EQ(
        currency_->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
        S_OK);
    // The result keeps the currency type and is not turned into a floating number: 2.0 + 0.5 comes
    // back as the count 25000.
    EXPECT_EQ(result.vt, VT_CY);
    EXPECT_EQ(result.cyVal.int64, 25000);
}

TEST_F(Utilities, TheNeverMadeClassesAreRegisteredAndEmpty) {
    const std::string key = "CLSID\\" + com::GuidToString(CLSID_bus_ZAWC);
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key, ""), "bus_ZAWC Class");
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", ""),
              std::filesystem::canonical(SAPPETA_MODULE_PATH).string());

    // This class can be created like the others; its texts are empty and its date is 0.0, the zero
    // point of DATE.
    Ibus_VersionInfoCPtr version;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_VersionInfoC, version), S_OK);
    EXPECT_EQ(version.GetVersionNum().utf8(), "");
    EXPECT_EQ(version.GetVersionDate(), 0.0);
    EXPECT_EQ(version.GetLawStatement().utf8(), "");
}

}  // namespace
