// The price standard and its schemes as the price file gives them, through their interfaces.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "PriceTestSupport.h"
#include "Sappeta.h"
#include "SappetaPtr.h"
#include "com/dispatch.h"
#include "price/PriceFile.h"
#include "profile/private_profile.h"

namespace {

Ibus_PriceSchemesCPtr SchemesOf(const Ibus_PriceStandardCPtr& standard) {
    com::Variant value = standard.GetPriceSchemes();
    EXPECT_EQ(value.vt, VT_DISPATCH);
    return com::FromVariant<Ibus_PriceSchemesCPtr>(value);
}

Ibus_PriceSchemeCPtr SchemeAt(const Ibus_PriceStandardCPtr& standard, LONG index) {
    com::Variant value = SchemesOf(standard).GetItem(index);
    return com::FromVariant<Ibus_PriceSchemeCPtr>(value);
}

// The name of the scheme GetMatchScheme gives, or "<none>" for a null object.
std::string MatchedName(const Ibus_PriceStandardCPtr& standard, SHORT useMode, const char* userType,
                        SHORT machineType) {
    com::Variant value = SchemesOf(standard).GetMatchScheme(useMode, userType, machineType);
    EXPECT_EQ(value.vt, VT_DISPATCH);
    if (!value.pdispVal) return "<none>";
    return com::FromVariant<Ibus_PriceSchemeCPtr>(value).GetSchemeName().utf8();
}

PriceTariff TwoSchemeTariff() {
    PriceTariff tariff;
    tariff.CarryAmount = 5;
    tariff.PrecisionDegree = 4;
    tariff.NightBegin = 22;
    tariff.NightEnd = 8;
    PriceSchemeData first = Scheme("普通", 30000, 10000);
    first.NightMaxCharge = TenThousandths(150000);
    first.TmSumDiscountFlag = kTmSumCountsNightHours;
    first.TmSectionDiscounts.push_back(TmSectionDiscountItem{0x02, 23, 7, 80});
    first.TmSumDiscounts.push_back(TmSumDiscountItem{60, 600, 90});
    first.TmSumDiscounts.push_back(TmSumDiscountItem{600, 1200, 80});
    PriceSchemeData second = Scheme("通宵", 20000, 0);
    second.MatchItems.push_back(PriceMatchItem{0, "普通", 2});  // also matches the first's users
    second.MatchItems.push_back(PriceMatchItem{3, "会员", 1});
    tariff.Schemes = {first, second};
    return tariff;
}

}  // namespace

TEST_F(PriceStandardTest, GeneralRecordGivesTheRoundingRuleAndTheNight) {
    Ibus_PriceStandardCPtr standard = LoadTariff(TwoSchemeTariff());
    EXPECT_EQ(standard.GetCarryAmount(), 5);
    EXPECT_EQ(standard.GetPrecisionDegree(), 4);
    EXPECT_EQ(standard.GetNightBegin(), 22);
    EXPECT_EQ(standard.GetNightEnd(), 8);
    EXPECT_EQ(SchemesOf(standard).GetCount(), 2);
}

TEST_F(PriceStandardTest, AdvanceGivesTheMembersRoundingStep) {
    struct Case {
        const char* advance;  // null: no "Advance" key
        SHORT expected;
    } cases[] = {{nullptr, 4}, {"1000", 4}, {"3", 3}, {"0", 0}};
    for (const Case& c : cases) {
        LoadTariff(TwoSchemeTariff());
        WriteValue("General", "Advance", c.advance);
        EXPECT_EQ(LoadFile(PricePath()).GetPrecisionDegreeMember(), c.expected)
            << (c.advance ? c.advance : "absent");
    }
}

TEST_F(PriceStandardTest, MissingFileGivesZerosAndNoSchemes) {
    Ibus_PriceStandardCPtr standard = LoadFile(PathOf("no-such-price.cfg"));
    EXPECT_EQ(standard.GetCarryAmount(), 0);
    EXPECT_EQ(standard.GetPrecisionDegree(), 0);
    EXPECT_EQ(standard.GetPrecisionDegreeMember(), 0);
    EXPECT_EQ(standard.GetNightBegin(), 0);
    EXPECT_EQ(SchemesOf(standard).GetCount(), 0);
    EXPECT_EQ(standard
                  .CalcComputerConsumeInMem("普通", 0, 2, LocalDate(2024, 1, 8, 10),
                                            LocalDate(2024, 1, 8, 12))
                  .int64,
              0);
}

TEST_F(PriceStandardTest, FileWithoutSchemesMatchesNothing) {
    for (const char* count : {"0", static_cast<const char*>(nullptr)}) {
        LoadTariff(TwoSchemeTariff());
        if (count)
            WriteValue("SchemeCount", "SchemeCount", count);
        else
            WriteValue("SchemeCount", nullptr, nullptr);
        Ibus_PriceStandardCPtr standard = LoadFile(PricePath());
        EXPECT_EQ(SchemesOf(standard).GetCount(), 0);
        EXPECT_EQ(MatchedName(standard, 2, "普通", 0), "<none>");
    }
}

TEST_F(PriceStandardTest, FirstSchemeInFileOrderWins) {
    Ibus_PriceStandardCPtr standard = LoadTariff(TwoSchemeTariff());
    EXPECT_EQ(MatchedName(standard, 2, "普通", 0), "普通");
    EXPECT_EQ(MatchedName(standard, 2, "通宵", 0), "通宵");
    EXPECT_EQ(MatchedName(standard, 1, "会员", 3), "通宵");
}

TEST_F(PriceStandardTest, MatchNeedsTheExactUserTypeUseModeAndMachineType) {
    PriceTariff tariff;
    PriceSchemeData scheme = Scheme("Net", 30000, 0);
    scheme.MatchItems.push_back(PriceMatchItem{5, "VIP", 1});
    PriceSchemeData empty = Scheme("Empty", 30000, 0);
    empty.MatchItems.clear();
    tariff.Schemes = {scheme, empty};
    Ibus_PriceStandardCPtr standard = LoadTariff(tariff);
    Ibus_PriceSchemeCPtr net = SchemeAt(standard, 1);
    struct Case {
        SHORT useMode;
        const char* userType;
        SHORT machineType;
        VARIANT_BOOL expected;
    } cases[] = {
        {2, "Net", 0, 1},  {2, "Net", -1, 1},  // no machine yet: priced as machine type 0
        {2, "net", 0, 0},                      // letter case counts
        {2, "Net ", 0, 0}, {1, "Net", 0, 0},
        {2, "Net", 5, 0},  {1, "VIP", 5, 1},  // a later item of the same scheme
        {1, "VIP", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net.IsMatch(c.useMode, c.userType, c.machineType), c.expected)
            << c.userType << " " << c.useMode << " " << c.machineType;
    EXPECT_EQ(SchemeAt(standard, 2).IsMatch(2, "Empty", 0), 0);
    EXPECT_EQ(MatchedName(standard, 2, "Empty", 0), "<none>");
}

TEST_F(PriceStandardTest, SchemeDescribesItsPricesAndDiscounts) {
    Ibus_PriceSchemeCPtr scheme = SchemeAt(LoadTariff(TwoSchemeTariff()), 1);
    EXPECT_EQ(scheme.GetSchemeName().utf8(), "普通");
    EXPECT_EQ(scheme.GetUnitPrice().int64, 30000);
    EXPECT_EQ(scheme.GetMinCharge().int64, 10000);
    EXPECT_EQ(scheme.GetNightMaxCharge().int64, 150000);
    EXPECT_EQ(scheme.GetTmSumDiscountFlag(), kTmSumCountsNightHours);
    ASSERT_EQ(scheme.GetTmSectionDiscountCount(), 1);
    com::Variant sectionValue = scheme.GetTmSectionDiscountItem(1);
    auto section = com::FromVariant<Iret_TmSectionDiscountCPtr>(sectionValue);
    EXPECT_EQ(section.GetWeekDay(), 0x02);
    EXPECT_EQ(section.GetBeginTm(), 23);
    EXPECT_EQ(section.GetEndTm(), 7);
    EXPECT_EQ(section.GetDiscountRate(), 80);
    ASSERT_EQ(scheme.GetTmSumDiscountCount(), 2);
    com::Variant sumValue = scheme.GetTmSumDiscountItem(2);
    auto sum = com::FromVariant<Iret_TmSumDiscountCPtr>(sumValue);
    EXPECT_EQ(sum.GetMinTime(), 600);
    EXPECT_EQ(sum.GetMaxTime(), 1200);
    EXPECT_EQ(sum.GetDiscountRate(), 80);
}

TEST_F(PriceStandardTest, ItemIndexOutsideOneToCountIsInvalid) {
    Ibus_PriceStandardCPtr standard = LoadTariff(TwoSchemeTariff());
    Ibus_PriceSchemesCPtr schemes = SchemesOf(standard);
    Ibus_PriceSchemeCPtr scheme = SchemeAt(standard, 1);
    com::Variant value;
    for (LONG index : {0, -1, 3}) {
        EXPECT_EQ(schemes->get_Item(index, &value), E_INVALIDARG) << index;
        EXPECT_EQ(value.vt, VT_EMPTY);
    }
    for (LONG index : {0, 2})
        EXPECT_EQ(scheme->get_TmSectionDiscountItem(index, &value), E_INVALIDARG);
    for (LONG index : {0, 3}) EXPECT_EQ(scheme->get_TmSumDiscountItem(index, &value), E_INVALIDARG);
    EXPECT_EQ(schemes->get_Item(1, nullptr), E_POINTER);
    EXPECT_EQ(scheme->get_TmSumDiscountItem(1, nullptr), E_POINTER);
}

TEST_F(PriceStandardTest, DamagedGeneralRecordLeavesAnUnnamedFreeSchemeWithItsItems) {
    LoadTariff(TwoSchemeTariff());
    const std::string good =
        GetPrivateProfileString("Scheme0", "General", "", 1000, PricePath().c_str());
    ASSERT_EQ(good.size(), 130u);
    std::string badChecksum = good;
    badChecksum[129] = badChecksum[129] == '0' ? '1' : '0';
    for (const std::string& damaged :
         {badChecksum, good.substr(0, 128), good + "00", "Z" + good.substr(1)}) {
        WriteValue("Scheme0", "General", damaged.c_str());
        Ibus_PriceSchemeCPtr scheme = SchemeAt(LoadFile(PricePath()), 1);
        EXPECT_EQ(scheme.GetSchemeName().utf8(), "");
        EXPECT_EQ(scheme.GetUnitPrice().int64, 0);
        EXPECT_EQ(scheme.GetMinCharge().int64, 0);
        EXPECT_EQ(scheme.GetNightMaxCharge().int64, 0);
        EXPECT_EQ(scheme.GetTmSumDiscountFlag(), 0);
        EXPECT_EQ(scheme.GetTmSectionDiscountCount(), 1);
        EXPECT_EQ(scheme.GetTmSumDiscountCount(), 2);
        EXPECT_EQ(scheme.IsMatch(2, "普通", 0), 1);
    }
}

TEST_F(PriceStandardTest, DamagedItemRecordReadsAsAllZero) {
    LoadTariff(TwoSchemeTariff());
    WriteValue("Scheme0", "MatchItem0", "00");
    WriteValue("Scheme0", "TmSectionDiscount0", "not hex");
    Ibus_PriceSchemeCPtr scheme = SchemeAt(LoadFile(PricePath()), 1);
    EXPECT_EQ(scheme.IsMatch(2, "普通", 0), 0);
    EXPECT_EQ(scheme.IsMatch(0, "", 0), 1);  // the zeroed item
    com::Variant value = scheme.GetTmSectionDiscountItem(1);
    auto section = com::FromVariant<Iret_TmSectionDiscountCPtr>(value);
    EXPECT_EQ(section.GetWeekDay(), 0);
    EXPECT_EQ(section.GetDiscountRate(), 0);
}

TEST_F(PriceStandardTest, TextSlotWithoutTerminatorStopsInsideItsSlot) {
    LoadTariff(TwoSchemeTariff());
    std::array<unsigned char, 64> general{};
    std::memset(general.data(), 'N', 32);  // no NUL in the name's 32 bytes
    general[32] = 0x30;                    // UnitPrice 3.0000 = 30,000 = 0x7530
    general[33] = 0x75;
    ASSERT_TRUE(WritePrivateProfileStruct("Scheme0", "General", general.data(), general.size(),
                                          PricePath().c_str()));
    std::array<unsigned char, 22> match{};
    std::memset(match.data() + 2, 'U', 18);  // no NUL in the user type's 18 bytes
    match[20] = 2;
    ASSERT_TRUE(WritePrivateProfileStruct("Scheme0", "MatchItem0", match.data(), match.size(),
                                          PricePath().c_str()));
    Ibus_PriceSchemeCPtr scheme = SchemeAt(LoadFile(PricePath()), 1);
    EXPECT_EQ(scheme.GetSchemeName().utf8(), std::string(31, 'N'));
    EXPECT_EQ(scheme.GetUnitPrice().int64, 30000);
    EXPECT_EQ(scheme.IsMatch(2, std::string(17, 'U'), 0), 1);
    EXPECT_EQ(scheme.IsMatch(2, std::string(18, 'U'), 0), 0);
}

TEST_F(PriceStandardTest, SchemeNameIsCutAtACharacterAndMustBeGbkText) {
    struct Case {
        std::string slot;  // the name's GBK bytes, up to 32
        const char* name;  // UTF-8; null: the record counts as damaged
    } cases[] = {
        {std::string(30, 'N') + "\xC6\xD5", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},  // 普 would overflow
        {"\xC6\xD5\xCD\xA8", "普通"},
        {"\x81\x20", nullptr},  // a lead byte without its trail byte
    };
    for (const Case& c : cases) {
        LoadTariff(TwoSchemeTariff());
        std::array<unsigned char, 64> general{};
        std::memcpy(general.data(), c.slot.data(), c.slot.size());
        general[32] = 0x30;
        general[33] = 0x75;
        ASSERT_TRUE(WritePrivateProfileStruct("Scheme0", "General", general.data(), general.size(),
                                              PricePath().c_str()));
        Ibus_PriceSchemeCPtr scheme = SchemeAt(LoadFile(PricePath()), 1);
        EXPECT_EQ(scheme.GetSchemeName().utf8(), c.name ? c.name : "") << c.slot;
        EXPECT_EQ(scheme.GetUnitPrice().int64, c.name ? 30000 : 0) << c.slot;
    }
}

TEST_F(PriceStandardTest, CountOutOfRangeReadsAsZero) {
    LoadTariff(TwoSchemeTariff());
    WriteValue("SchemeCount", "SchemeCount", "-1");
    EXPECT_EQ(SchemesOf(LoadFile(PricePath())).GetCount(), 0);
    LoadTariff(TwoSchemeTariff());
    WriteValue("Scheme0", "MatchItemCount", "100000");
    EXPECT_EQ(SchemeAt(LoadFile(PricePath()), 1).IsMatch(2, "普通", 0), 0);
}

// Counts a damaged file can carry: far more than its keys. Each is told with the file and the
// key and reads as 0; the rest of the file stays as it is.
TEST_F(PriceStandardTest, CountAboveWhatTheFileHoldsReadsAsZeroWithAMessage) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"SchemeCount", "SchemeCount", "32767"},
        {"SchemeCount", "SchemeCount", "5"},
        {"Scheme0", "MatchItemCount", "32767"},
        {"Scheme1", "TmSumDiscountCount", "30000"},
    };
    for (const auto& c : cases) {
        LoadTariff(TwoSchemeTariff());
        WriteValue(c.section, c.key, c.value);
        testing::internal::CaptureStderr();
        Ibus_PriceStandardCPtr standard = LoadFile(PricePath());
        const std::string message = testing::internal::GetCapturedStderr();
        const std::string where = std::string("[") + c.section + "] " + c.key;
        EXPECT_NE(message.find(PricePath() + ": " + where), std::string::npos) << message;
        if (std::string(c.section) == "SchemeCount") {
            EXPECT_EQ(SchemesOf(standard).GetCount(), 0) << where;
        } else {
            EXPECT_EQ(SchemesOf(standard).GetCount(), 2) << where;
        }
    }
}

// The whole tariff goes in one rewrite, which keeps what the tariff does not name.
TEST_F(PriceStandardTest, WritingTheTariffKeepsOtherKeysAndLeavesNoTemporary) {
    LoadTariff(TwoSchemeTariff());
    WriteValue("Other", "Kept", "yes");
    PriceTariff tariff = TwoSchemeTariff();
    tariff.Schemes[1].SchemeName = "晚上";
    ASSERT_TRUE(WritePriceFile(tariff, PricePath()));
    EXPECT_EQ(ReadPriceFile(PricePath()).Schemes[1].SchemeName, "晚上");
    EXPECT_EQ(GetPrivateProfileString("Other", "Kept", "", 16, PricePath().c_str()), "yes");
    // Nothing beside it but the file: no temporary left behind.
    std::size_t entries = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PricePath()).parent_path()))
        entries += entry.path().filename().string().rfind("price.cfg", 0) == 0;
    EXPECT_EQ(entries, 1u);
}

TEST_F(PriceStandardTest, KeysBeyondTheCountsAreNotRead) {
    PriceTariff tariff = TwoSchemeTariff();
    LoadTariff(tariff);
    tariff.Schemes.resize(1);
    tariff.Schemes[0].TmSumDiscounts.resize(1);
    Ibus_PriceStandardCPtr standard = LoadTariff(tariff);  // the longer lists stay in the file
    EXPECT_EQ(SchemesOf(standard).GetCount(), 1);
    EXPECT_EQ(SchemeAt(standard, 1).GetTmSumDiscountCount(), 1);
}

TEST_F(PriceStandardTest, LoadReplacesTheSchemesAndEarlierObjectsKeepTheOldTariff) {
    Ibus_PriceStandardCPtr standard = LoadTariff(TwoSchemeTariff());
    Ibus_PriceSchemesCPtr before = SchemesOf(standard);
    Ibus_PriceSchemeCPtr first = SchemeAt(standard, 1);

    PriceTariff cheaper = TwoSchemeTariff();
    cheaper.Schemes.resize(1);
    cheaper.Schemes[0].UnitPrice = TenThousandths(20000);
    ASSERT_TRUE(WritePriceFile(cheaper, PricePath()));
    WriteValue("SchemeCount", "SchemeCount", "1");
    standard.Load(PricePath());

    EXPECT_EQ(SchemesOf(standard).GetCount(), 1);
    EXPECT_EQ(SchemeAt(standard, 1).GetUnitPrice().int64, 20000);
    EXPECT_EQ(before.GetCount(), 2);
    EXPECT_EQ(first.GetUnitPrice().int64, 30000);
}
