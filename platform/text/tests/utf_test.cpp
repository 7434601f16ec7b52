#include "text/utf.h"

#include <gtest/gtest.h>

#include "expect_encoding_error.h"

namespace {

TEST(Utf, RoundTripsAcrossAllPlanes) {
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

TEST(Utf, UnpairedSurrogatesInUtf16Throw) {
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
