#include "profile/profile_struct.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using profile::DecodeProfileStruct;
using profile::EncodeProfileStruct;

// PriceGeneral: carry 5, degree 3, night from 22 to 8, int16 little-endian.
const unsigned char kPriceGeneral[8] = {0x05, 0x00, 0x03, 0x00, 0x16, 0x00, 0x08, 0x00};
const char kPriceGeneralValue[] = "050003001600080026";

TEST(ProfileStruct, WritesUpperCaseHexAndTheByteSum) {
    EXPECT_EQ(EncodeProfileStruct(kPriceGeneral, sizeof kPriceGeneral), kPriceGeneralValue);
    const unsigned char high[3] = {0xFF, 0xFE, 0xAB};  // sum 0x2A8: the checksum keeps 0xA8
    EXPECT_EQ(EncodeProfileStruct(high, sizeof high), "FFFEABA8");
    EXPECT_EQ(EncodeProfileStruct(nullptr, 0), "00");
}

TEST(ProfileStruct, MatchItemWithGbkTextHasItsGoldenValue) {
    // MachineType 2, UserType "普通用户" NUL-padded to 18 bytes, UseMode 1.
    unsigned char record[22] = {0x02, 0x00, 0xC6, 0xD5, 0xCD, 0xA8, 0xD3, 0xC3, 0xBB, 0xA7};
    record[20] = 0x01;
    EXPECT_EQ(EncodeProfileStruct(record, sizeof record),
              "0200C6D5CDA8D3C3BBA70000000000000000000001000B");
}

TEST(ProfileStruct, ReadsItsOwnValueAndLowerCaseDigits) {
    unsigned char record[8] = {};
    ASSERT_TRUE(DecodeProfileStruct(kPriceGeneralValue, record, sizeof record));
    EXPECT_EQ(std::memcmp(record, kPriceGeneral, sizeof record), 0);
    unsigned char high[3] = {};
    ASSERT_TRUE(DecodeProfileStruct("fffeaba8", high, sizeof high));
    EXPECT_EQ(high[0], 0xFF);
}

TEST(ProfileStruct, AnyFlawReadsAsAbsentAndLeavesTheRecord) {
    const char* flawed[] = {
        "050003001600080027",    // checksum off by one
        "05000300160008002",     // one digit short
        "0500030016000826",      // one byte short, with that length's correct sum
        "05000300160008000026",  // one byte too many
        "0500030016000800 26",   // blank inside
        "05000300160008G026",    // not a hex digit
        "",
    };
    for (const char* value : flawed) {
        std::array<unsigned char, 8> record;
        record.fill(0x5A);
        EXPECT_FALSE(DecodeProfileStruct(value, record.data(), record.size())) << value;
        for (unsigned char byte : record) ASSERT_EQ(byte, 0x5A) << value;
    }
}

}  // namespace
