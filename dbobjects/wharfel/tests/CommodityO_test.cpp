// The goods and the discounts of the user types: keyed writes whose key binds last, and reads
// that find nothing without failing.
#include "WharfelTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Checks the goods and the user-type discounts by writing through one interface method and reading
// back through another. The helpers supply the connection and turn plain literals into the BSTR,
// currency and VARIANT_BOOL arguments the interfaces take. Prices go in as ten-thousandths and
// come back as decimal text, so 35000 reads as 3.5. A read or a keyed write that matches no row
// returns S_OK, which is why the tests look at the rows as well as the result.
class CommodityOTest : public WharfelTest {
protected:
    CommodityOTest()
        : goods_(Create<Idb_CommodityO>(CLSID_db_CommodityO)),
          discounts_(Create<Idb_CommodityDiscountO>(CLSID_db_CommodityDiscountO)) {}

    // Returns the result unchecked so that the same helper serves accepted and refused goods. The
    // unit is fixed, and the bool is mapped explicitly because VARIANT_TRUE is -1, not 1.
    HRESULT AddGood(const char* id, const char* name, std::int64_t price, bool stock = true) {
        return goods_->Add(Text(id), Text(name), Text("瓶"), TenThousandths(price),
                           stock ? VARIANT_TRUE : VARIANT_FALSE, connection_.get());
    }
    // An unknown code gives an empty vector, not a failure; callers that index the result need a
    // row to exist.
    std::vector<dbtest::Row> ByID(const char* id) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(goods_->GetByCommodityID(Text(id), connection_.get(), rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }

    com::ComPtr<Idb_CommodityO> goods_;
    com::ComPtr<Idb_CommodityDiscountO> discounts_;
};

TEST_F(CommodityOTest, GoodIsAddedReadByCodeOrNameUpdatedAndRemoved) {
    ASSERT_EQ(AddGood("001", "可乐", 30000), S_OK);
    ASSERT_EQ(AddGood("002", "Tea", 20000, false), S_OK);
    // Comparing the whole row also shows that the Chinese name and unit survive storage and that
    // 30000 ten-thousandths reads as 3.
    auto cola = ByID("001");
    ASSERT_EQ(cola.size(), 1u);
    EXPECT_EQ(cola[0], (dbtest::Row{{"CommodityID", "001"},
                                    {"CommodityName", "可乐"},
                                    {"UnitName", "瓶"},
                                    {"UnitPrice", "3"},
                                    {"ChangeStock", "True"}}));
    com::ComPtr<_Recordset> rows;
    // The good was stored as "Tea"; the lookup by name ignores case.
    ASSERT_EQ(goods_->GetByCommodityName(Text("tea"), connection_.get(), rows.Out()), S_OK);
    auto tea = dbtest::ReadRows(rows.get());
    ASSERT_EQ(tea.size(), 1u);
    EXPECT_EQ(tea[0]["CommodityID"], "002");

    // Changes every column except the code, which only selects the row.
    ASSERT_EQ(goods_->Update(Text("001"), Text("Cola"), Text("can"), TenThousandths(35000),
                             VARIANT_FALSE, connection_.get()),
              S_OK);
    EXPECT_EQ(ByID("001")[0], (dbtest::Row{{"CommodityID", "001"},
                                           {"CommodityName", "Cola"},
                                           {"UnitName", "can"},
                                           {"UnitPrice", "3.5"},
                                           {"ChangeStock", "False"}}));
    // No good has code 999. The update succeeds without inserting one, as the count of two below
    // shows.
    EXPECT_EQ(goods_->Update(Text("999"), Text("X"), Text("x"), TenThousandths(1), VARIANT_TRUE,
                             connection_.get()),
              S_OK);
    ASSERT_EQ(goods_->ListAll(connection_.get(), rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 2u);

    ASSERT_EQ(goods_->Remove(Text("001"), connection_.get()), S_OK);
    EXPECT_TRUE(ByID("001").empty());
    EXPECT_EQ(ByID("002").size(), 1u);
}

TEST_F(CommodityOTest, KeysBindLastSoACodeOrUserTypeIsNeverRewritten) {
    // Parameters are matched to question marks by position, and the key's mark stands in the WHERE
    // clause after the SET list. Bound first, code "001" would go into CommodityName. The last
    // number of a text entry is its width: 16 for the name, 8 for the unit, 3 for the code.
    dbtest::ExpectQueries({
        {"good",
         [this] {
             return goods_->Update(Text("001"), Text("Cola"), Text("can"), TenThousandths(1),
                                   VARIANT_TRUE, connection_.get());
         },
         "UPDATE ComTab_CommodityType SET CommodityName = ?, UnitName = ?, UnitPrice = ?, "
         "ChangeStock = ? WHERE CommodityID = ?",
         {"CommodityName:8:16", "UnitName:8:8", "UnitPrice:6:8", "ChangeStock:11:2",
          "CommodityID:8:3"}},
        {"discount",
         [this] { return discounts_->Update(Text("VIP"), 80, connection_.get()); },
         "UPDATE ComTab_CommodityDiscount SET DiscountRate = ? WHERE UserType = ?",
         {"DiscountRate:2:2", "UserType:8:16"}},
    });
}

TEST_F(CommodityOTest, CodeOrNameWiderThanItsColumnIsRefused) {
    // Four characters against a width of 3.
    EXPECT_EQ(AddGood("0001", "Cola", 1), DB_E_DATAOVERFLOW);
    // The text is 17 characters long, counting the space, one more than the name's 16.
    EXPECT_EQ(AddGood("003", "Seventeen letters", 1), DB_E_DATAOVERFLOW);
    ASSERT_EQ(AddGood("001", "Cola", 1), S_OK);
    EXPECT_TRUE(FAILED(AddGood("001", "Other", 1)));  // the code is the table's key
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(goods_->ListAll(connection_.get(), rows.Out()), S_OK);
    auto all = dbtest::ReadRows(rows.get());
    // One row with the first name left: the refused goods stored nothing, and the duplicate code
    // did not overwrite the existing good.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["CommodityName"], "Cola");
}

TEST_F(CommodityOTest, DiscountOfAUserTypeIsStoredChangedAndRemoved) {
    _Connection* c = connection_.get();
    com::ComPtr<_Recordset> rows;
    // A user type without a discount yields S_OK and no rows, so a caller must look at the
    // recordset to tell whether a rate exists.
    ASSERT_EQ(discounts_->GetByUserType(Text("VIP"), c, rows.Out()), S_OK);
    EXPECT_TRUE(dbtest::ReadRows(rows.get()).empty());

    ASSERT_EQ(discounts_->Add(Text("VIP"), 90, c), S_OK);
    ASSERT_EQ(discounts_->Add(Text("普通"), 100, c), S_OK);
    ASSERT_EQ(discounts_->Update(Text("VIP"), 85, c), S_OK);
    ASSERT_EQ(discounts_->GetByUserType(Text("VIP"), c, rows.Out()), S_OK);
    auto vip = dbtest::ReadRows(rows.get());
    ASSERT_EQ(vip.size(), 1u);
    EXPECT_EQ(vip[0]["DiscountRate"], "85");
    // "Gold" was never added: update and removal both succeed and leave the table as it was, which
    // the final list of one row confirms.
    EXPECT_EQ(discounts_->Update(Text("Gold"), 50, c), S_OK);
    EXPECT_EQ(discounts_->Remove(Text("Gold"), c), S_OK);
    ASSERT_EQ(discounts_->Remove(Text("VIP"), c), S_OK);
    ASSERT_EQ(discounts_->ListAll(c, rows.Out()), S_OK);
    auto left = dbtest::ReadRows(rows.get());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["UserType"], "普通");
}

TEST_F(CommodityOTest, FailedReadsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    // The flag at the end of each entry selects the promise checked for the output pointer. Here
    // both ListAll methods carry true and the three keyed reads carry false.
    dbtest::ExpectFailedRecordsets({
        {"goods ListAll", [&](_Recordset** rs) { return goods_->ListAll(closed, rs); }, true},
        {"GetByCommodityID",
         [&](_Recordset** rs) { return goods_->GetByCommodityID(Text("001"), closed, rs); }, false},
        {"GetByCommodityName",
         [&](_Recordset** rs) { return goods_->GetByCommodityName(Text("Cola"), closed, rs); },
         false},
        {"discounts ListAll", [&](_Recordset** rs) { return discounts_->ListAll(closed, rs); },
         true},
        {"GetByUserType",
         [&](_Recordset** rs) { return discounts_->GetByUserType(Text("VIP"), closed, rs); },
         false},
    });
}

}  // namespace
