#include <gtest/gtest.h>

#include "common_cards/CardHolderLines.h"
#include "common_cards/CardRecord.h"
#include "common_cards/CardTables.h"
#include "common_fields/RecordFields.h"

namespace {

TEST(CardRecords, EachDescriptionFitsItsRecord) {
    EXPECT_EQ(fields::LayoutFault<CardRecord>(CardRecord::kSize), "");
    EXPECT_EQ(fields::LayoutFault<GCardHolderRecord>(GCardHolderRecord::kSize), "");
}

TEST(CardRecords, ASwipeRecordNeedsItsTerminatorsAndGbk) {
    CardRecord card;
    card.CardNumber = "A0012345";
    card.Name = "张三";
    card.CardKind = kStaffCardKind;
    card.ReaderStatus = 505;
    std::string bytes = card.ToBytes();
    const auto back = CardRecord::FromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "张三");
    EXPECT_EQ(back->ReaderStatus, 505);
    EXPECT_EQ(back->SwipeUserID(), "99912345");

    std::string error;
    bytes.replace(63, 31, std::string(31, 'x'));
    EXPECT_FALSE(CardRecord::FromBytes(bytes, &error));
    EXPECT_EQ(error, "card record: the text at byte 63 has no terminator");
    EXPECT_FALSE(CardRecord::FromBytes(bytes.substr(1), &error));
    EXPECT_EQ(error, "card record of 177 bytes, not 178");
}

TEST(CardTables, CertificatesSexesTypesAndErrors) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {cards::CertificateTypeCode("身份证"), "11"},
        {cards::CertificateTypeCode("一卡通卡"), "88"},
        {cards::CertificateTypeCode("驾驶证"), "00"},
        {cards::CertificateTypeName("94"), "护照"},
        {cards::CertificateTypeName("00"), ""},
        {cards::SexName(1), "女"},
        {cards::SexName(0), "男"},
        {cards::GCardTypeName(3), "中小学学生卡"},
        {cards::GCardTypeName(4), "未知类型"},
        {cards::GCardErrorText(7), "原口令验证错误！"},
        {cards::GCardErrorText(4000000000u), "未知错误！"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(cards::CertificateTypeNames().size(), 11u);
    EXPECT_EQ(cards::PersonCertificateTypeNames().size(), 10u);
    EXPECT_EQ(cards::PersonCertificateTypeNames().back(), "其他证件");
}

TEST(CardHolderLines, AGuardianIsShownOnlyForAPupilsCard) {
    GCardHolderRecord card;
    card.CardType = 3;
    card.CertificateType = "11";
    card.GuardianSex = 1;
    EXPECT_EQ(cards::HolderCardLines(card)[1], "卡类型： 中小学学生卡");
    EXPECT_EQ(cards::HolderPersonLines(card)[2], "证件类型： 身份证");
    EXPECT_EQ(cards::HolderGuardianLines(card)[2], "监护人性别： 女");
    card.CardType = 1;
    EXPECT_TRUE(cards::HolderGuardianLines(card).empty());
}

}  // namespace
