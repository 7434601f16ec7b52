#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "registry/winreg.h"
#include "registry_fixture.h"

namespace {

using RegistryFileTest = RegistryFixture;

TEST_F(RegistryFileTest, FirstWriteCreatesThePrivateFileInTheDocumentedForm) {
    ASSERT_EQ(
        registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "MainWnd", 10),
        ERROR_SUCCESS);
    ASSERT_EQ(registry::WriteString(HKEY_CLASSES_ROOT, "CLSID\\{1}", "", "db_UserPropC Class"),
              ERROR_SUCCESS);
    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID\\{1}\\Programmable", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    const BYTE blob[] = {1, 2, 0xab};
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Blob", &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Data", 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
    RegCloseKey(key);

    struct stat info;
    ASSERT_EQ(stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FileText(),
              "Nestiva Registry 1\n"
              "\n[HKEY_CLASSES_ROOT\\CLSID]\n"
              "\n[HKEY_CLASSES_ROOT\\CLSID\\{1}]\n@=\"db_UserPropC Class\"\n"
              "\n[HKEY_CLASSES_ROOT\\CLSID\\{1}\\Programmable]\n"
              "\n[HKEY_CURRENT_USER\\Blob]\n\"Data\"=hex:01,02,ab\n"
              "\n[HKEY_LOCAL_MACHINE\\Software]\n"
              "\n[HKEY_LOCAL_MACHINE\\Software\\Quillmoor]\n"
              "\n[HKEY_LOCAL_MACHINE\\Software\\Quillmoor\\nestiva]\n"
              "\"MainWnd\"=dword:0000000a\n");
}

TEST_F(RegistryFileTest, AwkwardTextsSurviveTheFile) {
    const std::string texts[] = {
        "quote \" and backslash \\ ",
        "two\nlines\r\n",
        "tab\tbell\x07",
        "收银台 \"一号\"",
        "",
        "]\"=@[",
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::string name = "name " + std::to_string(i) + " \"\\";
        ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, "Texts", name, texts[i]),
                  ERROR_SUCCESS);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::string name = "name " + std::to_string(i) + " \"\\";
        EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Texts", name, "missing"), texts[i]);
    }
    EXPECT_EQ(FileText().find('\x07'), std::string::npos) << "control bytes are escaped";
}

TEST_F(RegistryFileTest, AHandWrittenFileIsRead) {
    WriteFileText(
        "Nestiva Registry 1\r\n"
        "; written by the installer\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quillmoor\\nestiva]\r\n"
        "\"MifareOPFlag\"=dword:7\r\n"
        "\"Path\"=expand:\"$HOME/cafe\"\r\n"
        "\"Odd\"=hex(0):\r\n");
    EXPECT_EQ(
        registry::ReadDword(HKEY_LOCAL_MACHINE, "software\\quillmoor\\nestiva", "MifareOPFlag"),
        7u);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "Path"),
              "$HOME/cafe");
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 99, size = 5;
    EXPECT_EQ(RegQueryValueEx(key, "Odd", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_NONE);
    EXPECT_EQ(size, 0u);
    RegCloseKey(key);
}

TEST_F(RegistryFileTest, ADamagedFileFailsEveryCallNamesTheLineAndIsNeverOverwritten) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"\x7f"
         "ELF\x02\x01\x01\0\0\0binary",
         "line 1"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n", "line 1"},
        {"Nestiva Registry 1\n\"Early\"=\"value\"\n", "line 2"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:123456789\n", "line 3"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"open\n", "line 3"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:1,2\n", "line 3"},
        {"Nestiva Registry 1\n[HKEY_NOWHERE\\A]\n", "line 2"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A\n", "line 2"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"1\"\n\"X\"=\"2\"\n", "line 4"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"bad \\q escape\"\n", "line 3"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"1\" trailing\n", "line 3"},
        {"Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:01\0\n", "line 3"},
    };
    for (const auto& c : cases) {
        std::string text(c.text, std::char_traits<char>::length(c.text));
        if (std::string(c.text).find("hex:01") != std::string::npos) text += std::string(1, '\0');
        WriteFileText(text);
        SCOPED_TRACE(c.text);
        HKEY key;
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_BADDB);
        EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "B", &key), ERROR_BADDB);
        EXPECT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 1), ERROR_BADDB);
        EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "A"), ERROR_BADDB);
        std::string error = registry::LastError();
        EXPECT_NE(error.find(file_), std::string::npos) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_EQ(FileText(), text) << "the damaged file is left for someone to mend";
    }
}

TEST_F(RegistryFileTest, AnEmptyFileIsAnEmptyRegistry) {
    WriteFileText("");
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "A", "x", 5), 5u);
    EXPECT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 1), ERROR_SUCCESS);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "A", "x", 5), 1u);
}

TEST_F(RegistryFileTest, ConcurrentWritersInSeveralProcessesLoseNoKey) {
    constexpr int kProcesses = 6;
    constexpr int kKeysEach = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int k = 0; k < kKeysEach; ++k) {
                std::string path = "Load\\P" + std::to_string(p) + "\\K" + std::to_string(k);
                failures += registry::WriteDword(HKEY_LOCAL_MACHINE, path, "n", k) != 0;
            }
            _exit(failures ? 1 : 0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE,
                                          "Load\\P" + std::to_string(p) + "\\K" + std::to_string(k),
                                          "n", 999),
                      static_cast<DWORD>(k));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.dat" || name == "registry.dat.lock") << name;
    }
}

TEST_F(RegistryFileTest, AFileChangedBehindTheReaderIsReadAgainEvenInTheSameTick) {
    auto file = [](char value) {
        return std::string("Nestiva Registry 1\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"") + value +
               "\"\n";
    };
    for (bool settled : {false, true}) {
        WriteFileText(file('1'));
        if (settled) usleep(50 * 1000);  // older than any time stamp tick: its parse is kept
        EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "A", "x"), "1");
        EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "A", "x"), "1");
        // Rewritten in place: same inode, same size, perhaps the same time stamp.
        WriteFileText(file('2'));
        EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "A", "x"), "2") << settled;
    }
}

TEST_F(RegistryFileTest, AWriteKeepsAModeTheOperatorGaveTheFile) {
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 1), ERROR_SUCCESS);
    ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 2), ERROR_SUCCESS);
    struct stat info;
    ASSERT_EQ(stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(RegistryFileTest, AWriteIntoAMissingFolderFailsWithCantWrite) {
    registry::SetPath(folder_ + "/no/such/folder/registry.dat");
    EXPECT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 1), ERROR_CANTWRITE);
    EXPECT_NE(registry::LastError().find("no/such/folder"), std::string::npos);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "A", "x", 7), 7u);
}

TEST_F(RegistryFileTest, PathComesFromSetPathThenEnvironmentThenProgramFolder) {
    EXPECT_EQ(registry::Path(), file_);
    registry::SetPath("");
    ASSERT_EQ(setenv("NESTIVA_REGISTRY", "/tmp/elsewhere.dat", 1), 0);
    EXPECT_EQ(registry::Path(), "/tmp/elsewhere.dat");
    ASSERT_EQ(unsetenv("NESTIVA_REGISTRY"), 0);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(registry::Path(), exe.substr(0, exe.rfind('/')) + "/registry.dat");
}

TEST_F(RegistryFileTest, GenerationCountsWritesButNotReadsOrRefusals) {
    std::uint64_t start = registry::Generation();
    ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, "A", "x", 1), ERROR_SUCCESS);
    std::uint64_t written = registry::Generation();
    EXPECT_GT(written, start);
    registry::ReadDword(HKEY_LOCAL_MACHINE, "A", "x");
    EXPECT_EQ(RegDeleteValue(HKEY_LOCAL_MACHINE, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry::Generation(), written);
    ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "A"), ERROR_SUCCESS);
    EXPECT_EQ(registry::Generation(), written + 1);
}

}  // namespace
