// The machine list's record: the corvala.cfg the server wrote reads and writes back byte for
// byte, and its text slots keep their GBK bytes as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base_testing/scratch_folder.h"
#include "machines/MachineItem.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Mac(const MachineItem& item) {
    std::string text;
    for (unsigned char byte : item.mac) text += std::to_string(byte) + ".";
    return text;
}

TEST(MachineItem, TheServersMachineListReadsAndWritesBackByteForByte) {
    const std::string fixture = MACHINE_LIST_FIXTURE;
    struct Expected {
        std::string machineID, ipAddr;
        std::int16_t type;
        std::string mac;
    };
    const Expected expected[] = {
        {text::GbkFromUtf8("吧台01"), "127.0.0.2", 3, "0.26.43.60.77.94."},
        {"A123456789012345", "127.0.0.3", -2, "255.255.255.255.255.255."},
        {text::GbkFromUtf8("一二三四五六七八"), "", 0x0102, "128.1.2.3.4.5."},
    };
    ASSERT_EQ(GetPrivateProfileInt("IPAddr", "Num", 0, fixture.c_str()), 3);
    profile::ProfileBatch batch;
    batch.WriteString("IPAddr", "Num", "3");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string key = "IP" + std::to_string(i);
        unsigned char record[MachineItem::kSize];
        ASSERT_TRUE(
            GetPrivateProfileStruct("IPAddr", key.c_str(), record, sizeof record, fixture.c_str()));
        const MachineItem item = MachineItem::Decode(record);
        EXPECT_EQ(item.machineID, expected[i].machineID);
        EXPECT_EQ(item.ipAddr, expected[i].ipAddr);
        EXPECT_EQ(item.machineType, expected[i].type);
        EXPECT_EQ(Mac(item), expected[i].mac);
        unsigned char again[MachineItem::kSize];
        item.Encode(again);
        EXPECT_TRUE(std::equal(std::begin(record), std::end(record), std::begin(again)));
        batch.WriteStruct("IPAddr", key, again, sizeof again);
    }
    base_testing::ScratchFolder folder("machine-item");
    const std::string written = folder.PathOf("corvala.cfg");
    ASSERT_TRUE(batch.Commit(written.c_str(), true));
    EXPECT_EQ(Contents(written), Contents(fixture));
    EXPECT_EQ(fields::LayoutFault<MachineItem>(MachineItem::kSize), "");
}

TEST(MachineItem, ASlotGivesAtMostSixteenBytesAndKeepsBytesThatAreNoGbk) {
    const std::string one = text::GbkFromUtf8("一");
    struct Case {
        const char* what;
        std::string slot;  // the first slot's bytes, the rest zero
        std::string read;
    };
    const Case cases[] = {
        {"no NUL", std::string(17, 'A'), std::string(16, 'A')},
        {"no NUL, a character over bytes 15 and 16", std::string(15, 'A') + one,
         std::string(15, 'A')},
        {"bytes after the NUL", std::string("M1\0zz", 5), "M1"},
        {"no GBK", "\x81\x20\xFF", "\x81\x20\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char record[MachineItem::kSize] = {};
        std::copy(c.slot.begin(), c.slot.end(), record);
        record[17] = 'x';
        EXPECT_EQ(MachineItem::Decode(record).machineID, c.read);
        EXPECT_EQ(MachineItem::Decode(record).ipAddr, "x");
    }

    MachineItem item;
    item.machineID = std::string(15, 'B') + one;  // 17 bytes: cut before the character
    unsigned char record[MachineItem::kSize];
    item.Encode(record);
    EXPECT_EQ(MachineItem::Decode(record).machineID, std::string(15, 'B'));
    EXPECT_EQ(record[15], 0);
    EXPECT_EQ(record[16], 0);
}

}  // namespace
