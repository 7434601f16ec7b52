// The member program's points: the count of an amount, a top-up's and a withdrawal's points on
// the Member database under each rule of corvala.cfg, and the reset of every member's points.
#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "common_members/CMemberDotRule.h"

namespace {

using namespace member_testing;

CY Money(std::int64_t tenThousandths) { return CY{tenThousandths}; }

class MemberPoints : public MemberProgram {
protected:
    long long Points(const std::string& id) const {
        return folder.Number("Member.mdb",
                             "SELECT Flag FROM MemTab_LimitTm WHERE MemberID = '" + id + "'");
    }
    long long ValidityRows(const std::string& id) const {
        return folder.Number("Member.mdb",
                             "SELECT COUNT(*) FROM MemTab_LimitTm WHERE MemberID = '" + id + "'");
    }
};

TEST(MemberDotCount, AStartedPointCountsWholeAndExactly) {
    struct Case {
        std::int64_t perPoint, amount;
        std::int32_t points;
    } const cases[] = {
        {100000, 100000, 1},                        // 10.00 at 10.00
        {100000, 100100, 2},                        // 10.01
        {100000, 0, 0},       {100000, 250000, 3},  // 25.00
        {100000, 300000, 3},                        // 30.00
        {3000, 21000, 7},                           // 2.10 at 0.30: 7 exactly, where doubles give 8
        {3000, 1, 1},         {0, 250000, 0},       // no points given
        {100000, -100000, 0},
    };
    CMemberDotRule rule("/nonexistent/corvala.cfg");
    for (const Case& c : cases) {
        rule.AmountPerDot = Money(c.perPoint);
        EXPECT_EQ(rule.CalcMemberDot(Money(c.amount)), c.points) << c.perPoint << " " << c.amount;
    }
}

TEST_F(MemberPoints, TopUpsAndWithdrawalsUnderEachRule) {
    Add({.id = "A", .points = 5});
    Add({.id = "B", .points = 9});
    Add({.id = "N", .points = std::nullopt});
    CMainFrame& frame = Start();
    CMemberDotRule& rule = frame.m_DotRule;

    // No points given: nothing is written, whatever the mode and flag.
    SetPointsRule(0, 1, 0);
    EXPECT_EQ(rule.AddMemberDot("A", Money(250000)), 0);
    EXPECT_EQ(rule.SubMemberDot("A", Money(250000)), 0);
    EXPECT_EQ(Points("A"), 5);

    // Flag 0 adds and subtracts, not below 0.
    SetPointsRule(100000, 1, 0);
    EXPECT_EQ(rule.AddMemberDot("A", Money(250000)), 1);
    EXPECT_EQ(Points("A"), 8);
    EXPECT_EQ(rule.SubMemberDot("A", Money(300000)), 1);
    EXPECT_EQ(Points("A"), 5);
    EXPECT_EQ(rule.SubMemberDot("A", Money(800000)), 1);
    EXPECT_EQ(Points("A"), 0);

    // Another flag replaces at a top-up and keeps at a withdrawal; mode 2 computes the same.
    SetPointsRule(100000, 2, 1);
    EXPECT_EQ(rule.AddMemberDot("B", Money(400000)), 1);
    EXPECT_EQ(Points("B"), 4);
    EXPECT_EQ(rule.SubMemberDot("B", Money(900000)), 1);
    EXPECT_EQ(Points("B"), 4);

    // A member without a validity row counts 0 and gets none.
    SetPointsRule(3000, 1, 0);
    EXPECT_EQ(rule.AddMemberDot("N", Money(21000)), 1);
    EXPECT_EQ(rule.SubMemberDot("N", Money(21000)), 1);
    EXPECT_EQ(ValidityRows("N"), 0);
}

TEST_F(MemberPoints, TheResetZeroesEveryMemberAndGivesTheMissingRows) {
    Add({.id = "A", .points = 5, .validUntil = "46100"});
    Add({.id = "B", .type = "包时间会员", .points = 12});
    Add({.id = "N", .points = std::nullopt});
    CMainFrame& frame = Start();

    // Anything but Yes leaves the points.
    driver.AnswerMessageBox(IDNO);
    frame.ExecuteCommand(ID_MEMBER_RESET_POINTS);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "真的将所有会员积点置“0”吗？");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(Points("A"), 5);
    driver.Clear();

    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_RESET_POINTS);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "初始化积点完成！");
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT MemberID, BeginTm, EndTm, Flag FROM MemTab_LimitTm "
                           "ORDER BY MemberID"),
              (std::vector<std::vector<std::string>>{
                  {"A", "0", "46100", "0"}, {"B", "0", "0", "0"}, {"N", "0", "0", "0"}}));
}

}  // namespace
