// The open accounts: what each write stores, the counters the statements keep themselves, and
// the totals of the prepayments still open.
#include "TessalyTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

constexpr DATE kOpened = 45292.5;  // 2024/1/1 12:00:00

class UserPropCTest : public TessalyTest {
protected:
    UserPropCTest() : props_(Create<Idb_UserPropC>(CLSID_db_UserPropC)) {}

    HRESULT Add(const char* userID, const char* pswd = "") {
        return props_->Add(Text(userID), Text("普通用户"), Text(pswd), kOpened, 120, 0x0201,
                           TenThousandths(100000), TenThousandths(25000), 2, Text(""), 4,
                           connection_.get());
    }
    dbtest::Row Account(const char* userID) {
        auto rows =
            Select(std::string("SELECT * FROM CurTab_UserProp WHERE UserID = '") + userID + "'");
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? dbtest::Row{} : rows[0];
    }

    com::ComPtr<Idb_UserPropC> props_;
};

TEST_F(UserPropCTest, AddWritesEveryColumnWithTheCountersAtZero) {
    testing_support::StatementLog log;
    ASSERT_EQ(Add("A0001", "secret"), S_OK);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()),
              (std::vector<std::string>{"UserID:8:12", "UserType:8:16", "Pswd:8:10", "BeginTm:7:8",
                                        "Timer:3:4", "TimerType:2:2", "AdvPaymentCash:6:8",
                                        "AdvPaymentRsv:6:8", "UseMode:2:2", "MachineID:8:16",
                                        "Registered:2:2"}));
    dbtest::Row row = Account("A0001");
    EXPECT_EQ(row["UserType"], "普通用户");
    EXPECT_EQ(row["Pswd"], "secret");
    EXPECT_EQ(row["BeginTm"], "2024/1/1 12:00:00");
    EXPECT_EQ(row["Timer"], "120");
    EXPECT_EQ(row["TimerType"], "513");
    EXPECT_EQ(row["AdvPaymentCash"], "10");
    EXPECT_EQ(row["AdvPaymentRsv"], "2.5");
    EXPECT_EQ(row["UseMode"], "2");
    EXPECT_EQ(row["UseModeChangedNum"], "0");
    EXPECT_EQ(row["PriceChanged"], "0");
    EXPECT_EQ(row["Registered"], "4");
}

TEST_F(UserPropCTest, UsemodeChangeCountsEveryCallAndMarksThePriceBasis) {
    ASSERT_EQ(Add("A0001"), S_OK);
    ASSERT_EQ(props_->UpdateUsemode(Text("A0001"), 2, connection_.get()), S_OK);  // same mode
    ASSERT_EQ(props_->UpdateUsemode(Text("A0001"), 1, connection_.get()), S_OK);
    dbtest::Row row = Account("A0001");
    EXPECT_EQ(row["UseMode"], "1");
    EXPECT_EQ(row["UseModeChangedNum"], "2");
    EXPECT_NE(row["PriceChanged"], "0");
}

TEST_F(UserPropCTest, LogonStoresTheCallersPriceMarkOverTheRowsOwn) {
    ASSERT_EQ(Add("A0001"), S_OK);
    ASSERT_EQ(props_->UpdateUsemode(Text("A0001"), 1, connection_.get()), S_OK);
    ASSERT_EQ(props_->UpdateLogon(Text("A0001"), Text("pw"), Text("M012"), VARIANT_FALSE,
                                  connection_.get()),
              S_OK);
    dbtest::Row row = Account("A0001");
    EXPECT_EQ(row["PriceChanged"], "0");
    EXPECT_EQ(row["Pswd"], "pw");
    EXPECT_EQ(row["MachineID"], "M012");
    ASSERT_EQ(props_->UpdateLogon(Text("A0001"), Text("qmtrvlqmtr"), Text("M012"), VARIANT_TRUE,
                                  connection_.get()),
              S_OK);
    EXPECT_NE(Account("A0001")["PriceChanged"], "0");
}

TEST_F(UserPropCTest, PrepaymentRegistrationTimerAndFixedTimeUpdatesStoreTheirColumns) {
    ASSERT_EQ(Add("A0001"), S_OK);
    testing_support::StatementLog log;
    ASSERT_EQ(props_->UpdateAddAdvPayment(Text("A0001"), TenThousandths(200000),
                                          TenThousandths(50000), 300, 3, connection_.get()),
              S_OK);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()),
              (std::vector<std::string>{"AdvPaymentCash:6:8", "vAdvPaymentRsv:6:8", "Timer:3:4",
                                        "TimerType:2:2", "UserID:8:12"}));
    ASSERT_EQ(props_->UpdateRegistryStatus(Text("A0001"), 2, connection_.get()), S_OK);
    EXPECT_EQ(log.Last().parameters[0].name, "Registered");
    dbtest::Row row = Account("A0001");
    EXPECT_EQ(row["AdvPaymentCash"], "20");
    EXPECT_EQ(row["AdvPaymentRsv"], "5");
    EXPECT_EQ(row["Timer"], "300");
    EXPECT_EQ(row["Registered"], "2");

    ASSERT_EQ(props_->UpdateTimerType(Text("A0001"), 7, connection_.get()), S_OK);
    EXPECT_EQ(Account("A0001")["TimerType"], "7");
    ASSERT_EQ(props_->ToFixedTm(Text("A0001"), TenThousandths(150000), TenThousandths(0), 600, 6,
                                kOpened + 1, connection_.get()),
              S_OK);
    EXPECT_EQ(dbtest::ParametersOf(log.Last()),
              (std::vector<std::string>{"AdvPaymentCash:6:8", "AdvPaymentRsv:6:8", "Timer:3:4",
                                        "TimerType:2:2", "BeginTm:7:8", "UserID:8:12"}));
    row = Account("A0001");
    EXPECT_EQ(row["AdvPaymentCash"], "15");
    EXPECT_EQ(row["AdvPaymentRsv"], "0");
    EXPECT_EQ(row["TimerType"], "6");
    EXPECT_EQ(row["BeginTm"], "2024/1/2 12:00:00");
}

TEST_F(UserPropCTest, UpdatesAndRemoveOfAnUnknownAccountSucceedAndChangeNothing) {
    ASSERT_EQ(Add("A0001"), S_OK);
    EXPECT_EQ(props_->UpdateTimerType(Text("Z9"), 1, connection_.get()), S_OK);
    EXPECT_EQ(props_->UpdateUsemode(Text("Z9"), 1, connection_.get()), S_OK);
    EXPECT_EQ(props_->Remove(Text("Z9"), connection_.get()), S_OK);
    EXPECT_EQ(Account("A0001")["UseModeChangedNum"], "0");
    EXPECT_EQ(props_->Remove(Text("A0001"), connection_.get()), S_OK);
    EXPECT_TRUE(Select("SELECT * FROM CurTab_UserProp").empty());
}

TEST_F(UserPropCTest, ListAllHandsOverDetachedRowsOfEveryAccount) {
    ASSERT_EQ(Add("A0001"), S_OK);
    ASSERT_EQ(Add("A0002"), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(props_->ListAll(connection_.get(), rows.Out()), S_OK);
    com::ComPtr<_Connection> attached;
    rows->get_ActiveConnection(attached.Out());
    EXPECT_EQ(attached.get(), nullptr);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 2u);
}

TEST_F(UserPropCTest, TotalAdvPayIsNullOverNoAccountAndTheSumsOtherwise) {
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(props_->CalcTotalAdvPay(connection_.get(), rows.Out()), S_OK);
    auto totals = dbtest::ReadRows(rows.get());
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0]["TotalCashAdv"], "<null>");
    EXPECT_EQ(totals[0]["TotalRsvAdv"], "<null>");
    ASSERT_EQ(Add("A0001"), S_OK);
    ASSERT_EQ(Add("A0002"), S_OK);
    ASSERT_EQ(props_->CalcTotalAdvPay(connection_.get(), rows.Out()), S_OK);
    totals = dbtest::ReadRows(rows.get());
    EXPECT_EQ(totals[0]["TotalCashAdv"], "20");
    EXPECT_EQ(totals[0]["TotalRsvAdv"], "5");
}

TEST_F(UserPropCTest, TextsWiderThanTheirColumnFailWithTheProvidersStatus) {
    EXPECT_EQ(Add("A000000000013"), DB_E_DATAOVERFLOW);         // 13 characters
    EXPECT_EQ(Add("A0001", "12345678901"), DB_E_DATAOVERFLOW);  // 11 characters
    EXPECT_TRUE(Select("SELECT * FROM CurTab_UserProp").empty());
}

}  // namespace
