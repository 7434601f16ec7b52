// A member's money events: the history filter, where a member number narrows like any other
// filter, and the total of the first four filters.
#include "KinneryTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Holds one history object for each test and wraps its calls, so that the tests pass plain strings
// and amounts in ten-thousandths, the unit of CY: 10000 stands for 1.
class MemberHistoryMTest : public KinneryTest {
protected:
    MemberHistoryMTest() : history_(Create<Idb_MemberHistoryM>(CLSID_db_MemberHistoryM)) {}

    // Duty and PubTitle have defaults, so a test names them only where its filters depend on them.
    HRESULT Add(const char* member, DATE when, short event, std::int64_t money, long duty = 7,
                const char* pub = "Harbour") {
        return history_->Add(Text(member), when, event, TenThousandths(money), duty, 45000.0,
                             Text(pub), connection_.get());
    }
    std::vector<dbtest::Row> List(const char* member, DATE begin, DATE end, short event, long duty,
                                  const char* pub) {
        com::ComPtr<_Recordset> rows;
        // EXPECT, not ASSERT, because the helper returns a value and a fatal assertion needs a
        // void function.
        EXPECT_EQ(history_->ListByQuery(Text(member), begin, end, event, duty, Text(pub),
                                        connection_.get(), rows.Out()),
                  S_OK);
        return dbtest::ReadRows(rows.get());
    }
    std::int64_t Total(const char* member, DATE begin, DATE end, short event) {
        // Starts at -1 so that a call which returned S_OK without writing the total could not pass
        // for a total of 0.
        CY total = TenThousandths(-1);
        EXPECT_EQ(history_->CalcTotalMoneyByQuery(Text(member), begin, end, event,
                                                  connection_.get(), &total),
                  S_OK);
        return total.int64;
    }

    com::ComPtr<Idb_MemberHistoryM> history_;
};

TEST_F(MemberHistoryMTest, QueriesJoinTheGivenFiltersInTheirOrder) {
    auto list = [this](const char* member, DATE begin, DATE end, short event, long duty,
                       const char* pub) {
        // Returns a closure instead of calling at once, since ExpectQueries runs it later. The
        // arguments are captured by copy because they are gone by then.
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return history_->ListByQuery(Text(member), begin, end, event, duty, Text(pub),
                                         connection_.get(), rows.Out());
        };
    };
    auto total = [this](const char* member, DATE begin, DATE end, short event) {
        return [=, this] {
            CY money;
            return history_->CalcTotalMoneyByQuery(Text(member), begin, end, event,
                                                   connection_.get(), &money);
        };
    };
    const std::string list0 = "SELECT * FROM MemTab_History";
    const std::string sum0 = "SELECT SUM(EventMoney) AS TotalMoney FROM MemTab_History";
    // Each case gives a label, the call, the SQL text expected and the parameters in binding
    // order. The last part of a parameter is its size, such as 12 for MemberID. Zero, null and
    // empty text mean not given, whereas -700.5 is a date before the zero day and has to filter.
    dbtest::ExpectQueries({
        {"nothing given", list("", 0.0, 0.0, 0, 0, nullptr), list0, {}},
        {"a member's period: the member number does not switch the others off",
         list("M001", 45000.0, 45001.0, 0, 0, ""),
         list0 + " WHERE MemberID = ? AND EventTm >= ? AND EventTm <= ?",
         {"MemberID:8:12", "BeginTm:7:8", "EndTm:7:8"}},
        {"every filter",
         list("M001", 1.0, 2.0, 3, 9, "Harbour"),
         list0 + " WHERE MemberID = ? AND EventTm >= ? AND EventTm <= ? AND Event = ? AND "
                 "DutyID = ? AND PubTitle = ?",
         {"MemberID:8:12", "BeginTm:7:8", "EndTm:7:8", "Event:2:2", "DutyID:3:4", "PubTitle:8:30"}},
        {"the second and the fourth",
         list("", 1.0, 0.0, 2, 0, ""),
         list0 + " WHERE EventTm >= ? AND Event = ?",
         {"BeginTm:7:8", "Event:2:2"}},
        {"an early date is still a date",
         list("", -700.5, 0.0, 0, 0, ""),
         list0 + " WHERE EventTm >= ?",
         {"BeginTm:7:8"}},
        {"the cafe alone",
         list("", 0.0, 0.0, 0, 0, "Harbour"),
         list0 + " WHERE PubTitle = ?",
         {"PubTitle:8:30"}},
        {"total of nothing given", total(nullptr, 0.0, 0.0, 0), sum0, {}},
        {"total of every filter it has",
         total("M001", 1.0, 2.0, 5),
         sum0 + " WHERE MemberID = ? AND EventTm >= ? AND EventTm <= ? AND Event = ?",
         {"MemberID:8:12", "BeginTm:7:8", "EndTm:7:8", "Event:2:2"}},
    });
}

TEST_F(MemberHistoryMTest, PeriodBoundsAreInclusiveAndIndependent) {
    // Three events: M001 with 1 on day 45000 and -0.25 on day 45001 at noon, M002 with 5 on day
    // 45002. The fraction of a DATE is the time of day.
    ASSERT_EQ(Add("M001", 45000.25, 2, 10000), S_OK);
    ASSERT_EQ(Add("M001", 45001.5, 3, -2500), S_OK);
    ASSERT_EQ(Add("M002", 45002.0, 2, 50000, 8, "North"), S_OK);

    // The bound equals the time of the second event exactly. Counting from it finds that event and
    // the third; counting up to it finds the first and the second. The event on the bound is in
    // both results, so both ends are inclusive.
    EXPECT_EQ(List("", 45001.5, 0.0, 0, 0, "").size(), 2u);
    EXPECT_EQ(List("", 0.0, 45001.5, 0, 0, "").size(), 2u);
    EXPECT_EQ(List("M001", 45001.5, 0.0, 0, 0, "").size(), 1u);
    // A start after the end is not an error or swapped round; no row can meet both conditions.
    EXPECT_TRUE(List("", 45002.0, 45001.0, 0, 0, "").empty());
    EXPECT_EQ(List("", 0.0, 0.0, 2, 8, "North").size(), 1u);
    EXPECT_EQ(List("", 0.0, 0.0, 0, 0, "").size(), 3u);

    // 10000 - 2500 = 7500 for M001 over all time.
    EXPECT_EQ(Total("M001", 0.0, 0.0, 0), 7500);
    // Event 2 without a member adds up across members: 10000 + 50000 = 60000.
    EXPECT_EQ(Total("", 0.0, 0.0, 2), 60000);
    // The end 45001.0 is midnight at the start of that day, so the event at 45001.5 falls outside
    // and 10000 is left.
    EXPECT_EQ(Total("M001", 45000.0, 45001.0, 0), 10000);
    // A member without events totals 0 and the call succeeds, although SUM itself gives NULL
    // there.
    EXPECT_EQ(Total("M404", 0.0, 0.0, 0), 0);
}

TEST_F(MemberHistoryMTest, ListByMemberIDAndRemoveByNumber) {
    ASSERT_EQ(Add("M001", 45000.25, 1, 0), S_OK);
    ASSERT_EQ(Add("M001", 45000.5, 9, 30000, 12, "North"), S_OK);
    ASSERT_EQ(Add("M002", 45000.5, 1, 0), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(history_->ListByMemberID(Text("M001"), connection_.get(), rows.Out()), S_OK);
    auto listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 2u);
    // The order of the rows is not taken for granted, so the row is picked by its event.
    auto& extended = listed[0]["Event"] == "9" ? listed[0] : listed[1];
    EXPECT_EQ(extended["EventMoney"], "3");
    EXPECT_EQ(extended["DutyID"], "12");
    EXPECT_EQ(extended["PubTitle"], "North");

    // Removing a number that no row has succeeds and leaves the three rows in place.
    EXPECT_EQ(history_->Remove(987654, connection_.get()), S_OK);
    EXPECT_EQ(Select("SELECT * FROM MemTab_History").size(), 3u);
    // The number comes from the row read back, since Add does not return one.
    ASSERT_EQ(history_->Remove(std::stol(extended["ID"]), connection_.get()), S_OK);
    EXPECT_EQ(Select("SELECT * FROM MemTab_History WHERE Event = 9").size(), 0u);
    EXPECT_EQ(Select("SELECT * FROM MemTab_History").size(), 2u);
}

TEST_F(MemberHistoryMTest, FailedCallsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    // The flag says whether the method clears the caller's recordset pointer before it fails.
    // ListByQuery does; ListByMemberID leaves it alone.
    dbtest::ExpectFailedRecordsets({
        {"ListByQuery",
         [&](_Recordset** rs) {
             return history_->ListByQuery(Text(""), 0.0, 0.0, 0, 0, Text(""), closed, rs);
         },
         true},
        {"ListByMemberID",
         [&](_Recordset** rs) { return history_->ListByMemberID(Text("M001"), closed, rs); },
         false},
    });
    // 77 is a marker: the failed call must not overwrite it, not even with 0.
    CY total = TenThousandths(77);
    EXPECT_TRUE(
        FAILED(history_->CalcTotalMoneyByQuery(Text(""), 0.0, 0.0, 0, connection_.get(), &total)));
    EXPECT_EQ(total.int64, 77);
}

}  // namespace
