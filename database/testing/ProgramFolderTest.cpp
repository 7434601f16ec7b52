/*
 * Builds a temporary program folder for a test, points the registry at a file inside it and
 * registers modules there by loading them and calling DllRegisterServer. Open then creates a
 * connection through COM activation, so the registration has to come first. StatementLog works
 * separately, collecting statements through the engine's trace callback.
 */
#include "ProgramFolderTest.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "ado/statement_trace.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "registry/registry.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// Together with the process id this keeps folders apart, both within one run and between test
// programs running at once.
std::atomic<int> folders{0};

std::string WindowsPath(const std::string& path) {
    std::string windows = path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

}  // namespace

ProgramFolder::ProgramFolder() {
    // There is no current test when a folder is made outside a running one, hence the fallback
    // name.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "folder";
    // Parameterized tests have a slash in their names, which would otherwise add a directory
    // level.
    for (char& c : name)
        if (c == '/') c = '_';
    path_ = (fs::temp_directory_path() /
             ("nestiva-" + std::to_string(getpid()) + "-" + std::to_string(++folders) + "-" + name))
                .string();
    // Process ids are reused, so an earlier run may have left a folder of the same name.
    fs::remove_all(path_);
    fs::create_directories(fs::path(path_) / "Database");
    fs::create_directories(fs::path(path_) / "DBTemplet");
    // The registry path is set before Register, so that the registration lands in this folder's
    // file.
    registry::SetPath(path_ + "/registry.dat");
    Register("libnestiva_ado.so");
}

ProgramFolder::~ProgramFolder() {
    registry::SetPath("");
    // With an error_code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ProgramFolder::DatabasePath(database::DatabaseKind kind) const {
    return path_ + "/" + std::string(database::InfoOf(kind).relativePath);
}

void ProgramFolder::Register(const std::string& moduleFile) {
    std::string path = std::string(NESTIVA_BIN_DIR) + "/" + moduleFile;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A failed ASSERT returns from this function only; the caller carries on with the failure
    // recorded.
    ASSERT_NE(module, nullptr) << dlerror();
    using Register = HRESULT (*)();
    auto registerServer = reinterpret_cast<Register>(dlsym(module, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr) << path << " has no DllRegisterServer";
    ASSERT_EQ(registerServer(), S_OK) << path << ": " << registry::LastError();
    // The module stays loaded, as activation keeps it.
}

void ProgramFolder::CreateDatabase(database::DatabaseKind kind, const std::string& password) {
    database::CreateDatabase(kind, DatabasePath(kind), password);
}

com::ComPtr<_Connection> ProgramFolder::Open(database::DatabaseKind kind,
                                             const std::string& password) {
    com::ComPtr<_Connection> connection;
    // EXPECT is used because ASSERT needs a function returning void; the null check below
    // therefore ends the call by hand.
    EXPECT_EQ(CoCreateInstance(CLSID_Connection, nullptr, CLSCTX_ALL, IID__Connection,
                               connection.OutVoid()),
              S_OK);
    if (!connection) return connection;
    std::string text =
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + WindowsPath(DatabasePath(kind)) +
        ";Jet OLEDB:Database Password=" + password;
    EXPECT_EQ(connection->put_ConnectionString(com::Bstr(text)), S_OK);
    EXPECT_EQ(connection->put_CursorLocation(adUseClient), S_OK);
    com::Bstr empty("");
    EXPECT_EQ(connection->Open(empty, empty, empty, -1), S_OK) << text;
    return connection;
}

StatementLog::StatementLog() {
    // The callback captures this, so the destructor has to remove it before statements_ goes away.
    ado::SetStatementTrace([this](std::string_view text, const std::vector<ado::Parameter>& p) {
        statements_.push_back({std::string(text), p});
    });
}

StatementLog::~StatementLog() { ado::SetStatementTrace({}); }

}  // namespace testing_support
