// The archive and the shift-data file keep a duty's records together; the live Business.mdb
// deletes and renumbers one row at a time.
#include <gtest/gtest.h>

#include "database/database.h"
#include "test_support.h"

namespace database {
namespace {

using test::NewFile;
using test::Sqlite;
using test::TempFolder;

// The tables that carry DutyID, besides the duty itself.
const char* const kDutyTables[] = {
    "BusTab_User",  "BusTab_BadDebts",   "BusTab_CashIncome",
    "BusTab_Event", "BusTab_RsvIncome",  "BusTab_StafferUse",
    "ComTab_Sell",  "MemTab_RsvConsume", "MemTab_RsvSale",
};

// Duties 100 and 200, each with one check-out (1001, 2001) and its machine period, a row in
// every other table, and a desk sale without a check-out (number 0).
void AddDuty(Sqlite& db, int duty, int checkOut, bool allTables) {
    // Builds one script and runs it in a single call. The machine period row gets no DutyID; its
    // check-out number is its only tie to the duty, so the tests have to look for it by that
    // number.
    std::string d = std::to_string(duty), c = std::to_string(checkOut);
    std::string sql = "INSERT INTO BusTab_Duty(DutyID, PubTitle, FactCashOnHand) VALUES(" + d +
                      ", 'Lakeside', 0);"
                      "INSERT INTO BusTab_User(CheckOutID, DutyID, UserID) VALUES(" +
                      c + ", " + d +
                      ", '001');"
                      "INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm) VALUES(" +
                      c +
                      ", 1, 2);"
                      "INSERT INTO BusTab_BadDebts(DutyID) VALUES(" +
                      d +
                      ");"
                      "INSERT INTO BusTab_CashIncome(DutyID, ResultMoney) VALUES(" +
                      d +
                      ", 10000);"
                      "INSERT INTO BusTab_Event(DutyID, EventName) VALUES(" +
                      d +
                      ", '启动服务版');"
                      "INSERT INTO BusTab_RsvIncome(DutyID) VALUES(" +
                      d +
                      ");"
                      "INSERT INTO BusTab_StafferUse(DutyID) VALUES(" +
                      d + ");";
    // The live Business test passes false here, and its loop likewise skips the tables whose names
    // do not begin with BusTab_.
    if (allTables) {
        // Two sales for each duty, one under the check-out and one under number 0. This is why
        // ComTab_Sell counts 2 in kOneDuty where the other tables count 1.
        sql += "INSERT INTO ComTab_Sell(DutyID, CheckOutID) VALUES(" + d + ", " + c +
               ");"
               "INSERT INTO ComTab_Sell(DutyID, CheckOutID) VALUES(" +
               d +
               ", 0);"
               "INSERT INTO MemTab_RsvConsume(DutyID) VALUES(" +
               d +
               ");"
               "INSERT INTO MemTab_RsvSale(DutyID) VALUES(" +
               d + ");";
    }
    // A failed ASSERT leaves only this helper, not its caller. When the call came from SetUp,
    // GoogleTest then skips the test body.
    ASSERT_TRUE(db.Run(sql)) << db.Error();
}

// The condition goes into the WHERE clause as it stands, so "1" counts the whole table.
long long Count(Sqlite& db, const std::string& table, const std::string& condition) {
    return db.Number("SELECT count(*) FROM " + table + " WHERE " + condition);
}

// Each test runs once for the archive and once for the shift-data file, on a new file that holds
// both duties. Duty 200 is there to show that a change to duty 100 stays within duty 100.
class ArchiveCascade : public ::testing::TestWithParam<DatabaseKind> {
protected:
    void SetUp() override {
        db_ = std::make_unique<Sqlite>(NewFile(folder_, GetParam()));
        AddDuty(*db_, 100, 1001, true);
        AddDuty(*db_, 200, 2001, true);
    }
    // Rows of a duty in every table, the duty's own row and its machine periods included.
    std::vector<long long> RowsOf(int duty, int checkOut) {
        // The order is fixed and the expected vectors rely on it: index 0 is the duty, 1 to 9
        // follow kDutyTables, 10 is the machine periods. A table added to kDutyTables needs a new
        // entry in kOneDuty and a longer kNothing.
        std::vector<long long> counts{
            Count(*db_, "BusTab_Duty", "DutyID = " + std::to_string(duty))};
        for (const char* table : kDutyTables)
            counts.push_back(Count(*db_, table, "DutyID = " + std::to_string(duty)));
        counts.push_back(
            Count(*db_, "BusTab_UseHistory", "CheckOutID = " + std::to_string(checkOut)));
        return counts;
    }
    // Declared before db_ so that it is destroyed after it: the connection closes before the
    // folder goes.
    TempFolder folder_;
    std::unique_ptr<Sqlite> db_;
};

const std::vector<long long> kOneDuty = {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1};
const std::vector<long long> kNothing(11, 0);

TEST_P(ArchiveCascade, DeletingADutyDeletesEveryRecordOfItAndNoOther) {
    ASSERT_TRUE(db_->Run("DELETE FROM BusTab_Duty WHERE DutyID = 100")) << db_->Error();
    EXPECT_EQ(RowsOf(100, 1001), kNothing);
    EXPECT_EQ(RowsOf(200, 2001), kOneDuty);
}

TEST_P(ArchiveCascade, RenumberingADutyCarriesTheNumberToEveryRecordOfIt) {
    ASSERT_TRUE(db_->Run("UPDATE BusTab_Duty SET DutyID = 300 WHERE DutyID = 100")) << db_->Error();
    // Only the duty's own row is checked under the old number. The whole vector could not be
    // kNothing, because check-out 1001 keeps its number and its period still counts 1.
    EXPECT_EQ(RowsOf(100, 1001)[0], 0);
    EXPECT_EQ(RowsOf(300, 1001), kOneDuty);
    EXPECT_EQ(RowsOf(200, 2001), kOneDuty);
}

TEST_P(ArchiveCascade, RenumberingACheckOutCarriesItsPeriodsAndSalesButNotDeskSales) {
    // A desk sale of another duty that happens to carry the same number stays as it is.
    ASSERT_TRUE(db_->Run("INSERT INTO ComTab_Sell(DutyID, CheckOutID) VALUES(200, 1001)"));
    ASSERT_TRUE(db_->Run("UPDATE BusTab_User SET CheckOutID = 1500 WHERE CheckOutID = 1001"))
        << db_->Error();
    EXPECT_EQ(Count(*db_, "BusTab_UseHistory", "CheckOutID = 1500"), 1);
    EXPECT_EQ(Count(*db_, "BusTab_UseHistory", "CheckOutID = 1001"), 0);
    EXPECT_EQ(Count(*db_, "ComTab_Sell", "CheckOutID = 1500 AND DutyID = 100"), 1);
    // The sale follows its check-out only when the duty matches too. The row of duty 200 with
    // number 1001 therefore stays, while the one of duty 100 moves to 1500.
    EXPECT_EQ(Count(*db_, "ComTab_Sell", "CheckOutID = 1001 AND DutyID = 200"), 1);
    // One desk sale from each duty, both untouched.
    EXPECT_EQ(Count(*db_, "ComTab_Sell", "CheckOutID = 0"), 2);
}

// The key clash must undo the whole statement, including whatever was already carried to the
// dependent tables, so both duties are counted in full.
TEST_P(ArchiveCascade, RenumberingOntoADutyThatExistsFailsAndChangesNothing) {
    EXPECT_FALSE(db_->Run("UPDATE BusTab_Duty SET DutyID = 200 WHERE DutyID = 100"));
    EXPECT_EQ(RowsOf(100, 1001), kOneDuty);
    EXPECT_EQ(RowsOf(200, 2001), kOneDuty);
}

INSTANTIATE_TEST_SUITE_P(ArchiveAndShiftFile, ArchiveCascade,
                         ::testing::Values(DatabaseKind::Stat, DatabaseKind::TL_Trans),
                         [](const auto& info) { return std::string(InfoOf(info.param).name); });

TEST(LiveBusiness, DeletingOrRenumberingADutyTouchesTheDutyRowAlone) {
    TempFolder folder;
    Sqlite db(NewFile(folder, DatabaseKind::Business));
    AddDuty(db, 100, 1001, false);
    ASSERT_TRUE(db.Run("UPDATE BusTab_Duty SET DutyID = 300 WHERE DutyID = 100"));
    EXPECT_EQ(Count(db, "BusTab_User", "DutyID = 100"), 1);
    ASSERT_TRUE(db.Run("DELETE FROM BusTab_Duty WHERE DutyID = 300"));
    EXPECT_EQ(Count(db, "BusTab_Duty", "1"), 0);
    for (const char* table : kDutyTables) {
        if (std::string(table).rfind("BusTab_", 0) != 0) continue;
        SCOPED_TRACE(table);
        // The duty has been renumbered to 300 and then deleted by now, yet each row still carries
        // 100.
        EXPECT_EQ(Count(db, table, "DutyID = 100"), 1);
    }
    ASSERT_TRUE(db.Run("DELETE FROM BusTab_User"));
    EXPECT_EQ(Count(db, "BusTab_UseHistory", "CheckOutID = 1001"), 1);
}

}  // namespace
}  // namespace database
