// The cash journal: its rows, its two-sum totals handed over as the database gives them, and
// its query builder.
#include "RavellineTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Filters for the list and the totals. MoneyBalance starts at 2, which adds no condition, because
// 0 already asks for equal amounts; an IncomeType of 0 counts as not given.
struct CashQuery {
    const char* PubTitle = "";
    DATE BeginTm = 0, EndTm = 0, BeginDutyDate = 0, EndDutyDate = 0;
    short IncomeType = 0;
    const char* UserID = "";
    const char* UserType = "";
    short MoneyBalance = 2;
};

class CashIncomeBTest : public RavellineTest {
protected:
    CashIncomeBTest() : cash_(Create<Idb_CashIncomeB>(CLSID_db_CashIncomeB)) {}

    // The two amounts are in ten-thousandths, so 50000 is stored as 5. DutyDate is kDay for every
    // row, which leaves time, duty, type, amounts and user to tell rows apart.
    HRESULT Add(DATE tm, LONG dutyID, short type, std::int64_t result, std::int64_t fact,
                const char* userID = "A0001") {
        return cash_->Add(Text("网吧一号"), tm, kDay, dutyID, type, Text(userID), Text("普通用户"),
                          TenThousandths(result), TenThousandths(fact), connection_.get());
    }
    HRESULT List(const CashQuery& q, _Recordset** rows) {
        return cash_->ListByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                  q.EndDutyDate, q.IncomeType, Text(q.UserID), Text(q.UserType),
                                  q.MoneyBalance, connection_.get(), rows);
    }
    // Uses EXPECT_EQ because ASSERT_EQ returns without a value and so cannot stand in a function
    // that returns one.
    std::vector<dbtest::Row> Listed(const CashQuery& q) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(List(q, rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }
    // The one row of a totals recordset.
    template <class Call>
    dbtest::Row Totals(Call call) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(call(rows.Out()), S_OK);
        auto read = dbtest::ReadRows(rows.get());
        EXPECT_EQ(read.size(), 1u);
        // EXPECT_EQ carries on after a wrong count, so an empty Row is returned here instead of
        // reading read[0] from an empty vector.
        return read.empty() ? dbtest::Row{} : read[0];
    }

    com::ComPtr<Idb_CashIncomeB> cash_;
};

// Shared by the list test and the totals test, which holds both methods to the same clauses. The
// balance conditions compare two columns and bring no parameter, so in the last case only
// IncomeType is bound.
const std::vector<StatementCase<CashQuery>> kCashQueries = {
    {"none given", {}, "", {}},
    {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
    {"second and fourth",
     {.BeginTm = kDay, .BeginDutyDate = kDay},
     " WHERE Tm >= ? AND DutyDate >= ?",
     {"BeginTm:7:8", "BeginDutyDate:7:8"}},
    {"single blank text", {.UserType = " "}, " WHERE UserType = ?", {"UserType:8:16"}},
    {"date just after zero", {.EndTm = kJustAfterZero}, " WHERE Tm <= ?", {"EndTm:7:8"}},
    {"end dates",
     {.EndDutyDate = kDay, .UserID = "A0001"},
     " WHERE DutyDate <= ? AND UserID = ?",
     {"EndDutyDate:7:8", "UserID:8:12"}},
    {"title and type",
     {.PubTitle = "网吧一号", .IncomeType = 6},
     " WHERE PubTitle = ? AND IncomeType = ?",
     {"PubTitle:8:30", "IncomeType:2:2"}},
    {"balance 0", {.MoneyBalance = 0}, " WHERE ResultMoney = FactMoney", {}},
    {"balance 1", {.MoneyBalance = 1}, " WHERE ResultMoney <> FactMoney", {}},
    {"type and balance",
     {.IncomeType = 1, .MoneyBalance = 0},
     " WHERE IncomeType = ? AND ResultMoney = FactMoney",
     {"IncomeType:2:2"}},
};

TEST_F(CashIncomeBTest, ListByQueryBuildsItsFiltersInOrder) {
    ExpectStatements("SELECT * FROM BusTab_CashIncome", kCashQueries, [&](const CashQuery& q) {
        com::ComPtr<_Recordset> rows;
        return List(q, rows.Out());
    });
}

// A filter changed in only one of the two methods fails either this test or the list test above.
TEST_F(CashIncomeBTest, CalcTotalMoneyByQueryBuildsTheSameFiltersAfterItsSums) {
    ExpectStatements(
        "SELECT SUM(ResultMoney) AS TotalResultMoney, SUM(FactMoney) AS TotalFactMoney FROM "
        "BusTab_CashIncome",
        kCashQueries, [&](const CashQuery& q) {
            com::ComPtr<_Recordset> rows;
            return cash_->CalcTotalMoneyByQuery(
                Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate, q.EndDutyDate, q.IncomeType,
                Text(q.UserID), Text(q.UserType), q.MoneyBalance, connection_.get(), rows.Out());
        });
}

TEST_F(CashIncomeBTest, QueriesSelectTheRowsTheirFiltersName) {
    // Of the three rows, 5 against 5 and 1 against 1 balance, while 3 against 2 does not. Their
    // types are 1, 6 and 1, and the counts below follow from these values.
    ASSERT_EQ(Add(kDay + 9 * kHour, 17, 1, 50000, 50000), S_OK);
    ASSERT_EQ(Add(kDay + 10 * kHour, 17, 6, 30000, 20000), S_OK);
    ASSERT_EQ(Add(kDay + 11 * kHour, 18, 1, 10000, 10000, "A0002"), S_OK);
    EXPECT_EQ(Listed({}).size(), 3u);
    EXPECT_EQ(Listed({.MoneyBalance = 1}).size(), 1u);
    EXPECT_EQ(Listed({.MoneyBalance = 0}).size(), 2u);
    EXPECT_EQ(Listed({.IncomeType = 1}).size(), 2u);
    EXPECT_EQ(Listed({.UserID = "a0002"}).size(), 1u);  // text compares as Jet does, any case
    // Inclusive bounds: a moment equal to both bounds is found.
    auto exact = Listed({.BeginTm = kDay + 10 * kHour, .EndTm = kDay + 10 * kHour});
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0]["IncomeType"], "6");
}

TEST_F(CashIncomeBTest, TotalsAreTheTwoSumsAndNullWhereNoRowMatches) {
    ASSERT_EQ(Add(kDay + 9 * kHour, 17, 1, 50000, 50000), S_OK);
    ASSERT_EQ(Add(kDay + 10 * kHour, 17, 6, 30000, 20000), S_OK);
    _Connection* c = connection_.get();
    // Over the two rows the result total is 5 + 3 = 8 and the fact total 5 + 2 = 7; type 6 alone
    // leaves a fact total of 2.
    auto byDuty = Totals([&](_Recordset** r) { return cash_->CalcTotalMoneyByDutyID(17, c, r); });
    EXPECT_EQ(byDuty["TotalResultMoney"], "8");
    EXPECT_EQ(byDuty["TotalFactMoney"], "7");
    auto byType = Totals([&](_Recordset** r) { return cash_->CalcTotalMoneyByType(17, 6, c, r); });
    EXPECT_EQ(byType["TotalFactMoney"], "2");
    // SUM without GROUP BY returns one row even when nothing matches, with Null as its sums.
    // Totals can therefore still expect one row, but a reader of these columns must be ready for
    // Null, where the totals of Cdb_RsvIncomeB give 0.
    auto noType = Totals([&](_Recordset** r) { return cash_->CalcTotalMoneyByType(17, 4, c, r); });
    EXPECT_EQ(noType["TotalResultMoney"], "<null>");
    EXPECT_EQ(noType["TotalFactMoney"], "<null>");
    auto noDuty = Totals([&](_Recordset** r) { return cash_->CalcTotalMoneyByDutyID(99, c, r); });
    EXPECT_EQ(noDuty["TotalFactMoney"], "<null>");
    com::Bstr e("");
    // Each filter has its not-given value, 2 for the balance included, so the sums run over the
    // whole table.
    auto all = Totals([&](_Recordset** r) {
        return cash_->CalcTotalMoneyByQuery(e, 0, 0, 0, 0, 0, e, e, 2, c, r);
    });
    EXPECT_EQ(all["TotalResultMoney"], "8");
}

TEST_F(CashIncomeBTest, AddStoresEveryColumnAndRemoveTakesOneRowByItsNumber) {
    // Must exist before Add to record its statement. Last is read before the next database call,
    // which would put its own statement there.
    testing_support::StatementLog log;
    ASSERT_EQ(Add(kDay + 9 * kHour, 17, 8, 50000, 49000), S_OK);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()),
              (std::vector<std::string>{"PubTitle:8:30", "Tm:7:8", "DutyDate:7:8", "DutyID:3:4",
                                        "IncomeType:2:2", "UserID:8:12", "UserType:8:16",
                                        "ResultMoney:6:8", "FactMoney:6:8"}));
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(cash_->ListByDutyID(17, connection_.get(), rows.Out()), S_OK);
    auto listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["PubTitle"], "网吧一号");
    EXPECT_EQ(listed[0]["Tm"], "2024/1/1 9:00:00");
    EXPECT_EQ(listed[0]["FactMoney"], "4.9");
    EXPECT_EQ(cash_->Remove(987654, connection_.get()), S_OK);
    EXPECT_EQ(Listed({}).size(), 1u);
    ASSERT_EQ(cash_->Remove(std::stol(listed[0]["ID"]), connection_.get()), S_OK);
    EXPECT_TRUE(Listed({}).empty());
}

TEST_F(CashIncomeBTest, LockedDatabaseFailsAddWithTheLockStatusAndWritesNothing) {
    {
        // A second holder of the write lock makes Add fail with the lock status. It is rolled back
        // and let go by the end of the block, so the listing below reads a database it no longer
        // locks.
        auto other = dbtest::HoldWriteLock(folder_, kind_);
        EXPECT_EQ(Add(kDay, 17, 1, 100, 100), STG_E_LOCKVIOLATION);
        other->RollbackTrans();
    }
    EXPECT_TRUE(Listed({}).empty());
    // The user ID has 14 characters where its parameter takes 12. It is refused, not cut short,
    // and the empty list that follows shows that no row was stored.
    EXPECT_EQ(Add(kDay, 17, 1, 100, 100, "A0001234567890"), DB_E_DATAOVERFLOW);
    EXPECT_TRUE(Listed({}).empty());
}

}  // namespace
