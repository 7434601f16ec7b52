// The module registered in a registry of the test's own, a scratch folder with a database,
// and the steps every data method takes to run one statement.
#pragma once

#include <initializer_list>
#include <string>

#include "ADODBPtr.h"
#include "com/variant.h"
#include "scratch_database.h"

namespace ado::testing {

struct Arg {
    const char* name;
    long type;
    long size;
    com::Variant value;
};

com::Variant Text(const char* utf8);
com::Variant TenThousandths(LONGLONG units);
com::Variant Long(LONG value);
com::Variant Short(SHORT value);
com::Variant Date(DATE value);
com::Variant Bool(bool value);

// Registers the module once per test program, in a registry file of the program's own.
void RegisterModuleOnce();

// "Provider=...;Data Source=<path with backslashes>;Jet OLEDB:Database Password=<password>"
std::string JetConnectionString(const std::string& path, const std::string& password = {});

class AdoTest : public ::testing::Test {
protected:
    void SetUp() override;
    // A connection opened as the server opens its four.
    _ConnectionPtr OpenConnection(const std::string& path, const std::string& password = {});
    // A new command, the parameters appended in order, executed as text on the connection.
    _RecordsetPtr Run(const std::string& text, std::initializer_list<Arg> args = {});
    HRESULT TryRun(const std::string& text, std::initializer_list<Arg> args = {});

    ScratchFolder folder_;
    std::string path_;
    _ConnectionPtr connection_;
};

}  // namespace ado::testing
