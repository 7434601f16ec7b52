// The disk guard's 514-byte filter from [Filter], its lists and its device calls, against the
// recording PC.
#include <gtest/gtest.h>

#include "ClientFolder.h"
#include "policy/DiskGuard.h"
#include "profile/private_profile.h"
#include "system/recording_system.h"
#include "text/gbk.h"

namespace {

std::string Slot(const DiskGuardFilter& filter, std::size_t at) {
    std::string text;
    for (std::size_t i = at; i < at + 128 && filter[i] != 0; ++i)
        text += static_cast<char>(filter[i]);
    return text;
}

TEST(DiskGuardFilterTest, BytesFromTheFilterKeys) {
    const std::string value124 = std::string(118, 'x') + "\\DIR1*";  // 124 bytes
    const std::string value127 =
        "D:\\" + std::string(60, 'a') + "*;D:\\" + std::string(58, 'b') + "*";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> keys;
        std::string hide, visible, readOnly, writable;
        int hideSwitch, readSwitch;
    } cases[] = {
        {"no section: the protected folders alone", {}, "", "C:*", "", "", 0, 0},
        {"no drive after a commit: the folders and \";\"",
         {{"HideInclude", ""}, {"HideExclude", ""}, {"Hide", "0"}},
         "",
         "C:*;",
         "",
         "",
         0,
         0},
        {"hidden drives, lower case made upper",
         {{"HideInclude", "d:*;e:*"}, {"HideExclude", ""}, {"Hide", "2"}},
         "D:*;E:*",
         "C:*;",
         "",
         "",
         2,
         0},
        {"the root read-only", {{"ReadInclude", "*"}, {"ReadOnly", "4"}}, "", "C:*", "*", "", 0, 4},
        {"read-only with a writable folder",
         {{"ReadInclude", "C:\\games*;E:*"},
          {"ReadExclude", "c:\\games\\saves*"},
          {"ReadOnly", "4"}},
         "",
         "C:*",
         "C:\\GAMES*;E:*",
         "C:\\GAMES\\SAVES*",
         0,
         4},
        {"exactly 128 bytes fill the slot",
         {{"HideExclude", value124}},
         "",
         "C:*;" + std::string(118, 'X') + "\\DIR1*",
         "",
         "",
         0,
         0},
        {"longer than 128: cut after the last whole entry",
         {{"HideExclude", value127}},
         "",
         "C:*;D:\\" + std::string(60, 'A') + "*",
         "",
         "",
         0,
         0},
    };
    for (const auto& c : cases) {
        ClientFolder folder;
        const std::string cfg = folder.Path("nestiva.cfg");
        for (const auto& [key, value] : c.keys)
            WritePrivateProfileString("Filter", key, value.c_str(), cfg.c_str());
        ASSERT_TRUE(DiskGuardBuildFilter(cfg));
        const DiskGuardFilter& filter = DiskGuardCurrentFilter();
        EXPECT_EQ(Slot(filter, 0), c.hide) << c.what;
        EXPECT_EQ(Slot(filter, 128), c.visible) << c.what;
        EXPECT_EQ(Slot(filter, 256), c.readOnly) << c.what;
        EXPECT_EQ(Slot(filter, 384), c.writable) << c.what;
        EXPECT_EQ(filter[512], c.hideSwitch) << c.what;
        EXPECT_EQ(filter[513], c.readSwitch) << c.what;
    }
}

TEST(DiskGuardFilterTest, UpperCaseLeavesGbkTrailBytes) {
    // GBK 0x81 0x61: a character whose second byte is the value of "a".
    const std::string gbk = std::string("c:\\\x81\x61", 5) + "b*";
    EXPECT_EQ(DiskGuardUpper(gbk), std::string("C:\\\x81\x61", 5) + "B*");
    ClientFolder folder;
    const std::string cfg = folder.Path("nestiva.cfg");
    WritePrivateProfileString("Filter", "ReadInclude", text::Utf8FromGbk(gbk).c_str(), cfg.c_str());
    DiskGuardBuildFilter(cfg);
    EXPECT_EQ(Slot(DiskGuardCurrentFilter(), 256), std::string("C:\\\x81\x61", 5) + "B*");
    EXPECT_EQ(DiskGuardCut(std::string(130, 'x')), "");
}

TEST(DiskGuardFilterTest, ListsAndDeviceCalls) {
    ClientFolder folder;
    pcsystem::ScopedRecordingSystem pc;
    const std::string cfg = folder.Path("nestiva.cfg");
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"HideInclude", "E:*;D:*"},
                                                          {"HideExclude", "D:\\KEEP*"},
                                                          {"Hide", "2"},
                                                          {"ReadInclude", "C:\\GAMES*;C:\\APPS*"},
                                                          {"ReadExclude", "C:\\GAMES\\SAVES*"},
                                                          {"ReadOnly", "4"}})
        WritePrivateProfileString("Filter", key, value, cfg.c_str());
    ASSERT_TRUE(DiskGuardOpen(cfg));
    EXPECT_EQ(DiskGuardHiddenList(), (std::vector<std::string>{"hD:*", "HD:\\KEEP*", "hE:*"}));
    // A writable folder sorts after its read-only parent, so the page shows it under it.
    EXPECT_EQ(DiskGuardReadOnlyList(),
              (std::vector<std::string>{"hC:\\APPS*", "hC:\\GAMES*", "HC:\\GAMES\\SAVES*"}));
    EXPECT_TRUE(DiskGuardSetSwitches(0, 0));
    EXPECT_EQ(pc->LastFilter()[512], 0);
    EXPECT_FALSE(DiskGuardSetSwitches(2, 4));  // both off now: nothing is sent
    EXPECT_TRUE(DiskGuardReload(cfg));
    EXPECT_EQ(pc->LastFilter()[513], 4);
    DiskGuardClose();
    EXPECT_EQ(pc->Requests(),
              (std::vector<std::string>{"DiskGuard 0x84000004 0", "DiskGuard 0x84000018 514",
                                        "DiskGuard 0x84000014 0", "DiskGuard 0x84000018 514",
                                        "DiskGuard 0x84000018 514", "DiskGuard 0x00000000 0"}));
    EXPECT_FALSE(DiskGuardReload(cfg));  // closed: fails silently
}

}  // namespace
