// The duties: the open duty found by its -1, closing every negative row, the date and query
// builders, and ListMonths doing nothing.
#include "RavellineTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

constexpr std::int64_t kOpen = -10000;  // -1.0000: the open duty's counted cash

struct DutyQuery {
    const char* PubTitle = "";
    DATE BeginDutyDate = 0, EndDutyDate = 0;
    const char* DutyName = "";
    const char* Principal = "";
    short MoneyBalance = 2;
};

class ExchangeDutyBTest : public RavellineTest {
protected:
    ExchangeDutyBTest() : duty_(Create<Idb_ExchangeDutyB>(CLSID_db_ExchangeDutyB)) {}

    HRESULT Add(LONG dutyID, DATE opened, std::int64_t cashOnHand, std::int64_t fact,
                const char* name = "早班") {
        return duty_->Add(dutyID, Text("网吧一号"), opened, Text(name), TenThousandths(cashOnHand),
                          TenThousandths(20000), TenThousandths(0), TenThousandths(0),
                          TenThousandths(0), TenThousandths(0), Text("王五"), TenThousandths(fact),
                          connection_.get());
    }
    std::vector<dbtest::Row> Current() {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(duty_->GetCurrent(connection_.get(), rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }
    std::vector<dbtest::Row> All() { return Select("SELECT * FROM BusTab_Duty"); }

    com::ComPtr<Idb_ExchangeDutyB> duty_;
};

TEST_F(ExchangeDutyBTest, ListByQueryBuildsItsFiltersInOrder) {
    const std::vector<StatementCase<DutyQuery>> cases = {
        {"none given", {}, "", {}},
        {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
        {"second and fourth",
         {.BeginDutyDate = kDay, .DutyName = "早班"},
         " WHERE DutyDate >= ? AND DutyName = ?",
         {"BeginDutyDate:7:8", "DutyName:8:16"}},
        {"single blank text", {.Principal = " "}, " WHERE Principal = ?", {"Principal:8:30"}},
        {"date just after zero",
         {.EndDutyDate = kJustAfterZero},
         " WHERE DutyDate <= ?",
         {"EndDutyDate:7:8"}},
        {"name and balance 0",
         {.DutyName = "早班", .MoneyBalance = 0},
         " WHERE DutyName = ? AND CashOnHand = FactCashOnHand",
         {"DutyName:8:16"}},
        {"balance 1", {.MoneyBalance = 1}, " WHERE CashOnHand <> FactCashOnHand", {}},
    };
    ExpectStatements("SELECT * FROM BusTab_Duty", cases, [&](const DutyQuery& q) {
        com::ComPtr<_Recordset> rows;
        return duty_->ListByQuery(Text(q.PubTitle), q.BeginDutyDate, q.EndDutyDate,
                                  Text(q.DutyName), Text(q.Principal), q.MoneyBalance,
                                  connection_.get(), rows.Out());
    });
}

TEST_F(ExchangeDutyBTest, RemoveByDateBoundsDutyDateWithEachDateAlone) {
    struct Dates {
        DATE BeginDate = 0, EndDate = 0;
    };
    const std::vector<StatementCase<Dates>> cases = {
        {"none given", {}, "", {}},
        {"first only", {.BeginDate = kDay}, " WHERE DutyDate >= ?", {"BeginDate:7:8"}},
        {"second only", {.EndDate = kJustAfterZero}, " WHERE DutyDate <= ?", {"EndDate:7:8"}},
        {"both",
         {.BeginDate = kDay, .EndDate = kDay},
         " WHERE DutyDate >= ? AND DutyDate <= ?",
         {"BeginDate:7:8", "EndDate:7:8"}},
    };
    ExpectStatements("DELETE * FROM BusTab_Duty", cases, [&](const Dates& d) {
        return duty_->RemoveByDate(d.BeginDate, d.EndDate, connection_.get());
    });
}

TEST_F(ExchangeDutyBTest, RemoveByDateDeletesTheRangeAndWithoutDatesEverything) {
    ASSERT_EQ(Add(1, kDay - 1, 0, 0), S_OK);
    ASSERT_EQ(Add(2, kDay, 0, 0), S_OK);
    ASSERT_EQ(Add(3, kDay + 1, 0, kOpen), S_OK);
    ASSERT_EQ(duty_->RemoveByDate(kDay, 0, connection_.get()), S_OK);  // the open one too
    auto left = All();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["DutyID"], "1");
    ASSERT_EQ(Add(2, kDay, 0, 0), S_OK);
    ASSERT_EQ(duty_->RemoveByDate(0, 0, connection_.get()), S_OK);
    EXPECT_TRUE(All().empty());
}

TEST_F(ExchangeDutyBTest, TheOpenDutyIsTheRowAtMinusOneAndClosingTakesEveryNegativeRow) {
    EXPECT_TRUE(Current().empty());
    ASSERT_EQ(Add(1, kDay - 1, 0, -50000), S_OK);  // a counted cash of -5
    ASSERT_EQ(Add(2, kDay, 0, kOpen), S_OK);
    auto current = Current();
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]["DutyID"], "2");

    ASSERT_EQ(duty_->UpdateDutyName(Text("晚班"), connection_.get()), S_OK);
    ASSERT_EQ(duty_->UpdatePrincipal(Text("赵六"), connection_.get()), S_OK);
    auto rows = All();
    EXPECT_EQ(rows[0]["DutyName"], "早班");
    EXPECT_EQ(rows[1]["DutyName"], "晚班");
    EXPECT_EQ(rows[1]["Principal"], "赵六");

    ASSERT_EQ(
        duty_->FinishCurDuty(TenThousandths(120000), TenThousandths(20000), TenThousandths(30000),
                             TenThousandths(40000), TenThousandths(120000), connection_.get()),
        S_OK);
    EXPECT_TRUE(Current().empty());
    for (auto& row : All()) {
        EXPECT_EQ(row["FactCashOnHand"], "12");
        EXPECT_EQ(row["CurRsvAdvPayment"], "4");
    }
    EXPECT_EQ(duty_->UpdateDutyName(Text("夜班"), connection_.get()), S_OK);  // no open duty
    EXPECT_EQ(All()[1]["DutyName"], "晚班");
}

TEST_F(ExchangeDutyBTest, ClosingWithACountedCashOfMinusOneLeavesTheDutyOpen) {
    ASSERT_EQ(Add(2, kDay, 0, kOpen), S_OK);
    ASSERT_EQ(duty_->FinishCurDuty(TenThousandths(10000), TenThousandths(0), TenThousandths(0),
                                   TenThousandths(0), TenThousandths(kOpen), connection_.get()),
              S_OK);
    auto current = Current();
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]["CashOnHand"], "1");
}

TEST_F(ExchangeDutyBTest, BalanceSelectorComparesTheRecordedAndCountedCash) {
    ASSERT_EQ(Add(1, kDay - 1, 50000, 50000), S_OK);
    ASSERT_EQ(Add(2, kDay, 0, kOpen), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(
        duty_->ListByQuery(Text(""), 0, 0, Text(""), Text(""), 0, connection_.get(), rows.Out()),
        S_OK);
    auto equal = dbtest::ReadRows(rows.get());
    ASSERT_EQ(equal.size(), 1u);
    EXPECT_EQ(equal[0]["DutyID"], "1");
    ASSERT_EQ(
        duty_->ListByQuery(Text(""), 0, 0, Text(""), Text(""), 1, connection_.get(), rows.Out()),
        S_OK);
    auto differ = dbtest::ReadRows(rows.get());
    ASSERT_EQ(differ.size(), 1u);
    EXPECT_EQ(differ[0]["DutyID"], "2");
}

TEST_F(ExchangeDutyBTest, ListsByDateDaysAndNumber) {
    ASSERT_EQ(Add(1, kDay + 8 * kHour, 0, 0), S_OK);
    ASSERT_EQ(Add(2, kDay + 8 * kHour, 0, 0), S_OK);
    ASSERT_EQ(Add(3, kDay + 20 * kHour, 0, kOpen), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(duty_->ListDays(connection_.get(), rows.Out()), S_OK);
    auto days = dbtest::ReadRows(rows.get());
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]["Days"], "2024/1/1 8:00:00");
    ASSERT_EQ(duty_->ListByDutyDate(kDay + 8 * kHour, connection_.get(), rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 2u);
    ASSERT_EQ(duty_->ListByDutyID(3, connection_.get(), rows.Out()), S_OK);
    auto third = dbtest::ReadRows(rows.get());
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]["CashRemainToNextDuty"], "2");
    EXPECT_EQ(duty_->Remove(99, connection_.get()), S_OK);
    ASSERT_EQ(duty_->Remove(3, connection_.get()), S_OK);
    EXPECT_EQ(All().size(), 2u);
}

TEST_F(ExchangeDutyBTest, ListMonthsRunsNothingAndLeavesTheOutput) {
    auto callers = dbtest::CallerRecordset();
    _Recordset* output = callers.get();
    testing_support::StatementLog log;
    EXPECT_EQ(duty_->ListMonths(connection_.get(), &output), S_OK);
    EXPECT_EQ(output, callers.get());
    EXPECT_TRUE(log.Statements().empty());
}

}  // namespace
