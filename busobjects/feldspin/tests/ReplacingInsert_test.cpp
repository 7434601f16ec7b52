// Saving a good or a discount replaces the row of its key inside one transaction: twice with
// the same key leaves one row with the second values, and a refused add keeps the old row.
#include "FeldspinTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// A name of 17 characters, one more than its column takes.
constexpr const char* kTooLongName = "可乐可乐可乐可乐可乐可乐可乐可乐乐";

class GoodsReplacingInsertTest : public FeldspinTest {
protected:
    HRESULT AddGood(const char* id, const char* name, std::int64_t price,
                    VARIANT_BOOL changeStock = VARIANT_FALSE) {
        return goods_->Add(Text(id), Text(name), Text("瓶"), TenThousandths(price), changeStock,
                           connection_.get());
    }
    HRESULT AddDiscount(const char* userType, short rate) {
        return discounts_->Add(Text(userType), rate, connection_.get());
    }
    std::vector<dbtest::Row> Goods() { return Select("SELECT * FROM ComTab_CommodityType"); }
    std::vector<dbtest::Row> Discounts() {
        return Select("SELECT * FROM ComTab_CommodityDiscount");
    }

    com::ComPtr<Ibus_CommodityO> goods_ = Create<Ibus_CommodityO>(CLSID_bus_CommodityO);
    com::ComPtr<Ibus_CommodityDiscountO> discounts_ =
        Create<Ibus_CommodityDiscountO>(CLSID_bus_CommodityDiscountO);
};

TEST_F(GoodsReplacingInsertTest, SavingAGoodTwiceLeavesOneRowWithTheSecondValues) {
    ASSERT_EQ(AddGood("001", "可乐", 30000), S_OK);
    ASSERT_EQ(AddGood("002", "雪碧", 30000), S_OK);
    EXPECT_EQ(AddGood("001", "百事可乐", 35000), S_OK);
    auto rows = Select("SELECT * FROM ComTab_CommodityType WHERE CommodityID = '001'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["CommodityName"], "百事可乐");
    EXPECT_EQ(rows[0]["UnitPrice"], "3.5");
    EXPECT_EQ(Goods().size(), 2u);
}

TEST_F(GoodsReplacingInsertTest, ARefusedGoodKeepsTheRowItWasToReplace) {
    ASSERT_EQ(AddGood("001", "可乐", 30000), S_OK);
    EXPECT_EQ(AddGood("001", kTooLongName, 35000, VARIANT_TRUE), DB_E_DATAOVERFLOW);
    auto rows = Goods();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["CommodityName"], "可乐");
    EXPECT_EQ(rows[0]["UnitPrice"], "3");
    // The good was not written, so it got no storage row either.
    EXPECT_EQ(CountRows("ComTab_Storage"), 0);
    // The connection is out of the transaction again: a transaction of the caller's begins.
    LONG level = 0;
    EXPECT_EQ(connection_->BeginTrans(&level), S_OK);
    EXPECT_EQ(connection_->RollbackTrans(), S_OK);
}

TEST_F(GoodsReplacingInsertTest, SavingADiscountTwiceLeavesOneRowWithTheNewRate) {
    ASSERT_EQ(AddDiscount("会员", 90), S_OK);
    EXPECT_EQ(AddDiscount("会员", 80), S_OK);
    auto rows = Discounts();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["DiscountRate"], "80");
}

TEST_F(GoodsReplacingInsertTest, ARefusedDiscountKeepsTheOldRate) {
    ASSERT_EQ(AddDiscount("会员", 90), S_OK);
    // A rule of the installation's database that refuses negative rates.
    Run("CREATE TRIGGER NoNegativeRate BEFORE INSERT ON ComTab_CommodityDiscount "
        "WHEN NEW.DiscountRate < 0 BEGIN SELECT RAISE(ABORT, 'negative rate'); END");
    EXPECT_TRUE(FAILED(AddDiscount("会员", -5)));
    auto rows = Discounts();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["DiscountRate"], "90");
}

TEST_F(GoodsReplacingInsertTest, RemovesTheKeysRowThenAddsTheNewOne) {
    testing_support::StatementLog log;
    ASSERT_EQ(AddDiscount("会员", 90), S_OK);
    ASSERT_EQ(log.Statements().size(), 2u);
    EXPECT_EQ(log.Statements()[0].text,
              "DELETE * FROM ComTab_CommodityDiscount WHERE UserType = ?");
    EXPECT_EQ(dbtest::ParametersOf(log.Statements()[0]), std::vector<std::string>{"UserType:8:16"});
    EXPECT_EQ(log.Statements()[1].text,
              "INSERT INTO ComTab_CommodityDiscount(UserType,DiscountRate) VALUES(?,?)");
}

// Inside a transaction of the caller's own, the caller's rollback undoes the replacement too.
TEST_F(GoodsReplacingInsertTest, InsideTheCallersTransactionTheCallerDecides) {
    ASSERT_EQ(AddGood("001", "可乐", 30000), S_OK);
    LONG level = 0;
    ASSERT_EQ(connection_->BeginTrans(&level), S_OK);
    EXPECT_EQ(AddGood("001", "雪碧", 25000), S_OK);
    EXPECT_EQ(AddGood("001", kTooLongName, 25000), DB_E_DATAOVERFLOW);
    ASSERT_EQ(connection_->RollbackTrans(), S_OK);
    auto rows = Goods();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["CommodityName"], "可乐");
}

TEST_F(GoodsReplacingInsertTest, AKeyWithoutARowIsSimplyInserted) {
    EXPECT_EQ(AddGood("007", "矿泉水", 15000), S_OK);
    EXPECT_EQ(AddDiscount("普通", 100), S_OK);
    EXPECT_EQ(Goods().size(), 1u);
    EXPECT_EQ(Discounts().size(), 1u);
}

}  // namespace
