// A failed database step reaches the caller as the database member's own status, and a
// database class that cannot be created as the creation status, with nothing written.
#include <dlfcn.h>

#include "YarrickTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

class YarrickFailureTest : public YarrickTest {
protected:
    void DropEveryTable() {
        for (const char* table :
             {"BusTab_Duty", "BusTab_RsvIncome", "BusTab_CashIncome", "BusTab_BadDebts",
              "BusTab_User", "BusTab_UseHistory", "BusTab_StafferUse", "BusTab_Event"})
            Run(std::string("DROP TABLE ") + table);
    }
    _Connection* c() { return connection_.get(); }
    com::Bstr none_ = Text("");
};

// The failures are the database members' own, member for member (a list variable that the
// database member clears first is null, as it is there).
TEST_F(YarrickFailureTest, EveryMemberReturnsItsDatabaseMembersFailure) {
    DropEveryTable();
    auto expect = [](const std::string& name, const CallOutcome& outcome) {
        EXPECT_EQ(outcome.status, DB_E_ERRORSINCOMMAND) << name;
    };
#define EXPECT_FAILS(stem, member, ...)                                             \
    do {                                                                            \
        EXPECT_SAME_AS_DATABASE(stem, member, __VA_ARGS__);                         \
        expect(#stem "." #member, Call(Create<Ibus_##stem>(CLSID_bus_##stem).get(), \
                                       &Ibus_##stem::member, __VA_ARGS__));         \
    } while (false)
    EXPECT_FAILS(CashIncomeB, Add, none_, kDay, kDay, 17L, SHORT{1}, none_, none_,
                 TenThousandths(1), TenThousandths(1), c());
    EXPECT_FAILS(CashIncomeB, Remove, 1L, c());
    EXPECT_FAILS(CashIncomeB, ListByDutyID, 17L, c());
    EXPECT_FAILS(CashIncomeB, CalcTotalMoneyByDutyID, 17L, c());
    EXPECT_FAILS(CashIncomeB, ListByQuery, none_, 0.0, 0.0, 0.0, 0.0, SHORT{0}, none_, none_,
                 SHORT{2}, c());
    EXPECT_FAILS(CashIncomeB, CalcTotalMoneyByQuery, none_, 0.0, 0.0, 0.0, 0.0, SHORT{0}, none_,
                 none_, SHORT{2}, c());
    EXPECT_FAILS(CashIncomeB, CalcTotalMoneyByType, 17L, SHORT{1}, c());
    EXPECT_FAILS(RsvIncomeB, Add, none_, kDay, kDay, 17L, none_, none_, TenThousandths(1), c());
    EXPECT_FAILS(RsvIncomeB, Remove, 1L, c());
    EXPECT_FAILS(RsvIncomeB, ListByDutyID, 17L, c());
    EXPECT_FAILS(RsvIncomeB, CalcTotalMoneyByDutyID, 17L, c());
    EXPECT_FAILS(RsvIncomeB, ListByQuery, none_, 0.0, 0.0, 0.0, 0.0, none_, none_, c());
    EXPECT_FAILS(RsvIncomeB, CalcTotalMoneyByQuery, none_, 0.0, 0.0, 0.0, 0.0, none_, none_, c());
    EXPECT_FAILS(StafferUseHistoryB, Add, none_, kDay, 17L, none_, kDay, kDay, c());
    EXPECT_FAILS(StafferUseHistoryB, Remove, 1L, c());
    EXPECT_FAILS(StafferUseHistoryB, ListByDutyID, 17L, c());
    EXPECT_FAILS(StafferUseHistoryB, ListByQuery, none_, 0.0, 0.0, 0.0, 0.0, none_, c());
    EXPECT_FAILS(UserInfoB, Remove, 1L, c());
    EXPECT_FAILS(UserInfoB, ListByDutyID, 17L, c());
    EXPECT_FAILS(UserInfoB, ListByQuery, none_, 0.0, 0.0, 0.0, 0.0, none_, none_, none_, none_,
                 none_, none_, none_, SHORT{2}, c());
    EXPECT_FAILS(UserInfoB, CheckIDExist, 1L, c());
    EXPECT_FAILS(UseHistoryB, Add, 1L, kDay, kDay, SHORT{1}, none_, SHORT{1}, none_, c());
    EXPECT_FAILS(UseHistoryB, ListByCheckID, 1L, c());
    EXPECT_FAILS(ExchangeDutyB, Remove, 1L, c());
    EXPECT_FAILS(ExchangeDutyB, RemoveByDate, 0.0, 0.0, c());
    EXPECT_FAILS(ExchangeDutyB, ListByDutyDate, kDay, c());
    EXPECT_FAILS(ExchangeDutyB, ListByQuery, none_, 0.0, 0.0, none_, none_, SHORT{2}, c());
    EXPECT_FAILS(ExchangeDutyB, ListDays, c());
    EXPECT_FAILS(ExchangeDutyB, GetCurrent, c());
    EXPECT_FAILS(ExchangeDutyB, FinishCurDuty, TenThousandths(0), TenThousandths(0),
                 TenThousandths(0), TenThousandths(0), TenThousandths(0), c());
    EXPECT_FAILS(ExchangeDutyB, UpdateDutyName, none_, c());
    EXPECT_FAILS(ExchangeDutyB, UpdatePrincipal, none_, c());
    EXPECT_FAILS(ExchangeDutyB, ListByDutyID, 17L, c());
    EXPECT_FAILS(EventB, Add, none_, kDay, 17L, kDay, none_, none_, none_, SHORT{1}, c());
    EXPECT_FAILS(EventB, Remove, 1L, c());
    EXPECT_FAILS(EventB, ListByDutyID, 17L, c());
    EXPECT_FAILS(EventB, ListByQuery, none_, 0.0, 0.0, 0.0, 0.0, none_, none_, SHORT{0}, c());
    EXPECT_FAILS(BadDebtsB, Add, none_, kDay, 17L, none_, none_, kDay, kDay, TenThousandths(1),
                 TenThousandths(1), none_, c());
    EXPECT_FAILS(BadDebtsB, Remove, 1L, c());
    EXPECT_FAILS(BadDebtsB, ListByDutyID, 17L, c());
    EXPECT_FAILS(BadDebtsB, ListByQuery, none_, 0.0, 0.0, 0.0, 0.0, none_, none_, none_, c());
#undef EXPECT_FAILS
}

TEST_F(YarrickFailureTest, ReplacingInsertOnAMissingTableFailsAndLeavesNoTransaction) {
    DropEveryTable();
    auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
    EXPECT_EQ(duty->Add(1, none_, kDay, none_, TenThousandths(0), TenThousandths(0),
                        TenThousandths(0), TenThousandths(0), TenThousandths(0), TenThousandths(0),
                        none_, TenThousandths(-10000), c()),
              DB_E_ERRORSINCOMMAND);
    auto users = Create<Ibus_UserInfoB>(CLSID_bus_UserInfoB);
    EXPECT_EQ(users->Add(1, none_, 17, kDay, none_, none_, none_, none_, none_, none_, none_, none_,
                         kDay, TenThousandths(0), TenThousandths(0), TenThousandths(0),
                         TenThousandths(0), TenThousandths(0), TenThousandths(0), TenThousandths(0),
                         TenThousandths(0), kDay, c()),
              DB_E_ERRORSINCOMMAND);
    LONG level = 0;
    EXPECT_EQ(connection_->BeginTrans(&level), S_OK);
    EXPECT_EQ(connection_->RollbackTrans(), S_OK);
}

TEST_F(YarrickFailureTest, ListVariablesAreAsTheDatabaseMemberLeavesThem) {
    DropEveryTable();
    auto cash = Create<Ibus_CashIncomeB>(CLSID_bus_CashIncomeB);
    auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
    // ListByQuery clears the caller's variable before it starts; ListByDutyID writes it only
    // on success; ListMonths never writes it and succeeds.
    dbtest::ExpectFailedRecordsets({
        {"ListByDutyID", [&](_Recordset** rows) { return cash->ListByDutyID(17, c(), rows); },
         false, DB_E_ERRORSINCOMMAND},
        {"ListByQuery",
         [&](_Recordset** rows) {
             return cash->ListByQuery(none_, 0, 0, 0, 0, 0, none_, none_, 2, c(), rows);
         },
         true, DB_E_ERRORSINCOMMAND},
    });
    auto rows = dbtest::CallerRecordset();
    _Recordset* variable = rows.get();
    EXPECT_EQ(duty->ListMonths(c(), &variable), S_OK);
    EXPECT_EQ(variable, rows.get());
}

// A closed connection cannot begin the transaction; the save stops there.
TEST_F(YarrickFailureTest, ClosedConnectionFailsTheSaveWithTheConnectionsStatus) {
    CloseConnection();
    auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
    EXPECT_EQ(duty->Add(1, none_, kDay, none_, TenThousandths(0), TenThousandths(0),
                        TenThousandths(0), TenThousandths(0), TenThousandths(0), TenThousandths(0),
                        none_, TenThousandths(-10000), c()),
              ADO_E_OBJECTCLOSED);
    EXPECT_EQ(duty->Add(1, none_, kDay, none_, TenThousandths(0), TenThousandths(0),
                        TenThousandths(0), TenThousandths(0), TenThousandths(0), TenThousandths(0),
                        none_, TenThousandths(-10000), nullptr),
              E_POINTER);
}

// Without Ravelline registered the business objects still exist, but every member returns the
// creation status and runs nothing.
TEST_F(YarrickFailureTest, UnregisteredDatabaseClassGivesTheCreationStatusAndRunsNothing) {
    auto cash = Create<Ibus_CashIncomeB>(CLSID_bus_CashIncomeB);
    auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
    void* ravelline = dlopen(RAVELLINE_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(ravelline, nullptr);
    auto unregister = reinterpret_cast<HRESULT (*)()>(dlsym(ravelline, "DllUnregisterServer"));
    dlclose(ravelline);
    ASSERT_NE(unregister, nullptr);
    ASSERT_EQ(unregister(), S_OK);
    testing_support::StatementLog log;
    EXPECT_EQ(cash->Add(none_, kDay, kDay, 17, 1, none_, none_, TenThousandths(1),
                        TenThousandths(1), c()),
              REGDB_E_CLASSNOTREG);
    _Recordset* rows = nullptr;
    EXPECT_EQ(cash->ListByDutyID(17, c(), &rows), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(duty->Add(1, none_, kDay, none_, TenThousandths(0), TenThousandths(0),
                        TenThousandths(0), TenThousandths(0), TenThousandths(0), TenThousandths(0),
                        none_, TenThousandths(-10000), c()),
              REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(log.Statements().empty());
    LONG level = 0;
    EXPECT_EQ(connection_->BeginTrans(&level), S_OK);
    EXPECT_EQ(connection_->RollbackTrans(), S_OK);
}

}  // namespace
