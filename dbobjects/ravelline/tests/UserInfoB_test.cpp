// The check-outs and their machine periods: the check-out record, its query builder with the
// time bounds on PaymentTm, the existence count, and the periods by check-out number.
#include "RavellineTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

struct UserQuery {
    const char* PubTitle = "";
    DATE BeginTm = 0, EndTm = 0, BeginDutyDate = 0, EndDutyDate = 0;
    const char* UserID = "";
    const char* UserType = "";
    const char* Name = "";
    const char* CertificateType = "";
    const char* CertificateID = "";
    const char* Company = "";
    const char* Country = "";
    short MoneyBalance = 2;
};

class UserInfoBTest : public RavellineTest {
protected:
    UserInfoBTest()
        : users_(Create<Idb_UserInfoB>(CLSID_db_UserInfoB)),
          periods_(Create<Idb_UseHistoryB>(CLSID_db_UseHistoryB)) {}

    HRESULT Add(LONG checkOutID, std::int64_t payment, std::int64_t factPayment,
                DATE paymentTm = kDay + 9 * kHour) {
        return users_->Add(checkOutID, Text("网吧一号"), 17, kDay, Text("A0001"), Text("普通用户"),
                           Text("张三"), Text("01"), Text("110101199001011234"), Text("某公司"),
                           Text("中国"), Text(""), paymentTm, TenThousandths(100000),
                           TenThousandths(0), TenThousandths(0), TenThousandths(35000),
                           TenThousandths(5000), TenThousandths(0), TenThousandths(payment),
                           TenThousandths(factPayment), paymentTm, connection_.get());
    }
    std::vector<dbtest::Row> Listed(const UserQuery& q) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(List(q, rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }
    HRESULT List(const UserQuery& q, _Recordset** rows) {
        return users_->ListByQuery(Text(q.PubTitle), q.BeginTm, q.EndTm, q.BeginDutyDate,
                                   q.EndDutyDate, Text(q.UserID), Text(q.UserType), Text(q.Name),
                                   Text(q.CertificateType), Text(q.CertificateID), Text(q.Company),
                                   Text(q.Country), q.MoneyBalance, connection_.get(), rows);
    }

    com::ComPtr<Idb_UserInfoB> users_;
    com::ComPtr<Idb_UseHistoryB> periods_;
};

TEST_F(UserInfoBTest, ListByQueryBuildsItsFiltersInOrder) {
    const std::vector<StatementCase<UserQuery>> cases = {
        {"none given", {}, "", {}},
        {"first only", {.PubTitle = "网吧一号"}, " WHERE PubTitle = ?", {"PubTitle:8:30"}},
        {"second and fourth",
         {.BeginTm = kDay, .BeginDutyDate = kDay},
         " WHERE PaymentTm >= ? AND DutyDate >= ?",
         {"BeginTm:7:8", "BeginDutyDate:7:8"}},
        {"begin time and certificate type",
         {.BeginTm = kDay, .CertificateType = "01"},
         " WHERE PaymentTm >= ? AND CertificateType = ?",
         {"BeginTm:7:8", "CertificateType:8:2"}},
        {"single blank text", {.Country = " "}, " WHERE Country = ?", {"Country:8:10"}},
        {"date just after zero", {.EndTm = kJustAfterZero}, " WHERE PaymentTm <= ?", {"EndTm:7:8"}},
        {"identity texts",
         {.UserID = "A1", .UserType = "T", .Name = "N", .CertificateID = "C", .Company = "W"},
         " WHERE UserID = ? AND UserType = ? AND Name = ? AND CertificateID = ? AND Company = ?",
         {"UserID:8:12", "UserType:8:16", "Name:8:30", "CertificateID:8:18", "Company:8:30"}},
        {"balance 0", {.MoneyBalance = 0}, " WHERE PaymentByCash = FactPaymentByCash", {}},
        {"balance 1", {.MoneyBalance = 1}, " WHERE PaymentByCash <> FactPaymentByCash", {}},
    };
    ExpectStatements("SELECT * FROM BusTab_User", cases, [&](const UserQuery& q) {
        com::ComPtr<_Recordset> rows;
        return List(q, rows.Out());
    });
}

TEST_F(UserInfoBTest, QueriesSelectByPaymentTimeAndBalance) {
    ASSERT_EQ(Add(1001, 65000, 65000, kDay + 9 * kHour), S_OK);
    ASSERT_EQ(Add(1002, 65000, 60000, kDay + 11 * kHour), S_OK);
    EXPECT_EQ(Listed({}).size(), 2u);
    EXPECT_EQ(Listed({.EndTm = kDay + 9 * kHour}).size(), 1u);
    auto differing = Listed({.MoneyBalance = -1});
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(differing[0]["CheckOutID"], "1002");
    EXPECT_EQ(differing[0]["FactPaymentByCash"], "6");
}

TEST_F(UserInfoBTest, CheckIDExistCountsTheRowsOfACheckOut) {
    SHORT rt = 42;
    ASSERT_EQ(users_->CheckIDExist(1001, connection_.get(), &rt), S_OK);
    EXPECT_EQ(rt, 0);
    ASSERT_EQ(Add(1001, 0, 0), S_OK);
    testing_support::StatementLog log;
    ASSERT_EQ(users_->CheckIDExist(1001, connection_.get(), &rt), S_OK);
    EXPECT_EQ(rt, 1);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()), (std::vector<std::string>{"CheckID:3:4"}));
}

TEST_F(UserInfoBTest, RemoveThenAddLeavesOneCheckOutWithTheNewValuesAndItsPeriods) {
    ASSERT_EQ(Add(1001, 65000, 65000), S_OK);
    ASSERT_EQ(periods_->Add(1001, kDay + 8 * kHour, kDay + 9 * kHour, 2, Text("M012"), 3,
                            Text("192.168.0.12"), connection_.get()),
              S_OK);
    ASSERT_EQ(users_->Remove(1001, connection_.get()), S_OK);
    ASSERT_EQ(Add(1001, 70000, 70000), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(users_->ListByDutyID(17, connection_.get(), rows.Out()), S_OK);
    auto listed = dbtest::ReadRows(rows.get());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["PaymentByCash"], "7");
    EXPECT_EQ(listed[0]["Name"], "张三");

    ASSERT_EQ(periods_->ListByCheckID(1001, connection_.get(), rows.Out()), S_OK);
    auto periods = dbtest::ReadRows(rows.get());
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0]["IPAddr"], "192.168.0.12");
    EXPECT_EQ(periods[0]["EndTm"], "2024/1/1 9:00:00");
    ASSERT_EQ(periods_->ListByCheckID(1002, connection_.get(), rows.Out()), S_OK);
    EXPECT_TRUE(dbtest::ReadRows(rows.get()).empty());
}

}  // namespace
