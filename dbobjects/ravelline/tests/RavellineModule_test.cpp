// The module: its classes registered (the staff-use class under its interface's name) and
// created by class identifier, and what each reading method leaves in its output on failure.
#include "RavellineTest.h"
#include "registry/registry.h"

namespace {

using dbtest::Text;

TEST_F(RavellineTest, EveryClassIsRegisteredAndCreatableByClassIdentifier) {
    struct Case {
        const com::CoClassInfo* info;
        const char* progID;  // without the version
    };
    const Case cases[] = {
        {&CoClass_db_CashIncomeB, "Ravelline.db_CashIncomeB"},
        {&CoClass_db_RsvIncomeB, "Ravelline.db_RsvIncomeB"},
        {&CoClass_db_UserInfoB, "Ravelline.db_UserInfoB"},
        {&CoClass_db_UseHistoryB, "Ravelline.db_UseHistoryB"},
        {&CoClass_db_ExchangeDutyB, "Ravelline.db_ExchangeDutyB"},
        {&CoClass_db_EventB, "Ravelline.db_EventB"},
        {&CoClass_db_BadDebtsB, "Ravelline.db_BadDebtsB"},
        {&CoClass_db_StafferUseHistoryB, "Ravelline.Idb_StafferUseHistoryB"},
    };
    for (const Case& c : cases) {
        std::string clsid = com::GuidToString(*c.info->clsid);
        std::string progID = c.progID;
        std::string description = progID.substr(progID.find('.') + 1) + " Class";
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, progID + ".1\\CLSID", "", ""), clsid);
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, progID + "\\CurVer", "", ""),
                  progID + ".1");
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, "", ""), description);
        EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\ProgID", "", ""),
                  progID + ".1");
        com::ComPtr<IDispatch> object;
        EXPECT_EQ(com::CreateInstance(*c.info->clsid, object), S_OK) << progID;
    }
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Ravelline.db_StafferUseHistoryB\\CLSID", "",
                                   "<none>"),
              "<none>");
}

// The journals' list methods clear the caller's variable first, their reads by number leave it
// until they succeed; a scalar output is never written on failure.
TEST_F(RavellineTest, FailedCallsLeaveTheOutputsAsEachMethodPromises) {
    auto cash = Create<Idb_CashIncomeB>(CLSID_db_CashIncomeB);
    auto rsv = Create<Idb_RsvIncomeB>(CLSID_db_RsvIncomeB);
    auto users = Create<Idb_UserInfoB>(CLSID_db_UserInfoB);
    auto periods = Create<Idb_UseHistoryB>(CLSID_db_UseHistoryB);
    auto duty = Create<Idb_ExchangeDutyB>(CLSID_db_ExchangeDutyB);
    auto events = Create<Idb_EventB>(CLSID_db_EventB);
    auto debts = Create<Idb_BadDebtsB>(CLSID_db_BadDebtsB);
    auto staff = Create<Idb_StafferUseHistoryB>(CLSID_db_StafferUseHistoryB);
    CloseConnection();
    _Connection* c = connection_.get();
    com::Bstr e("");
    dbtest::ExpectFailedRecordsets({
        {"CashIncome ListByDutyID", [&](_Recordset** r) { return cash->ListByDutyID(1, c, r); },
         false},
        {"CashIncome CalcTotalMoneyByDutyID",
         [&](_Recordset** r) { return cash->CalcTotalMoneyByDutyID(1, c, r); }, false},
        {"CashIncome ListByQuery",
         [&](_Recordset** r) { return cash->ListByQuery(e, 0, 0, 0, 0, 0, e, e, 2, c, r); }, true},
        {"CashIncome CalcTotalMoneyByQuery",
         [&](_Recordset** r) {
             return cash->CalcTotalMoneyByQuery(e, 0, 0, 0, 0, 0, e, e, 2, c, r);
         },
         true},
        {"CashIncome CalcTotalMoneyByType",
         [&](_Recordset** r) { return cash->CalcTotalMoneyByType(1, 1, c, r); }, false},
        {"RsvIncome ListByDutyID", [&](_Recordset** r) { return rsv->ListByDutyID(1, c, r); },
         false},
        {"RsvIncome ListByQuery",
         [&](_Recordset** r) { return rsv->ListByQuery(e, 0, 0, 0, 0, e, e, c, r); }, true},
        {"UserInfo ListByDutyID", [&](_Recordset** r) { return users->ListByDutyID(1, c, r); },
         false},
        {"UserInfo ListByQuery",
         [&](_Recordset** r) {
             return users->ListByQuery(e, 0, 0, 0, 0, e, e, e, e, e, e, e, 2, c, r);
         },
         true},
        {"UseHistory ListByCheckID",
         [&](_Recordset** r) { return periods->ListByCheckID(1, c, r); }, false},
        {"Duty ListByDutyDate", [&](_Recordset** r) { return duty->ListByDutyDate(1, c, r); },
         false},
        {"Duty ListByQuery",
         [&](_Recordset** r) { return duty->ListByQuery(e, 0, 0, e, e, 2, c, r); }, true},
        {"Duty ListDays", [&](_Recordset** r) { return duty->ListDays(c, r); }, true},
        {"Duty GetCurrent", [&](_Recordset** r) { return duty->GetCurrent(c, r); }, false},
        {"Duty ListByDutyID", [&](_Recordset** r) { return duty->ListByDutyID(1, c, r); }, true},
        {"Event ListByDutyID", [&](_Recordset** r) { return events->ListByDutyID(1, c, r); },
         false},
        {"Event ListByQuery",
         [&](_Recordset** r) { return events->ListByQuery(e, 0, 0, 0, 0, e, e, 0, c, r); }, true},
        {"BadDebts ListByDutyID", [&](_Recordset** r) { return debts->ListByDutyID(1, c, r); },
         false},
        {"BadDebts ListByQuery",
         [&](_Recordset** r) { return debts->ListByQuery(e, 0, 0, 0, 0, e, e, e, c, r); }, true},
        {"StafferUse ListByDutyID", [&](_Recordset** r) { return staff->ListByDutyID(1, c, r); },
         false},
        {"StafferUse ListByQuery",
         [&](_Recordset** r) { return staff->ListByQuery(e, 0, 0, 0, 0, e, c, r); }, true},
    });
    CY total = testing_support::TenThousandths(4242);
    EXPECT_TRUE(FAILED(rsv->CalcTotalMoneyByDutyID(1, c, &total)));
    EXPECT_TRUE(FAILED(rsv->CalcTotalMoneyByQuery(e, 0, 0, 0, 0, e, e, c, &total)));
    EXPECT_EQ(total.int64, 4242);
    SHORT rt = 7;
    EXPECT_TRUE(FAILED(users->CheckIDExist(1, c, &rt)));
    EXPECT_EQ(rt, 7);
}

}  // namespace
