// What the tests of the database objects share: a program folder with one database and the
// module registered, the rows of a recordset as texts, and the last statement the engine ran
// written out so that a query's text and parameter list compare at a glance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ADODB.h"
#include "MoneyUnits.h"
#include "ProgramFolderTest.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/ptr.h"

namespace dbtest {

// A row as column name -> value printed by the automation rules ("7.5", "2024/1/5 12:00:00");
// a NULL prints as "<null>".
using Row = std::map<std::string, std::string>;
std::vector<Row> ReadRows(_Recordset* rows);

// A text argument; nullptr gives a null BSTR.
com::Bstr Text(const char* utf8);

// "Name:type:size" for every parameter of a statement, in append order.
std::vector<std::string> ParametersOf(const testing_support::StatementLog::Statement& statement);

// A live recordset to pass as the caller's variable, to see whether a method clears it.
com::ComPtr<_Recordset> CallerRecordset();

// A second connection that holds the database's write lock until it is released.
com::ComPtr<_Connection> HoldWriteLock(testing_support::ProgramFolder& folder,
                                       database::DatabaseKind kind);

// A recordset method called where it must fail, and whether it sets the caller's variable to
// null first or leaves it as the caller passed it.
struct FailedRecordsetCase {
    const char* what;
    std::function<HRESULT(_Recordset**)> call;
    bool clears;
    HRESULT status = S_OK;  // the status it must fail with; S_OK: any failure
};
void ExpectFailedRecordsets(const std::vector<FailedRecordsetCase>& cases);

// One call of a query method and the one statement it must run: the text, and every parameter
// as "Name:type:size" in append order.
struct QueryCase {
    const char* what;
    std::function<HRESULT()> call;
    std::string text;
    std::vector<std::string> parameters;
};
void ExpectQueries(const std::vector<QueryCase>& cases);

class DbObjectTest : public testing_support::ProgramFolderTest {
protected:
    DbObjectTest(const char* moduleFile, database::DatabaseKind kind);

    com::ComPtr<_Connection> connection_;
    database::DatabaseKind kind_;

    // The rows of a statement run directly on the connection.
    std::vector<Row> Select(const std::string& statement);
    void Run(const std::string& statement);
    // The connection closed, so that every call on it fails.
    void CloseConnection();
};

}  // namespace dbtest
