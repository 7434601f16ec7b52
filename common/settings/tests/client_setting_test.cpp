#include "settings/ClientSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientSettingRecord, FieldsSitAtTheirOffsetsInBothByteOrders) {
    settings::ClientSetting s;
    s.ServerIPGbk = "192.168.0.250";
    s.SharePathGbk = "\\\\pc\\share";
    s.DiskSpace = 0x0102;
    s.AllowChangeMode = 0x01020304;
    s.MaxProcesses = 100;
    s.Stamp = 0x0A0B0C0D;
    s.PubTitleGbk = std::string(40, 'x');  // cut to 31 bytes
    unsigned char little[settings::ClientSetting::kSize];
    unsigned char network[settings::ClientSetting::kSize];
    s.Encode(little);
    s.Encode(network, settings::ByteOrder::Network);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(little + 17)), "192.168.0.250");
    EXPECT_EQ(little[82], 0x02);
    EXPECT_EQ(network[82], 0x01);
    EXPECT_EQ(little[84], 0x04);
    EXPECT_EQ(network[84], 0x01);
    EXPECT_EQ(little[104], 100);
    EXPECT_EQ(network[105], 100);
    EXPECT_EQ(little[108], 0x0D);
    EXPECT_EQ(little[106], 0);
    EXPECT_EQ(little[147], 0);
    EXPECT_EQ(little[146], 'x');
    const auto back = settings::ClientSetting::Decode(network, settings::ByteOrder::Network);
    EXPECT_EQ(back.AllowChangeMode, 0x01020304);
    EXPECT_EQ(back.PubTitleGbk, std::string(31, 'x'));
    EXPECT_EQ(back.SharePathGbk, "\\\\pc\\share");
}

}  // namespace
