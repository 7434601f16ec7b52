// Goods booked to an account and their total charge.
#include "TessalyTest.h"

#include <cctype>
#include <map>

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

class ServiceConsumeCTest : public TessalyTest {
protected:
    ServiceConsumeCTest() : goods_(Create<Idb_ServiceConsumeC>(CLSID_db_ServiceConsumeC)) {}

    HRESULT Book(const char* userID, std::int64_t price, short quantity, bool stock = true) {
        return goods_->Add(Text(userID), Text("可乐"), TenThousandths(price), quantity,
                           stock ? VARIANT_TRUE : VARIANT_FALSE, connection_.get());
    }
    std::vector<dbtest::Row> Booked(const char* userID) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(goods_->ListByUserID(Text(userID), connection_.get(), rows.Out()), S_OK);
        return dbtest::ReadRows(rows.get());
    }

    com::ComPtr<Idb_ServiceConsumeC> goods_;
};

TEST_F(ServiceConsumeCTest, TotalChargeIsZeroWithoutGoodsAndPriceTimesQuantityOtherwise) {
    CY total = TenThousandths(999);
    ASSERT_EQ(goods_->CalcTotalCharge(Text("A0001"), connection_.get(), &total), S_OK);
    EXPECT_EQ(total.int64, 0);
    ASSERT_EQ(Book("A0001", 25000, 3), S_OK);
    ASSERT_EQ(Book("A0002", 10000, 1), S_OK);
    ASSERT_EQ(goods_->CalcTotalCharge(Text("A0001"), connection_.get(), &total), S_OK);
    EXPECT_EQ(total.int64, 75000);
}

TEST_F(ServiceConsumeCTest, TheTotalsOfAllAccountsInOneQueryAreEachAccountsOwn) {
    ASSERT_EQ(Book("A0001", 25000, 3), S_OK);
    ASSERT_EQ(Book("a0001", 10000, 1), S_OK);  // the same account: user numbers ignore case
    ASSERT_EQ(Book("B7", 15000, 2), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(goods_->ListTotalCharges(connection_.get(), rows.Out()), S_OK);
    std::map<std::string, std::string> totals;
    for (auto& row : dbtest::ReadRows(rows.get())) {
        std::string id = row["UserID"];
        for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        totals[id] = row["TotalCharge"];
    }
    EXPECT_EQ(totals, (std::map<std::string, std::string>{{"A0001", "8.5"}, {"B7", "3"}}));
    CY total{};
    ASSERT_EQ(goods_->CalcTotalCharge(Text("A0001"), connection_.get(), &total), S_OK);
    EXPECT_EQ(total.int64, 85000);
}

TEST_F(ServiceConsumeCTest, AddStoresTheStockMarkAndRemoveTakesOneRowByItsNumber) {
    ASSERT_EQ(Book("A0001", 25000, 3, true), S_OK);
    ASSERT_EQ(Book("A0001", 15000, 1, false), S_OK);
    auto rows = Booked("A0001");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["CommodityName"], "可乐");
    EXPECT_EQ(rows[0]["UnitPrice"], "2.5");
    EXPECT_EQ(rows[0]["Quantity"], "3");
    EXPECT_EQ(rows[0]["IsChangeStock"], "True");
    EXPECT_EQ(rows[1]["IsChangeStock"], "False");

    EXPECT_EQ(goods_->Remove(987654, connection_.get()), S_OK);  // no such row
    EXPECT_EQ(Booked("A0001").size(), 2u);
    ASSERT_EQ(goods_->Remove(std::stol(rows[0]["ID"]), connection_.get()), S_OK);
    rows = Booked("A0001");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["UnitPrice"], "1.5");
    ASSERT_EQ(goods_->RemoveByUserID(Text("A0001"), connection_.get()), S_OK);
    EXPECT_TRUE(Booked("A0001").empty());
}

}  // namespace
