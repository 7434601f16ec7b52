/*
 * Checks the text forms of amounts held as 64-bit counts of ten-thousandths, and the parser that
 * reads such text. The short form shows only the decimals it needs, the other always two. The last
 * test parses short texts back and expects the same units, the two extremes included.
 */
#include "text/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Both ends are tested because kLeast has no positive counterpart, so code that simply negates it
// overflows.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

TEST(CurrencyText, HasTwoDecimalsCutNotRounded) {
    struct Case {
        std::int64_t units;
        const char* shortText;
        const char* text;
    };
    // Decimals past the second are dropped: 12399 units are 1.2399 and show as 1.23. The sign
    // stays even when only zeros are left, as in -0.00.
    const Case cases[] = {
        {0, "0", "0.00"},
        {1, "0.0001", "0.00"},
        {-1, "-0.0001", "-0.00"},
        {-120000, "-12", "-12.00"},
        {120000, "12", "12.00"},
        {125000, "12.5", "12.50"},
        {123456, "12.3456", "12.34"},
        {12399, "1.2399", "1.23"},
        {-5000, "-0.5", "-0.50"},
        {25000, "2.5", "2.50"},
        {100, "0.01", "0.01"},
        {12345678900000, "1234567890", "1234567890.00"},
        {kMost, "922337203685477.5807", "922337203685477.58"},
        {kLeast, "-922337203685477.5808", "-922337203685477.58"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::CurrencyShortText(c.units), c.shortText);
        EXPECT_EQ(text::CurrencyText(c.units), c.text);
    }
}

TEST(ParseCurrencyText, AcceptsSignGroupingAndUpToFourDecimals) {
    struct Case {
        const char* text;
        std::int64_t units;
    };
    // Spaces are accepted at the ends, whereas the next test refuses one between digits.
    const Case cases[] = {
        {"2.5", 25000},
        {"0", 0},
        {"-10", -100000},
        {"+3", 30000},
        {" 1,200.75 ", 12007500},
        {".5", 5000},
        {"5.", 50000},
        {"0.0001", 1},
        {"-0.0001", -1},
        {"922337203685477.5807", kMost},
        {"-922337203685477.5808", kLeast},
        {"12,345,678", 123456780000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto units = text::ParseCurrencyText(c.text);
        ASSERT_TRUE(units);
        EXPECT_EQ(*units, c.units);
    }
}

TEST(ParseCurrencyText, RefusesWhatIsNotAnAmount) {
    // A comma must stand between digits of the whole part. The two long numbers lie one unit past
    // either limit.
    const char* cases[] = {
        "",
        " ",
        "-",
        ".",
        "abc",
        "1.2.3",
        "1.23456",
        ",100",
        "100,",
        "1,,0",
        "1,.5",
        "922337203685477.5808",
        "-922337203685477.5809",
        "1e3",
        "1 000",
        "￥5",
        "--1",
    };
    for (const char* c : cases) EXPECT_FALSE(text::ParseCurrencyText(c)) << c;
}

TEST(ParseCurrencyText, ReadsBackEveryShortText) {
    const std::int64_t samples[] = {0, 1, -1, 25000, -123456, kMost, kLeast, 99999999};
    // An empty result also fails here, since an empty optional never equals a number.
    for (std::int64_t units : samples)
        EXPECT_EQ(text::ParseCurrencyText(text::CurrencyShortText(units)), units);
}

}  // namespace
