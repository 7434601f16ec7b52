#include "common_settings/ClientSetting.h"

#include <gtest/gtest.h>

using fields::ByteOrder;
using settings::ClientSetting;

TEST(ClientSetting, DefaultsSitAtTheirOffsetsInIntelOrder) {
    const auto bytes = ClientSetting::Defaults(0x01020304, "网吧").Encode();
    EXPECT_EQ(bytes[82], 10);
    EXPECT_EQ(bytes[83], 0);
    EXPECT_EQ(bytes[84], 1);
    EXPECT_EQ(bytes[88], 10);
    EXPECT_EQ(bytes[90], 2);
    EXPECT_EQ(bytes[92], 2);
    EXPECT_EQ(bytes[94], 1);
    EXPECT_EQ(bytes[96], 3);
    EXPECT_EQ(bytes[98], 1);
    EXPECT_EQ(bytes[100], 3);
    EXPECT_EQ(bytes[102], 1);
    EXPECT_EQ(bytes[104], 10);
    EXPECT_EQ(bytes[108], 0x04);
    EXPECT_EQ(bytes[111], 0x01);
    // "网吧" in GBK
    EXPECT_EQ(bytes[116], 0xCD);
    EXPECT_EQ(bytes[117], 0xF8);
    EXPECT_EQ(bytes[118], 0xB0);
    EXPECT_EQ(bytes[119], 0xC9);
    EXPECT_EQ(bytes[120], 0);
}

TEST(ClientSetting, NetworkOrderTurnsOnlyTheSmallNumbers) {
    ClientSetting s = ClientSetting::Defaults(0x01020304, "");
    s.ServerIPAddr = "192.168.0.1";
    const auto bytes = s.Encode(ByteOrder::Network);
    EXPECT_EQ(bytes[82], 0);
    EXPECT_EQ(bytes[83], 10);
    EXPECT_EQ(bytes[87], 1);
    EXPECT_EQ(bytes[108], 0x01);
    EXPECT_EQ(bytes[111], 0x04);
    EXPECT_EQ(ClientSetting::Decode(bytes, ByteOrder::Network), s);
}

TEST(ClientSetting, RoundTripsAndCutsTextsToTheirSlots) {
    ClientSetting s = ClientSetting::Defaults(7, std::string(40, 'x'));
    EXPECT_EQ(s.PubTitle, std::string(31, 'x'));
    s.AdminPswd = "管理员口令";
    s.ArchivePath = "\\\\machine\\share";
    s.ArchivePswd = std::string(20, 'p');
    s.CheckOutAction = 5;
    const auto back = ClientSetting::Decode(s.Encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AdminPswd, "管理员口令");
    EXPECT_EQ(back->ArchivePath, "\\\\machine\\share");
    EXPECT_EQ(back->ArchivePswd, std::string(16, 'p'));
    EXPECT_EQ(back->CheckOutAction, 5);
}

TEST(ClientSetting, ASlotThatIsNotGbkMakesTheRecordUnreadable) {
    auto bytes = ClientSetting::Defaults(0, "").Encode();
    bytes[0] = 0xFF;  // starts no GBK character
    bytes[1] = 0x20;
    EXPECT_FALSE(ClientSetting::Decode(bytes));
}
