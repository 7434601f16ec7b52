// The two stored-value journals: their conditions in order, the -1 that leaves out the two
// marks while 0 is a real filter, the settlement mark, and the consumption per member.
#include "KinneryTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Each test drives both journals over the fixture's connection_. Sell and Pay insert rows and hand
// back the HRESULT, so the test decides whether a failure ends it. Sales and Payments run the
// filtered list and return its rows, and the sum, mark, duty and delete calls go straight to the
// two interfaces.
class MemberRsvJournalTest : public KinneryTest {
protected:
    MemberRsvJournalTest()
        : sales_(Create<Idb_MemberRsvSaleM>(CLSID_db_MemberRsvSaleM)),
          payments_(Create<Idb_MemberRsvConsumeM>(CLSID_db_MemberRsvConsumeM)) {}

    // Money is given in ten-thousandths, the unit of CY, so 100000 is stored as 10 and 3000 as
    // 0.3. Both marks default to 0, which is a stored value like any other and is matched by a
    // filter of 0.
    HRESULT Sell(const char* member, DATE when, std::int64_t money, short event, long duty,
                 short settlement = 0, long flag = 0) {
        return sales_->Add(Text(member), when, TenThousandths(money), event, duty, Text("Harbour"),
                           settlement, flag, connection_.get());
    }
    HRESULT Pay(const char* member, DATE when, std::int64_t money, long duty, short settlement = 0,
                long flag = 0, const char* pub = "Harbour") {
        return payments_->Add(Text(member), when, TenThousandths(money), duty, Text(pub),
                              settlement, flag, connection_.get());
    }
    // The title is passed as empty text and so never narrows the list. A failed call is recorded
    // by EXPECT_EQ without leaving the helper, because ASSERT_EQ cannot be used in a function that
    // returns a value.
    std::vector<dbtest::Row> Sales(const char* member, DATE begin, DATE end, short event, long duty,
                                   short settlement, long flag) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(sales_->ListByQuery(Text(member), begin, end, event, duty, Text(""), settlement,
                                      flag, connection_.get(), rows.Out()),
                  S_OK);
        return dbtest::ReadRows(rows.get());
    }
    // Duty and title are fixed at 0 and empty text, which leave both conditions out. Only member,
    // period and the two marks can narrow the result.
    std::vector<dbtest::Row> Payments(const char* member, DATE begin, DATE end, short settlement,
                                      long flag) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(payments_->ListByQuery(Text(member), begin, end, 0, Text(""), settlement, flag,
                                         connection_.get(), rows.Out()),
                  S_OK);
        return dbtest::ReadRows(rows.get());
    }

    com::ComPtr<Idb_MemberRsvSaleM> sales_;
    com::ComPtr<Idb_MemberRsvConsumeM> payments_;
};

// Each case holds a label, a call, the SQL expected from it and the expected parameters. The
// parameters are checked in order as well as by name, since each ? is filled by position: a
// swapped pair would filter on the wrong columns. Their names follow the arguments, not the
// columns, so BeginTm and EndTm both appear against EventTm.
TEST_F(MemberRsvJournalTest, ConditionsFollowTheArgumentOrderWithMinusOneLeavingOutTheMarks) {
    auto sale = [this](const char* member, DATE begin, DATE end, short event, long duty,
                       const char* pub, short settlement, long flag) {
        // The call is made later, inside ExpectQueries, when the outer lambda's arguments are
        // gone. They are therefore captured by value. For the texts only the pointer is copied,
        // which is enough because the cases pass literals or nullptr.
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return sales_->ListByQuery(Text(member), begin, end, event, duty, Text(pub), settlement,
                                       flag, connection_.get(), rows.Out());
        };
    };
    // The sum takes the same conditions as the list. This builder varies only member, event and
    // settlement, and holds the flag at -1 so that it stays out of the SQL.
    auto saleSum = [this](const char* member, short event, short settlement) {
        return [=, this] {
            CY total;
            return sales_->GetSumMoneyByQuery(Text(member), 0.0, 0.0, event, 0, Text(""),
                                              settlement, -1, connection_.get(), &total);
        };
    };
    auto pay = [this](const char* member, DATE begin, long duty, const char* pub, short settlement,
                      long flag) {
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return payments_->ListByQuery(Text(member), begin, 0.0, duty, Text(pub), settlement,
                                          flag, connection_.get(), rows.Out());
        };
    };
    auto paySum = [this](const char* member, long flag) {
        return [=, this] {
            CY total;
            return payments_->GetSumMoneyByQuery(Text(member), 0.0, 0.0, 0, Text(""), -1, flag,
                                                 connection_.get(), &total);
        };
    };
    // The grouped query has no member argument, since the member is what it groups by.
    auto perMember = [this](DATE begin, DATE end, long duty, short settlement, long flag) {
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return payments_->ListConsumeDESMember(begin, end, duty, Text(""), settlement, flag,
                                                   connection_.get(), rows.Out());
        };
    };
    const std::string sales = "SELECT * FROM MemTab_RsvSale";
    const std::string payments = "SELECT * FROM MemTab_RsvConsume";
    const std::string grouped =
        "SELECT MemberID, Count(*) AS ConsumeCount, Sum(AddMoney) AS "
        "TotalMoney FROM MemTab_RsvConsume";
    // Dates, event and duty are left out at 0, texts when empty or nullptr, and the marks at -1.
    // So the zero mark case, with 0 in all of the numbers, yields only Settlement and Flag. With
    // no condition the WHERE itself must vanish, and in the grouped query the conditions must come
    // before GROUP BY.
    dbtest::ExpectQueries({
        {"sales, nothing given", sale("", 0.0, 0.0, 0, 0, nullptr, -1, -1), sales, {}},
        {"sales by member and kind",
         sale("M001", 0.0, 0.0, 2, 0, "", -1, -1),
         sales + " WHERE MemberID = ? AND Event = ?",
         {"MemberID:8:12", "Event:2:2"}},
        {"sales, every condition",
         sale("M001", 1.0, 2.0, 3, 9, "Harbour", 1, 4),
         sales + " WHERE MemberID = ? AND EventTm >= ? AND EventTm <= ? AND Event = ? AND "
                 "DutyID = ? AND PubTitle = ? AND Settlement = ? AND Flag = ?",
         {"MemberID:8:12", "BeginTm:7:8", "EndTm:7:8", "Event:2:2", "DutyID:3:4", "PubTitle:8:30",
          "Settlement:2:2", "Flag:3:4"}},
        {"sales, a zero mark is a filter",
         sale("", 0.0, 0.0, 0, 0, "", 0, 0),
         sales + " WHERE Settlement = ? AND Flag = ?",
         {"Settlement:2:2", "Flag:3:4"}},
        {"sales total",
         saleSum("M001", 1, 0),
         "SELECT SUM(AddMoney) AS TotalMoney FROM MemTab_RsvSale WHERE MemberID = ? AND "
         "Event = ? AND Settlement = ?",
         {"MemberID:8:12", "Event:2:2", "Settlement:2:2"}},
        {"payments, nothing given", pay(nullptr, 0.0, 0, "", -1, -1), payments, {}},
        {"payments, the second and the fourth",
         pay("", 5.0, 0, "Harbour", -1, -1),
         payments + " WHERE EventTm >= ? AND PubTitle = ?",
         {"BeginTm:7:8", "PubTitle:8:30"}},
        {"payments, duty and flag",
         pay("", 0.0, 17, "", -1, 0),
         payments + " WHERE DutyID = ? AND Flag = ?",
         {"DutyID:3:4", "Flag:3:4"}},
        {"payments total",
         paySum("M001", 2),
         "SELECT SUM(AddMoney) AS TotalMoney FROM MemTab_RsvConsume WHERE MemberID = ? AND "
         "Flag = ?",
         {"MemberID:8:12", "Flag:3:4"}},
        {"per member, nothing given",
         perMember(0.0, 0.0, 0, -1, -1),
         grouped + " GROUP BY MemberID",
         {}},
        {"per member, one duty",
         perMember(0.0, 0.0, 12, -1, -1),
         grouped + " WHERE DutyID = ? GROUP BY MemberID",
         {"DutyID:3:4"}},
        {"per member, period and marks",
         perMember(1.0, 2.0, 0, 0, 0),
         grouped + " WHERE EventTm >= ? AND EventTm <= ? AND Settlement = ? AND Flag = ? GROUP BY "
                   "MemberID",
         {"BeginTm:7:8", "EndTm:7:8", "Settlement:2:2", "Flag:3:4"}},
    });
}

// The three sales carry settlement 0, 1, 0 and flag 0, 0, 5, so each mark splits them differently.
// Filtering on settlement 0 finds the first and third, on flag 0 the first and second, and -1 for
// both finds all three.
TEST_F(MemberRsvJournalTest, ZeroMarkSelectsItsRowsWhileMinusOneSelectsAll) {
    ASSERT_EQ(Sell("M001", 45000.0, 100000, 1, 7, 0, 0), S_OK);
    ASSERT_EQ(Sell("M001", 45001.0, 50000, 2, 7, 1, 0), S_OK);
    ASSERT_EQ(Sell("M002", 45002.0, 20000, 2, 8, 0, 5), S_OK);

    EXPECT_EQ(Sales("", 0.0, 0.0, 0, 0, -1, -1).size(), 3u);
    EXPECT_EQ(Sales("", 0.0, 0.0, 0, 0, 0, -1).size(), 2u);
    EXPECT_EQ(Sales("", 0.0, 0.0, 0, 0, 1, -1).size(), 1u);
    EXPECT_EQ(Sales("", 0.0, 0.0, 0, 0, -1, 0).size(), 2u);
    EXPECT_EQ(Sales("", 0.0, 0.0, 0, 0, -1, 5).size(), 1u);
    EXPECT_EQ(Sales("M001", 0.0, 0.0, 2, 0, -1, -1).size(), 1u);
    // Both bounds are inclusive. From 45001 on, the second and third sales match; up to 45001 with
    // duty 7, the first and second do. An exclusive bound would lose the sale at exactly 45001 in
    // either case.
    EXPECT_EQ(Sales("", 45001.0, 0.0, 0, 0, -1, -1).size(), 2u);
    EXPECT_EQ(Sales("", 0.0, 45001.0, 0, 7, -1, -1).size(), 2u);

    // Event 2 matches 50000 and 20000, which gives 70000. For the unknown member the SQL sum over
    // no rows is NULL, yet the method must succeed and write 0 over the earlier total.
    CY total = TenThousandths(1);
    ASSERT_EQ(sales_->GetSumMoneyByQuery(Text(""), 0.0, 0.0, 2, 0, Text(""), -1, -1,
                                         connection_.get(), &total),
              S_OK);
    EXPECT_EQ(total.int64, 70000);
    ASSERT_EQ(sales_->GetSumMoneyByQuery(Text("M404"), 0.0, 0.0, 0, 0, Text(""), -1, -1,
                                         connection_.get(), &total),
              S_OK);
    EXPECT_EQ(total.int64, 0);
}

// Flag starts at 9 and the two journals receive different marks, 1 and 2. A write that touched
// Flag or the money, or that reached the other table, would show in the rows compared at the end.
TEST_F(MemberRsvJournalTest, SetSettlementWritesOnlyTheSettlementMark) {
    ASSERT_EQ(Sell("M001", 45000.0, 100000, 1, 7, 0, 9), S_OK);
    ASSERT_EQ(Pay("M001", 45000.5, 3000, 7, 0, 9), S_OK);
    // The key is assigned on insert and Add does not return it, so it is read back. Row 0 is the
    // right one because each table holds a single row here.
    const std::string saleID = Select("SELECT ID FROM MemTab_RsvSale")[0]["ID"];
    const std::string payID = Select("SELECT ID FROM MemTab_RsvConsume")[0]["ID"];

    ASSERT_EQ(sales_->SetSettlement(std::stol(saleID), 1, connection_.get()), S_OK);
    ASSERT_EQ(payments_->SetSettlement(std::stol(payID), 2, connection_.get()), S_OK);
    // An ID that matches no row still gives S_OK, so a caller cannot learn from the result whether
    // a mark was written.
    EXPECT_EQ(sales_->SetSettlement(987654, 1, connection_.get()), S_OK);
    EXPECT_EQ(payments_->SetSettlement(987654, 1, connection_.get()), S_OK);

    auto sale = Select("SELECT Settlement, Flag, AddMoney FROM MemTab_RsvSale");
    auto pay = Select("SELECT Settlement, Flag, AddMoney FROM MemTab_RsvConsume");
    EXPECT_EQ(sale[0], (dbtest::Row{{"Settlement", "1"}, {"Flag", "9"}, {"AddMoney", "10"}}));
    EXPECT_EQ(pay[0], (dbtest::Row{{"Settlement", "2"}, {"Flag", "9"}, {"AddMoney", "0.3"}}));
}

// Three payments belong to M001 and one to M002, spread over duties 7 and 8, with only the last
// one settled. That way duty and settlement each change the groups in their own way.
TEST_F(MemberRsvJournalTest, ConsumptionPerMemberCountsAndSumsTheMatchingPayments) {
    ASSERT_EQ(Pay("M001", 45000.0, 10000, 7), S_OK);
    ASSERT_EQ(Pay("M001", 45000.5, 2500, 7), S_OK);
    ASSERT_EQ(Pay("M002", 45000.7, 4000, 8), S_OK);
    ASSERT_EQ(Pay("M001", 45001.0, 1000, 8, 1), S_OK);

    auto perMember = [this](long duty, short settlement) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(payments_->ListConsumeDESMember(0.0, 0.0, duty, Text(""), settlement, -1,
                                                  connection_.get(), rows.Out()),
                  S_OK);
        // The query has no ORDER BY, so the rows are keyed by member and the comparison does not
        // depend on the order of the groups.
        std::map<std::string, std::string> summary;
        for (auto& row : dbtest::ReadRows(rows.get()))
            summary[row["MemberID"]] = row["ConsumeCount"] + " / " + row["TotalMoney"];
        return summary;
    };
    using Summary = std::map<std::string, std::string>;
    // M001 adds up 10000, 2500 and 1000 to 13500, shown as 1.35. Duty 7 drops the last payment and
    // leaves 1.25. Duty 8 with settlement 0 drops M001 altogether, as its only payment there is
    // settled. A duty without payments gives no groups, not a row of zeros.
    EXPECT_EQ(perMember(0, -1), (Summary{{"M001", "3 / 1.35"}, {"M002", "1 / 0.4"}}));
    EXPECT_EQ(perMember(7, -1), (Summary{{"M001", "2 / 1.25"}}));
    EXPECT_EQ(perMember(8, 0), (Summary{{"M002", "1 / 0.4"}}));
    EXPECT_TRUE(perMember(99, -1).empty());

    EXPECT_EQ(Payments("M001", 0.0, 0.0, -1, -1).size(), 3u);
    // The bounds fall exactly on two payments, at 45000.5 and 45000.7, and both must be found.
    EXPECT_EQ(Payments("", 45000.5, 45000.7, -1, -1).size(), 2u);
    EXPECT_EQ(Payments("", 0.0, 0.0, 1, -1).size(), 1u);
}

// Duty 8 has a sale but no payment, so an empty payment list shows that the lookup stays in its
// own table.
TEST_F(MemberRsvJournalTest, ListByDutyIDAndRemoveWorkOnTheirOwnJournal) {
    ASSERT_EQ(Sell("M001", 45000.0, 100000, 1, 7), S_OK);
    ASSERT_EQ(Sell("M002", 45000.0, 100000, 1, 8), S_OK);
    ASSERT_EQ(Pay("M001", 45000.5, 3000, 7), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(sales_->ListByDutyID(7, connection_.get(), rows.Out()), S_OK);
    auto sold = dbtest::ReadRows(rows.get());
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0]["MemberID"], "M001");
    ASSERT_EQ(payments_->ListByDutyID(8, connection_.get(), rows.Out()), S_OK);
    EXPECT_TRUE(dbtest::ReadRows(rows.get()).empty());

    // Removing the sale takes the sales from two rows to one and must leave the payment alone.
    // Removing an unknown ID succeeds and deletes nothing.
    ASSERT_EQ(sales_->Remove(std::stol(sold[0]["ID"]), connection_.get()), S_OK);
    EXPECT_EQ(Select("SELECT * FROM MemTab_RsvSale").size(), 1u);
    EXPECT_EQ(Select("SELECT * FROM MemTab_RsvConsume").size(), 1u);
    EXPECT_EQ(payments_->Remove(987654, connection_.get()), S_OK);
    EXPECT_EQ(Select("SELECT * FROM MemTab_RsvConsume").size(), 1u);
}

// The connection is closed first so that every call below fails. The final flag of each case is
// true for the lists built from optional conditions and false for ListByDutyID, so the two kinds
// are held to different expectations for their output.
TEST_F(MemberRsvJournalTest, FailedCallsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    dbtest::ExpectFailedRecordsets({
        {"sales ListByQuery",
         [&](_Recordset** rs) {
             return sales_->ListByQuery(Text(""), 0.0, 0.0, 0, 0, Text(""), -1, -1, closed, rs);
         },
         true},
        {"sales ListByDutyID", [&](_Recordset** rs) { return sales_->ListByDutyID(1, closed, rs); },
         false},
        {"payments ListByQuery",
         [&](_Recordset** rs) {
             return payments_->ListByQuery(Text(""), 0.0, 0.0, 0, Text(""), -1, -1, closed, rs);
         },
         true},
        {"payments ListByDutyID",
         [&](_Recordset** rs) { return payments_->ListByDutyID(1, closed, rs); }, false},
        {"ListConsumeDESMember",
         [&](_Recordset** rs) {
             return payments_->ListConsumeDESMember(0.0, 0.0, 0, Text(""), -1, -1, closed, rs);
         },
         true},
    });
    // The total is preset to 77 to show that a failed sum leaves it untouched. That differs from a
    // successful sum over no rows, which writes 0.
    CY total = TenThousandths(77);
    EXPECT_TRUE(FAILED(
        payments_->GetSumMoneyByQuery(Text(""), 0.0, 0.0, 0, Text(""), -1, -1, closed, &total)));
    EXPECT_EQ(total.int64, 77);
}

}  // namespace
