// The stock on hand: changed only by a relative statement, so changes from two connections
// both count; a change for a good without a row is lost without a trace.
#include "WharfelTest.h"

namespace {

using dbtest::Text;

// Checks that stock on hand is changed by adding to the stored quantity inside the database. Stock
// reads the whole table into a map, so one comparison covers both the quantities and the absence
// of extra rows. Other tests inspect the parameter types, hold a write lock from a second
// connection, and read over a closed one. A change needs an existing row, so tests add the good
// first unless they are checking that very case.
class StorageOTest : public WharfelTest {
protected:
    StorageOTest() : storage_(Create<Idb_StorageO>(CLSID_db_StorageO)) {}

    // Quantities stay as the text read from the row, which is why expectations are written as
    // strings.
    std::map<std::string, std::string> Stock() {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(storage_->ListAll(connection_.get(), rows.Out()), S_OK);
        std::map<std::string, std::string> stock;
        for (auto& row : dbtest::ReadRows(rows.get()))
            stock[row["CommodityName"]] = row["Quantity"];
        return stock;
    }

    com::ComPtr<Idb_StorageO> storage_;
};

using OnHand = std::map<std::string, std::string>;

TEST_F(StorageOTest, ChangesFromTwoConnectionsBothTakeEffect) {
    ASSERT_EQ(storage_->Add(Text("Cola"), 10, connection_.get()), S_OK);
    // A second connection to the same database, used with a second storage object.
    auto other = folder_.Open(database::DatabaseKind::Commodity);
    auto otherStorage = Create<Idb_StorageO>(CLSID_db_StorageO);
    ASSERT_EQ(storage_->ModifyQuantityByCommodityName(Text("Cola"), -4, connection_.get()), S_OK);
    // 10 - 4 + 50000 = 50006. Had each side written back a sum based on the 10 it started from,
    // the result would be 6 or 50010. The name matches without regard to case, and the stock may
    // exceed the 16 bits that Add accepts.
    ASSERT_EQ(otherStorage->ModifyQuantityByCommodityName(Text("cola"), 50000, other.get()), S_OK);
    EXPECT_EQ(Stock(), (OnHand{{"Cola", "50006"}}));
}

TEST_F(StorageOTest, StockMayGoNegativeAndAChangeWithoutARowAddsNone) {
    ASSERT_EQ(storage_->Add(Text("Cola"), 3, connection_.get()), S_OK);
    // 3 - 5 leaves -2; nothing stops a sale from taking out more than is on hand.
    ASSERT_EQ(storage_->ModifyQuantityByCommodityName(Text("Cola"), -5, connection_.get()), S_OK);
    // S_OK although no row matched and the 7 went nowhere; a caller can't learn this from the
    // result.
    EXPECT_EQ(storage_->ModifyQuantityByCommodityName(Text("Tea"), 7, connection_.get()), S_OK);
    EXPECT_EQ(Stock(), (OnHand{{"Cola", "-2"}}));

    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(storage_->ListByCommodityName(Text("Tea"), connection_.get(), rows.Out()), S_OK);
    EXPECT_TRUE(dbtest::ReadRows(rows.get()).empty());
    ASSERT_EQ(storage_->ListByCommodityName(Text("Cola"), connection_.get(), rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 1u);

    EXPECT_EQ(storage_->RemoveByCommodityName(Text("Tea"), connection_.get()), S_OK);
    ASSERT_EQ(storage_->RemoveByCommodityName(Text("Cola"), connection_.get()), S_OK);
    EXPECT_TRUE(Stock().empty());
}

TEST_F(StorageOTest, ChangeBindsTheAmountAsA32BitNumberBeforeTheName) {
    dbtest::ExpectQueries({
        {"change",
         [this] {
             // 70000 does not fit in 16 bits, so the change is bound with Long, while the initial
             // quantity in Add is bound with Short.
             return storage_->ModifyQuantityByCommodityName(Text("Cola"), 70000, connection_.get());
         },
         "UPDATE ComTab_Storage SET Quantity = Quantity + ? WHERE CommodityName = ?",
         {"Quantity:3:4", "CommodityName:8:16"}},
        {"add",
         [this] { return storage_->Add(Text("Cola"), 1, connection_.get()); },
         "INSERT INTO ComTab_Storage(CommodityName,Quantity) VALUES(?,?)",
         {"CommodityName:8:16", "Quantity:2:2"}},
    });
}

TEST_F(StorageOTest, LockedFileFailsTheChangeAndLeavesTheStock) {
    ASSERT_EQ(storage_->Add(Text("Cola"), 10, connection_.get()), S_OK);
    // Holds the write lock from elsewhere until the rollback below, so the change meets a locked
    // file.
    auto holder = dbtest::HoldWriteLock(folder_, database::DatabaseKind::Commodity);
    EXPECT_EQ(storage_->ModifyQuantityByCommodityName(Text("Cola"), 5, connection_.get()),
              STG_E_LOCKVIOLATION);
    // Ends the holder's transaction before the stock is read; the 10 then shows that the failed
    // change was not applied later.
    EXPECT_EQ(holder->RollbackTrans(), S_OK);
    EXPECT_EQ(Stock(), (OnHand{{"Cola", "10"}}));
}

TEST_F(StorageOTest, FailedReadsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    // ListAll opens through OpenClearingFirst and is marked true; ListByCommodityName calls Open
    // directly and is marked false. Moving a method from one to the other changes what its callers
    // find in the output after a failure.
    dbtest::ExpectFailedRecordsets({
        {"ListAll", [&](_Recordset** rs) { return storage_->ListAll(closed, rs); }, true},
        {"ListByCommodityName",
         [&](_Recordset** rs) { return storage_->ListByCommodityName(Text("Cola"), closed, rs); },
         false},
    });
}

}  // namespace
