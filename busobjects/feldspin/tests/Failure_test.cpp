// A failed step reaches the caller as its status: a refused row moves no stock, a stock change
// or a storage row that fails is reported with the row kept, and a database class that cannot
// be created ends the call before any step.
#include <dlfcn.h>

#include "FeldspinTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// A remark of 31 characters, one more than its column takes.
const std::string kTooLongRemark(31, 'x');

// Holds one sale object and one goods object, created while the fixture is constructed and so
// before any test body closes the connection or unregisters a class.
class GoodsFailureTest : public FeldspinTest {
protected:
    // Sells with the stock flag set, so a sale that succeeds would lower the stock. The default
    // arguments are acceptable to the database; tests vary the remark to get the row itself
    // refused.
    HRESULT Sell(const char* name, short quantity, const std::string& remark = "") {
        return sales_->Add(1704070000, Text("网吧一号"), kDutyID, kDutyDate, kDutyDate, Text(name),
                           TenThousandths(30000), quantity, 1, Text(remark.c_str()), VARIANT_TRUE,
                           connection_.get());
    }

    com::ComPtr<Ibus_SellO> sales_ = Create<Ibus_SellO>(CLSID_bus_SellO);
    com::ComPtr<Ibus_CommodityO> goods_ = Create<Ibus_CommodityO>(CLSID_bus_CommodityO);
};

TEST_F(GoodsFailureTest, AFailedDatabaseStepIsTheMembersStatus) {
    auto storage = Create<Ibus_StorageO>(CLSID_bus_StorageO);
    auto items = Create<Ibus_StockItemO>(CLSID_bus_StockItemO);
    auto receipts = Create<Ibus_StockO>(CLSID_bus_StockO);
    auto discounts = Create<Ibus_CommodityDiscountO>(CLSID_bus_CommodityDiscountO);
    CloseConnection();
    // The connection object still exists and is merely closed, so the calls fail with ADO's own
    // statuses and not with the E_POINTER of a null connection.
    _Connection* closed = connection_.get();
    com::Bstr name("可乐");
    // Recognisable starting values, compared again below to show that a failed call leaves its
    // out-arguments alone.
    LONG maxID = 77;
    CY total = TenThousandths(4242);
    struct Call {
        const char* what;
        HRESULT status, expected;
    };
    // The calls are made while this array is filled, in the order written. Adding a good or a
    // discount begins a transaction first, which a closed connection answers with
    // ADO_E_OBJECTCLOSED; the others get as far as running a statement and report
    // ADO_E_INVALIDCONNECTION.
    const Call calls[] = {
        {"sale", Sell("可乐", 1), ADO_E_INVALIDCONNECTION},
        {"purchase item", items->Add(1, name, 1, TenThousandths(1), closed),
         ADO_E_INVALIDCONNECTION},
        {"good", goods_->Add(name, name, name, TenThousandths(1), VARIANT_TRUE, closed),
         ADO_E_OBJECTCLOSED},
        {"good update", goods_->Update(name, name, name, TenThousandths(1), VARIANT_TRUE, closed),
         ADO_E_INVALIDCONNECTION},
        {"discount", discounts->Add(name, 90, closed), ADO_E_OBJECTCLOSED},
        {"storage change", storage->ModifyQuantityByCommodityName(name, 1, closed),
         ADO_E_INVALIDCONNECTION},
        {"receipt removal", receipts->Remove(1, closed), ADO_E_INVALIDCONNECTION},
        {"largest receipt", receipts->GetMaxID(closed, &maxID), ADO_E_INVALIDCONNECTION},
        {"receipt total", items->GetTotalMoneyByStockID(1, closed, &total),
         ADO_E_INVALIDCONNECTION},
    };
    for (const Call& call : calls) EXPECT_EQ(call.status, call.expected) << call.what;
    EXPECT_EQ(maxID, 77);
    EXPECT_EQ(total.int64, 4242);

    dbtest::ExpectFailedRecordsets({
        {"storage list", [&](_Recordset** rows) { return storage->ListAll(closed, rows); }, true,
         ADO_E_INVALIDCONNECTION},
        {"storage of a good",
         [&](_Recordset** rows) { return storage->ListByCommodityName(name, closed, rows); }, false,
         ADO_E_INVALIDCONNECTION},
    });
}

TEST_F(GoodsFailureTest, ARefusedSaleMovesNoStock) {
    PutStock("可乐", 10);
    // The row is refused for its 31-character remark before the stock step is reached, so the
    // stock stays at 10 and does not drop to 7.
    EXPECT_EQ(Sell("可乐", 3, kTooLongRemark), DB_E_DATAOVERFLOW);
    EXPECT_EQ(Stock("可乐"), 10);
    EXPECT_EQ(CountRows("ComTab_Sell"), 0);
}

TEST_F(GoodsFailureTest, AFailedStockChangeIsReportedAndTheSaleStays) {
    PutStock("可乐", 10);
    // The trigger aborts updates of the storage table only, so the sale's insert succeeds and the
    // stock change after it fails.
    Run("CREATE TRIGGER StockLocked BEFORE UPDATE ON ComTab_Storage "
        "BEGIN SELECT RAISE(ABORT, 'stock locked'); END");
    // The caller sees a failure although the sale is recorded: no transaction spans the two steps,
    // so nothing takes the row back.
    EXPECT_EQ(Sell("可乐", 3), DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(CountRows("ComTab_Sell"), 1);
    EXPECT_EQ(Stock("可乐"), 10);
}

// The good is written before its storage row is looked for; it stays when that fails.
TEST_F(GoodsFailureTest, AStorageRowThatCannotBeMadeIsReportedAndTheGoodStays) {
    // With the table gone, already the search for an existing storage row fails, before any
    // attempt to add one.
    Run("DROP TABLE ComTab_Storage");
    EXPECT_EQ(goods_->Add(Text("001"), Text("可乐"), Text("瓶"), TenThousandths(30000),
                          VARIANT_TRUE, connection_.get()),
              DB_E_ERRORSINCOMMAND);
    EXPECT_EQ(CountRows("ComTab_CommodityType"), 1);
    // A good that is not stock-kept takes the empty stock step, so the missing table does not
    // matter to it.
    EXPECT_EQ(goods_->Add(Text("002"), Text("雪碧"), Text("瓶"), TenThousandths(30000),
                          VARIANT_FALSE, connection_.get()),
              S_OK);
}

// Covers both ways to the database: the replacing insert of a good and the plain forwarding of a
// receipt's removal.
TEST_F(GoodsFailureTest, AMissingConnectionIsRefusedBeforeAnyStep) {
    EXPECT_EQ(goods_->Add(Text("001"), Text("可乐"), Text("瓶"), TenThousandths(30000),
                          VARIANT_TRUE, nullptr),
              E_POINTER);
    EXPECT_EQ(Create<Ibus_StockO>(CLSID_bus_StockO)->Remove(1, nullptr), E_POINTER);
}

// Without the database classes nothing can be done: the creation status comes back, and the
// sale neither writes its row nor moves the stock.
TEST_F(GoodsFailureTest, ADatabaseClassThatCannotBeCreatedEndsTheCall) {
    PutStock("可乐", 10);
    // RTLD_NOLOAD finds the module only if it is already loaded, so the function called below
    // belongs to the copy the test is using.
    void* wharfel = dlopen(WHARFEL_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(wharfel, nullptr);
    auto unregister = reinterpret_cast<HRESULT (*)()>(dlsym(wharfel, "DllUnregisterServer"));
    // Gives back only the reference taken by dlopen above. The module was loaded before that, so
    // the function pointer stays usable.
    dlclose(wharfel);
    ASSERT_NE(unregister, nullptr);
    ASSERT_EQ(unregister(), S_OK);

    // The sale object already exists, so the failure comes from creating the database object
    // inside the call, not from creating the sale object.
    const HRESULT sale = Sell("可乐", 3);
    EXPECT_EQ(sale, REGDB_E_CLASSNOTREG);
    LONG maxID = 5;
    // The stock-taking class is still registered and can be created; its forwarding reports the
    // same status as the sale's two-step path.
    HRESULT forward = Create<Ibus_CheckO>(CLSID_bus_CheckO)->GetMaxID(connection_.get(), &maxID);
    EXPECT_EQ(forward, sale);
    EXPECT_EQ(maxID, 5);
    EXPECT_EQ(CountRows("ComTab_Sell"), 0);
    EXPECT_EQ(Stock("可乐"), 10);
}

}  // namespace
