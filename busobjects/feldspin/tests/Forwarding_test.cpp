// The members without a rule of their own hand the call on unchanged: one statement of the
// database member of the same name, and its result written straight into the caller's variable.
#include <functional>

#include "FeldspinTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Holds one object of each class for the whole test; all of them work on the fixture's single
// connection, which is passed anew with every call.
class GoodsForwardingTest : public FeldspinTest {
protected:
    _Connection* c() { return connection_.get(); }

    com::ComPtr<Ibus_CommodityO> goods_ = Create<Ibus_CommodityO>(CLSID_bus_CommodityO);
    com::ComPtr<Ibus_CommodityDiscountO> discounts_ =
        Create<Ibus_CommodityDiscountO>(CLSID_bus_CommodityDiscountO);
    com::ComPtr<Ibus_StockO> receipts_ = Create<Ibus_StockO>(CLSID_bus_StockO);
    com::ComPtr<Ibus_StockItemO> items_ = Create<Ibus_StockItemO>(CLSID_bus_StockItemO);
    com::ComPtr<Ibus_SellO> sales_ = Create<Ibus_SellO>(CLSID_bus_SellO);
    com::ComPtr<Ibus_CheckO> checks_ = Create<Ibus_CheckO>(CLSID_bus_CheckO);
    com::ComPtr<Ibus_CheckItemO> checkItems_ = Create<Ibus_CheckItemO>(CLSID_bus_CheckItemO);
    com::ComPtr<Ibus_StorageO> storage_ = Create<Ibus_StorageO>(CLSID_bus_StorageO);
};

// Every case makes one call and compares the statement text and the bound parameters exactly, so a
// changed column order or parameter type shows up as well as a wrong table.
TEST_F(GoodsForwardingTest, EachForwardedMemberRunsItsDatabaseStatementAlone) {
    struct Case {
        const char* name;
        // Takes the address for a result set so that all cases share one signature; the updates
        // ignore it.
        std::function<HRESULT(_Recordset**)> call;
        std::string statement;
        // Each entry reads name, type number and size, in binding order. A short shows as 2:2, a
        // LONG as 3:4 and a DATE as 7:8.
        std::vector<std::string> parameters;
    };
    com::Bstr none;
    // The placeholders are positional, so parameters follow the statement and not the argument
    // list: the stock-taking item's Update(4, VARIANT_TRUE, 2) binds CheckResult, Quantity and
    // then the ID 4, which was passed first.
    const std::vector<Case> cases = {
        {"discount Update binds the key last",
         [&](_Recordset**) { return discounts_->Update(Text("会员"), 85, c()); },
         "UPDATE ComTab_CommodityDiscount SET DiscountRate = ? WHERE UserType = ?",
         {"DiscountRate:2:2", "UserType:8:16"}},
        {"goods by name",
         [&](_Recordset** rs) { return goods_->GetByCommodityName(Text("可乐"), c(), rs); },
         "SELECT * FROM ComTab_CommodityType WHERE CommodityName = ?",
         {"CommodityName:8:16"}},
        {"receipts by number alone",
         [&](_Recordset** rs) {
             // A receipt number makes the date and the name drop out of the condition, though both
             // are given here. The stock-taking query below differs: there the number and the
             // begin date are combined with AND.
             return receipts_->ListByQuery(7, kDutyDate, 0, Text("王五"), none, none, c(), rs);
         },
         "SELECT * FROM ComTab_Stock WHERE StockID = ?",
         {"StockID:3:4"}},
        {"stock-takings by number and date",
         [&](_Recordset** rs) { return checks_->ListByQuery(7, kDutyDate, 0, none, c(), rs); },
         "SELECT * FROM ComTab_Check WHERE CheckID = ? AND CheckDate >= ?",
         {"CheckID:3:4", "BeginDate:7:8"}},
        {"sales by good and payment",
         [&](_Recordset** rs) {
             // The empty first text and the zero begin date add no condition, while the end date,
             // the good and the payment mode each add one, in argument order.
             return sales_->ListByQuery(none, 0, kDutyDate, Text("可乐"), 3, c(), rs);
         },
         "SELECT * FROM ComTab_Sell WHERE DutyDate <= ? AND CommodityName = ? AND "
         "PaymentMode = ?",
         {"EndDutyDate:7:8", "CommodityName:8:16", "PaymentMode:2:2"}},
        {"stock-taking item Update",
         [&](_Recordset**) { return checkItems_->Update(4, VARIANT_TRUE, 2, c()); },
         "UPDATE ComTab_CheckItem SET CheckResult = ?, Quantity = ? WHERE ID = ?",
         {"CheckResult:11:2", "Quantity:2:2", "ID:3:4"}},
        {"storage change",
         [&](_Recordset**) {
             // The amount is a signed change and not a new quantity: -5 is added as it stands, as
             // a 32-bit integer.
             return storage_->ModifyQuantityByCommodityName(Text("可乐"), -5, c());
         },
         "UPDATE ComTab_Storage SET Quantity = Quantity + ? WHERE CommodityName = ?",
         {"Quantity:3:4", "CommodityName:8:16"}},
        {"storage list",
         [&](_Recordset** rs) { return storage_->ListAll(c(), rs); },
         "SELECT * FROM ComTab_Storage",
         {}},
    };
    for (const auto& test : cases) {
        // Made inside the loop, so that the count of one statement covers this case's call alone.
        testing_support::StatementLog log;
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(test.call(rows.Out()), S_OK) << test.name;
        // Must hold before the last statement is read below.
        ASSERT_EQ(log.Statements().size(), 1u) << test.name;
        EXPECT_EQ(log.Last().text, test.statement) << test.name;
        EXPECT_EQ(dbtest::ParametersOf(log.Last()), test.parameters) << test.name;
    }
}

// Writes through the business objects first and then reads back through them. The variables start
// with, or still hold, values that differ from the expected ones, so a result that was never
// written is noticed.
TEST_F(GoodsForwardingTest, ResultsReachTheCallersVariables) {
    ASSERT_EQ(receipts_->Add(41, kDutyDate, Text("王五"), Text("B1"), Text("供应商"), c()), S_OK);
    // With the next item this makes the total checked below: 3 x 1.5000 + 2 x 4.0000 = 12.5000,
    // which a CY holds as 125000 ten-thousandths.
    ASSERT_EQ(items_->Add(41, Text("可乐"), 3, TenThousandths(15000), c()), S_OK);
    ASSERT_EQ(items_->Add(41, Text("雪碧"), 2, TenThousandths(40000), c()), S_OK);
    ASSERT_EQ(checks_->Add(12, kDutyDate, Text("王五"), Text(""), c()), S_OK);
    // Two at 3.0000 give the duty a total of 6.0000, or 60000 ten-thousandths.
    ASSERT_EQ(sales_->Add(1704070000, Text("网吧一号"), kDutyID, kDutyDate, kDutyDate, Text("可乐"),
                          TenThousandths(30000), 2, 3, Text(""), VARIANT_FALSE, c()),
              S_OK);

    LONG maxID = -1;
    EXPECT_EQ(receipts_->GetMaxID(c(), &maxID), S_OK);
    EXPECT_EQ(maxID, 41);
    // The variable still holds 41 from the receipts, so 12 proves that this call wrote it.
    EXPECT_EQ(checks_->GetMaxID(c(), &maxID), S_OK);
    EXPECT_EQ(maxID, 12);
    CY total = TenThousandths(-1);
    EXPECT_EQ(items_->GetTotalMoneyByStockID(41, c(), &total), S_OK);
    EXPECT_EQ(total.int64, 125000);
    EXPECT_EQ(sales_->CalcTotalMoneyByDutyID(kDutyID, c(), &total), S_OK);
    EXPECT_EQ(total.int64, 60000);
    // A duty without sales gives a total of zero and success. The 60000 left from the call before
    // must be overwritten.
    EXPECT_EQ(sales_->CalcTotalMoneyByDutyID(kDutyID + 1, c(), &total), S_OK);
    EXPECT_EQ(total.int64, 0);

    com::ComPtr<_Recordset> rows;
    EXPECT_EQ(sales_->GetByCheckOutID(1704070000, c(), rows.Out()), S_OK);
    auto sold = dbtest::ReadRows(rows.get());
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0]["CommodityName"], "可乐");
    EXPECT_EQ(sold[0]["PaymentMode"], "3");
    // The stock flag steers the add and is not stored, so the sale's row has no such column.
    EXPECT_EQ(sold[0].count("IsChangeStock"), 0u);
    EXPECT_EQ(items_->ListByStockID(41, c(), rows.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(rows.get()).size(), 2u);
}

}  // namespace
