// The module: its five classes in registration order, each member in its slot, where three
// interfaces order their members unlike the database interfaces.
#include "DbModuleTest.h"
#include "HarroletTest.h"

namespace {

using dbtest::Text;
using HarroletModuleTest = harrolet_test::HarroletTest;

TEST_F(HarroletModuleTest, EveryClassIsRegisteredCreatableAndHasItsMembersInTheirSlots) {
    dbtest::ExpectModuleClasses(
        TypeLib_Harrolet,
        {
            {&CoClass_bus_MemberM,
             {"Add", "Remove", "Update", "UpdatePswd", "AddMoney", "SubMoney", "ListByQuery",
              "GetMoney", "GetPswd", "GetByMemberID", "GetSumMoneyByQuery", "GetMemberType",
              "GetName"}},
            {&CoClass_bus_MemberHistoryM,
             {"Add", "Remove", "ListByMemberID", "ListByQuery", "CalcTotalMoneyByQuery"}},
            {&CoClass_bus_MemberRsvConsumeM,
             {"Add", "GetSumMoneyByQuery", "ListByQuery", "Remove", "SetSettlement", "ListByDutyID",
              "ListConsumeDESMember"}},
            {&CoClass_bus_MemberRsvSaleM,
             {"Add", "GetSumMoneyByQuery", "ListByQuery", "Remove", "SetSettlement",
              "ListByDutyID"}},
            {&CoClass_bus_MemberLimitTmM,
             {"GetValidRange", "Add", "UpdateValidDate", "GetMemberDot", "UpdateMemberDot",
              "GetDotRt", "Remove"}},
        });
    EXPECT_STREQ(TypeLib_Harrolet.description, "Harrolet 1.0 Type Library");
}

// A caller bound by position: slot 13 of the business interface is Remove, while the database
// interface has Remove in slot 12.
TEST_F(HarroletModuleTest, SlotThirteenOfTheTimeLimitObjectRemovesTheRow) {
    auto limits = Create<Ibus_MemberLimitTmM>(CLSID_bus_MemberLimitTmM);
    ASSERT_EQ(limits->Add(Text("M001"), 45000.0, 45365.0, 5, c()), S_OK);

    using Read =
        HRESULT(STDMETHODCALLTYPE*)(Ibus_MemberLimitTmM*, BSTR, _Connection*, _Recordset**);
    using Remove = HRESULT(STDMETHODCALLTYPE*)(Ibus_MemberLimitTmM*, BSTR, _Connection*);
    void** slots = *reinterpret_cast<void***>(limits.get());
    com::ComPtr<_Recordset> rows;
    com::Bstr member = Text("M001");
    ASSERT_EQ(reinterpret_cast<Read>(slots[12])(limits.get(), member, c(), rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 1u);
    ASSERT_EQ(reinterpret_cast<Remove>(slots[13])(limits.get(), member, c()), S_OK);
    EXPECT_TRUE(Select("SELECT * FROM MemTab_LimitTm").empty());
}

// Without its database class a member cannot make its change, and says so.
TEST(HarroletWithoutKinneryTest, AMemberWhoseDatabaseClassIsNotRegisteredReturnsThatStatus) {
    harrolet_test::ExclusiveLogFolder exclusive;
    testing_support::ProgramFolder folder;
    folder.Register("Harrolet.so");
    folder.CreateDatabase(database::DatabaseKind::Member);
    auto connection = folder.Open(database::DatabaseKind::Member);
    com::ComPtr<Ibus_MemberM> members;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_MemberM, members), S_OK);

    EXPECT_EQ(
        members->AddMoney(Text("M001"), testing_support::TenThousandths(10000), connection.get()),
        REGDB_E_CLASSNOTREG);
    CY money{};
    money.int64 = 7;
    EXPECT_EQ(members->GetMoney(Text("M001"), connection.get(), &money), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(money.int64, 7);
}

}  // namespace
