#include "system/drive_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base_testing/scratch_folder.h"
#include "system/disk.h"

namespace fs = std::filesystem;

class DriveTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = scratch_.Path();
        fs::create_directories(root_ / "home" / "Temp" / "Sub");
        fs::create_directories(root_ / "outside");
        fs::create_symlink(root_ / "outside", root_ / "home" / "Link");
        std::ofstream(root_ / "home" / "Temp" / "Sub" / "File.TXT") << "x";
        table_ = pcsystem::DriveTable({{'C', (root_ / "home").string(), DRIVE_FIXED},
                                       {'D', (root_ / "outside").string(), DRIVE_CDROM}});
        pcsystem::SetDriveTable(table_);
    }
    void TearDown() override { pcsystem::SetDriveTable(std::nullopt); }
    base_testing::ScratchFolder scratch_{"nestiva-drives"};
    fs::path root_;
    pcsystem::DriveTable table_;
};

TEST_F(DriveTableTest, WindowsPathsMatchIgnoringCaseAndNeverThroughLinks) {
    std::string home = (root_ / "home").string();
    struct Case {
        const char* windows;
        std::optional<std::string> local;
    } cases[] = {
        {"C:\\", home},
        {"c:\\temp\\SUB\\file.txt", home + "/Temp/Sub/File.TXT"},
        {"C:/Temp//Sub/", home + "/Temp/Sub"},
        {"C:\\Temp\\New\\a.txt", home + "/Temp/New/a.txt"},
        {"C:\\Link\\x", std::nullopt},
        {"C:\\Temp\\..\\..\\etc", std::nullopt},
        {"E:\\", std::nullopt},
        {"Temp", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(table_.LocalPath(c.windows), c.local) << c.windows;
}

TEST_F(DriveTableTest, DrivesFreeSpaceAndSpecialFolders) {
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3));
    EXPECT_EQ(GetDriveType("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType("d:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType("Q:\\"), DRIVE_NO_ROOT_DIR);
    DWORD sectors = 0, bytes = 0, free = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpace("C:\\", &sectors, &bytes, &free, &total));
    ULONGLONG freeBytes = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &freeBytes, nullptr, nullptr));
    EXPECT_NEAR(static_cast<double>(ULONGLONG{sectors} * bytes * free),
                static_cast<double>(freeBytes), 64.0 * 1024 * 1024);
    EXPECT_FALSE(GetDiskFreeSpace("Q:\\", &sectors, &bytes, &free, &total));

    char path[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOPDIRECTORY, TRUE));
    EXPECT_STREQ(path, "C:\\Desktop");
    EXPECT_TRUE(fs::is_directory(root_ / "home" / "Desktop"));
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DRIVES, FALSE));
    char small[2];
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 4u);
    EXPECT_EQ(GetWindowsDirectory(path, sizeof path), 3u);
    EXPECT_STREQ(path, "C:\\");
}
