// A program folder for a test: a folder of its own with a registry file, the database files it
// asks for, modules registered in it, connections opened as the server opens them, and a log of
// the statements the database engine runs. ProgramFolderTest is the fixture every library test
// stands on.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ADODB.h"
#include "ado/value.h"
#include "com/activation.h"
#include "com/ptr.h"
#include "database/database.h"

namespace testing_support {

class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& Path() const { return path_; }
    // A file path inside the folder.
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    std::string DatabasePath(database::DatabaseKind kind) const;

    // Registers a module of the build's program folder (e.g. "Tessaly.so") in this registry.
    void Register(const std::string& moduleFile);
    void CreateDatabase(database::DatabaseKind kind, const std::string& password = {});
    // A client-side connection, as the server opens its four.
    com::ComPtr<_Connection> Open(database::DatabaseKind kind, const std::string& password = {});

private:
    std::string path_;
};

// A test on a program folder of its own with the given modules registered (as "Sappeta.so");
// objects are created by class identifier, as the programs create them.
class ProgramFolderTest : public ::testing::Test {
protected:
    explicit ProgramFolderTest(std::initializer_list<const char*> modules = {}) {
        for (const char* module : modules) folder_.Register(module);
    }

    std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

    template <class Interface>
    static com::ComPtr<Interface> Create(REFCLSID clsid) {
        com::ComPtr<Interface> object;
        EXPECT_EQ(com::CreateInstance(clsid, object), S_OK);
        return object;
    }

    ProgramFolder folder_;
};

// The statements the engine ran while the log lived, with their parameters.
class StatementLog {
public:
    struct Statement {
        std::string text;
        std::vector<ado::Parameter> parameters;
    };
    StatementLog();
    ~StatementLog();
    const std::vector<Statement>& Statements() const { return statements_; }
    const Statement& Last() const { return statements_.back(); }
    void Clear() { statements_.clear(); }

private:
    std::vector<Statement> statements_;
};

}  // namespace testing_support
