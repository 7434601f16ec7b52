// The bad debts: found by the time their use ended.
#include "RavellineTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// One set of ListByQuery filters. The defaults stand for filters not given, so a case names only
// the ones it sets.
struct DebtQuery {
    const char* PubTitle = "";
    DATE BeginTm = 0, EndTm = 0, BeginDutyDate = 0, EndDutyDate = 0;
    const char* UserID = "";
    const char* UserType = "";
    const char* Reason = "";
};

class BadDebtsBTest : public RavellineTest {
protected:
    BadDebtsBTest() : debts_(Create<Idb_BadDebtsB>(CLSID_db_BadDebtsB)) {}

    // Debts differ only in user and times; the rest is fixed, duty 17 included. Amounts are in
    // ten-thousandths, the scale of CY: 30000 is 3 and 5000 is 0.5.
    HRESULT Add(const char* userID, DATE begin, DATE end) {
        return debts_->Add(Text("网吧一号"), kDay, 17, Text(userID), Text("普通用户"), begin, end,
                           TenThousandths(30000), TenThousandths(5000), Text("逃单"),
                           connection_.get());
    }
    HRESULT List(const DebtQuery& q, _Recordset** rows) {
        return debts_->ListByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                   q.EndDutyDate, Text(q.UserID), Text(q.UserType), Text(q.Reason),
                                   connection_.get(), rows);
    }

    com::ComPtr<Idb_BadDebtsB> debts_;
};

TEST_F(BadDebtsBTest, ListByQueryBoundsEndTmWithBothTimes) {
    // Each case gives the filters, the clause expected after the SELECT, and the parameters as
    // name, type and size. A single blank and a date just after zero still count as given.
    const std::vector<StatementCase<DebtQuery>> cases = {
        {"none given", {}, "", {}},
        {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
        {"second and fourth",
         {.BeginTm = kDay, .BeginDutyDate = kDay},
         " WHERE EndTm >= ? AND DutyDate >= ?",
         {"BeginTm:7:8", "BeginDutyDate:7:8"}},
        {"single blank text", {.Reason = " "}, " WHERE Reason = ?", {"Reason:8:30"}},
        {"date just after zero", {.EndTm = kJustAfterZero}, " WHERE EndTm <= ?", {"EndTm:7:8"}},
        {"user and type",
         {.UserID = "A1", .UserType = "普通用户"},
         " WHERE UserID = ? AND UserType = ?",
         {"UserID:8:12", "UserType:8:16"}},
    };
    ExpectStatements("SELECT * FROM BusTab_BadDebts", cases, [&](const DebtQuery& q) {
        com::ComPtr<_Recordset> rows;
        return List(q, rows.Out());
    });
}

TEST_F(BadDebtsBTest, ADebtBelongsToTheTimeItsUseEnded) {
    ASSERT_EQ(Add("early", kDay + 7 * kHour, kDay + 10 * kHour), S_OK);  // began before
    ASSERT_EQ(Add("late", kDay + 9 * kHour, kDay + 13 * kHour), S_OK);   // ended after
    com::ComPtr<_Recordset> rows;
    // The early use ran from 7:00 to 10:00, the late one from 9:00 to 13:00. In a window of 8:00
    // to 12:00 a test on BeginTm would pick the late one; the test on EndTm picks the early one.
    ASSERT_EQ(List({.BeginTm = kDay + 8 * kHour, .EndTm = kDay + 12 * kHour}, rows.Out()), S_OK);
    auto listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["UserID"], "early");
    EXPECT_EQ(listed[0]["Reason"], "逃单");
    EXPECT_EQ(listed[0]["ComputerConsume"], "3");

    // Add books both debts under duty 17, so the duty list has both, whatever their times.
    ASSERT_EQ(debts_->ListByDutyID(17, connection_.get(), rows.Out()), S_OK);
    listed = dbtest::ReadRows(rows.get());
    EXPECT_EQ(listed.size(), 2u);
    // A number without a row succeeds and deletes nothing: two rows less the one real removal
    // below leave the 1 expected at the end.
    EXPECT_EQ(debts_->Remove(987654, connection_.get()), S_OK);
    ASSERT_EQ(debts_->Remove(std::stol(listed[0]["ID"]), connection_.get()), S_OK);
    ASSERT_EQ(List({}, rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 1u);
}

}  // namespace
