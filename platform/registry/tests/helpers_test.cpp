#include <gtest/gtest.h>

#include "registry/winreg.h"
#include "registry_fixture.h"

namespace {

using HelpersTest = RegistryFixture;

constexpr const char* kProductKey = "Software\\Quillmoor\\nestiva";

TEST_F(HelpersTest, MissingKeysAndValuesGiveTheFallback) {
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "EnableToUse"), 0u);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "EnableToUse", 3), 3u);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kProductKey, "Version", "none"), "none");
}

TEST_F(HelpersTest, ValuesOfAnotherTypeGiveTheFallback) {
    ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kProductKey, "Version", "1.0.0.1"),
              ERROR_SUCCESS);
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, kProductKey, "MainWnd", 42), ERROR_SUCCESS);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "Version", 9), 9u);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kProductKey, "MainWnd", "no"), "no");
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kProductKey, "Version"), "1.0.0.1");
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "MainWnd"), 42u);
}

TEST_F(HelpersTest, AWriteSeenByAnotherProcess) {
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, kProductKey, "MifareOPFlag", 6),
              ERROR_SUCCESS);
    std::string command = "grep -q '\"MifareOPFlag\"=dword:00000006' '" + file_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
