/*
 * Prepares a registered module, a fresh database and an open connection for a test, then runs
 * statements through COM as client code would. SetUp registers first, since creating a connection
 * by class identifier depends on it, and then creates the file that OpenConnection opens. Run uses
 * connection_ and returns a detached recordset; TryRun wraps it to turn a thrown error into its
 * status.
 */
#include <gtest/gtest.h>

#include "ado_fixture.h"

#include <dlfcn.h>

#include "com/activation.h"
#include "com/bstr.h"
#include "registry/registry.h"

namespace ado::testing {

com::Variant Text(const char* utf8) { return com::Variant::FromUtf8(utf8); }
// Units are 1/10,000, so 15000 stands for 1.5.
com::Variant TenThousandths(LONGLONG units) { return com::Variant::FromCy(CY{units}); }
com::Variant Long(LONG value) { return com::Variant::FromI4(value); }
com::Variant Short(SHORT value) { return com::Variant::FromI2(value); }
com::Variant Date(DATE value) { return com::Variant::FromDate(value); }
com::Variant Bool(bool value) { return com::Variant::FromBool(value); }

void RegisterModuleOnce() {
    // Removed with the program's other statics when it ends.
    static ScratchFolder registryFolder;
    static const bool registered = [] {
        // Set before the module registers itself, so that its entries go to the scratch file.
        registry::SetPath(registryFolder.File("registry.dat"));
        // The handle is never closed: the registered classes live in this module.
        void* module = dlopen(ADO_MODULE_PATH, RTLD_NOW);
        if (!module) {
            ADD_FAILURE() << dlerror();
            return false;
        }
        auto registerServer = reinterpret_cast<HRESULT (*)()>(dlsym(module, "DllRegisterServer"));
        return registerServer && registerServer() == S_OK;
    }();
    ASSERT_TRUE(registered) << "the module did not register";
}

std::string JetConnectionString(const std::string& path, const std::string& password) {
    // The leading folder stays a path of this system; the rest is written as the server does.
    std::string folder = path.substr(0, path.rfind('/'));
    // The path must contain a '/': without one, both folder and name would be the whole text. The
    // password is inserted as given, so a caller must quote one that holds a ';'.
    std::string name = path.substr(path.rfind('/') + 1);
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder + "\\" + name +
           ";Jet OLEDB:Database Password=" + password;
}

void AdoTest::SetUp() {
    RegisterModuleOnce();
    path_ = folder_.File("Business.mdb");
    CreateDatabase(path_, kCashSchema);
    connection_ = OpenConnection(path_);
}

_ConnectionPtr AdoTest::OpenConnection(const std::string& path, const std::string& password) {
    _ConnectionPtr connection;
    EXPECT_EQ(com::CreateInstance(CLSID_Connection, connection), S_OK);
    connection.PutConnectionString(JetConnectionString(path, password));
    connection.PutCursorLocation(adUseClient);
    connection.Open("", "", "", -1);
    return connection;
}

_RecordsetPtr AdoTest::Run(const std::string& text, std::initializer_list<Arg> args) {
    _CommandPtr command;
    EXPECT_EQ(com::CreateInstance(CLSID_Command, command), S_OK);
    command.PutCommandText(text);
    for (const Arg& arg : args)
        command.GetParameters().Append(
            command.CreateParameter(arg.name, arg.type, adParamInput, arg.size, arg.value));
    command.PutCommandType(adCmdText);
    command.PutRefActiveConnection(connection_);
    // No records-affected output, as the data methods pass none.
    _RecordsetPtr recordset;
    // The raw interface method returns its status instead of throwing, so the failure is raised by
    // hand below.
    HRESULT hr = command->Execute(nullptr, com::Variant(), adCmdText, recordset.Out());
    if (FAILED(hr)) throw com::ComError(hr, IID__Command);
    // Detaches the recordset, so its rows can be read after the connection closes.
    recordset.PutRefActiveConnection(nullptr);
    return recordset;
}

HRESULT AdoTest::TryRun(const std::string& text, std::initializer_list<Arg> args) {
    try {
        Run(text, args);
        return S_OK;
    } catch (const com::ComError& error) {
        return error.Error();
    }
}

}  // namespace ado::testing
