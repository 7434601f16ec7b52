/*
 * Drives Database through its public calls on real SQLite files and checks what a caller can see:
 * values and column types, exact money, error codes, kept statements, transactions, sync levels
 * and opening. The larger group of tests shares a fixture that creates a cash database without a
 * password and opens one connection to it. Tests that fork drop this connection first and reopen
 * it afterwards, because an SQLite connection must not be carried into a child process. The
 * opening tests use a fixture with a folder only, since they make their own missing, locked or
 * damaged files. Failures are expected as EngineError, compared by full or primary code.
 */
#include "ado/database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "ado/database_password.h"
#include "ado/engine_error.h"
#include "ado/statement_trace.h"
#include "scratch_database.h"

namespace ado {
namespace {

using testing::CreateDatabase;
using testing::kCashSchema;
using testing::ScratchFolder;

// Reads in binary mode, so a file can be compared byte for byte before and after an open. A file
// that cannot be opened reads as empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size of 30 given here is not what refuses long text: thirteen characters for UserID fail on
// the column's own check, though they are well under 30.
Parameter Text(const char* name, std::string value) { return {name, adBSTR, 30, std::move(value)}; }
// Money travels as a whole number of ten-thousandths, so 15000 means 1.5 and sums stay exact.
Parameter TenThousandths(const char* name, std::int64_t units) {
    return {name, adCurrency, 8, units};
}
// Takes 64 bits although the type tag says a four-byte integer, so a test can pass 2147483648 and
// see it refused.
Parameter Long(const char* name, std::int64_t value) { return {name, adInteger, 4, value}; }

// Gives each test a fresh Business.mdb and one open connection. db_ is declared last and so
// destroyed first, while folder_ still exists.
class AdoEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = folder_.File("Business.mdb");
        CreateDatabase(path_, kCashSchema);
        db_ = Database::Open(path_, "");
    }

    // The table name is joined into the SQL because SQL parameters can stand for values but not
    // for names; pass literals only. Each new table name makes a new statement text, which the
    // test of kept statements counts.
    std::int64_t Count(const char* table) {
        ResultSet rs = db_->Execute(std::string("SELECT Count(*) AS N FROM ") + table, {});
        return std::get<std::int64_t>(rs.At(0, 0));
    }

    ScratchFolder folder_;
    std::string path_;
    std::unique_ptr<Database> db_;
};

TEST_F(AdoEngineTest, EachTypeTravelsThroughInsertSelectAndSum) {
    struct Case {
        const char* column;
        Parameter parameter;
        FieldType type;
        FieldType sumType;  // Empty: not summed
    };
    const Case cases[] = {
        {"UserID",
         {"UserID", adBSTR, 12, std::string("网吧A01")},
         FieldType::VarWChar,
         FieldType::Empty},
        {"UnitPrice", TenThousandths("UnitPrice", -123456789), FieldType::Currency,
         FieldType::Currency},
        {"Quantity",
         {"Quantity", adSmallInt, 2, std::int64_t{-32768}},
         FieldType::SmallInt,
         FieldType::Integer},
        {"IsChangeStock",
         {"IsChangeStock", adBoolean, 2, std::int64_t{1}},
         FieldType::Boolean,
         FieldType::Empty},
        {"Ratio", {"Ratio", adDate, 8, 45292.75}, FieldType::Double, FieldType::Double},
        {"Level", Long("Level", 200), FieldType::TinyInt, FieldType::Empty},
        {"ID", Long("ID", 2147483647), FieldType::Integer, FieldType::Integer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Each case fills one column, so rows of the case before would add nulls or other values
        // to the result and the sum.
        db_->Execute("DELETE * FROM CurTab_Commodity", {});
        std::string column = c.column;
        // Two equal rows let the sum be checked as twice the value. ID gets a single row and is
        // left out of that check.
        for (int i = 0; i < 2; ++i)
            if (i == 0 || column != "ID")
                db_->Execute("INSERT INTO CurTab_Commodity(" + column + ") VALUES(?)",
                             {c.parameter});
        ResultSet rs = db_->Execute("SELECT " + column + " FROM CurTab_Commodity", {});
        ASSERT_EQ(rs.RowCount(), column == "ID" ? 1u : 2u);
        EXPECT_EQ(rs.columns[0].type, c.type);
        Value expected = c.parameter.value;
        // Jet's true is -1, so the 1 that was bound comes back as -1.
        if (c.type == FieldType::Boolean) expected = std::int64_t{-1};
        EXPECT_EQ(rs.At(0, 0), expected);
        if (c.sumType == FieldType::Empty) continue;
        ResultSet sum =
            db_->Execute("SELECT SUM(" + column + ") AS Total FROM CurTab_Commodity", {});
        EXPECT_EQ(sum.columns[0].type, c.sumType);
        EXPECT_EQ(sum.columns[0].name, "Total");
        // Values held as integers are checked for the doubled total: -123456789 gives -246913578,
        // and -32768 gives -65536, which no longer fits a SmallInt and shows why that sum is typed
        // Integer. Ratio holds a double, so its sum is checked for type and name only.
        if (auto* i = std::get_if<std::int64_t>(&c.parameter.value); i && column != "ID") {
            EXPECT_EQ(sum.At(0, 0), Value(*i * 2));
        }
    }
}

TEST_F(AdoEngineTest, MoneyTimesQuantityIsExactMoney) {
    db_->Execute("INSERT INTO CurTab_Commodity(UserID,UnitPrice,Quantity) VALUES(?,?,?)",
                 {Text("UserID", "u1"),
                  TenThousandths("UnitPrice", 15000),
                  {"Quantity", adSmallInt, 2, std::int64_t{3}}});
    db_->Execute("INSERT INTO CurTab_Commodity(UserID,UnitPrice,Quantity) VALUES(?,?,?)",
                 {Text("UserID", "U1"),
                  TenThousandths("UnitPrice", 1),
                  {"Quantity", adSmallInt, 2, std::int64_t{7}}});
    // In ten-thousandths, 15000 * 3 + 1 * 7 = 45007, which is 4.5007. Rounding the product to
    // cents would lose the second row, and scaling both factors as money would give a total of
    // another size.
    ResultSet rs = db_->Execute(
        "SELECT SUM(UnitPrice*Quantity) AS TotalCharge FROM CurTab_Commodity WHERE UserID = ?",
        {Text("UserID", "u1")});
    EXPECT_EQ(rs.columns[0].type, FieldType::Currency);
    // Both rows: the text filter ignores case, as Jet's does.
    EXPECT_EQ(rs.At(0, 0), Value(std::int64_t{45007}));
}

TEST_F(AdoEngineTest, NullIsNullAndASumOverNoRowsIsNullMoney) {
    db_->Execute("INSERT INTO BusTab_CashIncome(UserID, ResultMoney) VALUES(?,?)",
                 {Text("UserID", "u"), {"ResultMoney", adCurrency, 8, Value{}}});
    ResultSet rs = db_->Execute("SELECT ResultMoney, Tm FROM BusTab_CashIncome", {});
    EXPECT_TRUE(IsNull(rs.At(0, 0)));
    EXPECT_TRUE(IsNull(rs.At(0, 1)));
    // The type is known although the only row holds no value, so it cannot have been read off the
    // data.
    EXPECT_EQ(rs.columns[1].type, FieldType::Date);

    // No row has duty 99. SUM still gives one row, holding null and not zero, and the column must
    // stay Currency with no value to show it.
    ResultSet sum = db_->Execute(
        "SELECT SUM(ResultMoney) AS TotalResultMoney FROM BusTab_CashIncome WHERE DutyID = ?",
        {Long("DutyID", 99)});
    ASSERT_EQ(sum.RowCount(), 1u);
    EXPECT_TRUE(IsNull(sum.At(0, 0)));
    EXPECT_EQ(sum.columns[0].type, FieldType::Currency);
}

TEST_F(AdoEngineTest, MoneySumBeyondSixtyFourBitsIsOutOfRange) {
    constexpr std::int64_t kLargest = INT64_MAX;
    struct Case {
        const char* name;
        std::int64_t first, second;
        const char* sum;
    };
    // Each total lies one unit outside the range: the first two step past INT64_MAX and INT64_MIN.
    // The third adds 4611686018427387903 and 4611686018427387905, each times 1, which makes 2^63,
    // while each product alone still fits.
    const Case cases[] = {
        {"above the range", kLargest, 1, "SUM(UnitPrice)"},
        {"below the range", INT64_MIN, -1, "SUM(UnitPrice)"},
        {"a product above the range", kLargest / 2, kLargest / 2 + 2, "SUM(UnitPrice*Quantity)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_->Execute("DELETE * FROM CurTab_Commodity", {});
        for (std::int64_t units : {c.first, c.second})
            db_->Execute(
                "INSERT INTO CurTab_Commodity(UnitPrice,Quantity) VALUES(?,?)",
                {TenThousandths("UnitPrice", units), {"Quantity", adSmallInt, 2, std::int64_t{1}}});
        try {
            // The total must be refused as a whole: neither a wrapped number nor one rounded
            // through floating point may come back.
            db_->Execute(std::string("SELECT ") + c.sum + " AS Total FROM CurTab_Commodity", {});
            FAIL() << "a total outside the 64-bit range was given";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.Code(), kValueOutOfRange) << e.what();
        }
    }
}

TEST_F(AdoEngineTest, TextLongerThanItsColumnIsRefused) {
    // Widths count characters: twelve Chinese characters fit a Text(12).
    db_->Execute("INSERT INTO BusTab_CashIncome(UserID) VALUES(?)",
                 {Text("UserID", "一二三四五六七八九十一二")});
    try {
        // One character over the limit, yet only 13 bytes, while the twelve Chinese characters
        // accepted above take 36 in UTF-8. A limit counted in bytes would get both cases wrong.
        db_->Execute("INSERT INTO BusTab_CashIncome(UserID) VALUES(?)",
                     {Text("UserID", "1234567890123")});
        FAIL() << "a 13-character user number was stored";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.Code(), SQLITE_CONSTRAINT_CHECK);
    }
    EXPECT_EQ(Count("BusTab_CashIncome"), 1);
}

TEST_F(AdoEngineTest, OutOfRangeIntegersAreRefused) {
    // 32768 is one more than a SmallInt holds, and 2147483648 below is one more than a Long holds.
    EXPECT_THROW(db_->Execute("INSERT INTO CurTab_Commodity(Quantity) VALUES(?)",
                              {{"Quantity", adSmallInt, 2, std::int64_t{32768}}}),
                 EngineError);
    EXPECT_THROW(db_->Execute("INSERT INTO CurTab_Commodity(ID) VALUES(?)",
                              {Long("ID", std::int64_t{1} << 31)}),
                 EngineError);
    // The engine's own arithmetic is checked by the column too.
    db_->Execute("INSERT INTO CurTab_Commodity(Quantity) VALUES(?)",
                 {{"Quantity", adSmallInt, 2, std::int64_t{32767}}});
    // 32767 + 1 is computed inside the engine and never passes through a parameter, so a check at
    // binding alone would let it through.
    EXPECT_THROW(db_->Execute("UPDATE CurTab_Commodity SET Quantity = Quantity + 1", {}),
                 EngineError);
    // Neither refused insert left a row; the one counted is the 32767.
    EXPECT_EQ(Count("CurTab_Commodity"), 1);
}

TEST_F(AdoEngineTest, DeleteStarRemovesTheMatchingRows) {
    for (std::int64_t duty : {1, 2, 2})
        db_->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", duty)});
    // DELETE * is Jet's form and a syntax error in SQLite, so the text has to be rewritten before
    // it is prepared.
    db_->Execute("DELETE * FROM BusTab_Duty WHERE DutyID = ?", {Long("DutyID", 2)});
    EXPECT_EQ(Count("BusTab_Duty"), 1);
    db_->Execute("DELETE * FROM BusTab_Duty", {});
    EXPECT_EQ(Count("BusTab_Duty"), 0);
}

TEST_F(AdoEngineTest, CurrencyLiteralComparesInMoneyUnits) {
    struct Row {
        std::int64_t duty;
        std::int64_t fact;
    };
    // The amounts are 5, -1 and -0.0001 in money.
    for (Row row : {Row{1, 50000}, Row{2, -10000}, Row{3, -1}})
        db_->Execute("INSERT INTO BusTab_Duty(DutyID, FactCashOnHand) VALUES(?,?)",
                     {Long("DutyID", row.duty), TenThousandths("FactCashOnHand", row.fact)});
    // The literal -1 means one whole unit, stored as -10000, so it must find duty 2. Compared with
    // the stored integers as they are, it would find duty 3 instead.
    ResultSet open = db_->Execute("SELECT * FROM BusTab_Duty WHERE FactCashOnHand = -1", {});
    ASSERT_EQ(open.RowCount(), 1u);
    EXPECT_EQ(open.At(0, 0), Value(std::int64_t{2}));

    db_->Execute("UPDATE BusTab_Duty SET DutyName = ? WHERE FactCashOnHand < 0",
                 {Text("DutyName", "night")});
    // Duties 2 and 3 are below zero and got the name; 'NIGHT' finds 'night' because text
    // comparison ignores case.
    ResultSet named = db_->Execute("SELECT DutyID FROM BusTab_Duty WHERE DutyName = 'NIGHT'", {});
    EXPECT_EQ(named.RowCount(), 2u);
}

TEST_F(AdoEngineTest, DistinctDatesAndMaxOfALong) {
    // Duty numbers follow from the dates: 45000 - 44990 = 10 twice, and 45001 gives 11, the
    // expected maximum. The repeated date is what DISTINCT has to merge.
    for (double date : {45000.0, 45000.0, 45001.0})
        db_->Execute("INSERT INTO BusTab_Duty(DutyID, DutyDate) VALUES(?,?)",
                     {Long("DutyID", static_cast<std::int64_t>(date) - 44990),
                      {"DutyDate", adDate, 8, date}});
    ResultSet days = db_->Execute("SELECT DISTINCT DutyDate AS Days FROM BusTab_Duty", {});
    EXPECT_EQ(days.RowCount(), 2u);
    EXPECT_EQ(days.columns[0].name, "Days");
    EXPECT_EQ(days.columns[0].type, FieldType::Date);
    ResultSet max = db_->Execute("SELECT Max(DutyID) AS MaxID FROM BusTab_Duty", {});
    EXPECT_EQ(max.columns[0].type, FieldType::Integer);
    EXPECT_EQ(max.At(0, 0), Value(std::int64_t{11}));
}

TEST_F(AdoEngineTest, PlaceholdersMustMatchTheParameters) {
    // SQLite reads an unbound placeholder as null, so without this refusal the query would run and
    // quietly find nothing.
    EXPECT_THROW(db_->Execute("SELECT * FROM BusTab_Duty WHERE DutyID = ?", {}), EngineError);
    EXPECT_THROW(db_->Execute("SELECT * FROM BusTab_Duty", {Long("DutyID", 1)}), EngineError);
    // sqlite3_prepare compiles only the first statement of a text. Accepting this one would risk
    // dropping the second DELETE unnoticed, so one call takes one statement.
    EXPECT_THROW(db_->Execute("DELETE FROM BusTab_Duty; DELETE FROM BusTab_CashIncome", {}),
                 EngineError);
}

TEST_F(AdoEngineTest, ValuesAreBoundNeverPasted) {
    // Joined into the INSERT, this text would close the string literal and start a DELETE. Bound
    // as a value it comes back unchanged, and the duty row survives.
    const std::string hostile = "');DELETE FROM BusTab_Duty;--";
    db_->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", 1)});
    db_->Execute("INSERT INTO BusTab_CashIncome(PubTitle) VALUES(?)", {Text("PubTitle", hostile)});
    ResultSet rs = db_->Execute("SELECT PubTitle FROM BusTab_CashIncome", {});
    EXPECT_EQ(rs.At(0, 0), Value(hostile));
    EXPECT_EQ(Count("BusTab_Duty"), 1);
}

TEST_F(AdoEngineTest, TraceSeesTheCallersTextAndParameters) {
    std::vector<std::pair<std::string, std::size_t>> seen;
    // The callback holds a reference to seen, so it must be taken off again before this test
    // returns.
    SetStatementTrace([&](std::string_view text, const std::vector<Parameter>& parameters) {
        seen.emplace_back(std::string(text), parameters.size());
    });
    db_->Execute("DELETE * FROM BusTab_Duty WHERE DutyID = ?", {Long("DutyID", 1)});
    // A statement that fails is traced as well, which is why two entries are expected.
    EXPECT_THROW(db_->Execute("SELECT * FROM NoSuchTable", {}), EngineError);
    // An empty function switches the trace off; the SELECT after it must add no entry.
    SetStatementTrace({});
    db_->Execute("SELECT * FROM BusTab_Duty", {});
    ASSERT_EQ(seen.size(), 2u);
    // The trace gets the text as the caller wrote it, with Jet's DELETE * still in place.
    EXPECT_EQ(seen[0].first, "DELETE * FROM BusTab_Duty WHERE DutyID = ?");
    EXPECT_EQ(seen[0].second, 1u);
    EXPECT_EQ(seen[1].first, "SELECT * FROM NoSuchTable");
}

// Walks the statements prepared on the connection, the null argument asking for the first. A
// statement is busy once stepped until it has finished or been reset, and a busy SELECT can keep a
// read transaction open.
bool AnyStatementBusy(sqlite3* db) {
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr); stmt;
         stmt = sqlite3_next_stmt(db, stmt))
        if (sqlite3_stmt_busy(stmt)) return true;
    return false;
}

TEST_F(AdoEngineTest, AStatementIsPreparedOnceAndRunsAgainWithNewValues) {
    const std::string insert = "INSERT INTO BusTab_CashIncome (UserID, ResultMoney) VALUES (?, ?)";
    const std::string select = "SELECT UserID, ResultMoney FROM BusTab_CashIncome WHERE UserID = ?";
    db_->Execute(insert, {Text("UserID", "A01"), TenThousandths("ResultMoney", 10000)});
    db_->Execute(insert, {Text("UserID", "A02"), TenThousandths("ResultMoney", 20000)});
    // A failed run (too wide a number) leaves the statement fit for the next one.
    EXPECT_THROW(db_->Execute(insert, {Text("UserID", "A03456789012345"), TenThousandths("M", 1)}),
                 EngineError);
    db_->Execute(insert, {Text("UserID", "A03"), TenThousandths("ResultMoney", 30000)});
    // Read in a different order from the writes, so a value left bound by the run before would
    // show as another user's money. A03 was stored by the run right after the failed one.
    for (auto [user, money] : {std::pair{"A02", 20000}, {"A03", 30000}, {"A01", 10000}}) {
        ResultSet rs = db_->Execute(select, {Text("UserID", user)});
        ASSERT_EQ(rs.RowCount(), 1u) << user;
        EXPECT_EQ(std::get<std::int64_t>(rs.At(0, 1)), money) << user;
        EXPECT_EQ(rs.columns[1].type, FieldType::Currency);
        EXPECT_FALSE(AnyStatementBusy(db_->Handle())) << "a kept statement holds no lock";
    }
    // Four runs of the insert, one of them failed, and three of the select leave one kept
    // statement each. The text used by Count makes the third.
    EXPECT_EQ(db_->KeptStatements(), 2u);
    EXPECT_EQ(Count("BusTab_CashIncome"), 3);
    EXPECT_EQ(db_->KeptStatements(), 3u);

    db_->Execute("CREATE TABLE Extra(ID INTEGER)", {});
    // The CREATE statement itself is not kept either, or the count would be 1.
    EXPECT_EQ(db_->KeptStatements(), 0u) << "a change of the schema forgets them";
    EXPECT_EQ(Count("Extra"), 0);
}

TEST_F(AdoEngineTest, RolledBackTransactionLeavesNothing) {
    db_->BeginTransaction();
    EXPECT_TRUE(db_->InTransaction());
    // SQLite does not nest BEGIN. The refusal must leave the running transaction usable, as the
    // insert and the rollback after it show.
    EXPECT_THROW(db_->BeginTransaction(), EngineError);
    db_->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", 1)});
    db_->RollbackTransaction();
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(Count("BusTab_Duty"), 0);

    db_->BeginTransaction();
    db_->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", 1)});
    db_->CommitTransaction();
    EXPECT_EQ(Count("BusTab_Duty"), 1);
}

// Asks SQLite through the raw handle for the level in force: 2 is FULL, 1 is NORMAL, and -1 means
// that the query failed. sqlite3_finalize accepts null, so a failed prepare needs no branch of its
// own.
int Synchronous(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int level = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        level = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return level;
}

// Commits whose syncs are held back are commits all the same: a program killed before the sync
// loses none of them; the sync puts the connection back to a sync per commit.
TEST_F(AdoEngineTest, DeferredSyncsLoseNoCommitToAKill) {
    db_.reset();  // no connection crosses the fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // SIGKILL runs no destructor and closes nothing, so the three rows can survive only by what
    // each commit wrote. Pages handed to the kernel outlive the process; it is a power loss, not a
    // kill, that a held-back sync leaves them exposed to.
    if (child == 0) {
        auto db = Database::Open(path_, "");
        db->DeferSyncs();
        for (int i = 0; i < 3; ++i) {
            db->BeginTransaction();
            db->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", i)});
            db->CommitTransaction();
        }
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure that the child ended by a signal and not by an ordinary exit, which might have
    // closed the connection.
    ASSERT_TRUE(WIFSIGNALED(status));
    db_ = Database::Open(path_, "");
    EXPECT_EQ(Count("BusTab_Duty"), 3);

    EXPECT_EQ(Synchronous(db_->Handle()), 2);
    db_->DeferSyncs();
    EXPECT_EQ(Synchronous(db_->Handle()), 1);
    db_->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", 9)});
    db_->SyncDeferred();
    EXPECT_EQ(Synchronous(db_->Handle()), 2);
    db_->SyncDeferred();  // nothing deferred: nothing to do
    EXPECT_EQ(Synchronous(db_->Handle()), 2);
    // Three rows from the killed child and one from this connection.
    EXPECT_EQ(Count("BusTab_Duty"), 4);
}

// Writes that need not last on their own: committed at NORMAL, the level FULL again afterwards
// without a sync of their own; a deferral already running is not taken over.
TEST_F(AdoEngineTest, ADeferralEndedUnsyncedGoesBackToASyncPerCommit) {
    // The result tells whether this call began the deferral. A caller that gets false must leave
    // the ending to whoever began it.
    EXPECT_TRUE(db_->DeferSyncs());
    EXPECT_FALSE(db_->DeferSyncs()) << "one runs already";
    db_->BeginTransaction();
    db_->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {Long("DutyID", 1)});
    // SQLite does not let the sync level change inside a transaction. The refusal keeps both the
    // transaction and the deferral alive: the commit still works, and the level read after it is
    // still 1.
    EXPECT_THROW(db_->EndDeferralUnsynced(), EngineError) << "not inside a transaction";
    db_->CommitTransaction();
    EXPECT_EQ(Synchronous(db_->Handle()), 1);
    db_->EndDeferralUnsynced();
    EXPECT_EQ(Synchronous(db_->Handle()), 2);
    db_->EndDeferralUnsynced();  // nothing deferred: nothing to do
    EXPECT_EQ(Synchronous(db_->Handle()), 2);
    EXPECT_EQ(Count("BusTab_Duty"), 1);
}

TEST_F(AdoEngineTest, TwoProcessesWritingOneFileKeepEveryRow) {
    constexpr int kRowsEach = 200;
    // Closed before the forks: a child that inherited the connection would share its file
    // descriptors and its idea of the locks with the parent.
    db_.reset();
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            int status = 0;
            // Every exception is caught and the child leaves by _exit, so it never returns into
            // the test runner, where it would go on with the remaining tests and the parent's
            // clean-up.
            try {
                auto db = Database::Open(path_, "");
                // Both processes compete for SQLite's single write lock. If a wait for it ended in
                // an error, the child would exit with 1 and the parent would report it.
                for (int i = 0; i < kRowsEach; ++i) {
                    db->BeginTransaction();
                    db->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)",
                                {Long("DutyID", child)});
                    db->Execute("INSERT INTO BusTab_Duty(DutyID) VALUES(?)",
                                {Long("DutyID", child)});
                    db->CommitTransaction();
                }
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    db_ = Database::Open(path_, "");
    // Two processes, 200 transactions each, two rows in every transaction: 800 rows.
    EXPECT_EQ(Count("BusTab_Duty"), 4 * kRowsEach);
}

// Holds no connection, because here the open itself is under test.
class AdoEngineOpenTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
};

TEST_F(AdoEngineOpenTest, MissingFileFailsAndCreatesNothing) {
    std::string path = folder_.File("Control.mdb");
    try {
        Database::Open(path, "");
        FAIL() << "opened a file that does not exist";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.PrimaryCode(), SQLITE_CANTOPEN);
    }
    // SQLite creates a missing file on a plain open, so this has to be prevented. The empty folder
    // also rules out a lock file or a log left by the failed attempt.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(AdoEngineOpenTest, PasswordIsCheckedAtOpen) {
    std::string locked = folder_.File("Member.mdb");
    std::string open = folder_.File("Control.mdb");
    CreateDatabase(locked, kCashSchema, "s3cret");
    CreateDatabase(open, kCashSchema);
    std::string before = ReadBytes(locked);
    // The password must not be readable as plain bytes in the file.
    EXPECT_EQ(before.find("s3cret"), std::string::npos);

    struct Case {
        const std::string& path;
        const char* password;
        bool opens;
    };
    // The comparison is exact: other case, a trailing space or no password at all is refused. A
    // file without a password opens whatever is given.
    const Case cases[] = {
        {locked, "s3cret", true},   {locked, "S3CRET", false}, {locked, "", false},
        {locked, "s3cret ", false}, {open, "", true},          {open, "anything", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.password);
        if (c.opens) {
            EXPECT_NO_THROW(Database::Open(c.path, c.password));
            continue;
        }
        try {
            Database::Open(c.path, c.password);
            // ADD_FAILURE notes the fault and lets the loop go on, where FAIL would leave the test
            // and skip the remaining cases.
            ADD_FAILURE() << "opened with a wrong password";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.Code(), kWrongPassword);
        }
    }
    // Only the right password may turn the file to WAL; a wrong one writes nothing.
    std::string fresh = folder_.File("Fresh.mdb");
    // Raw SQLite calls leave the new file in the default rollback-journal mode. A switch to WAL
    // changes bytes in the file's header, so the comparison below would notice it.
    sqlite3* db = nullptr;
    sqlite3_open(fresh.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE T(A INTEGER)", nullptr, nullptr, nullptr);
    SetDatabasePassword(db, "pw");
    sqlite3_close(db);
    std::string rollbackMode = ReadBytes(fresh);
    EXPECT_THROW(Database::Open(fresh, "wrong"), EngineError);
    EXPECT_EQ(ReadBytes(fresh), rollbackMode);
    EXPECT_FALSE(std::filesystem::exists(fresh + "-wal"));
}

TEST_F(AdoEngineOpenTest, DamagedFileGivesAClearErrorAndStaysAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    std::string good = folder_.File("good.mdb");
    CreateDatabase(good, kCashSchema);
    // An SQLite file begins with a header of 100 bytes. The last case keeps it and fills up with
    // zeros to 8192 bytes, so the file is recognised as a database but its pages cannot be read.
    std::string header = ReadBytes(good).substr(0, 100);
    const Case cases[] = {
        {"junk.mdb", std::string(4096, '\x5a'), SQLITE_NOTADB},
        {"text.mdb", "this is not a database\r\n", SQLITE_NOTADB},
        // A valid header over pages that are not there.
        {"cut.mdb", header + std::string(8192 - 100, '\0'), SQLITE_CORRUPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder_.File(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            // Open and first query form one attempt, since damage may show at either step; the
            // test accepts the error from both.
            Database::Open(path, "")->Execute("SELECT * FROM BusTab_Duty", {});
            ADD_FAILURE() << "read a damaged file";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.PrimaryCode(), c.code) << e.what();
        }
        // A damaged file must not be written to, whether by a change of journal mode or by an
        // attempt at repair.
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

}  // namespace
}  // namespace ado

// An extended SQLite code holds the primary one in its low eight bits: 2067 = 8 * 256 + 19, 1555 =
// 6 * 256 + 19 and 1034 = 4 * 256 + 10. The engine's own codes are not built that way and must
// come back whole, or callers could not tell a wrong password by PrimaryCode.
TEST(EngineErrorTest, ExtendedCodesReduceToTheirPrimaryOne) {
    struct Case {
        int code;
        int primary;
    } cases[] = {
        {2067, 19},  // a unique key: SQLITE_CONSTRAINT_UNIQUE is a constraint violation
        {1555, 19},  // a primary key
        {1034, 10},  // fsync: an I/O error
        {5, 5},
        {ado::kWrongPassword, ado::kWrongPassword},
        {ado::kUnsupported, ado::kUnsupported},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ado::EngineError(c.code, "x").PrimaryCode(), c.primary) << c.code;
}
