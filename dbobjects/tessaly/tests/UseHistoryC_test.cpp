// The use segments: the current flag moving to the newest segment, the end time of the current
// one, the machine type of untyped segments, and the two statements of Add standing together.
#include "TessalyTest.h"

namespace {

using dbtest::Text;

constexpr DATE kBegin = 45292.5;  // 2024/1/1 12:00:00
constexpr DATE kHour = 1.0 / 24;

class UseHistoryCTest : public TessalyTest {
protected:
    UseHistoryCTest() : history_(Create<Idb_UseHistoryC>(CLSID_db_UseHistoryC)) {}

    HRESULT Add(const char* userID, DATE begin, const char* userType = "普通用户",
                short machineType = -1) {
        return history_->Add(Text(userID), Text(userType), begin, 1, Text(""), machineType,
                             Text(""), connection_.get());
    }
    std::vector<dbtest::Row> Segments(const char* userID) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(history_->ListByUserID(Text(userID), connection_.get(), rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }

    com::ComPtr<Idb_UseHistoryC> history_;
};

TEST_F(UseHistoryCTest, OnlyTheNewestSegmentIsCurrentAndGetsTheEndTime) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Add("A0001", kBegin + i * kHour), S_OK);
    ASSERT_EQ(Add("A0002", kBegin), S_OK);
    auto rows = Segments("A0001");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["CurFlag"], "0");
    EXPECT_EQ(rows[1]["CurFlag"], "0");
    EXPECT_EQ(rows[2]["CurFlag"], "1");
    EXPECT_EQ(rows[2]["EndTm"], rows[2]["BeginTm"]);

    ASSERT_EQ(history_->UpdateEndTm(Text("A0001"), kBegin + 5 * kHour, connection_.get()), S_OK);
    rows = Segments("A0001");
    EXPECT_EQ(rows[0]["EndTm"], "2024/1/1 12:00:00");
    EXPECT_EQ(rows[1]["EndTm"], "2024/1/1 13:00:00");
    EXPECT_EQ(rows[2]["EndTm"], "2024/1/1 17:00:00");
    EXPECT_EQ(Segments("A0002")[0]["CurFlag"], "1");  // another account keeps its own
}

TEST_F(UseHistoryCTest, AddBindsTheInsertToTheWholeCollectionUserIDFirst) {
    testing_support::StatementLog log;
    ASSERT_EQ(Add("A0001", kBegin), S_OK);
    ASSERT_EQ(log.Statements().size(), 2u);
    EXPECT_EQ(log.Statements()[0].text,
              "UPDATE CurTab_UseHistory SET CurFlag = 0 WHERE UserID = ? AND CurFlag <> 0");
    EXPECT_EQ(dbtest::ParametersOf(log.Statements()[0]), (std::vector<std::string>{"UserID:8:12"}));
    EXPECT_EQ(dbtest::ParametersOf(log.Statements()[1]),
              (std::vector<std::string>{"UserID:8:12", "UserType:8:16", "BeginTm:7:8", "EndTm:7:8",
                                        "UseMode:2:2", "MachineID:8:16", "MachineType:2:2",
                                        "IPAddr:8:16"}));
}

TEST_F(UseHistoryCTest, FailedInsertKeepsTheCurrentSegmentCurrent) {
    ASSERT_EQ(Add("A0001", kBegin), S_OK);
    EXPECT_EQ(Add("A0001", kBegin + kHour, "a user type too wide"), DB_E_DATAOVERFLOW);
    auto rows = Segments("A0001");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["CurFlag"], "1");
    // The account is still charged: its end time still moves.
    ASSERT_EQ(history_->UpdateEndTm(Text("A0001"), kBegin + kHour, connection_.get()), S_OK);
    EXPECT_EQ(Segments("A0001")[0]["EndTm"], "2024/1/1 13:00:00");
    ASSERT_EQ(Add("A0001", kBegin + kHour), S_OK);  // no transaction was left open
}

TEST_F(UseHistoryCTest, InsideTheCallersTransactionTheCallerDecides) {
    LONG level = 0;
    ASSERT_EQ(connection_->BeginTrans(&level), S_OK);
    ASSERT_EQ(Add("A0001", kBegin), S_OK);
    ASSERT_EQ(connection_->RollbackTrans(), S_OK);
    EXPECT_TRUE(Segments("A0001").empty());
}

TEST_F(UseHistoryCTest, LockedDatabaseFailsAddAndLeavesTheConnectionUsable) {
    ASSERT_EQ(Add("A0001", kBegin), S_OK);
    {
        auto other = dbtest::HoldWriteLock(folder_, kind_);
        EXPECT_EQ(Add("A0001", kBegin + kHour), STG_E_LOCKVIOLATION);
        other->RollbackTrans();
    }
    EXPECT_EQ(Segments("A0001").size(), 1u);
    EXPECT_EQ(Add("A0001", kBegin + kHour), S_OK);
}

TEST_F(UseHistoryCTest, MachineTypeGoesOnlyToSegmentsWithoutOne) {
    ASSERT_EQ(Add("A0001", kBegin), S_OK);
    ASSERT_EQ(Add("A0001", kBegin + kHour, "普通用户", 3), S_OK);
    ASSERT_EQ(history_->UpdateMachineType(Text("A0001"), 5, connection_.get()), S_OK);
    ASSERT_EQ(history_->UpdateMachineType(Text("A0001"), 7, connection_.get()), S_OK);
    auto rows = Segments("A0001");
    EXPECT_EQ(rows[0]["MachineType"], "5");
    EXPECT_EQ(rows[1]["MachineType"], "3");
}

TEST_F(UseHistoryCTest, RemoveByUserIDDeletesOnlyThatAccountsSegments) {
    ASSERT_EQ(Add("A0001", kBegin), S_OK);
    ASSERT_EQ(Add("A0002", kBegin), S_OK);
    ASSERT_EQ(history_->RemoveByUserID(Text("A0001"), connection_.get()), S_OK);
    EXPECT_TRUE(Segments("A0001").empty());
    EXPECT_EQ(Segments("A0002").size(), 1u);
    EXPECT_EQ(history_->UpdateEndTm(Text("A0001"), kBegin, connection_.get()), S_OK);
}

}  // namespace
