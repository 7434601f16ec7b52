// The stored-value journal: its rows, its totals read as one amount with no row reading 0, and
// its query builder.
#include "RavellineTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

struct RsvQuery {
    const char* PubTitle = "";
    DATE BeginTm = 0, EndTm = 0, BeginDutyDate = 0, EndDutyDate = 0;
    const char* UserID = "";
    const char* UserType = "";
};

class RsvIncomeBTest : public RavellineTest {
protected:
    RsvIncomeBTest() : rsv_(Create<Idb_RsvIncomeB>(CLSID_db_RsvIncomeB)) {}

    HRESULT Add(DATE tm, LONG dutyID, std::int64_t money, const char* userID = "M0001") {
        return rsv_->Add(Text("网吧一号"), tm, kDay, dutyID, Text(userID), Text("会员"),
                         TenThousandths(money), connection_.get());
    }
    HRESULT Total(const RsvQuery& q, CY* total) {
        return rsv_->CalcTotalMoneyByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                           q.EndDutyDate, Text(q.UserID), Text(q.UserType),
                                           connection_.get(), total);
    }

    com::ComPtr<Idb_RsvIncomeB> rsv_;
};

const std::vector<StatementCase<RsvQuery>> kRsvQueries = {
    {"none given", {}, "", {}},
    {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
    {"second and fourth",
     {.BeginTm = kDay, .BeginDutyDate = kDay},
     " WHERE Tm >= ? AND DutyDate >= ?",
     {"BeginTm:7:8", "BeginDutyDate:7:8"}},
    {"begin time and end duty date",
     {.BeginTm = kDay, .EndDutyDate = kDay},
     " WHERE Tm >= ? AND DutyDate <= ?",
     {"BeginTm:7:8", "EndDutyDate:7:8"}},
    {"single blank text", {.UserID = " "}, " WHERE UserID = ?", {"UserID:8:12"}},
    {"date just after zero", {.EndTm = kJustAfterZero}, " WHERE Tm <= ?", {"EndTm:7:8"}},
    {"last only", {.UserType = "会员"}, " WHERE UserType = ?", {"UserType:8:16"}},
};

TEST_F(RsvIncomeBTest, QueriesBuildTheirFiltersInOrder) {
    ExpectStatements("SELECT * FROM BusTab_RsvIncome", kRsvQueries, [&](const RsvQuery& q) {
        com::ComPtr<_Recordset> rows;
        return rsv_->ListByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                 q.EndDutyDate, Text(q.UserID), Text(q.UserType), connection_.get(),
                                 rows.Out());
    });
    ExpectStatements("SELECT SUM(SubMoney) AS TotalMoney FROM BusTab_RsvIncome", kRsvQueries,
                     [&](const RsvQuery& q) {
                         CY total;
                         return Total(q, &total);
                     });
}

TEST_F(RsvIncomeBTest, TotalsReadZeroOverNoRowAndTheSumOtherwise) {
    CY total = TenThousandths(777);
    ASSERT_EQ(Total({}, &total), S_OK);
    EXPECT_EQ(total.int64, 0);
    total = TenThousandths(777);
    ASSERT_EQ(rsv_->CalcTotalMoneyByDutyID(17, connection_.get(), &total), S_OK);
    EXPECT_EQ(total.int64, 0);

    ASSERT_EQ(Add(kDay + 9 * kHour, 17, 25000), S_OK);
    ASSERT_EQ(Add(kDay + 10 * kHour, 17, 5000, "M0002"), S_OK);
    ASSERT_EQ(Add(kDay + 11 * kHour, 18, 1000), S_OK);
    ASSERT_EQ(rsv_->CalcTotalMoneyByDutyID(17, connection_.get(), &total), S_OK);
    EXPECT_EQ(total.int64, 30000);
    ASSERT_EQ(Total({}, &total), S_OK);
    EXPECT_EQ(total.int64, 31000);
    ASSERT_EQ(Total({.BeginTm = kDay + 10 * kHour, .UserID = "M0001"}, &total), S_OK);
    EXPECT_EQ(total.int64, 1000);
    ASSERT_EQ(Total({.UserID = "nobody"}, &total), S_OK);
    EXPECT_EQ(total.int64, 0);
}

TEST_F(RsvIncomeBTest, ListsAndRemoveWorkOnTheRowsOfADuty) {
    testing_support::StatementLog log;
    ASSERT_EQ(Add(kDay + 9 * kHour, 17, 25000), S_OK);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()),
              (std::vector<std::string>{"PubTitle:8:30", "Tm:7:8", "DutyDate:7:8", "DutyID:3:4",
                                        "UserID:8:12", "UserType:8:16", "SubMoney:6:8"}));
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(rsv_->ListByDutyID(17, connection_.get(), rows.Out()), S_OK);
    auto listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["SubMoney"], "2.5");
    EXPECT_EQ(rsv_->Remove(987654, connection_.get()), S_OK);
    ASSERT_EQ(rsv_->Remove(std::stol(listed[0]["ID"]), connection_.get()), S_OK);
    ASSERT_EQ(
        rsv_->ListByQuery(Text(""), 0, 0, 0, 0, Text(""), Text(""), connection_.get(), rows.Out()),
        S_OK);
    EXPECT_TRUE(dbtest::ReadRows(rows.get()).empty());
}

}  // namespace
