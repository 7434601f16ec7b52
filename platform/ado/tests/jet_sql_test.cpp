/*
 * Runs Jet-dialect SQL through JetStatement and checks the text rewritten for SQLite and the types
 * given to the select list. Both take a SchemaTypes built over an in-memory database, because a
 * column's declared type decides how a literal beside it is written. The expected values show the
 * storage rule: money counts ten-thousandths, and true is -1. Literal scaling and type names are
 * tested without a database.
 */
#include "jet_sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ado/engine_error.h"
#include "schema_types.h"
#include "scratch_database.h"

namespace ado {
namespace {

// A failed ASSERT in SetUp skips the test body but not TearDown, which copes because resetting an
// empty pointer and closing a null handle do nothing.
class JetSqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db_, testing::kCashSchema, nullptr, nullptr, nullptr), SQLITE_OK);
        schema_ = std::make_unique<SchemaTypes>(db_);
    }
    void TearDown() override {
        // Released while the connection it was built from is still open; sqlite3_close refuses a
        // connection with unfinalized statements.
        schema_.reset();
        sqlite3_close(db_);
    }

    sqlite3* db_ = nullptr;
    std::unique_ptr<SchemaTypes> schema_;
};

TEST_F(JetSqlTest, RewritesOnlyTheJetForms) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    // Against FactCashOnHand, 2.5 becomes 2.5 * 10000 = 25000, while 0 scales to itself.
    // IsChangeStock needs 1 turned into -1, as its CHECK admits only 0 and -1.
    const Case cases[] = {
        {"DELETE * FROM BusTab_Duty WHERE DutyID = ?", "DELETE FROM BusTab_Duty WHERE DutyID = ?"},
        {"delete * from BusTab_Duty", "delete from BusTab_Duty"},
        {"SELECT * FROM BusTab_Duty WHERE FactCashOnHand = -1",
         "SELECT * FROM BusTab_Duty WHERE FactCashOnHand = -10000"},
        {"UPDATE BusTab_Duty SET DutyName = ? WHERE FactCashOnHand < 0",
         "UPDATE BusTab_Duty SET DutyName = ? WHERE FactCashOnHand < 0"},
        {"SELECT * FROM BusTab_Duty WHERE factcashonhand>=2.5",
         "SELECT * FROM BusTab_Duty WHERE factcashonhand>=25000"},
        // A Long column keeps its number; a Yes/No set to 1 is true.
        {"SELECT * FROM BusTab_Duty WHERE DutyID = -1",
         "SELECT * FROM BusTab_Duty WHERE DutyID = -1"},
        {"UPDATE CurTab_Commodity SET Quantity = Quantity + 1, IsChangeStock = 1 WHERE ID = ?",
         "UPDATE CurTab_Commodity SET Quantity = Quantity + 1, IsChangeStock = -1 WHERE ID = ?"},
        // Texts and placeholders are never touched.
        {"SELECT * FROM BusTab_Duty WHERE DutyName = '-1' AND FactCashOnHand = ?",
         "SELECT * FROM BusTab_Duty WHERE DutyName = '-1' AND FactCashOnHand = ?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetStatement(c.jet).Rewritten(*schema_), c.sqlite) << c.jet;
}

TEST(ScaledMoneyLiteralTest, CountsTenThousandthsRoundingHalfToEven) {
    struct Case {
        bool negative;
        const char* digits;
        const char* scaled;
    };
    // Past four decimals a tie goes to the even neighbour: 0.00005 is 0.5 units and gives 0,
    // 0.00015 is 1.5 and gives 2, but 0.000051 is 0.51, beyond the tie, and gives 1. A negative
    // zero loses its sign.
    const Case cases[] = {
        {true, "1", "-10000"},
        {false, "0", "0"},
        {true, "0", "0"},
        {false, "12.3456", "123456"},
        {false, ".5", "5000"},
        {false, "0.00005", "0"},
        {false, "0.00015", "2"},
        {false, "0.000051", "1"},
        {true, "2.00025", "-20002"},
        {false, "922337203685477", "9223372036854770000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaledMoneyLiteral(c.negative, c.digits), c.scaled) << c.digits;
    // Scaled, this would be 9223372036854780000, above the 64-bit limit of 9223372036854775807, so
    // it must throw and not wrap.
    EXPECT_THROW(ScaledMoneyLiteral(false, "922337203685478"), EngineError);
    EXPECT_THROW(ScaledMoneyLiteral(false, "1e3"), EngineError);
    // Anything but digits and one point is refused, never computed.
    for (const char* bad : {"", ".", "1.2.3", "12a", "-5", "9x9", " 1", "1.0x"})
        EXPECT_THROW(ScaledMoneyLiteral(false, bad), EngineError) << '"' << bad << '"';
}

TEST_F(JetSqlTest, TypesExpressionColumnsFromTheirColumns) {
    struct Case {
        const char* sql;
        std::vector<FieldType> types;
    };
    // Money times a whole number stays money, since one factor alone carries the scale. The sum of
    // a SMALLINT column widens to Integer. An untyped expression still takes its place in the list
    // as Empty, whereas a star or an UPDATE yields no list at all.
    const Case cases[] = {
        {"SELECT SUM(ResultMoney) AS TotalResultMoney, SUM(FactMoney) AS TotalFactMoney "
         "FROM BusTab_CashIncome WHERE DutyID = ?",
         {FieldType::Currency, FieldType::Currency}},
        {"SELECT SUM(UnitPrice*Quantity) AS TotalCharge FROM CurTab_Commodity WHERE UserID = ?",
         {FieldType::Currency}},
        {"SELECT SUM(Quantity * UnitPrice) AS TotalMoney FROM CurTab_Commodity",
         {FieldType::Currency}},
        {"SELECT UserID, Count(*) AS ConsumeCount, Sum(UnitPrice) AS TotalMoney "
         "FROM CurTab_Commodity GROUP BY UserID",
         {FieldType::VarWChar, FieldType::Integer, FieldType::Currency}},
        {"SELECT Max(ID) AS MaxID FROM CurTab_Commodity", {FieldType::Integer}},
        {"SELECT SUM(Quantity) AS Total, MAX(Ratio) FROM CurTab_Commodity",
         {FieldType::Integer, FieldType::Double}},
        {"SELECT DISTINCT DutyDate AS Days FROM BusTab_Duty", {FieldType::Date}},
        {"SELECT lower(UserID) FROM CurTab_Commodity", {FieldType::Empty}},
        {"SELECT * FROM CurTab_Commodity", {}},
        {"UPDATE CurTab_Commodity SET Quantity = 1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetStatement(c.sql).SelectListTypes(*schema_), c.types) << c.sql;
}

// In ten-thousandths, 2 * 3 would be 20000 * 30000 = 600000000, which reads back as 60000; adding
// a bare 1 would add 0.0001; and SQLite's integer division drops the remainder.
TEST_F(JetSqlTest, RefusesMoneyArithmeticThatWouldLoseTheScale) {
    for (const char* sql : {"SELECT SUM(UnitPrice*UnitPrice) FROM CurTab_Commodity",
                            "SELECT UnitPrice + 1 FROM CurTab_Commodity",
                            "SELECT UnitPrice / Quantity FROM CurTab_Commodity"})
        EXPECT_THROW(JetStatement(sql).SelectListTypes(*schema_), EngineError) << sql;
}

// Matching ignores letter case and the length in brackets, with or without a space before it.
TEST(FieldTypeFromDeclaredTest, KnowsJetTypeNames) {
    struct Case {
        const char* declared;
        FieldType type;
    };
    const Case cases[] = {
        {"TEXT(12)", FieldType::VarWChar}, {"text (30)", FieldType::VarWChar},
        {"MEMO", FieldType::LongVarWChar}, {"BYTE", FieldType::TinyInt},
        {"SMALLINT", FieldType::SmallInt}, {"INTEGER", FieldType::Integer},
        {"COUNTER", FieldType::Integer},   {"CURRENCY", FieldType::Currency},
        {"DATETIME", FieldType::Date},     {"BIT", FieldType::Boolean},
        {"DOUBLE", FieldType::Double},     {"REAL", FieldType::Single},
        {"BLOB", FieldType::Empty},        {"", FieldType::Empty},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldTypeFromDeclared(c.declared), c.type) << c.declared;
}

}  // namespace
}  // namespace ado
