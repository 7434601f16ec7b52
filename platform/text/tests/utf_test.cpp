/*
 * Checks conversion between UTF-8 and UTF-16: round trips, errors with their offsets, and
 * replacement. The throwing forms go through ExpectEncodingError, the Try forms must come back
 * empty, and the Replacing forms are compared with exact output.
 */
#include "text/utf.h"

#include <gtest/gtest.h>

#include "expect_encoding_error.h"

namespace {

TEST(Utf, RoundTripsAcrossAllPlanes) {
    // The characters take one, two, three, four and four bytes in UTF-8, and the last two need
    // surrogate pairs in UTF-16.
    const std::string utf8 = "a\u00E9\u666E\U0001F600\U0010FFFF";
    const std::u16string utf16 = u"a\u00E9\u666E\U0001F600\U0010FFFF";
    EXPECT_EQ(text::Utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(text::Utf8FromUtf16(utf16), utf8);
}

TEST(Utf, MalformedUtf8ThrowsWithTheOffset) {
    struct Case {
        std::string utf8;
        std::size_t offset;
        const char* words;
    };
    // The offset is that of the lead byte, except for a missing continuation, where it is the byte
    // found instead: 1 for E6 41 41.
    const Case cases[] = {
        {"ab\x80", 2, "no sequence"},        {"a\xC0\xAF", 1, "no sequence"},  // overlong '/'
        {"\xE0\x80\xAF", 0, "overlong"},     {"\xED\xA0\x80", 0, "surrogate"},
        {"\xF4\x90\x80\x80", 0, "above"},    {"xy\xE6\x99", 2, "truncated"},
        {"\xE6\x41\x41", 1, "continuation"}, {"\xFF", 0, "no sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        ExpectEncodingError([&] { text::Utf16FromUtf8(c.utf8); }, c.offset, c.words, "byte offset");
        EXPECT_FALSE(text::TryUtf16FromUtf8(c.utf8));
    }
}

// The replacing forms keep every well-formed character around a malformed part.
TEST(Utf, ReplacingFormsPutOneReplacementPerMalformedPart) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The first literal is split because b is a hex digit and would join the \xFF escape.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xE6\x99", u"\uFFFD"},                  // cut short: one for the whole start
        {"\xE6\x41\x41", u"\uFFFDAA"},            // broken: the letters stay
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/': no sequence starts at either
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},  // overlong: the second byte is out of range
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF0\x9F\x98", u"\uFFFD"},              // an emoji cut short
        {"\xE6\x99\xAE", u"\u666E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::Utf16FromUtf8Replacing(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
    // EF BF BD is U+FFFD in UTF-8; the letters on both sides survive.
    EXPECT_EQ(text::Utf8FromUtf16Replacing(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Utf, UnpairedSurrogatesInUtf16Throw) {
    // A high half at the end, a low half alone, and a high half followed by a letter.
    const std::u16string cases[] = {
        std::u16string(1, char16_t(0xD800)),
        std::u16string{u'a', char16_t(0xDC00)},
        std::u16string{char16_t(0xD800), u'a'},
    };
    for (const std::u16string& c : cases) EXPECT_FALSE(text::TryUtf8FromUtf16(c));
    ExpectEncodingError(
        [] {
            text::Utf8FromUtf16(std::u16string{u'a', u'b', char16_t(0xDC00)});
        },
        2, "unpaired surrogate", "code unit");
}

}  // namespace
