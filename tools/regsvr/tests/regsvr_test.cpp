#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "com/types.h"
#include "registry_fixture.h"

namespace {

// A status as regsvr prints it.
std::string Hex(HRESULT status) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
    return text;
}

constexpr const char* kClassKey = "CLSID\\{8A1C2D3E-0001-4000-8000-00000000AB01}";

class RegsvrTest : public RegistryFixture {
protected:
    // Runs regsvr with the test's registry; returns its exit status, output in out_.
    int Run(const std::string& arguments, bool viaEnvironment = false) {
        std::string output = folder_ + "/output.txt";
        std::string command = viaEnvironment
                                  ? "NESTIVA_REGISTRY='" + file_ + "' '" REGSVR "' " + arguments
                                  : "'" REGSVR "' --registry '" + file_ + "' " + arguments;
        int status = std::system((command + " >'" + output + "' 2>&1").c_str());
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        out_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string out_;
};

TEST_F(RegsvrTest, RegistersListsAndUnregistersAModule) {
    ASSERT_EQ(Run("'" TEST_MODULE "'"), 0) << out_;
    EXPECT_EQ(
        registry::ReadString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\InprocServer32", ""),
        TEST_MODULE);
    ASSERT_EQ(Run("-l"), 0) << out_;
    EXPECT_EQ(out_, "{8A1C2D3E-0001-4000-8000-00000000AB01}\tRegsvr.Test.1\t" TEST_MODULE "\n");

    ASSERT_EQ(Run("-u '" TEST_MODULE "'", true), 0) << out_;
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey, "", "gone"), "gone");
    ASSERT_EQ(Run("-l"), 0) << out_;
    EXPECT_EQ(out_, "");
}

TEST_F(RegsvrTest, ARelativeModulePathIsRegisteredAsTheFullPath) {
    std::filesystem::path module(TEST_MODULE);
    std::string command = "cd '" + module.parent_path().string() +
                          "' && '" REGSVR "' --registry '" + file_ + "' " +
                          module.filename().string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(
        registry::ReadString(HKEY_CLASSES_ROOT, std::string(kClassKey) + "\\InprocServer32", ""),
        TEST_MODULE);
}

TEST_F(RegsvrTest, FailuresNameTheFileAndTheCause) {
    std::string text = folder_ + "/notes.txt";
    std::ofstream(text) << "not a module\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"'" PLAIN_MODULE "'", PLAIN_MODULE " does not export DllRegisterServer"},
        {"-u '" PLAIN_MODULE "'", PLAIN_MODULE " does not export DllUnregisterServer"},
        {"'" + text + "'", text + " is not a loadable module"},
        {"'" + folder_ + "/missing.so'", folder_ + "/missing.so: no such module file"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Run(c.arguments), 0) << c.arguments;
        EXPECT_NE(out_.find(c.message), std::string::npos) << out_;
    }
    EXPECT_FALSE(std::filesystem::exists(file_)) << "a failure writes nothing";
}

TEST_F(RegsvrTest, AFailingRegistrationPrintsItsStatusInHex) {
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\RegsvrTest", "Fail", 1),
              ERROR_SUCCESS);
    EXPECT_EQ(Run("'" TEST_MODULE "'"), 1);
    EXPECT_NE(out_.find("DllRegisterServer in " TEST_MODULE " failed: " + Hex(E_FAIL)),
              std::string::npos)
        << out_;
}

TEST_F(RegsvrTest, AModuleThatFailsHalfWayLeavesNothingBehind) {
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\RegsvrTest", "Fail", 2),
              ERROR_SUCCESS);
    const std::string before = FileText();
    EXPECT_EQ(Run("'" TEST_MODULE "'"), 1);
    EXPECT_EQ(FileText(), before);
}

TEST_F(RegsvrTest, ADamagedRegistryIsReportedAndLeftAlone) {
    const std::string damaged = "Nestiva Registry 1\n[HKEY_CLASSES_ROOT\\CLSID\n";
    WriteFileText(damaged);
    EXPECT_EQ(Run("'" TEST_MODULE "'"), 1);
    EXPECT_NE(out_.find(Hex(REGDB_E_WRITEREGDB)), std::string::npos) << out_;
    EXPECT_NE(out_.find("damaged at line 2"), std::string::npos) << out_;
    EXPECT_EQ(Run("-l"), 1);
    EXPECT_NE(out_.find("damaged at line 2"), std::string::npos) << out_;
    EXPECT_EQ(FileText(), damaged);
}

TEST_F(RegsvrTest, BadCommandLinesShowTheUsage) {
    for (const char* arguments : {"", "-l '" TEST_MODULE "'", "-u", "-x '" TEST_MODULE "'"}) {
        EXPECT_EQ(Run(arguments), 2) << arguments;
        EXPECT_NE(out_.find("usage: regsvr"), std::string::npos) << out_;
    }
}

}  // namespace
