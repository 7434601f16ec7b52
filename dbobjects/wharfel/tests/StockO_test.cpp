// Purchase receipts and their lines: the receipt query whose number is a key query alone, the
// largest number in use, and a receipt's total.
#include "WharfelTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Covers purchase receipts and their lines, which are separate tables joined only by the receipt
// number. The helpers add receipts, return the numbers a query finds in sorted order, and read
// back the largest number and a receipt's total. Tests compare the generated SQL before relying on
// results from stored rows, and use Select where a table must be seen directly. One test calls
// through IDispatch instead of the typed interface, because there the arguments arrive as variants
// and have to be converted.
class StockOTest : public WharfelTest {
protected:
    StockOTest()
        : receipts_(Create<Idb_StockO>(CLSID_db_StockO)),
          lines_(Create<Idb_StockItemO>(CLSID_db_StockItemO)) {}

    // The caller chooses the number; the bill is always "B-1", so tests of other bills must set it
    // themselves.
    HRESULT AddReceipt(long id, DATE date, const char* principal, const char* vender) {
        return receipts_->Add(id, date, Text(principal), Text("B-1"), Text(vender),
                              connection_.get());
    }
    // Expects S_OK even when nothing matches and sorts the numbers, since the query sets no order.
    // The expectation is non-fatal because a fatal one can't be used in a function that returns a
    // value.
    std::vector<long> Receipts(long id, DATE begin, DATE end, const char* principal,
                               const char* bill, const char* vender) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(receipts_->ListByQuery(id, begin, end, Text(principal), Text(bill), Text(vender),
                                         connection_.get(), rows.Out()),
                  S_OK);
        std::vector<long> ids;
        for (auto& row : dbtest::ReadRows(rows.get())) ids.push_back(std::stol(row["StockID"]));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The -1 would show up if the call succeeded without writing its output.
    LONG MaxID() {
        LONG id = -1;
        EXPECT_EQ(receipts_->GetMaxID(connection_.get(), &id), S_OK);
        return id;
    }
    std::int64_t Total(long id) {
        CY total = TenThousandths(-1);
        EXPECT_EQ(lines_->GetTotalMoneyByStockID(id, connection_.get(), &total), S_OK);
        return total.int64;
    }

    com::ComPtr<Idb_StockO> receipts_;
    com::ComPtr<Idb_StockItemO> lines_;
};

TEST_F(StockOTest, ReceiptQueryIsTheKeyQueryWhenANumberIsGivenElseItsFiltersInOrder) {
    auto query = [this](long id, DATE begin, DATE end, const char* principal, const char* bill,
                        const char* vender) {
        // Captures by value because the call is made later, when the outer parameters are gone;
        // the text pointers refer to literals, which last.
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return receipts_->ListByQuery(id, begin, end, Text(principal), Text(bill), Text(vender),
                                          connection_.get(), rows.Out());
        };
    };
    const std::string base = "SELECT * FROM ComTab_Stock";
    // Null and empty text both count as not given, as the first entry shows. With number 12 the
    // five other filters are all filled in, yet one condition and one parameter remain. Without a
    // number, the order is begin date, end date, principal, bill, supplier, and the parameters
    // follow it.
    dbtest::ExpectQueries({
        {"nothing given", query(0, 0.0, 0.0, "", nullptr, ""), base, {}},
        {"a number switches the other filters off",
         query(12, 1.0, 2.0, "Li", "B", "V"),
         base + " WHERE StockID = ?",
         {"StockID:3:4"}},
        {"supplier from a date on",
         query(0, 45000.0, 0.0, "", "", "Acme"),
         base + " WHERE StockDate >= ? AND Vender = ?",
         {"BeginDate:7:8", "Vender:8:30"}},
        {"an end date alone starts with WHERE",
         query(0, 0.0, 45000.0, "", "", ""),
         base + " WHERE StockDate <= ?",
         {"EndDate:7:8"}},
        {"every filter but the number",
         query(0, 1.0, 2.0, "Li", "B-7", "Acme"),
         base + " WHERE StockDate >= ? AND StockDate <= ? AND Principal = ? AND BillID = ? AND "
                "Vender = ?",
         {"BeginDate:7:8", "EndDate:7:8", "Principal:8:30", "BillID:8:30", "Vender:8:30"}},
    });
}

TEST_F(StockOTest, ReceiptNumberReturnsAtMostThatReceiptWhateverTheOtherFiltersSay) {
    // The fractions are times of day: 06:00 for receipt 1, 18:00 for receipt 2 and midnight for
    // receipt 3.
    ASSERT_EQ(AddReceipt(1, 45000.25, "Li", "Acme"), S_OK);
    ASSERT_EQ(AddReceipt(2, 45001.75, "Wang", "Acme"), S_OK);
    ASSERT_EQ(AddReceipt(3, 45002.0, "Li", "Beta"), S_OK);

    // The date, principal and supplier given here would each exclude receipt 1; it is found
    // because the number alone decides.
    EXPECT_EQ(Receipts(1, 45005.0, 0.0, "Wang", "", "Beta"), std::vector<long>{1});
    // An unknown number finds nothing and does not fall back to the other filters or the full
    // list.
    EXPECT_TRUE(Receipts(9, 0.0, 0.0, "", "", "").empty());
    EXPECT_EQ(Receipts(0, 0.0, 0.0, "", "", ""), (std::vector<long>{1, 2, 3}));
    // Receipt 2 lies exactly on the begin bound and is included.
    EXPECT_EQ(Receipts(0, 45001.75, 0.0, "", "", ""), (std::vector<long>{2, 3}));
    // The bound compares the whole value: the day of receipt 2 does not reach its hour.
    EXPECT_EQ(Receipts(0, 0.0, 45001.5, "", "", "Acme"), std::vector<long>{1});
    // The principal was stored as "Li", so the match ignores case.
    EXPECT_EQ(Receipts(0, 0.0, 0.0, "li", "", ""), (std::vector<long>{1, 3}));
}

TEST_F(StockOTest, MaxIDIsZeroForAnEmptyTableAndTheLargestNumberOtherwise) {
    EXPECT_EQ(MaxID(), 0);
    // The larger number is added first, so the row added last would give the wrong answer.
    ASSERT_EQ(AddReceipt(7, 45000.0, "Li", "Acme"), S_OK);
    ASSERT_EQ(AddReceipt(3, 45000.0, "Li", "Acme"), S_OK);
    EXPECT_EQ(MaxID(), 7);
    // The maximum drops back to 3 once receipt 7 is gone, so a number derived from it can be one
    // that was used before.
    ASSERT_EQ(receipts_->Remove(7, connection_.get()), S_OK);
    EXPECT_EQ(MaxID(), 3);

    CloseConnection();
    LONG kept = 42;
    EXPECT_TRUE(FAILED(receipts_->GetMaxID(connection_.get(), &kept)));
    EXPECT_EQ(kept, 42);
}

TEST_F(StockOTest, UpdateKeepsTheDateAndRemoveKeepsTheLines) {
    ASSERT_EQ(AddReceipt(1, 45000.25, "Li", "Acme"), S_OK);
    // Read back as text rather than written out, so the later comparison does not depend on how
    // dates are formatted.
    const auto before = Select("SELECT StockDate FROM ComTab_Stock")[0]["StockDate"];
    ASSERT_EQ(receipts_->Update(1, Text("Wang"), Text("B-9"), Text("Beta"), connection_.get()),
              S_OK);
    // No receipt 99 exists; the call succeeds and the row compared below is still the only one
    // changed by the first update.
    EXPECT_EQ(receipts_->Update(99, Text("X"), Text("X"), Text("X"), connection_.get()), S_OK);
    EXPECT_EQ(Select("SELECT * FROM ComTab_Stock")[0], (dbtest::Row{{"StockID", "1"},
                                                                    {"StockDate", before},
                                                                    {"Principal", "Wang"},
                                                                    {"BillID", "B-9"},
                                                                    {"Vender", "Beta"}}));

    ASSERT_EQ(lines_->Add(1, Text("Cola"), 3, TenThousandths(15000), connection_.get()), S_OK);
    // Removing a receipt does not cascade. Its line stays behind under number 1, so a caller who
    // wants the lines gone must remove them too.
    ASSERT_EQ(receipts_->Remove(1, connection_.get()), S_OK);
    EXPECT_TRUE(Select("SELECT * FROM ComTab_Stock").empty());
    EXPECT_EQ(Select("SELECT * FROM ComTab_StockItem").size(), 1u);
}

TEST_F(StockOTest, ReceiptTotalIsTheSumOfQuantityTimesPriceAndZeroWithoutLines) {
    EXPECT_EQ(Total(1), 0);
    // Receipt 1 gets 3 x 1.5 + 2 x 4 = 12.5, stored as 125000; the 5 x 4 of receipt 2 must not be
    // added.
    ASSERT_EQ(lines_->Add(1, Text("Cola"), 3, TenThousandths(15000), connection_.get()), S_OK);
    ASSERT_EQ(lines_->Add(1, Text("Tea"), 2, TenThousandths(40000), connection_.get()), S_OK);
    ASSERT_EQ(lines_->Add(2, Text("Tea"), 5, TenThousandths(40000), connection_.get()), S_OK);
    EXPECT_EQ(Total(1), 125000);

    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(lines_->ListByStockID(1, connection_.get(), rows.Out()), S_OK);
    auto lines = dbtest::ReadRows(rows.get());
    ASSERT_EQ(lines.size(), 2u);
    // The order of the lines is not fixed, so the Tea line is looked up by name before its ID is
    // used.
    auto& tea = lines[0]["CommodityName"] == "Tea" ? lines[0] : lines[1];
    // The total becomes 3 x 1.5 + 4 x 3 = 16.5, or 165000. The receipt number is not an argument,
    // so the line stays with receipt 1.
    ASSERT_EQ(lines_->Update(std::stol(tea["ID"]), Text("Green tea"), 4, TenThousandths(30000),
                             connection_.get()),
              S_OK);
    EXPECT_EQ(Total(1), 165000);
    auto updated = Select(
        "SELECT StockID, CommodityName, Quantity FROM ComTab_StockItem WHERE "
        "ID = " +
        tea["ID"]);
    EXPECT_EQ(updated[0],
              (dbtest::Row{{"StockID", "1"}, {"CommodityName", "Green tea"}, {"Quantity", "4"}}));
    ASSERT_EQ(lines_->Remove(std::stol(tea["ID"]), connection_.get()), S_OK);
    EXPECT_EQ(lines_->Remove(987654, connection_.get()), S_OK);
    // Only the Cola line is left: 3 x 1.5 = 4.5.
    EXPECT_EQ(Total(1), 45000);
}

TEST_F(StockOTest, QuantityOutside16BitsIsRefusedBeforeAnythingIsStored) {
    // A caller through IDispatch can pass any number; the line's quantity is 16-bit.
    com::ComPtr<IDispatch> dispatch;
    ASSERT_EQ(lines_.As(dispatch), S_OK);
    com::Bstr name("Add");
    // Points into the buffer owned by name, which therefore has to live until the lookup is done.
    LPOLESTR names[] = {name.get()};
    DISPID add = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, 0, &add), S_OK);
    com::ComPtr<IDispatch> connection;
    ASSERT_EQ(connection_.As(connection), S_OK);
    // Automation takes the last parameter first: args[4] is the receipt number, args[3] the good,
    // args[2] the quantity, args[1] the price and args[0] the connection.
    com::Variant args[5];  // in reverse order
    args[0].vt = VT_DISPATCH;
    // Detach hands over the reference without releasing it; keeping it in both places would
    // release it twice.
    args[0].pdispVal = connection.Detach();  // the variant owns it now
    args[1] = com::Variant::FromCy(TenThousandths(10000));
    // Fits the 32-bit variant but exceeds 32767, the largest 16-bit value.
    args[2] = com::Variant::FromI4(40000);
    args[3] = com::Variant::FromUtf8("Cola");
    args[4] = com::Variant::FromI4(1);
    DISPPARAMS params{args, nullptr, 5, 0};
    com::Variant result;
    // 99 is no valid index into five arguments, so the 2 must come from Invoke.
    UINT badArgument = 99;
    // A number out of range is reported as a type mismatch, together with the argument's index in
    // the array.
    EXPECT_EQ(dispatch->Invoke(add, GUID_NULL, 0, DISPATCH_METHOD, &params, result.Out(), nullptr,
                               &badArgument),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(badArgument, 2u);  // the quantity
    EXPECT_TRUE(Select("SELECT * FROM ComTab_StockItem").empty());

    // The lowest 16-bit value is still accepted. Only this slot changes; params still points at
    // the array, and args[0] still holds the connection.
    args[2] = com::Variant::FromI4(-32768);
    EXPECT_EQ(dispatch->Invoke(add, GUID_NULL, 0, DISPATCH_METHOD, &params, result.Out(), nullptr,
                               nullptr),
              S_OK);
    EXPECT_EQ(Select("SELECT Quantity FROM ComTab_StockItem")[0]["Quantity"], "-32768");
}

TEST_F(StockOTest, FailedReadsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    dbtest::ExpectFailedRecordsets({
        {"ListByQuery",
         [&](_Recordset** rs) {
             return receipts_->ListByQuery(0, 0.0, 0.0, Text(""), Text(""), Text(""), closed, rs);
         },
         true},
        {"ListByQuery by number",
         [&](_Recordset** rs) {
             // A number takes the key-query path inside ListByQuery, which has to keep the same
             // promise on failure as the filtered path above.
             return receipts_->ListByQuery(5, 0.0, 0.0, Text(""), Text(""), Text(""), closed, rs);
         },
         true},
        {"ListByStockID", [&](_Recordset** rs) { return lines_->ListByStockID(1, closed, rs); },
         false},
    });
    // The amount must still be 77 afterwards: a failed call writes no total, unlike a receipt
    // without lines, which gives 0.
    CY total = TenThousandths(77);
    EXPECT_TRUE(FAILED(lines_->GetTotalMoneyByStockID(1, closed, &total)));
    EXPECT_EQ(total.int64, 77);
}

}  // namespace
