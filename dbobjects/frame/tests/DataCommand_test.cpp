// The reads of one value that a data method can make through the frame.
#include "dbframe/DataCommand.h"

#include <gtest/gtest.h>

#include "ProgramFolderTest.h"

namespace {

// googletest constructs the fixture anew for each test, so the database is created and then opened
// before every one of them.
class DataCommandTest : public testing_support::ProgramFolderTest {
protected:
    DataCommandTest() {
        folder_.CreateDatabase(database::DatabaseKind::Commodity);
        connection_ = folder_.Open(database::DatabaseKind::Commodity);
    }
    // ASSERT_EQ returns from the function it stands in, which must therefore be void; a failed
    // insert ends Receipt but not the test that called it.
    void Receipt(long id) {
        ASSERT_EQ(dbframe::DataCommand("INSERT INTO ComTab_Stock(StockID) VALUES(?)")
                      .Long("StockID", id)
                      .Execute(connection_.get()),
                  S_OK);
    }
    // The column read is always MaxID, so a statement has to give its result that alias.
    HRESULT Largest(const char* statement, LONG* value) {
        return dbframe::DataCommand(statement).ScalarOrZero(connection_.get(), "MaxID", value);
    }

    com::ComPtr<_Connection> connection_;
};

TEST_F(DataCommandTest, ScalarOrZeroGivesZeroForNoRowAndForNullAndTheValueOtherwise) {
    const char* largest = "SELECT Max(StockID) AS MaxID FROM ComTab_Stock";
    const char* none = "SELECT StockID AS MaxID FROM ComTab_Stock WHERE StockID < 0";
    // The reads should give 0 here, so starting from -1 shows that the output was really written.
    LONG value = -1;
    ASSERT_EQ(Largest(largest, &value), S_OK);  // one row holding NULL
    EXPECT_EQ(value, 0);
    value = -1;
    ASSERT_EQ(Largest(none, &value), S_OK);  // no row at all
    EXPECT_EQ(value, 0);
    // The larger number goes in first, so 41 can only come from Max and not from the last row
    // inserted.
    Receipt(41);
    Receipt(7);
    ASSERT_EQ(Largest(largest, &value), S_OK);
    EXPECT_EQ(value, 41);

    // Scalar itself still fails without a row.
    LONG kept = 5;
    EXPECT_TRUE(FAILED(
        dbframe::DataCommand(none).Scalar(connection_.get(), "MaxID", dbframe::Null::Maps, &kept)));
    EXPECT_EQ(kept, 5);
}

TEST_F(DataCommandTest, ScalarOrZeroLeavesTheOutputWhenTheStatementFails) {
    LONG kept = 5;
    EXPECT_TRUE(FAILED(Largest("SELECT Max(StockID) AS MaxID FROM NoSuchTable", &kept)));
    EXPECT_EQ(kept, 5);
    // This statement itself runs; the failure comes later, when MaxID is looked up among its
    // fields.
    EXPECT_TRUE(FAILED(Largest("SELECT Max(StockID) AS Other FROM ComTab_Stock", &kept)));
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(Largest("SELECT Max(StockID) AS MaxID FROM ComTab_Stock", nullptr), E_POINTER);
}

}  // namespace
