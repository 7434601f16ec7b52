// The settings file nestiva.cfg, win.ini and the registry values: written byte for byte, read
// field by field, secrets kept to the agent's user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "ClientFolder.h"
#include "common_fields/RecordFields.h"
#include "password/Des.h"
#include "profile/private_profile.h"
#include "profile/profile_file.h"
#include "profile/profile_struct.h"
#include "registry/registry.h"
#include "utility/SysUtility.h"

namespace {

// The record's defaults, laid out by hand at their offsets.
void DefaultRecord(unsigned char (&bytes)[476]) {
    std::memset(bytes, 0, sizeof bytes);
    bytes[82] = 10;
    bytes[84] = 1;
    bytes[88] = 10;
    bytes[90] = 2;
    bytes[92] = 2;
    bytes[94] = 1;
    bytes[96] = 3;
    bytes[98] = 1;
    bytes[100] = 3;
    bytes[102] = 1;
    bytes[104] = 10;
    bytes[108] = 1;
    std::memcpy(bytes + 444, "welcome", 7);
}

class SysUtilitySettings : public testing::Test {
protected:
    ClientFolder pc;
    CSysUtility utility;

    void SetUp() override { utility.SetProgramFolder(pc.folder); }
};

TEST_F(SysUtilitySettings, SaveWritesNestivaCfgAndWinIniByteForByteOwnerOnly) {
    ASSERT_TRUE(utility.LoadSettings());
    utility.m_ClientSetting.Server.ArchivePath = "\\\\SERVER\\backup";
    utility.m_ClientSetting.Server.ArchivePswd = "share";
    utility.m_ClientSetting.Server.ArchiveDiskSize = 20;
    utility.m_AutoCloseTm = 15;
    utility.m_nVirtualDesk = 0;
    utility.m_strAdminPswd = "0123ABCD";
    const auto before = profile::FileReplacements();
    ASSERT_TRUE(utility.SaveSettings());
    EXPECT_EQ(profile::FileReplacements() - before, 2u);  // nestiva.cfg and win.ini, once each

    unsigned char record[476];
    DefaultRecord(record);
    std::memcpy(record + 34, "\\\\SERVER\\backup", 15);
    std::memcpy(record + 65, "share", 5);
    record[82] = 20;
    EXPECT_EQ(pc.Take("nestiva.cfg"),
              "[Config]\r\nClientSetting=" + profile::EncodeProfileStruct(record, sizeof record) +
                  "\r\nAutoCloseTm=15\r\nVirtualDesk=0\r\n\r\n[backup]\r\n"
                  "NetPath=\\\\SERVER\\backup\r\nNetShare=share\r\nExceedSize=20\r\n");
    EXPECT_EQ(pc.Take("win.ini"), "[winlog]\r\nelite=0123ABCD\r\n");
    EXPECT_EQ(pc.ModeOf("nestiva.cfg"), 0600u);
    EXPECT_EQ(pc.ModeOf("win.ini"), 0600u);
    EXPECT_EQ(pc.ModeOf("install.cfg"), 0600u);

    EXPECT_EQ(
        registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "WriteUrl", 9), 0u);
    HKEY runtime = nullptr;
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva\\runtime", &runtime),
              ERROR_SUCCESS);
    RegCloseKey(runtime);
}

TEST_F(SysUtilitySettings, LoadReadsEveryFieldAtItsOffsetAndEmptiesThePasswordSlot) {
    unsigned char record[476] = {};
    std::memcpy(record + 0, "secret", 6);
    std::memcpy(record + 17, "192.168.0.250", 13);
    std::memcpy(record + 34, "\\\\pc\\share", 10);
    std::memcpy(record + 65, "sharepw", 7);
    const int shorts[][2] = {{82, 5},  {88, 7}, {90, 1},  {92, 1},  {94, 2},
                             {96, 15}, {98, 5}, {100, 2}, {102, 5}, {104, 99}};
    const fields::Writer w(std::span<unsigned char>(record, sizeof record));
    for (const auto& s : shorts)
        w.Int16(static_cast<std::int16_t>(s[1]), static_cast<std::size_t>(s[0]));
    w.Int32(0, 84);
    w.Int32(0, 108);
    w.Int32(1, 112);
    const std::string title = "星光网吧 Starlight cafe, second floor, by the station 12345678";
    w.Text(title, 116, 63);  // 62 GBK bytes
    std::memcpy(record + 179, "C:\\Pictures\\bg.bmp", 18);
    w.Int32(0x01020304, 436);
    w.Int32(1, 440);
    std::memcpy(record + 444, "pub", 3);
    ASSERT_TRUE(WritePrivateProfileStruct("Config", "ClientSetting", record, sizeof record,
                                          pc.Path("nestiva.cfg").c_str()));
    pc.Put("win.ini", "[winlog]\r\nelite=" + std::string(200, 'A') + "\r\n");

    ASSERT_TRUE(utility.LoadSettings());
    const ClientSetting& s = utility.m_ClientSetting;
    EXPECT_EQ(s.Server.AdminPswd, "");
    EXPECT_EQ(s.Server.ServerIPAddr, "192.168.0.250");
    EXPECT_EQ(s.Server.ArchivePath, "\\\\pc\\share");
    EXPECT_EQ(s.Server.ArchivePswd, "sharepw");
    EXPECT_EQ(s.Server.ArchiveDiskSize, 5);
    EXPECT_EQ(s.Server.AllowChangeUseMode, 0);
    EXPECT_EQ(s.Server.MaxUseModeChanges, 7);
    EXPECT_EQ(s.Server.LogonPswdRule, 1);
    EXPECT_EQ(s.Server.RegisterRule, 1);
    EXPECT_EQ(s.Server.LogonFailAction, 2);
    EXPECT_EQ(s.Server.ResponseTimeOut, 15);
    EXPECT_EQ(s.Server.RetryCount, 5);
    EXPECT_EQ(s.Server.TimeUpAction, 2);
    EXPECT_EQ(s.Server.CheckOutAction, 5);
    EXPECT_EQ(s.Server.MaxProcessNum, 99);
    EXPECT_EQ(s.TakeServerParams, 0);
    EXPECT_EQ(s.FindPatch, 1);
    EXPECT_EQ(s.PubTitle, title);
    EXPECT_EQ(record[116 + 61], '8');
    EXPECT_EQ(s.DesktopPicture, "C:\\Pictures\\bg.bmp");
    EXPECT_EQ(s.TakenStamp, 0x01020304);
    EXPECT_EQ(s.WriteUrl, 1);
    EXPECT_EQ(s.WelcomePage, "pub");
    EXPECT_EQ(utility.m_strAdminPswd, std::string(127, 'A'));
    EXPECT_EQ(utility.m_nClientState, CSysUtility::kLocked);

    // The password never goes back into the file.
    ASSERT_TRUE(utility.SaveSettings());
    unsigned char saved[476];
    ASSERT_TRUE(GetPrivateProfileStruct("Config", "ClientSetting", saved, sizeof saved,
                                        pc.Path("nestiva.cfg").c_str()));
    for (int i = 0; i < 17; ++i) EXPECT_EQ(saved[i], 0) << i;
    EXPECT_EQ(0, std::memcmp(saved + 17, record + 17, 476 - 17));
}

TEST_F(SysUtilitySettings, AShortOrDamagedRecordGivesTheDefaults) {
    unsigned char defaults[476];
    DefaultRecord(defaults);
    unsigned char changed[476];
    DefaultRecord(changed);
    changed[96] = 9;
    const std::string good = profile::EncodeProfileStruct(changed, sizeof changed);
    std::string badChecksum = good;
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    unsigned char notGbk[476];
    DefaultRecord(notGbk);
    notGbk[17] = 0xFF;  // no GBK text in the server's address
    notGbk[18] = 0xFF;
    const std::string cases[] = {
        profile::EncodeProfileStruct(changed, sizeof changed - 1),  // one byte short
        badChecksum,
        profile::EncodeProfileStruct(notGbk, sizeof notGbk),
        "",
    };
    for (const auto& value : cases) {
        pc.Put("nestiva.cfg", "[Config]\r\nClientSetting=" + value + "\r\nVirtualDesk=0\r\n");
        ASSERT_TRUE(utility.LoadSettings());
        const auto loaded = utility.m_ClientSetting.Encode();
        EXPECT_EQ(0, std::memcmp(loaded.data(), defaults, loaded.size())) << value.size();
        EXPECT_EQ(utility.m_nVirtualDesk, 0);
        EXPECT_EQ(utility.m_AutoCloseTm, 0);
        EXPECT_EQ(utility.m_nScreenProp, 1);
    }
}

TEST_F(SysUtilitySettings, ATextWithoutGbkFormIsStoredEmptyAndTheRestIsSaved) {
    ASSERT_TRUE(utility.LoadSettings());
    utility.m_ClientSetting.Server.ArchivePath = "\\\\pc\\😀";  // no GBK code
    utility.m_ClientSetting.Server.ArchiveDiskSize = 7;
    utility.m_ClientSetting.PubTitle = "网吧😀";
    ASSERT_TRUE(utility.SaveSettings());
    CSysUtility again;
    again.SetProgramFolder(pc.folder);
    ASSERT_TRUE(again.LoadSettings());
    EXPECT_EQ(again.m_ClientSetting.Server.ArchivePath, "");
    EXPECT_EQ(again.m_ClientSetting.Server.ArchiveDiskSize, 7);
    EXPECT_EQ(again.m_ClientSetting.PubTitle, "");
    EXPECT_NE(pc.Take("nestiva.cfg").find("NetPath=\r\n"), std::string::npos);
}

TEST_F(SysUtilitySettings, LoadTakesGroupAndOtherPermissionsFromTheSecrets) {
    const char* secrets[] = {"nestiva.cfg", "win.ini", "install.cfg", "registry.dat"};
    for (const char* name : secrets) {
        pc.Put(name, std::string(name) == "registry.dat" ? "Nestiva Registry 1\n" : "");
        ASSERT_EQ(::chmod(pc.Path(name).c_str(), 0644), 0);
    }
    ASSERT_TRUE(utility.LoadSettings());
    for (const char* name : secrets) EXPECT_EQ(pc.ModeOf(name), 0600u) << name;
}

TEST_F(SysUtilitySettings, TheFirstSettingsFileIsTheOwnersWhoeverWritesItFirst) {
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(utility.LoadSettings());
    // The display mode is the first thing a new PC writes there, without a mode of its own.
    WritePrivateProfileString("Default", "Screen", "00", pc.Path("nestiva.cfg").c_str());
    ::umask(mask);
    EXPECT_EQ(pc.ModeOf("nestiva.cfg"), 0600u);
}

TEST_F(SysUtilitySettings, RegistryValuesOfTheAgent) {
    utility.EnableHardwareAcceleration(FALSE);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Direct3D\\Drivers",
                                  "SoftwareOnly", 9),
              1u);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectDraw",
                                  "DisableAGPSupport", 9),
              1u);
    utility.EnableHardwareAcceleration(TRUE);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\DirectDraw",
                                  "EmulationOnly", 9),
              0u);
    utility.WriteExePath();
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Quillmoor\\nestiva", "ExEPath"),
              std::filesystem::canonical("/proc/self/exe").string());
}

TEST_F(SysUtilitySettings, TheKeyTextOfTheInstallationGivesTheSameStoredTextInTwoFolders) {
    ClientFolder other;
    const std::string install = "[Install]\r\nClientKeyText=abcdefghi1234jk\r\n";
    pc.Put("install.cfg", install);
    other.Put("install.cfg", install);
    CSysUtility second;
    second.SetProgramFolder(other.folder);
    ASSERT_TRUE(utility.LoadSettings());
    ASSERT_TRUE(second.LoadSettings());
    std::string first, again;
    CDes().EncryptText(first, "admin", utility.KeyText());
    CDes().EncryptText(again, "admin", second.KeyText());
    EXPECT_EQ(first, again);
    EXPECT_EQ(utility.KeyText(), "abcdefghi1234jk");
}

TEST_F(SysUtilitySettings, AnInstallationWithoutAKeyTextGetsItsOwnAndKeepsIt) {
    ASSERT_TRUE(utility.LoadSettings());
    const std::string key = utility.KeyText();
    ASSERT_EQ(key.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        const char c = key[static_cast<std::size_t>(i)];
        EXPECT_TRUE(i >= 9 && i < 13 ? std::isdigit(c) : std::islower(c)) << key;
    }
    EXPECT_EQ(pc.ModeOf("install.cfg"), 0600u);
    CSysUtility again;
    again.SetProgramFolder(pc.folder);
    ASSERT_TRUE(again.LoadSettings());
    EXPECT_EQ(again.KeyText(), key);
}

}  // namespace
