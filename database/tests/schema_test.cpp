// The schemas as the files get them: every table and column, and the rules that make the
// engine keep Jet's types.
#include "database/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "test_support.h"

namespace database {
namespace {

using test::NewFile;
using test::Sqlite;
using test::TempFolder;

// The piece is a string because one Chinese character takes several bytes, which the repeating
// constructor of std::string cannot take as a single char.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Compares each new file with what SchemaOf gives for its kind, so a schema can change without a
// change here. A table or column that is added, lost or moved on the way into the file fails.
TEST(Schema, EveryFileHoldsExactlyTheTablesAndColumnsOfItsSchema) {
    for (const KindInfo& info : AllKinds()) {
        SCOPED_TRACE(std::string(info.name));
        TempFolder folder;
        Sqlite db(NewFile(folder, info.kind));
        Schema schema = SchemaOf(info.kind);

        // Each name is wrapped in a row of its own to match the shape that Rows returns.
        std::vector<std::vector<std::string>> expectedTables;
        for (const Table& table : schema.tables) expectedTables.push_back({table.name});
        // SQLite makes sqlite_sequence by itself as soon as a table uses AUTOINCREMENT, so it
        // belongs to no schema. Ordering by rowid compares the order of creation as well as the
        // names.
        EXPECT_EQ(db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT IN"
                          " ('sqlite_sequence') ORDER BY rowid"),
                  expectedTables);

        for (const Table& table : schema.tables) {
            SCOPED_TRACE(table.name);
            // The quotes around notnull are needed because NOTNULL is an SQLite keyword.
            auto columns = db.Rows(
                "SELECT name, type, \"notnull\", dflt_value, pk FROM"
                " pragma_table_info('" +
                table.name + "') ORDER BY cid");
            // Must stop the test on a mismatch, since the loop below indexes both lists with the
            // same i.
            ASSERT_EQ(columns.size(), table.columns.size());
            bool hasCounter = false;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const Column& column = table.columns[i];
                bool counter = column.type == JetType::Counter;
                hasCounter |= counter;
                // A counter appears as INTEGER and as the primary key; any other column keeps its
                // declared type and has pk 0. A missing default is the text "NULL" because Rows
                // writes nulls that way.
                std::vector<std::string> expected{
                    column.name, counter ? "INTEGER" : column.declaredType,
                    column.notNull ? "1" : "0", column.defaultValue.value_or("NULL"),
                    counter ? "1" : "0"};
                EXPECT_EQ(columns[i], expected);
            }
            std::string sql =
                db.Text("SELECT sql FROM sqlite_master WHERE name = '" + table.name + "'");
            EXPECT_EQ(sql.find("AUTOINCREMENT") != std::string::npos, hasCounter);
        }
        // The indexes that SQLite makes for its own key constraints have a null sql and are left
        // out. What remains should match the schema's statements one for one.
        EXPECT_EQ(db.Number("SELECT count(*) FROM sqlite_master WHERE sql IS NOT NULL AND"
                            " type IN ('index', 'trigger')"),
                  static_cast<long long>(schema.statements.size()));
        // WAL mode is stored in the file, so this new connection sees what was set when the file
        // was made.
        EXPECT_EQ(db.Text("PRAGMA journal_mode"), "wal");
    }
}

// Each insert names a single column, so it works only while every other column may be null or has
// a default. A new NOT NULL column without a default would fail here.
TEST(Schema, EveryTextColumnTakesItsWidthInCharactersAndRefusesOneMore) {
    for (const KindInfo& info : AllKinds()) {
        TempFolder folder;
        Sqlite db(NewFile(folder, info.kind));
        for (const Table& table : SchemaOf(info.kind).tables) {
            for (const Column& column : table.columns) {
                if (column.type != JetType::Text) continue;
                SCOPED_TRACE(table.name + "." + column.name);
                // Three bytes each in UTF-8: the width counts characters, not bytes.
                std::string insert = "INSERT INTO " + table.name + "(" + column.name + ") VALUES('";
                EXPECT_TRUE(db.Run(insert + Repeat("网", column.width) + "')")) << db.Error();
                EXPECT_FALSE(db.Run(insert + Repeat("网", column.width + 1) + "')"));
                // Checks the reason as well, so that a refusal for some other cause does not pass
                // for the width rule.
                EXPECT_NE(db.Error().find("CHECK constraint failed"), std::string::npos);
                // Emptied before the next column's turn, so that no row left behind can clash with
                // its insert under a unique key.
                ASSERT_TRUE(db.Run("DELETE FROM " + table.name));
            }
        }
    }
}

// One column of every Jet type, made as a file's table is made.
class TypeRules : public ::testing::Test {
protected:
    // Goes through ParseSchema and TableStatement, so the rules under test are the ones written
    // into real files. The database lives in memory and is gone when the connection closes.
    void SetUp() override {
        Schema schema = ParseSchema(
            "CREATE TABLE T (Txt TEXT(3), Tiny BYTE, Small SMALLINT, Long INTEGER, Id COUNTER,"
            " Money CURRENCY, Tm DATETIME, YesNo BIT, Dbl DOUBLE, Sgl REAL);");
        ASSERT_EQ(schema.tables.size(), 1u);
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_TRUE(Run(TableStatement(schema.tables[0])));
    }
    // GoogleTest calls this even when SetUp failed before the open; sqlite3_close does nothing
    // with a null handle.
    void TearDown() override { sqlite3_close(db_); }
    bool Run(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* db_ = nullptr;
};

TEST_F(TypeRules, EachColumnTakesWhatItsJetTypeHoldsAndRefusesTheRest) {
    struct Case {
        const char* column;
        const char* value;
        bool accepted;
    };
    // Values sit on both sides of each limit: Tiny takes 0 and 255 but not -1 or 256. Jet stores
    // true as -1, so YesNo refuses 1. Money takes whole numbers only, and Small takes the text
    // '12' because it reads as a number. Three Chinese characters fit Txt although they take nine
    // bytes.
    const Case cases[] = {
        {"Txt", "'abc'", true},
        {"Txt", "'abcd'", false},
        {"Txt", "'网吧名'", true},
        {"Txt", "NULL", true},
        {"Tiny", "0", true},
        {"Tiny", "255", true},
        {"Tiny", "256", false},
        {"Tiny", "-1", false},
        {"Small", "32767", true},
        {"Small", "-32768", true},
        {"Small", "32768", false},
        {"Small", "-32769", false},
        {"Small", "1.5", false},
        {"Small", "'x'", false},
        {"Small", "'12'", true},
        {"Long", "2147483647", true},
        {"Long", "-2147483648", true},
        {"Long", "2147483648", false},
        {"Long", "-2147483649", false},
        {"Money", "922337203685477", true},
        {"Money", "-10000", true},
        {"Money", "1.5", false},
        {"Money", "'abc'", false},
        {"Money", "NULL", true},
        {"Tm", "37000.5", true},
        {"Tm", "37000", true},
        {"Tm", "'yesterday'", false},
        {"YesNo", "0", true},
        {"YesNo", "-1", true},
        {"YesNo", "1", false},
        {"YesNo", "NULL", true},
        {"Dbl", "1.5", true},
        {"Dbl", "'x'", false},
        {"Sgl", "-2.25", true},
        {"Sgl", "'x'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        // Only the named column is given, so the others are null and the counter numbers the row.
        // One case thus tests one column's rule.
        EXPECT_EQ(Run(std::string("INSERT INTO T(") + c.column + ") VALUES(" + c.value + ")"),
                  c.accepted);
    }
}

// Rows a and b get 1 and 2; b is deleted and c gets 3, which gives "1,3". A plain INTEGER PRIMARY
// KEY would take the highest number left plus one and give 2 again.
TEST_F(TypeRules, ACounterNumbersRowsOnAndNeverGivesANumberTwice) {
    ASSERT_TRUE(
        Run("INSERT INTO T(Txt) VALUES('a'); INSERT INTO T(Txt) VALUES('b');"
            " DELETE FROM T WHERE Txt = 'b'; INSERT INTO T(Txt) VALUES('c');"));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "SELECT group_concat(Id) FROM (SELECT Id FROM T ORDER BY Id)", -1,
                       &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "1,3");
    sqlite3_finalize(statement);
}

TEST(Schema, TextComparesIgnoringCaseAsJetDoesAndKeysFollowSuit) {
    TempFolder folder;
    Sqlite db(NewFile(folder, DatabaseKind::Control));
    ASSERT_TRUE(db.Run("INSERT INTO CurTab_UserProp(UserID, UserType) VALUES('ab1', 'Vip')"));
    EXPECT_EQ(db.Number("SELECT count(*) FROM CurTab_UserProp WHERE UserID = 'AB1' AND"
                        " UserType = 'VIP'"),
              1);
    // The key ignores case as well, so 'AB1' is a duplicate of the 'ab1' already there.
    EXPECT_FALSE(db.Run("INSERT INTO CurTab_UserProp(UserID) VALUES('AB1')"));
}

TEST(Schema, ANewUseSegmentIsTheCurrentOneByTheDefaultOfCurFlag) {
    TempFolder folder;
    Sqlite db(NewFile(folder, DatabaseKind::Control));
    // CurFlag is left out on purpose: the 1 read back can come only from its default.
    ASSERT_TRUE(db.Run("INSERT INTO CurTab_UseHistory(UserID, BeginTm, EndTm) VALUES('1', 2, 2)"));
    EXPECT_EQ(db.Number("SELECT CurFlag FROM CurTab_UseHistory"), 1);
}

TEST(Schema, ShiftTablesAreDefinedAsInTheLiveDatabases) {
    std::map<std::string, std::string> live;
    for (DatabaseKind kind :
         {DatabaseKind::Business, DatabaseKind::Commodity, DatabaseKind::Member}) {
        // Keyed by table name across the three live databases, with the full CREATE statement as
        // the value, so a difference in a type, width or default shows.
        for (const Table& table : SchemaOf(kind).tables) live[table.name] = TableStatement(table);
    }
    Schema archive = SchemaOf(DatabaseKind::Stat);
    Schema shift = SchemaOf(DatabaseKind::TL_Trans);
    EXPECT_EQ(archive.tables.size(), 11u);
    ASSERT_EQ(shift.tables.size(), archive.tables.size());
    for (std::size_t i = 0; i < archive.tables.size(); ++i) {
        const Table& table = archive.tables[i];
        SCOPED_TRACE(table.name);
        // Must come before live[...] below, which would add an empty entry for an unknown name.
        ASSERT_TRUE(live.count(table.name));
        EXPECT_EQ(TableStatement(table), live[table.name]);
        EXPECT_EQ(TableStatement(shift.tables[i]), live[table.name]);
    }
    // Indexes and triggers are compared between the archive and the shift file only. The live
    // files differ by design, as they do not cascade.
    EXPECT_EQ(shift.statements, archive.statements);
}

TEST(Schema, ASchemaOutsideTheRulesIsRefusedWithItsReason) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // Each reason is a fragment that the message must contain. TEXT(0) and TEXT(256) lie just
    // outside the allowed widths of 1 to 255.
    const Case cases[] = {
        {"CREATE TABLE T (A VARCHAR(10));", "no Jet type VARCHAR(10)"},
        {"CREATE TABLE T (A TEXT(10) CHECK(A <> ''));", "CHECK is not written"},
        {"CREATE TABLE T (A TEXT(10) COLLATE BINARY);", "COLLATE is not written"},
        {"CREATE TABLE T (A TEXT(0));", "1 to 255 characters"},
        {"CREATE TABLE T (A TEXT(256));", "1 to 255 characters"},
        {"CREATE TABLE T (A MEMO);", "MEMO would not keep its text"},
        {"CREATE TABLE T (A INTEGER PRIMARY KEY);", "PRIMARY is not written"},
        {"CREATE TABLE T (A COUNTER DEFAULT 1);", "a counter takes no default"},
        {"CREATE TABLE T (A COUNTER, B COUNTER);", "more than one counter"},
        {"CREATE TABLE T (A INTEGER); CREATE VIEW V AS SELECT A FROM T;", "tables, indexes"},
        {"CREATE TABLE T (A INTEGER", "schema: "},
        {"-- @include Nothing.sql\n", "no schema file Nothing.sql"},
        {"-- @tables Business.sql: BusTab_Nothing\n", "has no table BusTab_Nothing"},
        {"-- @copy Business.sql\n", "unknown directive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            ParseSchema(c.script);
            // Reached only when ParseSchema did not throw. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted";
        } catch (const CreateError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(Schema, AColumnKeepsItsDefaultAndNotNull) {
    Schema schema =
        ParseSchema("CREATE TABLE T (A TEXT(4) NOT NULL DEFAULT 'x', B BIT DEFAULT 0);");
    ASSERT_EQ(schema.tables.size(), 1u);
    const auto& columns = schema.tables[0].columns;
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_TRUE(columns[0].notNull);
    // The default stays an SQL literal with its quotes, the same form in which SQLite reports it
    // in dflt_value.
    EXPECT_EQ(columns[0].defaultValue, "'x'");
    EXPECT_EQ(columns[0].width, 4);
    EXPECT_EQ(columns[1].defaultValue, "0");
}

}  // namespace
}  // namespace database
