/*
 * Checks conversion between GBK and Unicode both ways: known texts, rejected input, the private
 * use mapping and a sweep over the double-byte codes. Bytes builds the GBK strings from numbers.
 * Rejected input goes through ExpectEncodingError for the throwing forms, and the Try forms must
 * then come back empty. Offsets count bytes for GBK and UTF-8 input but code units for UTF-16.
 */
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_encoding_error.h"

namespace {

// Taking int lets values above 0x7F stand in a braced list, where a signed char would be a
// narrowing error.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

struct TextCase {
    const char* utf8;
    std::string gbk;
};

// The local static is built on the first call and lives until the program ends, so the reference
// stays valid.
const std::vector<TextCase>& KnownTexts() {
    static const std::vector<TextCase> cases = {
        {"普通用户", Bytes({0xC6, 0xD5, 0xCD, 0xA8, 0xD3, 0xC3, 0xBB, 0xA7})},
        {"工作人员", Bytes({0xB9, 0xA4, 0xD7, 0xF7, 0xC8, 0xCB, 0xD4, 0xB1})},
        {"包时间会员", Bytes({0xB0, 0xFC, 0xCA, 0xB1, 0xBC, 0xE4, 0xBB, 0xE1, 0xD4, 0xB1})},
        {"该用户已经存在！", Bytes({0xB8, 0xC3, 0xD3, 0xC3, 0xBB, 0xA7, 0xD2, 0xD1, 0xBE, 0xAD,
                                    0xB4, 0xE6, 0xD4, 0xDA, 0xA3, 0xA1})},
        {"A1-普通", Bytes({'A', '1', '-', 0xC6, 0xD5, 0xCD, 0xA8})},
        {"￥12.50", Bytes({0xA3, 0xA4, '1', '2', '.', '5', '0'})},
        {"€", Bytes({0x80})},
        {"—―～", Bytes({0xA1, 0xAA, 0xA8, 0x44, 0xA1, 0xAB})},
        {"", ""},
    };
    return cases;
}

TEST(Gbk, KnownTextsConvertToTheirBytesAndBack) {
    for (const TextCase& c : KnownTexts()) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(text::GbkFromUtf8(c.utf8), c.gbk);
        EXPECT_EQ(text::Utf8FromGbk(c.gbk), c.utf8);
        const std::u16string utf16 = text::Utf16FromGbk(c.gbk);
        EXPECT_EQ(text::GbkFromUtf16(utf16), c.gbk);
    }
}

TEST(Gbk, EmbeddedNulIsAnOrdinaryCharacter) {
    const std::string gbk = Bytes({0xC6, 0xD5, 0x00, 'x'});
    // The length is given because the literal would otherwise end at its NUL: three bytes for the
    // character, one for the NUL, one for x.
    EXPECT_EQ(text::Utf8FromGbk(gbk), std::string("普\0x", 5));
    EXPECT_EQ(text::GbkFromUtf8(std::string("普\0x", 5)), gbk);
}

TEST(Gbk, UnicodeBeyondTheBasicPlaneWithoutGbkCodeIsRejected) {
    EXPECT_EQ(text::Utf16FromGbk(Bytes({0xD3, 0xC3})), u"用");
    EXPECT_THROW(text::GbkFromUtf16(u"用\U0001F600"), text::EncodingError);
}

struct BadGbkCase {
    std::string gbk;
    std::size_t offset;
    const char* words;  // in the message
};

TEST(Gbk, MalformedGbkThrowsWithTheOffset) {
    // The offset is that of the lead byte even when the trail byte is at fault, and the message
    // then shows both: C6 7F at 0 gives 0xC67F.
    const std::vector<BadGbkCase> cases = {
        {Bytes({'a', 0xFF}), 1, "0xFF"},         {Bytes({0xC6, 0xD5, 0xC6}), 2, "truncated"},
        {Bytes({'x', 0xC6, 0x20}), 1, "0xC620"}, {Bytes({0xC6, 0x7F}), 0, "0xC67F"},
        {Bytes({0xC6, 0xFF}), 0, "0xC6FF"},      {Bytes({0x81, 0x0A, 'k', '=', 'v'}), 0, "0x810A"},
    };
    for (const BadGbkCase& c : cases) {
        SCOPED_TRACE(c.words);
        ExpectEncodingError([&] { text::Utf8FromGbk(c.gbk); }, c.offset, c.words, "byte offset");
        EXPECT_FALSE(text::TryUtf8FromGbk(c.gbk));
        EXPECT_FALSE(text::TryUtf16FromGbk(c.gbk));
    }
}

TEST(Gbk, CharacterWithoutGbkCodeThrowsWithItsOffset) {
    struct Case {
        const char* utf8;
        std::size_t offset;
        const char* codePoint;
    };
    // Offsets count UTF-8 bytes, so two characters of three bytes each put the emoji at 6.
    const Case cases[] = {
        {"用户😀名", 6, "U+1F600"}, {"¥5", 0, "U+00A5"},     {"ab•", 2, "U+2022"},
        {"普\u30FB", 3, "U+30FB"}, {"\uE865", 0, "U+E865"},  // just past the code page's private
                                                             // use codes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        ExpectEncodingError([&] { text::GbkFromUtf8(c.utf8); }, c.offset, c.codePoint,
                            "byte offset");
        EXPECT_FALSE(text::TryGbkFromUtf8(c.utf8));
    }
}

TEST(Gbk, Utf16ErrorsCountCodeUnits) {
    // The first character is one code unit, so the offset is 1 where UTF-8 input would give 3.
    ExpectEncodingError([] { text::GbkFromUtf16(u"\u7528\u00A5"); }, 1, "U+00A5", "code unit");
    // A surrogate pair is reported at its first half, under the whole code point.
    ExpectEncodingError([] { text::GbkFromUtf16(u"ab\U0001F600"); }, 2, "U+1F600", "code unit");
    EXPECT_FALSE(text::TryGbkFromUtf16(std::u16string(1, char16_t(0xD800))));
}

TEST(Gbk, UserDefinedAreasMapToThePrivateUseAreaAsOnWindows) {
    struct Case {
        int lead, trail;
        char16_t cp;
    };
    // The rows mark the edges of three runs that follow each other. AA to AF hold 94 codes per
    // lead, 6 * 94 = 0x234, so F8A1 continues at E234. F8 to FE add 7 * 94 = 0x292, which leads to
    // E4C6 for A140. From there a lead holds 96 codes, since 0x7F is skipped: A17E is E504 and
    // A180 is E505.
    const Case cases[] = {
        {0xAA, 0xA1, 0xE000}, {0xAF, 0xFE, 0xE233}, {0xF8, 0xA1, 0xE234}, {0xFE, 0xFE, 0xE4C5},
        {0xA1, 0x40, 0xE4C6}, {0xA1, 0x7E, 0xE504}, {0xA1, 0x80, 0xE505}, {0xA7, 0xA0, 0xE765},
        {0xA2, 0xAB, 0xE766}, {0xA8, 0xBC, 0xE7C7}, {0xD7, 0xFE, 0xE814}, {0xFE, 0x50, 0xE815},
        {0xFE, 0x80, 0xE844}, {0xFE, 0xA0, 0xE864},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.lead << c.trail);
        const std::string gbk = Bytes({c.lead, c.trail});
        EXPECT_EQ(text::Utf16FromGbk(gbk), std::u16string(1, c.cp));
        EXPECT_EQ(text::GbkFromUtf16(std::u16string(1, c.cp)), gbk);
    }
}

TEST(Gbk, EveryPrivateUseCodeRoundTripsToADistinctDoubleByteCode) {
    std::u16string all;
    for (char16_t cp = 0xE000; cp <= 0xE864; ++cp) all += cp;
    const std::string gbk = text::GbkFromUtf16(all);
    // Two bytes for each character. The comparison below also proves the codes distinct, since two
    // equal codes could not decode to different characters.
    ASSERT_EQ(gbk.size(), all.size() * 2);
    EXPECT_EQ(text::Utf16FromGbk(gbk), all);
    EXPECT_EQ(text::Utf8FromGbk(gbk), text::Utf8FromGbk(text::GbkFromUtf8(text::Utf8FromGbk(gbk))));
}

TEST(Gbk, EveryWellFormedDoubleByteCodeDecodes) {
    std::size_t decoded = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string gbk = Bytes({lead, trail});
            const auto utf16 = text::TryUtf16FromGbk(gbk);
            // An assertion, not an expectation, because the next line dereferences the optional.
            ASSERT_TRUE(utf16) << std::hex << lead << trail;
            ASSERT_EQ(utf16->size(), 1u);
            EXPECT_EQ(text::GbkFromUtf16(*utf16), gbk) << std::hex << lead << trail;
            ++decoded;
        }
    }
    // 126 lead bytes times 190 trail bytes, which are the 191 values from 0x40 to 0xFE without
    // 0x7F.
    EXPECT_EQ(decoded, 23940u);
}

TEST(Gbk, PrivateUseCharactersMixWithOrdinaryText) {
    const std::string gbk = Bytes({'a', 0xAA, 0xA1, 0xC6, 0xD5, 0xFE, 0xA0, 'z'});
    const std::string utf8 = text::Utf8FromGbk(gbk);
    EXPECT_EQ(utf8, "a\uE000普\uE864z");
    EXPECT_EQ(text::GbkFromUtf8(utf8), gbk);
}

}  // namespace
