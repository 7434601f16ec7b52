/*
 * Checks cutting GBK text to a byte limit without leaving half a character, and writing and
 * reading fixed-size slots filled up with NUL.
 */
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string kTwoCharacters = "\xC6\xD5\xCD\xA8";  // 普通

TEST(CutGbk, NeverSplitsADoubleByteCharacter) {
    struct Case {
        std::string gbk;
        std::size_t maxBytes;
        std::string expected;
    };
    // In the last row 0x41 looks like a letter on its own and is a trail byte only because of the
    // C6 before it.
    const Case cases[] = {
        {kTwoCharacters, 4, kTwoCharacters},
        {kTwoCharacters, 3, "\xC6\xD5"},
        {kTwoCharacters, 1, ""},
        {"a" + kTwoCharacters, 2, "a"},
        {"a" + kTwoCharacters, 3, "a\xC6\xD5"},
        {"ab", 0, ""},
        {"abc", 10, "abc"},
        {"\xC6\x41\xC6", 2, "\xC6\x41"},  // a trail byte that looks like 'A'
    };
    for (const Case& c : cases) EXPECT_EQ(text::CutGbk(c.gbk, c.maxBytes), c.expected);
}

TEST(Slot, WriteCutsToSizeMinusOneAndFillsWithNul) {
    char slot[6];
    // The x filling exposes any byte that the write leaves untouched.
    std::memset(slot, 'x', sizeof slot);
    // The fifth byte would be CD, half of the second character, so it is dropped and two NULs
    // follow.
    text::WriteSlot(slot, sizeof slot, "ab" + kTwoCharacters);  // 6 bytes into room for 5
    EXPECT_EQ(std::string(slot, sizeof slot), std::string("ab\xC6\xD5\0\0", 6));
    text::WriteSlot(slot, sizeof slot, "");
    EXPECT_EQ(std::string(slot, sizeof slot), std::string(6, '\0'));
}

TEST(Slot, WriteTouchesNothingBeyondTheSlot) {
    char record[8];
    std::memset(record, 'x', sizeof record);
    text::WriteSlot(record + 2, 4, "abcdefgh");
    EXPECT_EQ(std::string(record, sizeof record), std::string("xxabc\0xx", 8));
    // A slot of size 0 has no room even for the NUL.
    text::WriteSlot(record, 0, "abc");
    EXPECT_EQ(record[0], 'x');
}

TEST(Slot, ReadStopsAtTheFirstNulOrTheSlotEnd) {
    const char terminated[6] = {'a', 'b', '\0', 'c', 'd', '\0'};
    EXPECT_EQ(text::ReadSlot(terminated, sizeof terminated), "ab");
    const char full[4] = {'w', 'x', 'y', 'z'};  // no NUL: read to its size, never past it
    EXPECT_EQ(text::ReadSlot(full, sizeof full), "wxyz");
    EXPECT_EQ(text::ReadSlot(full, 0), "");
}

}  // namespace
