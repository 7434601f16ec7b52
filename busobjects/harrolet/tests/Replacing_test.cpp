// Adding a member or a time-limit row replaces the row of its key, in one transaction: saving
// twice leaves one row with the second values, and a save the database refuses keeps the row
// it was to replace.
#include "DbModuleTest.h"
#include "HarroletTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

class ReplacingTest : public harrolet_test::HarroletTest {
protected:
    ReplacingTest()
        : members_(Create<Ibus_MemberM>(CLSID_bus_MemberM)),
          limits_(Create<Ibus_MemberLimitTmM>(CLSID_bus_MemberLimitTmM)) {}

    HRESULT AddMember(const char* name, std::int64_t balance, const char* remark = "") {
        return members_->Add(Text("M001"), Text("会员"), Text(name), Text("01"), Text("123"),
                             Text(""), Text("中国"), Text(""), Text("pw"), 45292.5,
                             TenThousandths(balance), Text("网吧"), Text(remark), c());
    }

    dbtest::Row OnlyRow(const std::string& table) {
        auto rows = Select("SELECT * FROM " + table + " WHERE MemberID = 'M001'");
        EXPECT_EQ(rows.size(), 1u) << table;
        return rows.empty() ? dbtest::Row{} : rows[0];
    }

    com::ComPtr<Ibus_MemberM> members_;
    com::ComPtr<Ibus_MemberLimitTmM> limits_;
};

TEST_F(ReplacingTest, ANewMemberGetsATimeLimitRowWithZeroDatesAndPoints) {
    ASSERT_EQ(AddMember("张三", 1000000), S_OK);
    EXPECT_EQ(OnlyRow("MemTab_Member")["RemainMoney"], "100");
    auto limit = OnlyRow("MemTab_LimitTm");
    EXPECT_EQ(limit["Flag"], "0");
    DATE valid = -1;
    EXPECT_EQ(limits_->GetValidRange(Text("M001"), c(), &valid), S_OK);
    EXPECT_EQ(valid, 0.0);
}

TEST_F(ReplacingTest, AddingAMemberAgainReplacesItsRowAndResetsItsPointsAndValidity) {
    ASSERT_EQ(AddMember("张三", 1000000), S_OK);
    ASSERT_EQ(limits_->UpdateMemberDot(Text("M001"), 40, c()), S_OK);
    ASSERT_EQ(limits_->UpdateValidDate(Text("M001"), 45600.0, c()), S_OK);

    ASSERT_EQ(AddMember("李四", 20000, "again"), S_OK);
    auto member = OnlyRow("MemTab_Member");
    EXPECT_EQ(member["Name"], "李四");
    EXPECT_EQ(member["RemainMoney"], "2");
    EXPECT_EQ(member["Remark"], "again");
    EXPECT_EQ(OnlyRow("MemTab_LimitTm")["Flag"], "0");
    DATE valid = -1;
    EXPECT_EQ(limits_->GetValidRange(Text("M001"), c(), &valid), S_OK);
    EXPECT_EQ(valid, 0.0);
}

TEST_F(ReplacingTest, ARefusedMemberKeepsItsRowBalancePointsAndValidity) {
    ASSERT_EQ(AddMember("张三", 1000000), S_OK);
    ASSERT_EQ(members_->AddMoney(Text("M001"), TenThousandths(50000), c()), S_OK);
    ASSERT_EQ(limits_->UpdateMemberDot(Text("M001"), 40, c()), S_OK);

    // 31 characters: too long for the name column.
    EXPECT_EQ(AddMember("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 0), DB_E_DATAOVERFLOW);
    auto member = OnlyRow("MemTab_Member");
    EXPECT_EQ(member["Name"], "张三");
    EXPECT_EQ(member["RemainMoney"], "105");
    EXPECT_EQ(OnlyRow("MemTab_LimitTm")["Flag"], "40");
    // The connection is left outside any transaction.
    LONG level = 0;
    EXPECT_EQ(c()->BeginTrans(&level), S_OK);
    EXPECT_EQ(c()->RollbackTrans(), S_OK);
}

TEST_F(ReplacingTest, AddingATimeLimitRowTwiceLeavesOneRowWithTheSecondValues) {
    ASSERT_EQ(limits_->Add(Text("M001"), 45000.0, 45365.0, 5, c()), S_OK);
    ASSERT_EQ(limits_->Add(Text("M001"), 45100.0, 45465.0, 9, c()), S_OK);
    auto limit = OnlyRow("MemTab_LimitTm");
    EXPECT_EQ(limit["Flag"], "9");
    DATE valid = 0;
    EXPECT_EQ(limits_->GetValidRange(Text("M001"), c(), &valid), S_OK);
    EXPECT_EQ(valid, 45465.0);
}

TEST_F(ReplacingTest, InsideTheCallersTransactionTheCallerDecides) {
    ASSERT_EQ(AddMember("张三", 1000000), S_OK);
    LONG level = 0;
    ASSERT_EQ(c()->BeginTrans(&level), S_OK);
    EXPECT_EQ(AddMember("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", 0), DB_E_DATAOVERFLOW);
    ASSERT_EQ(c()->RollbackTrans(), S_OK);
    EXPECT_EQ(OnlyRow("MemTab_Member")["Name"], "张三");

    ASSERT_EQ(c()->BeginTrans(&level), S_OK);
    EXPECT_EQ(AddMember("李四", 0), S_OK);
    ASSERT_EQ(c()->CommitTrans(), S_OK);
    EXPECT_EQ(OnlyRow("MemTab_Member")["Name"], "李四");
}

TEST_F(ReplacingTest, AClosedConnectionFailsTheAddAndChangesNothing) {
    ASSERT_EQ(AddMember("张三", 1000000), S_OK);
    auto other = folder_.Open(database::DatabaseKind::Member);
    CloseConnection();
    EXPECT_TRUE(FAILED(AddMember("李四", 0)));
    EXPECT_TRUE(FAILED(limits_->Add(Text("M001"), 1.0, 2.0, 3, c())));
    connection_ = other;
    EXPECT_EQ(OnlyRow("MemTab_Member")["Name"], "张三");
    EXPECT_EQ(OnlyRow("MemTab_LimitTm")["Flag"], "0");
}

}  // namespace
