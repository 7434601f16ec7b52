// The member-points rule and the stored-value bonus list: their records in corvala.cfg, the
// arithmetic, and the points written to a real Member database.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "CServerContext.h"
#include "DeskAccounts.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "common_members/CMemberDotRule.h"
#include "common_members/CRsvLargressList.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "profile/profile_struct.h"

namespace {

// Turns hand-written bytes into the text form the cfg holds, so that they can be compared with a
// stored value.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    return profile::EncodeProfileStruct(bytes, size);
}

// The process id in the name keeps test programs running at the same time apart. The file is
// removed before each test as well, in case an aborted run left one behind.
class DeskRuleFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("corvala-desk-" + std::to_string(getpid()) + ".cfg"))
                   .string();
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::string Value(const char* section, const char* key) const {
        // A missing key reads as an empty string.
        return GetPrivateProfileString(section, key, "", 512, path.c_str());
    }
    std::string path;
};

TEST_F(DeskRuleFile, MemberDotRecordsAreByteExactBothWays) {
    MemberDotRate rate;
    rate.Name = "金卡";
    rate.MemberType = "会员";
    rate.FirstDot = 100;
    rate.LastDot = 199;
    rate.Discount = 80;
    rate.FreeDot = 20;
    // The record as the file holds it: the name from byte 0 and the member type from byte 31, both
    // in GBK, then FirstDot, LastDot, Discount and FreeDot from byte 64, four bytes each with the
    // low byte first.
    unsigned char golden[80] = {};
    std::memcpy(golden, "\xBD\xF0\xBF\xA8", 4);       // 金卡 in GBK
    std::memcpy(golden + 31, "\xBB\xE1\xD4\xB1", 4);  // 会员
    golden[64] = 100;
    golden[68] = 199;
    golden[72] = 80;
    golden[76] = 20;
    // Encode and Decode are each held against the same hand-made bytes; a plain round trip would
    // miss a mistake that both share.
    const auto bytes = rate.Encode();
    EXPECT_EQ(std::memcmp(bytes.data(), golden, 80), 0);
    MemberDotRate::Bytes read{};
    std::memcpy(read.data(), golden, 80);
    EXPECT_EQ(MemberDotRate::Decode(read), rate);

    CMemberDotRule rule(path);
    rule.AmountPerDot = Yuan(10);
    rule.Mode = 1;
    rule.RecomputeFlag = 1;
    rule.AddRate(rate);
    rule.Save();
    // The amount fills the first eight bytes, low byte first: A0 86 01 is 0x0186A0, or 100,000.
    // The two ones for Mode and RecomputeFlag follow at 8 and 12.
    unsigned char general[24] = {};
    general[0] = 0xA0;  // 100,000 = 10.0000 yuan
    general[1] = 0x86;
    general[2] = 0x01;
    general[8] = 1;
    general[12] = 1;
    EXPECT_EQ(Value("MemberDot", "General"), Hex(general, 24));
    EXPECT_EQ(Value("MemberDot", "RateCount"), "1");
    EXPECT_EQ(Value("MemberDot", "Rate0"), Hex(golden, 80));

    CMemberDotRule loaded(path);
    loaded.Load();
    EXPECT_EQ(loaded.AmountPerDot.int64, 100000);
    EXPECT_EQ(loaded.Mode, 1);
    EXPECT_EQ(loaded.RecomputeFlag, 1);
    ASSERT_EQ(loaded.Rates().size(), 1u);
    EXPECT_EQ(loaded.Rates()[0], rate);
}

TEST_F(DeskRuleFile, AMissingGeneralGivesTheDefaultsAndADamagedLevelIsSkipped) {
    CMemberDotRule rule(path);
    for (const char* name : {"一级", "二级", "三级"}) {
        MemberDotRate rate;
        rate.Name = name;
        rule.AddRate(rate);
    }
    rule.Save();
    // One byte can't fill the 24-byte record, so Load must fall back to amount 0, mode 2 and flag
    // 0. "ZZ" is no hex at all, and costs that level alone its place.
    WritePrivateProfileString("MemberDot", "General", "00", path.c_str());
    WritePrivateProfileString("MemberDot", "Rate1", "ZZ", path.c_str());
    CMemberDotRule loaded(path);
    loaded.Load();
    EXPECT_EQ(loaded.AmountPerDot.int64, 0);
    EXPECT_EQ(loaded.Mode, 2);
    EXPECT_EQ(loaded.RecomputeFlag, 0);
    ASSERT_EQ(loaded.Rates().size(), 2u);
    EXPECT_EQ(loaded.Rates()[0].Name, "一级");
    EXPECT_EQ(loaded.Rates()[1].Name, "三级");
    // Saved again, the two levels become numbers 0 and 1; the old number 2 stays, unread.
    const std::string oldThird = Value("MemberDot", "Rate2");
    loaded.Save();
    EXPECT_EQ(Value("MemberDot", "RateCount"), "2");
    // Save doesn't clear the surplus key; the lower RateCount is what keeps a later Load from
    // reading it.
    EXPECT_EQ(Value("MemberDot", "Rate2"), oldThird);
    CMemberDotRule again(path);
    again.Load();
    EXPECT_EQ(again.Rates().size(), 2u);
}

TEST(MemberDotRule, CalcDotDividesTheDecimalAmountsAndTruncates) {
    struct Case {
        double perDot, amount;
        // The first case is the telling one: as doubles 0.30 / 0.10 comes out just under 3 and is
        // cut to 2, where whole 1/10,000 units (3000 / 1000) would give 3. Negative amounts are
        // cut toward zero, -3.5 to -3, and a price of 0 per point gives 0 points without a
        // division.
        std::int32_t dots;
    } cases[] = {{0.10, 0.30, 2}, {10, 25, 2}, {10, 9.99, 0}, {0, 500, 0}, {1, -3.5, -3}};
    for (const auto& c : cases) {
        // The rule is neither loaded nor saved here, so the path need not exist.
        CMemberDotRule rule("/nonexistent/corvala.cfg");
        rule.AmountPerDot = Yuan(c.perDot);
        EXPECT_EQ(rule.CalcDot(Yuan(c.amount)), c.dots) << c.perDot << " " << c.amount;
    }
}

// Discount is the percentage still paid. In the first case the charge of 300 earns 30 points and
// lifts 95 to 125, inside 100 to 199; the 20 free points are worth 200 yuan, and 80% of the
// remaining 100 is 80. Mode 1 leaves out the free points, so 300 becomes 240.
TEST(MemberDotRule, CalcChargeAppliesTheFreeWindowThenTheDiscount) {
    struct Case {
        const char* what;
        std::int16_t mode;
        double perDot;
        std::int32_t points;
        const char* type;
        double charge, expected;
    } cases[] = {
        {"free window, then 80%", 2, 10, 95, "会员", 300, 80},
        {"mode 1 ignores free points", 1, 10, 95, "会员", 300, 240},
        {"free points beyond the charge floor at 0", 2, 10, 100, "会员", 100, 0},
        {"no level for the type keeps the charge", 2, 10, 150, "普通", 300, 300},
        {"below every range", 2, 10, 0, "会员", 50, 50},
        {"discount truncates to 1/10,000", 2, 0, 150, "会员", 0.0003, 0.0002},
        {"points off: the level of the current points still discounts", 2, 0, 150, "会员", 10, 8},
        {"first level wins where ranges overlap", 2, 10, 250, "会员", 10, 5},
    };
    for (const auto& c : cases) {
        CMemberDotRule rule("/nonexistent/corvala.cfg");
        rule.Mode = c.mode;
        rule.AmountPerDot = Yuan(c.perDot);
        MemberDotRate gold;
        gold.Name = "金卡";
        gold.MemberType = "会员";
        gold.FirstDot = 100;
        gold.LastDot = 199;
        gold.Discount = 80;
        gold.FreeDot = 20;
        MemberDotRate half = gold;
        half.Name = "半价";
        half.FirstDot = 200;
        half.LastDot = 300;
        half.Discount = 50;
        half.FreeDot = 0;
        // Covers the same range as the level before it but with discount 0. If it ever won, the
        // overlap case would cost 0 instead of 5.
        MemberDotRate never = half;
        never.Name = "不用";
        never.Discount = 0;
        rule.AddRate(gold);
        rule.AddRate(half);
        rule.AddRate(never);
        EXPECT_EQ(rule.CalcCharge(c.points, c.type, Yuan(c.charge)).int64, Yuan(c.expected).int64)
            << c.what;
    }
}

class MemberDotOnDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
        auto limit = CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM);
        // M01 starts with 7 points, the base of the totals expected below.
        limit.Add("M01", timekeeping::NowDate(), timekeeping::NowDate() + 30, 7,
                  context.ConnMember.get());
        // Needs the loaded context, since it takes the open member connection.
        rule.Attach(context.ConnMember.get(), context.NetPub);
        rule.AmountPerDot = Yuan(10);
    }
    std::int32_t Points() {
        return CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
            .GetMemberDot("M01", context.ConnMember.get());
    }
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{1773451800};
    CServerContext context{folder.Path()};
    // Declared after the context, so it is destroyed before the connection it was attached to.
    CMemberDotRule rule{folder.CfgPath()};
};

// The calls build on each other's points, so their order matters: 7 + 2 = 9, 9 + 5 = 14, a fresh
// start at 5, then 5 - 30 held at 0. A result of 1 doesn't mean that the points changed: the
// withdrawal under RecomputeFlag also returns 1.
TEST_F(MemberDotOnDatabase, AddDotAndSubDotFollowTheKindAndTheRecomputeFlag) {
    EXPECT_EQ(rule.AddDot("M01", Yuan(25), 0, 2), 1);
    EXPECT_EQ(Points(), 9);
    rule.RecomputeFlag = 1;
    EXPECT_EQ(rule.AddDot("M01", Yuan(50), 0, 2), 1);  // after consumption: always added
    EXPECT_EQ(Points(), 14);
    EXPECT_EQ(rule.AddDot("M01", Yuan(50), 0, 1), 1);  // a top-up starts the count afresh
    EXPECT_EQ(Points(), 5);
    EXPECT_EQ(rule.SubDot("M01", Yuan(30)), 1);  // a withdrawal then takes nothing back
    EXPECT_EQ(Points(), 5);
    rule.RecomputeFlag = 0;
    EXPECT_EQ(rule.SubDot("M01", Yuan(300)), 1);  // never below zero
    EXPECT_EQ(Points(), 0);
    // With no amount per point the rule is off: both calls return 0 and leave the points alone.
    rule.AmountPerDot = CY{0};
    EXPECT_EQ(rule.AddDot("M01", Yuan(300), 0, 2), 0);
    EXPECT_EQ(rule.SubDot("M01", Yuan(300)), 0);
    EXPECT_EQ(Points(), 0);
}

// The third argument decides whether the logged-on user is updated besides the database. The first
// call leaves the object at 0 while the database gains 2 points; the second brings the object to
// 4, so it receives the new total and not just the 2 points added.
TEST_F(MemberDotOnDatabase, AddDotUpdatesTheLoggedOnMemberWhenAsked) {
    OpenMember(context, "M02", "会员", timekeeping::NowDate(), 0, 2, 0, 10, 100, 0);
    auto user = UserOf(context, "M02");
    ASSERT_TRUE(user);
    user.PutMemberDot(0);
    rule.AddDot("M02", Yuan(20), 0, 2);
    EXPECT_EQ(user.GetMemberDot(), 0);
    rule.AddDot("M02", Yuan(20), 1, 2);
    EXPECT_EQ(user.GetMemberDot(), 4);
}

TEST_F(DeskRuleFile, TheBonusIsForTheExactAmountAndTheFirstItemWins) {
    CRsvLargressList list(path);
    EXPECT_EQ(list.GetLargress(Yuan(100)).int64, 0);
    list.Add({Yuan(100), Yuan(10)});
    list.Add({Yuan(200), Yuan(30)});
    list.Add({Yuan(100), Yuan(15)});
    EXPECT_EQ(list.GetLargress(Yuan(150)).int64, 0);
    EXPECT_EQ(list.GetLargress(Yuan(200)).int64, Yuan(30).int64);
    EXPECT_EQ(list.GetLargress(Yuan(100)).int64, Yuan(10).int64);
    EXPECT_EQ(list.GetLargress(CY{Yuan(100).int64 + 1}).int64, 0);
    list.Save();
    // The second item's record: the amount in the first eight bytes, the bonus in the next eight,
    // low byte first, and the rest zero.
    unsigned char golden[24] = {};
    golden[0] = 0x80;  // 2,000,000 = 200.0000
    golden[1] = 0x84;
    golden[2] = 0x1E;
    golden[8] = 0xE0;  // 300,000 = 30.0000
    golden[9] = 0x93;
    golden[10] = 0x04;
    EXPECT_EQ(Value("RsvLargress", "Count"), "3");
    EXPECT_EQ(Value("RsvLargress", "Item1"), Hex(golden, 24));

    // Takes out just the first item for 100, so the later duplicate with a bonus of 15 comes into
    // effect.
    list.Remove(Yuan(100));
    EXPECT_EQ(list.GetLargress(Yuan(100)).int64, Yuan(15).int64);
    CRsvLargressList loaded(path);
    loaded.Load();
    // Still three: the file was saved before the removal, which changed only the list in memory.
    EXPECT_EQ(loaded.Items().size(), 3u);
    WritePrivateProfileString("RsvLargress", "Count", "0", path.c_str());
    // A second Load replaces the items instead of adding to them, so a count of 0 empties the
    // list.
    loaded.Load();
    EXPECT_TRUE(loaded.Items().empty());
}

}  // namespace
