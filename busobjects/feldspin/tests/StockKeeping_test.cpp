// Stock kept by the adds of goods, sale lines, purchase items and stock-taking items: the
// storage row of a stock-kept good made once, relative changes with the 16-bit quantity widened
// with its sign, and goods without a storage row recorded without any effect on the stock.
#include <limits>

#include "FeldspinTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Compared character for character: the database does the addition itself, so no quantity read
// earlier is written back.
constexpr const char* kStorageUpdate =
    "UPDATE ComTab_Storage SET Quantity = Quantity + ? WHERE CommodityName = ?";
// The value -32768 is the critical one: its negation, 32768, does not fit a short, so the amount
// has to be widened before its sign is changed.
constexpr short kMin = std::numeric_limits<short>::min();
constexpr short kMax = std::numeric_limits<short>::max();

// The helpers fix everything the stock does not depend on, such as prices, receipt numbers and
// dates, and leave open the name, the quantity and the flags that decide the change.
class StockKeepingTest : public FeldspinTest {
protected:
    HRESULT AddGood(const char* id, const char* name, VARIANT_BOOL changeStock) {
        return goods_->Add(Text(id), Text(name), Text("瓶"), TenThousandths(30000), changeStock,
                           connection_.get());
    }
    HRESULT UpdateGood(const char* id, const char* name, VARIANT_BOOL changeStock) {
        return goods_->Update(Text(id), Text(name), Text("瓶"), TenThousandths(30000), changeStock,
                              connection_.get());
    }
    // Every sale carries the same check-out number, so a test may record several under it.
    HRESULT Sell(const char* name, short quantity, VARIANT_BOOL changeStock) {
        return sales_->Add(1704070000, Text("网吧一号"), kDutyID, kDutyDate, kDutyDate + 0.01,
                           Text(name), TenThousandths(30000), quantity, 1, Text(""), changeStock,
                           connection_.get());
    }
    HRESULT Buy(const char* name, short quantity) {
        return purchases_->Add(1, Text(name), quantity, TenThousandths(20000), connection_.get());
    }
    // Takes the result first: a surplus adds the quantity to the stock, a shortage subtracts it.
    HRESULT Count(const char* name, VARIANT_BOOL surplus, short quantity) {
        return checks_->Add(1, Text(name), surplus, quantity, connection_.get());
    }

    com::ComPtr<Ibus_CommodityO> goods_ = Create<Ibus_CommodityO>(CLSID_bus_CommodityO);
    com::ComPtr<Ibus_SellO> sales_ = Create<Ibus_SellO>(CLSID_bus_SellO);
    com::ComPtr<Ibus_StockItemO> purchases_ = Create<Ibus_StockItemO>(CLSID_bus_StockItemO);
    com::ComPtr<Ibus_CheckItemO> checks_ = Create<Ibus_CheckItemO>(CLSID_bus_CheckItemO);
};

// After the purchase the row stands at 5. Saving the good again, by Add or by Update, must neither
// reset it to 0 nor insert a second row.
TEST_F(StockKeepingTest, AStockKeptGoodGetsItsStorageRowOnlyOnce) {
    testing_support::StatementLog log;
    ASSERT_EQ(AddGood("001", "可乐", VARIANT_TRUE), S_OK);
    EXPECT_EQ(StorageOf("可乐"), std::vector<std::string>{"可乐=0"});
    ASSERT_EQ(Buy("可乐", 5), S_OK);
    EXPECT_EQ(AddGood("001", "可乐", VARIANT_TRUE), S_OK);
    EXPECT_EQ(UpdateGood("001", "可乐", VARIANT_TRUE), S_OK);
    EXPECT_EQ(StorageOf("可乐"), std::vector<std::string>{"可乐=5"});
    int inserts = 0;
    // The log spans the whole test, so this counts the storage inserts of all four calls; each
    // match adds one.
    for (const auto& statement : log.Statements())
        inserts += statement.text.starts_with("INSERT INTO ComTab_Storage");
    EXPECT_EQ(inserts, 1);
}

// A false flag means "do not create a row". It does not mean "remove the row" or "set it to zero",
// so the 4 written directly survives both calls.
TEST_F(StockKeepingTest, AGoodThatIsNotStockKeptGetsNoStorageRowAndLeavesAnExistingOne) {
    ASSERT_EQ(AddGood("001", "可乐", VARIANT_FALSE), S_OK);
    ASSERT_EQ(UpdateGood("001", "可乐", VARIANT_FALSE), S_OK);
    EXPECT_EQ(CountRows("ComTab_Storage"), 0);
    PutStock("雪碧", 4);
    ASSERT_EQ(AddGood("002", "雪碧", VARIANT_FALSE), S_OK);
    ASSERT_EQ(UpdateGood("002", "雪碧", VARIANT_FALSE), S_OK);
    EXPECT_EQ(StorageOf("雪碧"), std::vector<std::string>{"雪碧=4"});
}

// Storage rows are keyed by the good's name, not its identifier. After a rename the 6 stay under
// the old name, the new name starts at 0, and a sale of 2 under the new name takes it to -2.
TEST_F(StockKeepingTest, RenamingAStockKeptGoodGivesTheNewNameARowAndKeepsTheOld) {
    struct Case {
        const char* how;
        bool byUpdate;
    };
    for (const Case& c : {Case{"Add", false}, Case{"Update", true}}) {
        // Both passes use the same names, so the storage rows of the first must go. The good
        // itself stays, and the next add of "001" replaces the renamed row.
        Run("DELETE FROM ComTab_Storage");
        ASSERT_EQ(AddGood("001", "可乐", VARIANT_TRUE), S_OK) << c.how;
        ASSERT_EQ(Buy("可乐", 6), S_OK) << c.how;
        HRESULT status = c.byUpdate ? UpdateGood("001", "可乐罐装", VARIANT_TRUE)
                                    : AddGood("001", "可乐罐装", VARIANT_TRUE);
        EXPECT_EQ(status, S_OK) << c.how;
        EXPECT_EQ(Stock("可乐"), 6) << c.how;
        EXPECT_EQ(Stock("可乐罐装"), 0) << c.how;
        ASSERT_EQ(Sell("可乐罐装", 2, VARIANT_TRUE), S_OK) << c.how;
        EXPECT_EQ(Stock("可乐"), 6) << c.how;
        EXPECT_EQ(Stock("可乐罐装"), -2) << c.how;
    }
}

// The stock changes by the negated quantity: 10 - 3 = 7, and a sale of -3 gives 10 + 3 = 13. Stock
// may fall below zero; a sale of 5 from 3 succeeds and leaves -2.
TEST_F(StockKeepingTest, ASaleLowersTheStockOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        VARIANT_BOOL changeStock;
        short quantity;
        // Wider than the quantity, because the smallest count ends at 32768, past the range of a
        // short.
        int before, after;
    };
    const Case cases[] = {
        {"three sold", VARIANT_TRUE, 3, 10, 7},
        {"three sold, stock left alone", VARIANT_FALSE, 3, 10, 10},
        {"below zero", VARIANT_TRUE, 5, 3, -2},
        {"three handed back", VARIANT_TRUE, -3, 10, 13},
        {"largest count", VARIANT_TRUE, kMax, 0, -32767},
        {"smallest count, widened before negating", VARIANT_TRUE, kMin, 0, 32768},
    };
    for (const Case& c : cases) {
        Run("DELETE FROM ComTab_Storage");
        PutStock("可乐", c.before);
        EXPECT_EQ(Sell("可乐", c.quantity, c.changeStock), S_OK) << c.name;
        EXPECT_EQ(Stock("可乐"), c.after) << c.name;
    }
    // Sales are not cleared between the cases, so all six were recorded, including the one that
    // left the stock alone.
    EXPECT_EQ(CountRows("ComTab_Sell"), 6);
}

TEST_F(StockKeepingTest, APurchaseItemRaisesTheStockByItsSignedQuantity) {
    struct Case {
        short quantity;
        int after;
    };
    // From a stock of 7 the extremes give 7 + 32767 = 32774 and 7 - 32768 = -32761. The stored
    // quantity therefore has to exceed 16 bits even though a single change does not.
    for (const Case& c : {Case{2, 9}, Case{-2, 5}, Case{kMax, 32774}, Case{kMin, -32761}}) {
        Run("DELETE FROM ComTab_Storage");
        PutStock("可乐", 7);
        EXPECT_EQ(Buy("可乐", c.quantity), S_OK) << c.quantity;
        EXPECT_EQ(Stock("可乐"), c.after) << c.quantity;
    }
}

TEST_F(StockKeepingTest, AStockTakingItemMovesTheStockByItsResult) {
    struct Case {
        VARIANT_BOOL surplus;
        short quantity;
        int after;
    };
    // A shortage of -3 raises the stock, 7 + 3 = 10, and a shortage of -32768 gives 7 + 32768 =
    // 32775. The last case passes 1, which is not VARIANT_TRUE (-1), and still counts as a
    // surplus: the result is tested for non-zero.
    const Case cases[] = {
        {VARIANT_TRUE, 2, 9},         {VARIANT_FALSE, 2, 5},        {VARIANT_FALSE, -3, 10},
        {VARIANT_TRUE, kMin, -32761}, {VARIANT_FALSE, kMin, 32775}, {1, 1, 8},
    };
    for (const Case& c : cases) {
        Run("DELETE FROM ComTab_Storage");
        PutStock("可乐", 7);
        EXPECT_EQ(Count("可乐", c.surplus, c.quantity), S_OK) << c.surplus << " " << c.quantity;
        EXPECT_EQ(Stock("可乐"), c.after) << c.surplus << " " << c.quantity;
    }
}

// The row first, then one relative update of the stock, with the amount as a 32-bit integer.
TEST_F(StockKeepingTest, TheStockChangesByOneRelativeStatementAfterTheRow) {
    // Written once for all cases. The stock carries over from one to the next, which does no harm
    // because the amounts are checked and not the resulting stock.
    PutStock("可乐", 10);
    struct Case {
        const char* name;
        std::function<HRESULT()> call;
        const char* row;
        // Has the type the log keeps integers in, since std::get needs the exact alternative; the
        // parameter itself is still bound as a 32-bit integer.
        std::int64_t amount;
    };
    const Case cases[] = {
        {"sale", [&] { return Sell("可乐", 3, VARIANT_TRUE); }, "INSERT INTO ComTab_Sell(", -3},
        {"purchase", [&] { return Buy("可乐", kMin); }, "INSERT INTO ComTab_StockItem(", kMin},
        {"shortage", [&] { return Count("可乐", VARIANT_FALSE, kMin); },
         "INSERT INTO ComTab_CheckItem(", 32768},
    };
    for (const Case& c : cases) {
        testing_support::StatementLog log;
        ASSERT_EQ(c.call(), S_OK) << c.name;
        // Exactly two statements also rules out a query for the current quantity or for the
        // existence of the storage row.
        ASSERT_EQ(log.Statements().size(), 2u) << c.name;
        EXPECT_TRUE(log.Statements()[0].text.starts_with(c.row)) << c.name;
        const auto& change = log.Statements()[1];
        EXPECT_EQ(change.text, kStorageUpdate) << c.name;
        EXPECT_EQ(dbtest::ParametersOf(change),
                  (std::vector<std::string>{"Quantity:3:4", "CommodityName:8:16"}))
            << c.name;
        EXPECT_EQ(std::get<std::int64_t>(change.parameters[0].value), c.amount) << c.name;
    }
}

// A missing storage row is no error, even when the sale asks for a stock change: all three records
// are written, and none of the calls creates the row.
TEST_F(StockKeepingTest, AGoodWithoutAStorageRowIsRecordedWithoutStock) {
    EXPECT_EQ(Sell("烟", 1, VARIANT_TRUE), S_OK);
    EXPECT_EQ(Buy("烟", 20), S_OK);
    EXPECT_EQ(Count("烟", VARIANT_TRUE, 2), S_OK);
    EXPECT_EQ(CountRows("ComTab_Sell"), 1);
    EXPECT_EQ(CountRows("ComTab_StockItem"), 1);
    EXPECT_EQ(CountRows("ComTab_CheckItem"), 1);
    EXPECT_EQ(CountRows("ComTab_Storage"), 0);
}

// Only the adds move the stock: 10 - 3 + 4 + 2 = 13. Every update and removal after that has to
// leave the 13 as it is.
TEST_F(StockKeepingTest, RemovingOrChangingRowsNeverMovesTheStock) {
    PutStock("可乐", 10);
    ASSERT_EQ(Sell("可乐", 3, VARIANT_TRUE), S_OK);
    ASSERT_EQ(Buy("可乐", 4), S_OK);
    ASSERT_EQ(Count("可乐", VARIANT_TRUE, 2), S_OK);
    ASSERT_EQ(Stock("可乐"), 13);
    auto receipts = Create<Ibus_StockO>(CLSID_bus_StockO);
    // The stock-taking itself, as opposed to the fixture's object of nearly the same name, which
    // handles its items.
    auto checks = Create<Ibus_CheckO>(CLSID_bus_CheckO);
    ASSERT_EQ(
        receipts->Add(1, kDutyDate, Text("王五"), Text("B1"), Text("供应商"), connection_.get()),
        S_OK);
    ASSERT_EQ(checks->Add(1, kDutyDate, Text("王五"), Text(""), connection_.get()), S_OK);
    _Connection* c = connection_.get();
    // The quantity goes from 4 to 40, yet the difference of 36 is not carried to the stock.
    // Likewise the next line turns a surplus of 2 into a shortage of 9 without effect.
    EXPECT_EQ(purchases_->Update(1, Text("可乐"), 40, TenThousandths(20000), c), S_OK);
    EXPECT_EQ(checks_->Update(1, VARIANT_FALSE, 9, c), S_OK);
    EXPECT_EQ(receipts->Remove(1, c), S_OK);
    EXPECT_EQ(checks->Remove(1, c), S_OK);
    // The sale goes by its row number 1, not by its check-out number 1704070000.
    EXPECT_EQ(sales_->Remove(1, c), S_OK);
    EXPECT_EQ(purchases_->Remove(1, c), S_OK);
    EXPECT_EQ(checks_->Remove(1, c), S_OK);
    // No good "001" was added in this test; removing a key without a row still reports S_OK.
    EXPECT_EQ(goods_->Remove(Text("001"), c), S_OK);
    EXPECT_EQ(Stock("可乐"), 13);
    // None of the counts can be negative, so a sum of zero means that each table is empty.
    EXPECT_EQ(
        CountRows("ComTab_Sell") + CountRows("ComTab_StockItem") + CountRows("ComTab_CheckItem"),
        0);
}

// The storage row outlives its good, so the stock count is still there if a good of that name is
// saved again.
TEST_F(StockKeepingTest, RemovingAGoodLeavesItsStorageRow) {
    ASSERT_EQ(AddGood("001", "可乐", VARIANT_TRUE), S_OK);
    ASSERT_EQ(goods_->Remove(Text("001"), connection_.get()), S_OK);
    EXPECT_EQ(CountRows("ComTab_CommodityType"), 0);
    EXPECT_EQ(StorageOf("可乐"), std::vector<std::string>{"可乐=0"});
}

}  // namespace
