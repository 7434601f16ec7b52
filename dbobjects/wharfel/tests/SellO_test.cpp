// The goods sold: the sales query's filters in order, a duty's total, and the reads by
// check-out and duty.
#include "WharfelTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Records sales from a struct of defaults, then checks how the sales query, the duty total and the
// keyed reads see them. A test names just the fields that matter to it, and designated
// initialisers must follow the order of declaration. Untouched fields describe one Cola at 3.0,
// sold in "Harbour" on duty 7. The fixture's Add turns the struct into the interface call, while
// Count and Total read the outcome back.
struct Sale {
    long checkOut = 0;
    const char* pub = "Harbour";
    long duty = 7;
    DATE dutyDate = 45000.0;
    const char* good = "Cola";
    std::int64_t price = 30000;
    short quantity = 1;
    short paymentMode = 1;
};

class SellOTest : public WharfelTest {
protected:
    SellOTest() : sales_(Create<Idb_SellO>(CLSID_db_SellO)) {}

    // The second date is 0.1 day, or 2 hours 24 minutes, after the duty date, so the two values
    // differ in every sale.
    HRESULT Add(const Sale& s) {
        return sales_->Add(s.checkOut, Text(s.pub), s.duty, s.dutyDate, s.dutyDate + 0.1,
                           Text(s.good), TenThousandths(s.price), s.quantity, s.paymentMode,
                           Text(""), connection_.get());
    }
    // Empty text, 0.0 and mode 0 leave a filter out, so a call can try one filter at a time.
    size_t Count(const char* pub, DATE begin, DATE end, const char* good, short mode) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(sales_->ListByQuery(Text(pub), begin, end, Text(good), mode, connection_.get(),
                                      rows.Out()),
                  S_OK);
        return dbtest::ReadRows(rows.get()).size();
    }
    // Starts at -1 so that a total of 0 must have come from the call.
    std::int64_t Total(long duty) {
        CY total = TenThousandths(-1);
        EXPECT_EQ(sales_->CalcTotalMoneyByDutyID(duty, connection_.get(), &total), S_OK);
        return total.int64;
    }

    com::ComPtr<Idb_SellO> sales_;
};

TEST_F(SellOTest, SalesQueryJoinsTheGivenFiltersInOrder) {
    auto query = [this](const char* pub, DATE begin, DATE end, const char* good, short mode) {
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return sales_->ListByQuery(Text(pub), begin, end, Text(good), mode, connection_.get(),
                                       rows.Out());
        };
    };
    const std::string base = "SELECT * FROM ComTab_Sell";
    // The first filter present brings WHERE and the later ones AND, whichever were skipped. With a
    // begin date and a good, the good's parameter comes second although it is the fourth filter.
    dbtest::ExpectQueries({
        {"nothing given", query(nullptr, 0.0, 0.0, "", 0), base, {}},
        {"an end date alone starts with WHERE",
         query("", 0.0, 45000.0, "", 0),
         base + " WHERE DutyDate <= ?",
         {"EndDutyDate:7:8"}},
        {"the second and the fourth",
         query("", 1.0, 0.0, "Cola", 0),
         base + " WHERE DutyDate >= ? AND CommodityName = ?",
         {"BeginDutyDate:7:8", "CommodityName:8:16"}},
        {"every filter",
         query("Harbour", 1.0, 2.0, "Cola", 3),
         base + " WHERE PubTitle = ? AND DutyDate >= ? AND DutyDate <= ? AND CommodityName = ? "
                "AND PaymentMode = ?",
         {"PubTitle:8:30", "BeginDutyDate:7:8", "EndDutyDate:7:8", "CommodityName:8:16",
          "PaymentMode:2:2"}},
    });
}

TEST_F(SellOTest, SalesAreFoundByFiltersCheckOutAndDutyAndTotalledPerDuty) {
    // Sets the price aside, so the default 30000 applies: 2 x 30000 = 60000 for this sale.
    ASSERT_EQ(Add({.checkOut = 100, .quantity = 2, .paymentMode = 3}), S_OK);
    ASSERT_EQ(Add({.checkOut = 100, .good = "Tea", .price = 15000, .quantity = 3}), S_OK);
    ASSERT_EQ(Add({.pub = "North", .duty = 8, .dutyDate = 45001.5, .paymentMode = 2}), S_OK);

    EXPECT_EQ(Count("", 0.0, 0.0, "", 0), 3u);
    EXPECT_EQ(Count("Harbour", 0.0, 0.0, "", 0), 2u);
    // The begin bound is inclusive and finds the sale at exactly 45001.5.
    EXPECT_EQ(Count("", 45001.5, 0.0, "", 0), 1u);
    // Tea fails the name, and the Cola at 45001.5 lies after the end date; the remaining Cola
    // matches in spite of the lower case.
    EXPECT_EQ(Count("", 0.0, 45001.0, "cola", 0), 1u);
    EXPECT_EQ(Count("", 0.0, 0.0, "", 2), 1u);

    // 2 x 30000 + 3 x 15000 = 105000 ten-thousandths, or 10.5.
    EXPECT_EQ(Total(7), 105000);
    EXPECT_EQ(Total(8), 30000);
    // A duty without sales totals 0 and is not an error.
    EXPECT_EQ(Total(99), 0);

    com::ComPtr<_Recordset> rows;
    // The sale in "North" kept check-out 0, so only the two with 100 are found.
    ASSERT_EQ(sales_->GetByCheckOutID(100, connection_.get(), rows.Out()), S_OK);
    auto checkedOut = dbtest::ReadRows(rows.get());
    EXPECT_EQ(checkedOut.size(), 2u);
    ASSERT_EQ(sales_->ListByDutyID(8, connection_.get(), rows.Out()), S_OK);
    auto duty = dbtest::ReadRows(rows.get());
    ASSERT_EQ(duty.size(), 1u);
    EXPECT_EQ(duty[0]["PubTitle"], "North");
    EXPECT_EQ(duty[0]["PaymentMode"], "2");
    EXPECT_EQ(duty[0]["UnitPriceAfterDiscount"], "3");

    ASSERT_EQ(sales_->Remove(std::stol(duty[0]["ID"]), connection_.get()), S_OK);
    // Removing an unknown ID succeeds; the count below falls from three to two through the first
    // removal alone.
    EXPECT_EQ(sales_->Remove(987654, connection_.get()), S_OK);
    EXPECT_EQ(Count("", 0.0, 0.0, "", 0), 2u);
}

TEST_F(SellOTest, BadValuesAreRefusedAndStoreNothing) {
    // The title is bound with a width of 30 and the good's name with 16. Longer text fails the
    // call instead of being cut.
    EXPECT_EQ(Add({.pub = "A café name that is much longer than thirty"}), DB_E_DATAOVERFLOW);
    EXPECT_EQ(Add({.good = "Seventeen letters"}), DB_E_DATAOVERFLOW);
    EXPECT_EQ(Count("", 0.0, 0.0, "", 0), 0u);
}

TEST_F(SellOTest, FailedReadsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    dbtest::ExpectFailedRecordsets({
        {"ListByQuery",
         [&](_Recordset** rs) {
             return sales_->ListByQuery(Text(""), 0.0, 0.0, Text(""), 0, closed, rs);
         },
         true},
        {"GetByCheckOutID", [&](_Recordset** rs) { return sales_->GetByCheckOutID(1, closed, rs); },
         false},
        {"ListByDutyID", [&](_Recordset** rs) { return sales_->ListByDutyID(1, closed, rs); },
         false},
    });
    // An arbitrary amount that must survive the failed call, so that a failure is not mistaken for
    // a total of 0.
    CY total = TenThousandths(77);
    EXPECT_TRUE(FAILED(sales_->CalcTotalMoneyByDutyID(1, closed, &total)));
    EXPECT_EQ(total.int64, 77);
}

}  // namespace
