// The module: its five classes in registration order, each in its slots, and the unload rule.
#include "KinneryTest.h"

namespace {

using KinneryModuleTest = KinneryTest;

TEST_F(KinneryModuleTest, EveryClassIsRegisteredCreatableAndHasItsMembersInTheirSlots) {
    // The classes stand in the order of com::ThisModule, and the names under each in the order of
    // the interface's methods. Callers bound to the vtable reach a method by its position, so
    // moving or inserting one would send their calls to another method; this list makes such a
    // change fail.
    dbtest::ExpectModuleClasses(
        TypeLib_Kinnery,
        {
            {&CoClass_db_MemberM,
             {"Add", "Remove", "Update", "UpdatePswd", "AddMoney", "SubMoney", "ListByQuery",
              "GetMoney", "GetPswd", "GetByMemberID", "GetSumMoneyByQuery", "GetMemberType",
              "GetName"}},
            {&CoClass_db_MemberHistoryM,
             {"Add", "Remove", "ListByMemberID", "ListByQuery", "CalcTotalMoneyByQuery"}},
            {&CoClass_db_MemberRsvSaleM,
             {"Add", "Remove", "SetSettlement", "ListByQuery", "GetSumMoneyByQuery",
              "ListByDutyID"}},
            {&CoClass_db_MemberRsvConsumeM,
             {"Add", "Remove", "SetSettlement", "ListByQuery", "GetSumMoneyByQuery", "ListByDutyID",
              "ListConsumeDESMember"}},
            {&CoClass_db_MemberLimitTmM,
             {"GetValidRange", "Add", "UpdateValidDate", "GetMemberDot", "UpdateMemberDot",
              "Remove", "GetDotRt"}},
        });
    EXPECT_STREQ(TypeLib_Kinnery.description, "Kinnery 1.0 Type Library");
}

TEST_F(KinneryModuleTest, CanUnloadOnlyWhenNoObjectLives) {
    // One living object is enough to keep the module loaded.
    auto object = Create<Idb_MemberLimitTmM>(CLSID_db_MemberLimitTmM);
    EXPECT_FALSE(dbtest::CanUnloadNow(KINNERY_MODULE_PATH));
    // Reset drops the sole reference and so destroys the object; after that the same question has
    // to be answered with yes.
    object.Reset();
    EXPECT_TRUE(dbtest::CanUnloadNow(KINNERY_MODULE_PATH));
}

}  // namespace
