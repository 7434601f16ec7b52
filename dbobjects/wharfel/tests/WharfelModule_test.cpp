// The module: its eight classes in registration order, each in its slots, and the unload rule.
#include "WharfelTest.h"

namespace {

using WharfelModuleTest = WharfelTest;

// Each list gives a class's method names in slot order, so a name's position is what gets checked:
// for db_CommodityO, GetByCommodityID has to be the third. A method that is added, renamed or
// moved must be changed here in the same place.
TEST_F(WharfelModuleTest, EveryClassIsRegisteredCreatableAndHasItsMembersInTheirSlots) {
    dbtest::ExpectModuleClasses(
        TypeLib_Wharfel,
        {
            {&CoClass_db_CommodityO,
             {"Add", "Remove", "GetByCommodityID", "ListAll", "Update", "GetByCommodityName"}},
            {&CoClass_db_CommodityDiscountO,
             {"Add", "Remove", "GetByUserType", "ListAll", "Update"}},
            {&CoClass_db_StockO, {"Add", "Remove", "ListByQuery", "Update", "GetMaxID"}},
            {&CoClass_db_StockItemO,
             {"Add", "Remove", "Update", "ListByStockID", "GetTotalMoneyByStockID"}},
            {&CoClass_db_StorageO,
             {"Add", "RemoveByCommodityName", "ModifyQuantityByCommodityName", "ListAll",
              "ListByCommodityName"}},
            {&CoClass_db_CheckO, {"Add", "Remove", "ListByQuery", "GetMaxID"}},
            {&CoClass_db_CheckItemO, {"Add", "Remove", "ListByCheckID", "Update"}},
            {&CoClass_db_SellO,
             {"Add", "Remove", "GetByCheckOutID", "ListByDutyID", "ListByQuery",
              "CalcTotalMoneyByDutyID"}},
        });
    // Compared as C text, so the version inside the string has to match exactly.
    EXPECT_STREQ(TypeLib_Wharfel.description, "Wharfel 1.0 Type Library");
}

// One db_SellO object is held over the first question and released before the second, so the two
// answers differ only by that reference.
TEST_F(WharfelModuleTest, CanUnloadOnlyWhenNoObjectLives) {
    auto object = Create<Idb_SellO>(CLSID_db_SellO);
    EXPECT_FALSE(dbtest::CanUnloadNow(WHARFEL_MODULE_PATH));
    // Gives up the one reference held here, after which no object should keep the module loaded.
    object.Reset();
    EXPECT_TRUE(dbtest::CanUnloadNow(WHARFEL_MODULE_PATH));
}

}  // namespace
