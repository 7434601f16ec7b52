/*
 * Supplies the fixture and the table-driven checks for testing database objects against a real
 * database. DbObjectTest creates the database and opens a connection to it, tests call the
 * object's methods on that connection, and Select reads the effect back through ReadRows as plain
 * text. ExpectQueries compares the logged statement with the expected one, while
 * ExpectFailedRecordsets looks at the status and at what a failed call leaves in the caller's
 * variable.
 */
#include "DbObjectTest.h"

#include "com/variant.h"

namespace dbtest {

// Reads forward from the recordset's current position and leaves it at the end, so a second call
// on the same recordset finds no rows. A null recordset gives an empty list.
std::vector<Row> ReadRows(_Recordset* rows) {
    std::vector<Row> result;
    if (!rows) return result;
    com::ComPtr<Fields> fields;
    EXPECT_EQ(rows->get_Fields(fields.Out()), S_OK);
    LONG count = 0;
    fields->get_Count(&count);
    VARIANT_BOOL end = VARIANT_FALSE;
    while (SUCCEEDED(rows->get_EOF(&end)) && end == VARIANT_FALSE) {
        Row row;
        for (LONG i = 0; i < count; ++i) {
            com::ComPtr<Field> field;
            EXPECT_EQ(fields->get_Item(com::Variant::FromI4(i), field.Out()), S_OK);
            com::Bstr name;
            field->get_Name(name.Out());
            com::Variant value;
            field->get_Value(value.Out());
            // Stays in place for a NULL and for a value that has no text conversion.
            std::string text = "<null>";
            com::Variant printed;
            if (value.vt != VT_NULL && SUCCEEDED(VariantChangeType(&printed, &value, 0, VT_BSTR)))
                text = com::Utf8FromBstr(printed.bstrVal);
            // The column name is the key, so of two columns with the same name the later one wins.
            row[name.utf8()] = text;
        }
        result.push_back(std::move(row));
        // Without this exit a failing move would leave the loop on the same row forever.
        if (FAILED(rows->MoveNext())) break;
    }
    return result;
}

com::Bstr Text(const char* utf8) { return utf8 ? com::Bstr(utf8) : com::Bstr(); }

std::vector<std::string> ParametersOf(const testing_support::StatementLog::Statement& statement) {
    std::vector<std::string> names;
    for (const auto& p : statement.parameters)
        names.push_back(p.name + ":" + std::to_string(p.type) + ":" + std::to_string(p.size));
    return names;
}

com::ComPtr<_Recordset> CallerRecordset() {
    com::ComPtr<_Recordset> rows;
    EXPECT_EQ(
        CoCreateInstance(CLSID_Recordset, nullptr, CLSCTX_ALL, IID__Recordset, rows.OutVoid()),
        S_OK);
    return rows;
}

void ExpectFailedRecordsets(const std::vector<FailedRecordsetCase>& cases) {
    auto caller = CallerRecordset();
    for (const FailedRecordsetCase& c : cases) {
        // A borrowed copy of the pointer: the call may overwrite it while caller keeps the
        // recordset alive for the next case.
        _Recordset* output = caller.get();
        const HRESULT status = c.call(&output);
        if (c.status == S_OK)
            EXPECT_TRUE(FAILED(status)) << c.what;
        else
            EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(output, c.clears ? nullptr : caller.get()) << c.what;
    }
}

void ExpectQueries(const std::vector<QueryCase>& cases) {
    for (const QueryCase& c : cases) {
        // A new log for each case, set up before the call, so that the count of one covers this
        // call alone.
        testing_support::StatementLog log;
        EXPECT_EQ(c.call(), S_OK) << c.what;
        ASSERT_EQ(log.Statements().size(), 1u) << c.what;
        EXPECT_EQ(log.Last().text, c.text) << c.what;
        EXPECT_EQ(ParametersOf(log.Last()), c.parameters) << c.what;
    }
}

// The transaction is left open on purpose. Keep the returned pointer in a variable for as long as
// the lock is needed.
com::ComPtr<_Connection> HoldWriteLock(testing_support::ProgramFolder& folder,
                                       database::DatabaseKind kind) {
    com::ComPtr<_Connection> other = folder.Open(kind);
    LONG level = 0;
    EXPECT_EQ(other->BeginTrans(&level), S_OK);  // takes the write lock at once
    return other;
}

DbObjectTest::DbObjectTest(const char* moduleFile, database::DatabaseKind kind)
    : ProgramFolderTest({moduleFile}), kind_(kind) {
    // The database must exist before the connection to it is opened.
    folder_.CreateDatabase(kind);
    connection_ = folder_.Open(kind);
}

// A statement that yields no recordset gives an empty list, through the null check in ReadRows.
std::vector<Row> DbObjectTest::Select(const std::string& statement) {
    com::ComPtr<_Recordset> rows;
    EXPECT_EQ(connection_->Execute(com::Bstr(statement), nullptr, 1, rows.Out()), S_OK)
        << statement;
    return ReadRows(rows.get());
}

void DbObjectTest::Run(const std::string& statement) {
    com::ComPtr<_Recordset> rows;
    EXPECT_EQ(connection_->Execute(com::Bstr(statement), nullptr, 1, rows.Out()), S_OK)
        << statement;
}

// The pointer stays set, so a test can still pass the closed connection to a method.
void DbObjectTest::CloseConnection() { EXPECT_EQ(connection_->Close(), S_OK); }

}  // namespace dbtest
