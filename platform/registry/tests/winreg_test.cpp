#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "registry/winreg.h"
#include "registry_fixture.h"

namespace {

class WinregTest : public RegistryFixture {
protected:
    HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    void SetText(HKEY key, const char* name, const std::string& text) {
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
    }
    std::string QueryText(HKEY key, const char* name) {
        char buffer[256];
        DWORD size = sizeof buffer, type = 0;
        EXPECT_EQ(
            RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        return std::string(buffer, size ? size - 1 : 0);
    }
};

TEST_F(WinregTest, CreateReportsNewThenExistingAndBuildsEveryKeyOnThePath) {
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\quillmoor\\NESTIVA", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\QUILLMOOR", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char name[32];
    DWORD length = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "nestiva") << "case is kept as first written";
    EXPECT_EQ(length, 7u);
    RegCloseKey(key);
}

TEST_F(WinregTest, OpeningAMissingKeyFailsAndCreatesNothing) {
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{missing}", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(WinregTest, ValueNamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva");
    SetText(key, "Version", "1.0");
    SetText(key, "VERSION", "2.0");
    EXPECT_EQ(QueryText(key, "version"), "2.0");
    char name[16];
    DWORD length = sizeof name;
    ASSERT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "Version");
    EXPECT_EQ(RegEnumValue(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(WinregTest, TypedValuesComeBackAsWritten) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva");
    DWORD mainWnd = 0x80001234;
    ASSERT_EQ(RegSetValueEx(key, "MainWnd", 0, REG_DWORD, reinterpret_cast<BYTE*>(&mainWnd), 4),
              ERROR_SUCCESS);
    const BYTE blob[] = {0, 1, 0xfe, 0xff};
    ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    const char multi[] = "one\0two\0";
    ASSERT_EQ(RegSetValueEx(key, "List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi),
                            sizeof multi),
              ERROR_SUCCESS);
    // The stored byte count of a text may leave out the NUL; it still reads back terminated.
    ASSERT_EQ(
        RegSetValueEx(key, "ServerTitle", 0, REG_SZ, reinterpret_cast<const BYTE*>("网吧 A"), 8),
        ERROR_SUCCESS);

    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"MainWnd", REG_DWORD, {0x34, 0x12, 0x00, 0x80}},
        {"Blob", REG_BINARY, {0, 1, 0xfe, 0xff}},
        {"List", REG_MULTI_SZ, {'o', 'n', 'e', 0, 't', 'w', 'o', 0, 0}},
        {"ServerTitle", REG_SZ, {0xe7, 0xbd, 0x91, 0xe5, 0x90, 0xa7, ' ', 'A', 0}},
    };
    for (const auto& c : cases) {
        BYTE data[64];
        DWORD type = 0, size = sizeof data;
        ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, data, &size), ERROR_SUCCESS)
            << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(std::vector<BYTE>(data, data + size), c.bytes) << c.name;
    }
    RegCloseKey(key);
}

TEST_F(WinregTest, QuerySizeProtocolAsksThenRefusesASmallBuffer) {
    HKEY key = Create(HKEY_CURRENT_USER, "Test");
    SetText(key, "Name", "abcdef");
    DWORD size = 0, type = 0;
    ASSERT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    char small[4] = {'x', 'x', 'x', 'x'};
    size = sizeof small;
    EXPECT_EQ(
        RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(
        RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(WinregTest, BadArgumentsAreRefused) {
    HKEY key = Create(HKEY_CURRENT_USER, "Test");
    DWORD two = 2;
    EXPECT_EQ(RegSetValueEx(key, "Short", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 2),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, "Null", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
    HKEY child;
    EXPECT_EQ(
        RegCreateKeyEx(key, "line\nbreak", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyEx(key, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(WinregTest, DefaultValueIsTheEmptyNameAndTheOldCallsReachIt) {
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Tessaly.db_UserPropC\\CurVer", REG_SZ,
                          "Tessaly.db_UserPropC.1", 0),
              ERROR_SUCCESS);
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Tessaly.db_UserPropC\\CurVer", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key, ""), "Tessaly.db_UserPropC.1");
    EXPECT_EQ(QueryText(key, nullptr), "Tessaly.db_UserPropC.1");
    RegCloseKey(key);

    char text[64];
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Tessaly.db_UserPropC", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "") << "a key without a default reads as empty";
    EXPECT_EQ(size, 1);
    size = sizeof text;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Tessaly.db_UserPropC\\CurVer", text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "Tessaly.db_UserPropC.1");
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Nowhere", text, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(WinregTest, DeleteKeyRefusesAKeyWithSubkeysAndDeleteTreeTakesAll) {
    HKEY key = Create(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32");
    SetText(key, "ThreadingModel", "Apartment");
    RegCloseKey(key);
    RegCloseKey(Create(HKEY_CLASSES_ROOT, "CLSID\\{B}"));

    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "clsid\\{a}"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{A}", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{B}"), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "deleting a key leaves its parent";
    DWORD subKeys = 9;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    RegCloseKey(key);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
}

TEST_F(WinregTest, DeleteTreeWithoutSubkeyEmptiesTheKeyButKeepsIt) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Policies");
    SetText(key, "NoRun", "1");
    RegCloseKey(Create(key, "Explorer"));
    ASSERT_EQ(RegDeleteTree(key, nullptr), ERROR_SUCCESS);
    DWORD subKeys = 9, values = 9;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 0u);
    RegCloseKey(key);
}

TEST_F(WinregTest, EnumerationListsSubkeysByNameAndValuesInWriteOrder) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Run");
    for (const char* sub : {"zeta", "Alpha", "beta"}) RegCloseKey(Create(key, sub));
    for (const char* name : {"Second", "First", "Third"}) SetText(key, name, "x");

    std::vector<std::string> keys, values;
    char name[64];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        LONG status = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        LONG status = RegEnumValue(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        values.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(values, (std::vector<std::string>{"Second", "First", "Third"}));

    DWORD length = 3;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA)
        << "\"Alpha\" needs six characters with its NUL";

    DWORD subKeys, maxKey, valueCount, maxName, maxData;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxKey, nullptr,
                              &valueCount, &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(maxKey, 5u);
    EXPECT_EQ(valueCount, 3u);
    EXPECT_EQ(maxName, 6u);
    EXPECT_EQ(maxData, 2u);
    RegCloseKey(key);
}

TEST_F(WinregTest, HandleOfADeletedKeyFailsWithKeyDeleted) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva\\runtime");
    ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quillmoor"), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1),
              ERROR_KEY_DELETED);
    HKEY child;
    EXPECT_EQ(RegCreateKeyEx(key, "child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Quillmoor", 0, KEY_READ, &child),
              ERROR_FILE_NOT_FOUND)
        << "the failed writes through the stale handle brought nothing back";
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(WinregTest, ClosedOrUnknownHandlesAreInvalid) {
    HKEY key = Create(HKEY_CURRENT_USER, "Test");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(WinregTest, AReadOnlyHandleRefusesWrites) {
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\Quillmoor"));
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Quillmoor", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(key, "x"), ERROR_ACCESS_DENIED);
    HKEY child;
    EXPECT_EQ(RegCreateKeyEx(key, "new", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
}

TEST_F(WinregTest, DeleteValueRemovesOnlyThatValue) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva");
    SetText(key, "ExEPath", "/opt/cafe");
    SetText(key, "Version", "1");
    ASSERT_EQ(RegDeleteValue(key, "exepath"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "ExEPath"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(QueryText(key, "Version"), "1");
    RegCloseKey(key);
}

}  // namespace
