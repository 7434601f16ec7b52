// The records of corvala.cfg, field by field at their offsets.
#include "SettingsRecords.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common_settings/CorvalaConfig.h"

namespace {

// Checks the settings records at the level of their bytes: a record is encoded, single bytes are
// compared at fixed offsets, and the decoded result is compared with the original. Int64At reads
// an eight-byte integer with the lowest byte first, independently of the encoder, so 50 C3 and six
// zero bytes give 0xC350, or 50000. The result of Decode tests false for a record it can't read.
std::int64_t Int64At(const unsigned char* bytes) {
    std::int64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[i];
    return v;
}

TEST(SettingsRecords, ServerSettingDefaultsAndTheUnalignedMoneyFields) {
    ServerSettingRecord s;
    auto bytes = s.Encode();
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[68], 3);
    for (int offset : {140, 144, 148, 152, 156}) EXPECT_EQ(bytes[offset], 1) << offset;
    EXPECT_EQ(bytes[180], 0);

    s.NormalAdvPayment = {CY{-123456789}, 0};
    s.MemberAdvPayment = {CY{50000}, 1};
    // Forty letters are cut to 33, which with the NUL fill bytes 10 to 43; the first amount starts
    // right after, at 44, which isn't a multiple of 8.
    s.PubTitle = std::string(40, 'P');
    s.Reserved76[0] = 0xAB;
    s.Reserved160[19] = 0xCD;
    bytes = s.Encode();
    EXPECT_EQ(Int64At(&bytes[44]), -123456789);
    EXPECT_EQ(Int64At(&bytes[56]), 50000);
    EXPECT_EQ(bytes[64], 1);  // the status of the second amount
    EXPECT_EQ(bytes[43], 0);  // the title keeps its NUL
    const auto back = ServerSettingRecord::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PubTitle, std::string(33, 'P'));
    EXPECT_EQ(back->NormalAdvPayment, s.NormalAdvPayment);
    EXPECT_EQ(back->MemberAdvPayment, s.MemberAdvPayment);
    EXPECT_EQ(back->Reserved76, s.Reserved76);
    EXPECT_EQ(back->Reserved160, s.Reserved160);
}

TEST(SettingsRecords, EveryRecordRoundTrips) {
    const MemberOpenDefaultRecord member{2, 1440};
    EXPECT_EQ(MemberOpenDefaultRecord::Decode(member.Encode()), member);
    const AdvDutyRecord duty{"交班", "查看", "会员管理"};
    EXPECT_EQ(AdvDutyRecord::Decode(duty.Encode()), duty);
    EXPECT_EQ(duty.Encode()[4], 0xBD);  // the hand-over password starts at 4
    FixedTmLimitRecord limit;
    limit.LeastPayment = CY{10000};
    limit.StartFrom = 22.0 / 24;
    EXPECT_EQ(FixedTmLimitRecord::Decode(limit.Encode()), limit);
    const auto defaults = FixedTmLimitRecord{}.Encode();
    EXPECT_EQ(Int64At(&defaults[8]), 5000000);  // 500 yuan
    // Low byte first: 0xA0 | 0x05 << 8 is 160 + 1280 = 1440.
    EXPECT_EQ(defaults[16] | defaults[17] << 8, 1440);
    const BackInfoRecord back{"/备份", 7, 1};
    EXPECT_EQ(BackInfoRecord::Decode(back.Encode()), back);
    EXPECT_EQ(BackInfoRecord{}.Encode()[256], 2);
    const auto item = MachineTypeItem{"包间", 7}.Encode();
    EXPECT_EQ(item[18], 7);
    EXPECT_EQ(MachineTypeItem::Decode(item)->Name, "包间");
    EXPECT_EQ(UserTypeItem::Decode(UserTypeItem{"会员"}.Encode())->Name, "会员");
}

TEST(SettingsRecords, UrlForbidCutsItsTextAndKeepsTheNextField) {
    // 31 letters and the NUL fill bytes 4 to 35, so the next field still starts at 36. In network
    // order the 1 moves to the last byte of each four-byte field, 3 and 39.
    UrlForbidRecord url{1, std::string(40, 'u'), 1};
    const auto bytes = url.Encode();
    EXPECT_EQ(bytes[35], 0);
    EXPECT_EQ(bytes[36], 1);
    EXPECT_EQ(UrlForbidRecord::Decode(bytes)->RecordText, std::string(31, 'u'));
    const auto network = url.Encode(fields::ByteOrder::Network);
    EXPECT_EQ(network[3], 1);
    EXPECT_EQ(network[39], 1);
}

TEST(SettingsRecords, ATextSlotThatIsNotGbkMakesTheRecordUnreadable) {
    auto bytes = AdvDutyRecord{}.Encode();
    // One unreadable slot makes Decode refuse the record as a whole; it doesn't blank the one text
    // and carry on.
    bytes[4] = 0x81;  // a lead byte without its trail
    EXPECT_FALSE(AdvDutyRecord::Decode(bytes));
}

TEST(MoneyText, IsWrittenAndReadAsTheCurrencyConversionDoes) {
    EXPECT_EQ(MoneyText(CY{25000}), "2.5");
    EXPECT_EQ(MoneyText(CY{-100000}), "-10");
    EXPECT_EQ(ParseMoneyText("2.5")->int64, 25000);
    // Text that isn't a number gives no value, not zero.
    EXPECT_FALSE(ParseMoneyText("abc"));
}

}  // namespace
