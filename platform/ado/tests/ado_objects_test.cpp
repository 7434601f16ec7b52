// The objects as the data methods use them: created by class identifier, a new command per
// statement, parameters by position, detached recordsets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ado/connection_beside.h"
#include "ado/connection_files.h"
#include "ado/statement_trace.h"
#include "ado_fixture.h"
#include "com/activation.h"
#include "com/bstr.h"

namespace ado::testing {
namespace {

com::Variant Item(const char* name) { return Text(name); }
com::Variant Item(LONG index) { return Long(index); }

// Reads a field of the current row through the wrappers; ValueStatus is the variant for tests that
// expect the read to fail.
com::Variant Value(const _RecordsetPtr& rs, const char* name) {
    return rs.GetFields().GetItem(Item(name)).GetValue();
}

// Calls get_Value on the raw interface to obtain its status. The field itself is still looked up
// through the wrappers, so that lookup has to work even when the recordset has no current row.
HRESULT ValueStatus(const _RecordsetPtr& rs, const char* name) {
    FieldPtr field = rs.GetFields().GetItem(Item(name));
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = field->get_Value(&value);
    VariantClear(&value);
    return hr;
}

using AdoObjectsTest = AdoTest;

// Writes one value per column type and reads it back, checking the type the field reports, the
// type of the variant and the value itself.
TEST_F(AdoObjectsTest, EachParameterTypeComesBackAsJetTypesIt) {
    struct Case {
        const char* column;
        long adoType;
        long size;
        com::Variant value;
        VARTYPE fieldVt;
        long fieldType;
    };
    // The column decides the type that comes back, not the parameter: a date stored in Ratio
    // returns as a double, and a Long 255 stored in Level returns as an unsigned byte.
    const Case cases[] = {
        {"UserID", adBSTR, 12, Text("会员A"), VT_BSTR, adVarWChar},
        {"UnitPrice", adCurrency, 8, TenThousandths(-12345), VT_CY, adCurrency},
        {"Quantity", adSmallInt, 2, Short(-7), VT_I2, adSmallInt},
        {"IsChangeStock", adBoolean, 2, Bool(true), VT_BOOL, adBoolean},
        {"Ratio", adDate, 8, Date(45292.75), VT_R8, adDouble},
        {"Level", adInteger, 4, Long(255), VT_UI1, adUnsignedTinyInt},
        {"Note", adBSTR, 30, Text("memo"), VT_BSTR, adLongVarWChar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Empties the table so that the row read below is the one this case inserted.
        Run("DELETE * FROM CurTab_Commodity");
        std::string column = c.column;
        Run("INSERT INTO CurTab_Commodity(" + column + ") VALUES(?)",
            {{c.column, c.adoType, c.size, c.value}});
        _RecordsetPtr rs = Run("SELECT * FROM CurTab_Commodity");
        FieldPtr field = rs.GetFields().GetItem(Item(c.column));
        EXPECT_EQ(field.GetType(), c.fieldType);
        com::Variant value = field.GetValue();
        EXPECT_EQ(value.vt, c.fieldVt);
        com::Variant expected;
        // The input is converted to the expected type and then both sides to text, so one
        // comparison serves all types. For Level, the Long 255 becomes the byte 255 and both sides
        // read "255".
        ASSERT_EQ(VariantChangeType(&expected, &c.value, 0, c.fieldVt), S_OK);
        com::Variant asText, expectedText;
        ASSERT_EQ(VariantChangeType(&asText, &value, 0, VT_BSTR), S_OK);
        ASSERT_EQ(VariantChangeType(&expectedText, &expected, 0, VT_BSTR), S_OK);
        EXPECT_EQ(com::Utf8FromBstr(asText.bstrVal), com::Utf8FromBstr(expectedText.bstrVal));
    }
    // The ID counter reads as a Long; money sums, also over products, as money.
    _RecordsetPtr rs = Run("SELECT * FROM CurTab_Commodity");
    EXPECT_EQ(Value(rs, "ID").vt, VT_I4);
}

// Checks that aggregates keep the type of the columns they are made of, including when no row
// matches and there is no value to infer a type from.
TEST_F(AdoObjectsTest, SumsOfMoneyAreMoneyAndNullWithoutRows) {
    for (LONGLONG price : {15000, 2500})
        Run("INSERT INTO CurTab_Commodity(UserID,UnitPrice,Quantity,IsChangeStock) VALUES(?,?,?,?)",
            {{"UserID", adBSTR, 12, Text("u01")},
             {"UnitPrice", adCurrency, 8, TenThousandths(price)},
             {"Quantity", adSmallInt, 2, Short(3)},
             {"IsChangeStock", adBoolean, 2, Bool(false)}});
    struct Case {
        const char* sql;
        const char* user;
        VARTYPE vt;
        LONGLONG units;
    };
    // The rows hold 1.5 and 0.25, each with quantity 3, so the sum is 15000 * 3 + 2500 * 3 = 52500
    // units, or 5.25. Asking for "U01" must find rows stored as "u01", since user numbers compare
    // without regard to case. For "nobody" the sum is null rather than zero.
    const Case cases[] = {
        {"SELECT SUM(UnitPrice*Quantity) AS TotalCharge FROM CurTab_Commodity WHERE UserID = ?",
         "U01", VT_CY, 52500},
        {"SELECT SUM(UnitPrice*Quantity) AS TotalCharge FROM CurTab_Commodity WHERE UserID = ?",
         "nobody", VT_NULL, 0},
        {"SELECT Count(*) AS TotalCharge FROM CurTab_Commodity WHERE UserID = ?", "u01", VT_I4, 2},
        {"SELECT Max(ID) AS TotalCharge FROM CurTab_Commodity WHERE UserID = ?", "u01", VT_I4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql + std::string(" / ") + c.user);
        _RecordsetPtr rs = Run(c.sql, {{"UserID", adBSTR, 12, Text(c.user)}});
        // An aggregate without GROUP BY gives one row even when nothing matches.
        ASSERT_EQ(rs.GetRecordCount(), 1);
        com::Variant total = Value(rs, "TotalCharge");
        ASSERT_EQ(total.vt, c.vt);
        if (c.vt == VT_CY) {
            EXPECT_EQ(total.cyVal.int64, c.units);
        } else if (c.vt == VT_I4) {
            EXPECT_EQ(total.lVal, c.units);
        }
    }
    // No row has this ID, so the money type can only come from the column. The number 6 below is
    // the value of adCurrency.
    _RecordsetPtr empty =
        Run("SELECT SUM(UnitPrice) AS TotalMoney FROM CurTab_Commodity WHERE ID = ?",
            {{"ID", adInteger, 4, Long(99)}});
    EXPECT_EQ(empty.GetFields().GetItem(Item("TotalMoney")).GetType(), 6);
}

// Sends nulls in as parameters and expects them back as VT_NULL. FactMoney is not named in the
// INSERT, so it covers a column that was left out as well.
TEST_F(AdoObjectsTest, NullTravelsBothWays) {
    Run("INSERT INTO BusTab_CashIncome(UserID, ResultMoney, Tm) VALUES(?,?,?)",
        {{"UserID", adBSTR, 12, Text("u")},
         {"ResultMoney", adCurrency, 8, com::Variant::Null()},
         {"Tm", adDate, 8, com::Variant::Null()}});
    _RecordsetPtr rs = Run("SELECT * FROM BusTab_CashIncome");
    EXPECT_EQ(Value(rs, "ResultMoney").vt, VT_NULL);
    EXPECT_EQ(Value(rs, "Tm").vt, VT_NULL);
    EXPECT_EQ(Value(rs, "FactMoney").vt, VT_NULL);
}

// Each case breaks one parameter rule, and the status has to tell which one.
TEST_F(AdoObjectsTest, BadValuesFailWithAStatusAndStoreNothing) {
    struct Case {
        const char* what;
        Arg arg;
        HRESULT status;
    };
    // The text is one character over its size of 12, and 40000 exceeds the 32767 a SmallInt can
    // hold. The last case passes an empty variant, which counts as a parameter never given; an
    // explicit null is a value and is accepted, as NullTravelsBothWays shows.
    const Case cases[] = {
        {"13-character user number",
         {"UserID", adBSTR, 12, Text("1234567890123")},
         DB_E_DATAOVERFLOW},
        {"Integer out of range", {"IncomeType", adSmallInt, 2, Long(40000)}, DISP_E_OVERFLOW},
        {"text for a Long", {"DutyID", adInteger, 4, Text("abc")}, DISP_E_TYPEMISMATCH},
        {"no value at all", {"DutyID", adInteger, 4, com::Variant()}, DB_E_PARAMNOTOPTIONAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string sql =
            "INSERT INTO BusTab_CashIncome(" + std::string(c.arg.name) + ") VALUES(?)";
        EXPECT_EQ(TryRun(sql, {c.arg}), c.status);
    }
    // Counted once after the loop, so a row left behind by any of the failed inserts would show.
    EXPECT_EQ(Run("SELECT * FROM BusTab_CashIncome").GetRecordCount(), 0);
    EXPECT_EQ(TryRun("SELECT * FROM NoSuchTable"), DB_E_ERRORSINCOMMAND);
}

TEST_F(AdoObjectsTest, OpenDutyIsFoundByTheCurrencyLiteralAndDeletedWithStar) {
    // Stores 5.00 for duty 1 and -1.00 for duty 2, the latter marking the open duty.
    for (LONGLONG fact : {50000LL, -10000LL})
        Run("INSERT INTO BusTab_Duty(DutyID, FactCashOnHand) VALUES(?,?)",
            {{"DutyID", adInteger, 4, Long(fact < 0 ? 2 : 1)},
             {"FactCashOnHand", adCurrency, 8, TenThousandths(fact)}});
    // The stored value is -10000, so the literal -1 matches only if it is scaled to the same units
    // first.
    _RecordsetPtr open = Run("SELECT * FROM BusTab_Duty WHERE FactCashOnHand = -1");
    ASSERT_EQ(open.GetRecordCount(), 1);
    EXPECT_EQ(Value(open, "DutyID").lVal, 2);
    Run("DELETE * FROM BusTab_Duty WHERE DutyID = ?", {{"DutyID", adInteger, 4, Long(2)}});
    // Only duty 1 with its 50000 units is left, so nothing is below zero.
    EXPECT_EQ(Run("SELECT * FROM BusTab_Duty WHERE FactCashOnHand < 0").GetRecordCount(), 0);
    EXPECT_EQ(Run("SELECT * FROM BusTab_Duty").GetRecordCount(), 1);
}

// Reuses one command for two statements without clearing its parameters. The UserID appended for
// the UPDATE stays first in the collection and becomes the first value of the INSERT, so only the
// two times are added for it.
TEST_F(AdoObjectsTest, SecondStatementBindsTheWholeGrownCollection) {
    CreateDatabase(folder_.File("Control.mdb"), R"(
        CREATE TABLE CurTab_UseHistory(ID INTEGER PRIMARY KEY AUTOINCREMENT,
            UserID TEXT(12) COLLATE NOCASE CHECK(length(UserID) <= 12),
            BeginTm DATETIME, EndTm DATETIME, CurFlag INTEGER DEFAULT 1);)");
    // Run works on connection_, so replacing it points the later SELECT at this file as well.
    connection_ = OpenConnection(folder_.File("Control.mdb"));
    // Round one updates nothing and inserts row 1, whose CurFlag defaults to 1. Round two sets
    // that flag to 0 and inserts row 2, so exactly one row, with ID 2, keeps the flag.
    for (int round = 0; round < 2; ++round) {
        _CommandPtr command;
        ASSERT_EQ(com::CreateInstance(CLSID_Command, command), S_OK);
        command.PutCommandText("UPDATE CurTab_UseHistory SET CurFlag = 0 WHERE UserID = ?");
        command.GetParameters().Append(
            command.CreateParameter("UserID", adBSTR, adParamInput, 12, Text("u1")));
        command.PutCommandType(adCmdText);
        command.PutRefActiveConnection(connection_);
        com::Variant affected;
        command.Execute(&affected, com::Variant(), adCmdText);
        command.PutCommandText("INSERT INTO CurTab_UseHistory(UserID,BeginTm,EndTm) VALUES(?,?,?)");
        command.GetParameters().Append(
            command.CreateParameter("BeginTm", adDate, adParamInput, 8, Date(45000.5)));
        command.GetParameters().Append(
            command.CreateParameter("EndTm", adDate, adParamInput, 8, Date(45000.5)));
        command.Execute(&affected, com::Variant(), adCmdText);
        // Reports the INSERT's own count, which replaces the one the UPDATE left in the same
        // variant.
        EXPECT_EQ(affected.lVal, 1);
        EXPECT_EQ(command.GetParameters().GetCount(), 3);
    }
    _RecordsetPtr rs = Run("SELECT * FROM CurTab_UseHistory WHERE CurFlag = 1");
    ASSERT_EQ(rs.GetRecordCount(), 1);
    EXPECT_EQ(Value(rs, "ID").lVal, 2);
    EXPECT_EQ(com::Utf8FromBstr(Value(rs, "UserID").bstrVal), "u1");
    EXPECT_EQ(Value(rs, "BeginTm").vt, VT_DATE);
}

// Walks three rows off both ends. The position past the last row and the one before the first are
// legal places to stand, but reading a value there, or moving further the same way, fails.
TEST_F(AdoObjectsTest, RecordCountAndMovesWalkEveryRowBothWays) {
    for (LONG duty : {1, 2, 3})
        Run("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {{"DutyID", adInteger, 4, Long(duty)}});
    _RecordsetPtr rs = Run("SELECT DutyID FROM BusTab_Duty");
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_FALSE(rs.GetBOF());
    std::vector<LONG> seen;
    for (; !rs.GetEOF(); rs.MoveNext()) seen.push_back(Value(rs, "DutyID").lVal);
    EXPECT_EQ(seen, (std::vector<LONG>{1, 2, 3}));
    // The loop stopped on EOF, one step past row 3.
    EXPECT_EQ(ValueStatus(rs, "DutyID"), ADO_E_NOCURRENTRECORD);
    // The arrow calls the raw method, which returns the status; the dot form used in the loop is
    // the wrapper.
    EXPECT_EQ(rs->MoveNext(), ADO_E_NOCURRENTRECORD);

    rs.MoveLast();
    EXPECT_EQ(Value(rs, "DutyID").lVal, 3);
    // From row 3, two steps lead to row 1 and the third to the position before it.
    rs.MovePrevious();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.GetBOF());
    EXPECT_EQ(ValueStatus(rs, "DutyID"), ADO_E_NOCURRENTRECORD);
    EXPECT_EQ(rs->MovePrevious(), ADO_E_NOCURRENTRECORD);
    // MoveFirst recovers from BOF because the recordset has rows; on the empty one below it fails.
    rs.MoveFirst();
    EXPECT_EQ(Value(rs, "DutyID").lVal, 1);

    _RecordsetPtr none =
        Run("SELECT * FROM BusTab_Duty WHERE DutyID = ?", {{"DutyID", adInteger, 4, Long(9)}});
    EXPECT_EQ(none.GetRecordCount(), 0);
    // With no rows, both ends are reported at once, so a loop that tests EOF first never runs its
    // body.
    EXPECT_TRUE(none.GetBOF());
    EXPECT_TRUE(none.GetEOF());
    EXPECT_EQ(ValueStatus(none, "DutyID"), ADO_E_NOCURRENTRECORD);
    EXPECT_EQ(none->MoveFirst(), ADO_E_NOCURRENTRECORD);
}

// The alias, not the name of the underlying column, is what the field answers to.
TEST_F(AdoObjectsTest, FieldsAnswerByNameInAnyCaseAndByPosition) {
    Run("INSERT INTO BusTab_Duty(DutyID, DutyName) VALUES(?,?)",
        {{"DutyID", adInteger, 4, Long(7)}, {"DutyName", adBSTR, 16, Text("早班")}});
    _RecordsetPtr rs = Run("SELECT DutyName, DutyID AS MaxID FROM BusTab_Duty");
    FieldsPtr fields = rs.GetFields();
    EXPECT_EQ(fields.GetCount(), 2);
    EXPECT_EQ(fields.GetItem(Item("maxid")).GetValue().lVal, 7);
    EXPECT_EQ(fields.GetItem(Item(1)).GetName().utf8(), "MaxID");
    EXPECT_EQ(com::Utf8FromBstr(fields.GetItem(Item(0)).GetValue().bstrVal), "早班");
    Field* missing = nullptr;
    EXPECT_EQ(fields->get_Item(Item("NoSuchColumn"), &missing), ADO_E_ITEMNOTFOUND);
    // Positions start at 0, so with two fields 2 is the first one out of range.
    EXPECT_EQ(fields->get_Item(Item(2), &missing), ADO_E_ITEMNOTFOUND);
    // Neither failed lookup may write a pointer, since a caller could try to release it.
    EXPECT_EQ(missing, nullptr);
}

// Run has already detached the recordset and released its command, so closing the connection must
// not take the rows away.
TEST_F(AdoObjectsTest, DetachedRecordsetOutlivesCommandAndConnection) {
    Run("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {{"DutyID", adInteger, 4, Long(5)}});
    _RecordsetPtr rs = Run("SELECT * FROM BusTab_Duty");
    EXPECT_EQ(rs.GetActiveConnection(), nullptr);
    connection_.Close();
    connection_.Reset();
    EXPECT_EQ(rs.GetRecordCount(), 1);
    EXPECT_EQ(Value(rs, "DutyID").lVal, 5);
    rs.Close();
    LONG count = 0;
    // After its own Close the recordset still exists as an object, but refuses to answer.
    EXPECT_EQ(rs->get_RecordCount(&count), ADO_E_OBJECTCLOSED);
}

// Tries the command first with no connection set and then with one that was closed after being
// set. Both give the same status, so the state is checked when the command executes, not only when
// the connection is assigned.
TEST_F(AdoObjectsTest, CommandNeedsAnOpenConnectionOfThisModule) {
    _CommandPtr command;
    ASSERT_EQ(com::CreateInstance(CLSID_Command, command), S_OK);
    command.PutCommandText("SELECT * FROM BusTab_Duty");
    _Recordset* rs = nullptr;
    EXPECT_EQ(command->Execute(nullptr, com::Variant(), adCmdText, &rs), ADO_E_INVALIDCONNECTION);
    command.PutRefActiveConnection(connection_);
    connection_.Close();
    EXPECT_EQ(command->Execute(nullptr, com::Variant(), adCmdText, &rs), ADO_E_INVALIDCONNECTION);
    EXPECT_EQ(rs, nullptr);
}

TEST_F(AdoObjectsTest, RolledBackTransactionLeavesNothing) {
    // There is nothing to commit yet, and that is an error rather than a silent success.
    EXPECT_EQ(connection_->CommitTrans(), XACT_E_NOTRANSACTION);
    // The result is the nesting level, 1 for an outermost transaction.
    EXPECT_EQ(connection_.BeginTrans(), 1);
    Run("INSERT INTO BusTab_Duty(DutyID) VALUES(?)", {{"DutyID", adInteger, 4, Long(1)}});
    // The same connection sees its own uncommitted row, which proves the insert ran before it is
    // rolled back.
    EXPECT_EQ(Run("SELECT * FROM BusTab_Duty").GetRecordCount(), 1);
    connection_.RollbackTrans();
    EXPECT_EQ(Run("SELECT * FROM BusTab_Duty").GetRecordCount(), 0);
}

// The hook receives the text with its "?" marks in place and the parameters separately, in the
// order they were appended.
TEST_F(AdoObjectsTest, TraceShowsTheStatementAsWrittenWithItsParameters) {
    std::vector<std::string> seen;
    // The lambda refers to the local vector, so the hook has to be removed before the test ends.
    SetStatementTrace([&](std::string_view text, const std::vector<Parameter>& parameters) {
        std::string line(text);
        for (const Parameter& p : parameters) line += " [" + p.name + "]";
        seen.push_back(line);
    });
    Run("SELECT * FROM BusTab_Duty WHERE DutyName = ? AND DutyID = ?",
        {{"DutyName", adBSTR, 16, Text("x")}, {"DutyID", adInteger, 4, Long(1)}});
    // Removed before the check, so a failure there cannot leave the hook behind for other tests.
    SetStatementTrace({});
    EXPECT_EQ(
        seen,
        std::vector<std::string>{
            "SELECT * FROM BusTab_Duty WHERE DutyName = ? AND DutyID = ? [DutyName] [DutyID]"});
}

class AdoOpenTest : public AdoTest {
protected:
    // Opens through the raw interface and returns the status, where OpenConnection uses the
    // wrapper's Open.
    HRESULT TryOpen(const std::string& path, const std::string& password) {
        _ConnectionPtr connection;
        EXPECT_EQ(com::CreateInstance(CLSID_Connection, connection), S_OK);
        connection.PutConnectionString(JetConnectionString(path, password));
        return connection->Open(com::Bstr(""), com::Bstr(""), com::Bstr(""), -1);
    }
};

TEST_F(AdoOpenTest, OpenFailsWithAStatusAndCreatesNothing) {
    std::string locked = folder_.File("Member.mdb");
    // A ';' separates the settings of a connection string, so this password gets through only in
    // quotes, as in the one case that expects S_OK.
    CreateDatabase(locked, kCashSchema, "pa;ss");
    std::string damaged = folder_.File("Commodity.mdb");
    // The file exists but does not begin with a database header, which must be told apart from a
    // wrong password.
    std::ofstream(damaged, std::ios::binary) << std::string(2048, '\x01');
    struct Case {
        std::string path;
        std::string password;
        HRESULT status;
    };
    const Case cases[] = {
        {folder_.File("Control.mdb"), "", STG_E_FILENOTFOUND},
        {locked, "pass", DB_SEC_E_AUTH_FAILED},
        {locked, "", DB_SEC_E_AUTH_FAILED},
        {locked, "\"pa;ss\"", S_OK},
        {damaged, "", STG_E_INVALIDHEADER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " / " + c.password);
        EXPECT_EQ(TryOpen(c.path, c.password), c.status);
    }
    // Opening a database can create a missing file, so the failed open is also checked for leaving
    // none behind.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("Control.mdb")));
}

// The connection string can be read back, so the password has to be gone from it while the data
// source remains.
TEST_F(AdoOpenTest, OpenConnectionDoesNotGiveItsPasswordBack) {
    std::string locked = folder_.File("Member.mdb");
    CreateDatabase(locked, kCashSchema, "s3cret");
    _ConnectionPtr connection = OpenConnection(locked, "s3cret");
    std::string text = connection.GetConnectionString().utf8();
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_NE(text.find("Data Source="), std::string::npos);
}

// The user table's start opens the other files of the Control file's folder with its password.
TEST_F(AdoOpenTest, OpenBesideOpensAFileOfTheSameFolderWithTheSamePassword) {
    const std::string control = folder_.File("First.mdb");
    const std::string business = folder_.File("Second.mdb");
    CreateDatabase(control, kCashSchema, "pa;ss");
    CreateDatabase(business, kCashSchema, "pa;ss");
    _ConnectionPtr connection = OpenConnection(control, "\"pa;ss\"");
    com::ComPtr<IConnectionBeside> beside;
    // Asks the connection object for its second interface; both belong to the same object, so
    // closing the connection further down affects this one too.
    ASSERT_EQ(com::ComPtr<_Connection>(connection.get()).As(beside), S_OK);

    com::ComPtr<_Connection> sibling;
    ASSERT_EQ(beside->OpenBeside(com::Bstr("Second.mdb"), sibling.Out()), S_OK);
    ASSERT_TRUE(sibling);
    com::Bstr source;
    // The sibling reports its own file and, like any connection opened by string, not the password
    // it was opened with.
    ASSERT_EQ(sibling->get_ConnectionString(source.Out()), S_OK);
    EXPECT_NE(source.utf8().find("Second.mdb"), std::string::npos);
    EXPECT_EQ(source.utf8().find("pa;ss"), std::string::npos);

    // A name must be a plain file name: empty text, parent folders, either kind of slash and the
    // ';' of connection strings are refused. The status is E_INVALIDARG even for "../Second.mdb",
    // so the name is judged by its form and not by whether a file is found.
    for (const char* name : {"", "..", "../Second.mdb", "x/Second.mdb", "a\\b.mdb", "a;b"}) {
        com::ComPtr<_Connection> refused;
        EXPECT_EQ(beside->OpenBeside(com::Bstr(name), refused.Out()), E_INVALIDARG) << name;
        EXPECT_FALSE(refused);
    }
    com::ComPtr<_Connection> missing;
    EXPECT_EQ(beside->OpenBeside(com::Bstr("Third.mdb"), missing.Out()), STG_E_FILENOTFOUND);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("Third.mdb")));
    connection->Close();
    // The folder and password come from the open connection, so once it is closed the same call
    // that worked before fails.
    EXPECT_EQ(beside->OpenBeside(com::Bstr("Second.mdb"), missing.Out()), ADO_E_OBJECTCLOSED);
}

// A restore as the member program runs it: the connection closed, the operator asked, the file
// replaced, the connection open again whatever became of the replacement.
TEST_F(AdoOpenTest, ARestoreReopensTheConnectionWhateverBecomesOfTheReplacement) {
    const std::string live = folder_.File("Member.mdb");
    const std::string backup = folder_.File("BackUp.mdb");
    CreateDatabase(live, kCashSchema, "pw");
    _ConnectionPtr connection = OpenConnection(live, "pw");
    // Runs directly on the local connection, since Run would use the fixture's own connection_ to
    // another file.
    auto execute = [&](const std::string& sql) {
        com::Variant affected;
        return connection.Execute(sql, &affected, -1);
    };
    auto count = [&](const char* user) {
        return Value(execute(std::string("SELECT Count(*) AS N FROM BusTab_CashIncome WHERE ") +
                             "UserID = '" + user + "'"),
                     "N")
            .lVal;
    };
    execute("INSERT INTO BusTab_CashIncome(UserID) VALUES ('backed')");
    com::ComPtr<IConnectionFiles> files;
    ASSERT_EQ(com::ComPtr<_Connection>(connection.get()).As(files), S_OK);
    // The copy is taken between the two inserts, so it holds "backed" but not "later". Counting
    // "later" therefore tells which file is live: 1 for the original, 0 for the restored copy.
    ASSERT_EQ(files->CopyTo(com::Bstr(backup)), S_OK);
    execute("INSERT INTO BusTab_CashIncome(UserID) VALUES ('later')");

    const std::vector<std::string> tables{"BusTab_CashIncome"};
    {
        // Constructing the object closes the connection and leaving the block opens it again,
        // although Replace was never called. The count after the block would fail on a closed
        // connection.
        ConnectionReplacement cancelled(connection.get());  // the chooser cancelled
        EXPECT_TRUE(cancelled.Closed());
    }
    EXPECT_EQ(count("later"), 1);
    // A second connection keeps the live file in use, which makes the replacement below fail with
    // a sharing violation.
    _ConnectionPtr otherProgram = OpenConnection(live, "pw");
    {
        ConnectionReplacement refused(connection.get());
        EXPECT_EQ(refused.Replace(backup, tables), STG_E_SHAREVIOLATION);
        EXPECT_EQ(refused.Reopened(), S_OK);
    }
    EXPECT_EQ(count("later"), 1);
    // Closed so that the next two attempts succeed or fail on the backup alone.
    otherProgram->Close();
    {
        ConnectionReplacement wrongKind(connection.get());
        // The backup has no such table, so it is rejected as the wrong kind of database before it
        // can replace the live file.
        EXPECT_EQ(wrongKind.Replace(backup, {"MemTab_Member"}), DB_E_NOTABLE);
    }
    ConnectionReplacement restore(connection.get());
    EXPECT_EQ(restore.Replace(backup, tables), S_OK);
    // Asked while the object is still alive, so the connection is open again as soon as Replace
    // returns, without waiting for the end of the scope.
    EXPECT_EQ(restore.Reopened(), S_OK);
    EXPECT_EQ(count("backed"), 1);
    EXPECT_EQ(count("later"), 0);
}

}  // namespace
}  // namespace ado::testing
