/*
 * Checks that the two comparisons order text by unsigned code units or bytes and return exactly
 * -1, 0 or 1. When one text is a prefix of the other, the shorter comes first.
 */
#include "text/compare.h"

#include <gtest/gtest.h>

namespace {

TEST(CompareUtf16Units, OrdersByUnsignedCodeUnitsPrefixFirst) {
    struct Case {
        std::u16string left, right;
        int result;
    };
    const Case cases[] = {
        {u"abc", u"abc", 0},
        {u"ab", u"abc", -1},
        {u"abc", u"ab", 1},
        {u"", u"", 0},
        {u"B", u"a", -1},               // no case folding
        {u"\uFF01", u"\U0001F600", 1},  // code units, not code points: FF01 > D83D
        {u"\u666E", u"a", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(text::CompareUtf16Units(c.left, c.right), c.result);
}

TEST(CompareBytes, OrdersByUnsignedBytesPrefixFirst) {
    struct Case {
        std::string left, right;
        int result;
    };
    // The 0x80 row catches a comparison of signed char, and the last row one that stops at a NUL.
    const Case cases[] = {
        {"500", "500", 0},
        {"50", "500", -1},
        {"\xC6\xD5", "z", 1},  // GBK lead bytes sort after ASCII
        {"\x80", "\x7F", 1},
        {"", "a", -1},
        {std::string("a\0b", 3), std::string("a\0c", 3), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(text::CompareBytes(c.left, c.right), c.result);
}

}  // namespace
