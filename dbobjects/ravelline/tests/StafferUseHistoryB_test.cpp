// The staff uses: found by the time they ended.
#include "RavellineTest.h"

namespace {

using dbtest::Text;

struct StaffQuery {
    const char* PubTitle = "";
    DATE BeginTm = 0, EndTm = 0, BeginDutyDate = 0, EndDutyDate = 0;
    const char* UserID = "";
};

class StafferUseHistoryBTest : public RavellineTest {
protected:
    StafferUseHistoryBTest()
        : staff_(Create<Idb_StafferUseHistoryB>(CLSID_db_StafferUseHistoryB)) {}

    HRESULT List(const StaffQuery& q, _Recordset** rows) {
        return staff_->ListByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                   q.EndDutyDate, Text(q.UserID), connection_.get(), rows);
    }

    com::ComPtr<Idb_StafferUseHistoryB> staff_;
};

TEST_F(StafferUseHistoryBTest, ListByQueryBoundsEndTmWithBothTimes) {
    const std::vector<StatementCase<StaffQuery>> cases = {
        {"none given", {}, "", {}},
        {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
        {"second and fourth",
         {.BeginTm = kDay, .BeginDutyDate = kDay},
         " WHERE EndTm >= ? AND DutyDate >= ?",
         {"BeginTm:7:8", "BeginDutyDate:7:8"}},
        {"single blank text", {.UserID = " "}, " WHERE UserID = ?", {"UserID:8:12"}},
        {"date just after zero",
         {.EndTm = kJustAfterZero, .EndDutyDate = kJustAfterZero},
         " WHERE EndTm <= ? AND DutyDate <= ?",
         {"EndTm:7:8", "EndDutyDate:7:8"}},
    };
    ExpectStatements("SELECT * FROM BusTab_StafferUse", cases, [&](const StaffQuery& q) {
        com::ComPtr<_Recordset> rows;
        return List(q, rows.Out());
    });
}

TEST_F(StafferUseHistoryBTest, AStaffUseBelongsToTheTimeItEnded) {
    ASSERT_EQ(staff_->Add(Text("网吧一号"), kDay, 17, Text("early"), kDay + 7 * kHour,
                          kDay + 10 * kHour, connection_.get()),
              S_OK);
    ASSERT_EQ(staff_->Add(Text("网吧一号"), kDay, 17, Text("late"), kDay + 9 * kHour,
                          kDay + 13 * kHour, connection_.get()),
              S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(List({.BeginTm = kDay + 8 * kHour, .EndTm = kDay + 12 * kHour}, rows.Out()), S_OK);
    auto listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["UserID"], "early");

    ASSERT_EQ(staff_->ListByDutyID(17, connection_.get(), rows.Out()), S_OK);
    listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(staff_->Remove(std::stol(listed[1]["ID"]), connection_.get()), S_OK);
    EXPECT_EQ(staff_->Remove(987654, connection_.get()), S_OK);
    ASSERT_EQ(List({}, rows.Out()), S_OK);
    listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["UserID"], "early");
}

}  // namespace
