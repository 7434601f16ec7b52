// Stock-takings and their lines: the query whose number is only its first condition, the
// largest number in use, and lines that keep their good and stock-taking.
#include "WharfelTest.h"

namespace {

using dbtest::Text;

// Exercises stock-takings and their lines through the COM interfaces, on the connection that the
// base fixture supplies. Query tests first compare the statement text and bound parameters, then
// run the same method on stored rows to see which numbers come back. Select reads the tables
// directly, so what a write stored is checked without relying on the interface's own reads. The
// failure test closes the shared connection first and then expects the reads to fail.
class CheckOTest : public WharfelTest {
protected:
    CheckOTest()
        : checks_(Create<Idb_CheckO>(CLSID_db_CheckO)),
          lines_(Create<Idb_CheckItemO>(CLSID_db_CheckItemO)) {}

    // Zero, 0.0 and an empty or null principal each mean that the filter is not given. The numbers
    // are sorted because the query has no ORDER BY, so expectations must not depend on row order.
    std::vector<long> Checks(long id, DATE begin, DATE end, const char* principal) {
        com::ComPtr<_Recordset> rows;
        EXPECT_EQ(
            checks_->ListByQuery(id, begin, end, Text(principal), connection_.get(), rows.Out()),
            S_OK);
        std::vector<long> ids;
        for (auto& row : dbtest::ReadRows(rows.get())) ids.push_back(std::stol(row["CheckID"]));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    com::ComPtr<Idb_CheckO> checks_;
    com::ComPtr<Idb_CheckItemO> lines_;
};

TEST_F(CheckOTest, NumberIsOneConditionAmongTheOthers) {
    auto query = [this](long id, DATE begin, DATE end, const char* principal) {
        // Copies the arguments, since the returned call runs after the outer lambda has ended and
        // references to its parameters would dangle.
        return [=, this] {
            com::ComPtr<_Recordset> rows;
            return checks_->ListByQuery(id, begin, end, Text(principal), connection_.get(),
                                        rows.Out());
        };
    };
    const std::string base = "SELECT * FROM ComTab_Check";
    // Each entry holds a label, the call, the expected SQL and the parameters in the order of the
    // question marks. Number 4 with dates 1.0 and 2.0 and an empty principal gives three
    // conditions and three parameters.
    dbtest::ExpectQueries({
        {"nothing given", query(0, 0.0, 0.0, nullptr), base, {}},
        {"number and period",
         query(4, 1.0, 2.0, ""),
         base + " WHERE CheckID = ? AND CheckDate >= ? AND CheckDate <= ?",
         {"CheckID:3:4", "BeginDate:7:8", "EndDate:7:8"}},
        {"a person alone starts with WHERE",
         query(0, 0.0, 0.0, "Li"),
         base + " WHERE Principal = ?",
         {"Principal:8:30"}},
        {"every filter",
         query(4, 1.0, 2.0, "Li"),
         base + " WHERE CheckID = ? AND CheckDate >= ? AND CheckDate <= ? AND Principal = ?",
         {"CheckID:3:4", "BeginDate:7:8", "EndDate:7:8", "Principal:8:30"}},
    });

    ASSERT_EQ(checks_->Add(1, 45000.5, Text("Li"), Text(""), connection_.get()), S_OK);
    ASSERT_EQ(checks_->Add(2, 45010.5, Text("Wang"), Text("month end"), connection_.get()), S_OK);
    // Stock-taking 1 exists, but its date 45000.5 lies before 45005.0; the number does not
    // override the period.
    EXPECT_TRUE(Checks(1, 45005.0, 45020.0, "").empty());
    EXPECT_EQ(Checks(2, 45005.0, 45020.0, ""), std::vector<long>{2});
    EXPECT_EQ(Checks(0, 0.0, 0.0, ""), (std::vector<long>{1, 2}));
    // The end bound is inclusive: 45000.5 itself is kept and 45010.5 is left out.
    EXPECT_EQ(Checks(0, 0.0, 45000.5, ""), std::vector<long>{1});
    EXPECT_TRUE(Checks(1, 0.0, 0.0, "Wang").empty());
}

TEST_F(CheckOTest, MaxIDIsZeroForAnEmptyTableAndTheLargestNumberOtherwise) {
    // Starts at -1 so that the 0 can only have been written by the call.
    LONG id = -1;
    ASSERT_EQ(checks_->GetMaxID(connection_.get(), &id), S_OK);
    EXPECT_EQ(id, 0);
    // With 5 and 11 a comparison as text would pick 5, and a row count would give 2.
    ASSERT_EQ(checks_->Add(5, 45000.0, Text("Li"), Text(""), connection_.get()), S_OK);
    ASSERT_EQ(checks_->Add(11, 45000.0, Text("Li"), Text(""), connection_.get()), S_OK);
    ASSERT_EQ(checks_->GetMaxID(connection_.get(), &id), S_OK);
    EXPECT_EQ(id, 11);
}

TEST_F(CheckOTest, LinesTellSurplusFromShortageByTheResultAndKeepTheirGood) {
    _Connection* c = connection_.get();
    ASSERT_EQ(checks_->Add(1, 45000.0, Text("Li"), Text(""), c), S_OK);
    ASSERT_EQ(lines_->Add(1, Text("Cola"), VARIANT_TRUE, 2, c), S_OK);
    ASSERT_EQ(lines_->Add(1, Text("Tea"), VARIANT_FALSE, 3, c), S_OK);
    // Stock-taking 2 has no row of its own, yet its line is accepted; it must stay out of the list
    // for number 1.
    ASSERT_EQ(lines_->Add(2, Text("Tea"), VARIANT_FALSE, 1, c), S_OK);
    com::ComPtr<_Recordset> rows;
    ASSERT_EQ(lines_->ListByCheckID(1, c, rows.Out()), S_OK);
    // Keyed by good, so the checks don't depend on the order in which the lines are returned.
    std::map<std::string, dbtest::Row> byGood;
    for (auto& row : dbtest::ReadRows(rows.get())) byGood[row["CommodityName"]] = row;
    ASSERT_EQ(byGood.size(), 2u);
    EXPECT_EQ(byGood["Cola"]["CheckResult"], "True");
    EXPECT_EQ(byGood["Tea"]["CheckResult"], "False");
    EXPECT_EQ(byGood["Tea"]["Quantity"], "3");

    // The row's own ID selects the line, and only result and quantity are passed.
    ASSERT_EQ(lines_->Update(std::stol(byGood["Tea"]["ID"]), VARIANT_TRUE, 5, c), S_OK);
    // An ID without a row still succeeds, so S_OK does not prove that a line was changed.
    EXPECT_EQ(lines_->Update(987654, VARIANT_TRUE, 5, c), S_OK);
    auto tea = Select(
        "SELECT CheckID, CommodityName, CheckResult, Quantity FROM "
        "ComTab_CheckItem WHERE ID = " +
        byGood["Tea"]["ID"]);
    EXPECT_EQ(tea[0], (dbtest::Row{{"CheckID", "1"},
                                   {"CommodityName", "Tea"},
                                   {"CheckResult", "True"},
                                   {"Quantity", "5"}}));

    // The stock-taking goes alone; its lines stay until removed one by one.
    ASSERT_EQ(checks_->Remove(1, c), S_OK);
    // Two lines of stock-taking 1 and one of stock-taking 2.
    EXPECT_EQ(Select("SELECT * FROM ComTab_CheckItem").size(), 3u);
    ASSERT_EQ(lines_->Remove(std::stol(byGood["Cola"]["ID"]), c), S_OK);
    EXPECT_EQ(Select("SELECT * FROM ComTab_CheckItem").size(), 2u);
}

TEST_F(CheckOTest, FailedReadsLeaveTheOutputsAsEachMethodPromises) {
    CloseConnection();
    _Connection* closed = connection_.get();
    dbtest::ExpectFailedRecordsets({
        {"ListByQuery",
         [&](_Recordset** rs) { return checks_->ListByQuery(0, 0.0, 0.0, Text(""), closed, rs); },
         true},
        {"ListByCheckID", [&](_Recordset** rs) { return lines_->ListByCheckID(1, closed, rs); },
         false},
    });
    // A failed read leaves 42 in place, whereas an empty table writes 0; a caller must test the
    // result before using the number.
    LONG kept = 42;
    EXPECT_TRUE(FAILED(checks_->GetMaxID(closed, &kept)));
    EXPECT_EQ(kept, 42);
}

}  // namespace
