// CServerContext::Load on program folders made by scripts/install.sh.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base_testing/local_time.h"
#include "com/activation.h"

#include "CServerContext.h"
#include "clock/clock.h"
#include "common_settings/CorvalaConfig.h"
#include "common_testing/InstalledFolder.h"
#include "profile/profile_struct.h"

namespace {

using base_testing::LocalTime;

// Runs CServerContext::Load against an installed program folder and checks the context's fields,
// the objects it creates and the files it leaves behind. A test may first change the folder
// through its settings files, the one-card values or the databases; it then builds a context on
// the folder's path and calls Load. Where the files or a second load matter, the first context
// lives in an inner block, so it is destroyed before anything is read back. The clock is set to
// 09:30 on 14 March 2026, which gives time-dependent values a known result.
class ServerContextLoad : public ::testing::Test {
protected:
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{LocalTime(2026, 3, 14, 9, 30, 0)};
};

TEST_F(ServerContextLoad, AnEmptySettingsFileGetsTheFirstStartDefaultsByteForByte) {
    {
        CServerContext context(folder.Path());
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
        EXPECT_TRUE(context.NetPub && context.PriceStandard && context.Utilities &&
                    context.CurrencyUtil && context.TimeUtil && context.CodeReader &&
                    context.CurDuty && context.GCard);
        EXPECT_NE(context.CodeReaderCookie, 0u);
        EXPECT_EQ(context.ServerSetting, ServerSettingRecord{});
        EXPECT_EQ(context.MemberOpenDefault.TimerType, 3);
        EXPECT_EQ(context.MemberOpenDefault.Timer, 0);
        EXPECT_EQ(context.LANCode, "500");
        EXPECT_EQ(context.ChangeFactPay, 1);
        EXPECT_EQ(context.CheckMemberKey, 1);
        EXPECT_EQ(context.RefreshTm, 3);
        EXPECT_EQ(context.AllowRsvToCash, 1);
        EXPECT_EQ(context.AllowLimitTm, 1);
        EXPECT_EQ(context.MustReg, 0);
        EXPECT_EQ(context.ClientSetting.ChangeTime, static_cast<std::int32_t>(timekeeping::Now()));
        EXPECT_EQ(context.FixedTmLimit, FixedTmLimitRecord{});
        EXPECT_EQ(context.BackInfo, BackInfoRecord{});
        EXPECT_EQ(context.UserCounts.size(), 144u);
        EXPECT_EQ(context.NormalUserTypeName, "普通用户");
        // Now less the 570 minutes since midnight, as a fraction of a day: the start of today.
        EXPECT_EQ(context.GCardTime, timekeeping::NowDate() - (9 * 60 + 30) / 1440.0);
    }
    // The order of the sections, the blank lines and the CRLF endings are part of the comparison.
    // The names of the duties are written as byte escapes because the file isn't in the encoding
    // of this source.
    const std::string expected =
        "[UserType]\r\nCount=1\r\n"
        "UserType0=C6D5CDA8D3C3BBA70000000000000000000000000008\r\n\r\n"
        "[MachineType]\r\nCount=1\r\n"
        "MachineType0=C6D5CDA8BBFAD0CD00000000000000000000000062\r\n\r\n"
        "[Duty]\r\nCount=3\r\nDuty0=\xD4\xE7\xB0\xE0\r\nDuty1=\xD6\xD0\xB0\xE0\r\n"
        "Duty2=\xCD\xED\xB0\xE0\r\n\r\n"
        "[OtherCharge]\r\nCount=2\r\n";
    const std::string file = folder.Take("corvala.cfg");
    // Only this opening part is compared byte for byte; the later sections are merely searched for
    // by their header and count.
    EXPECT_EQ(file.substr(0, expected.size()), expected);
    EXPECT_NE(file.find("[Msg]\r\nCount=4\r\n"), std::string::npos);
    EXPECT_NE(file.find("[BadDebts]\r\nCount=3\r\n"), std::string::npos);
    EXPECT_EQ(file.find("[Principal]"), std::string::npos);
    // The settings, the prices and the occupancy counts are the owner's only.
    for (const std::string& path :
         {folder.CfgPath(), folder.PathOf("price.cfg"), folder.PathOf("UserCount.tmp")}) {
        // The word struct is needed, since the function stat has the same name as the type.
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        // The mask drops the file-type bits from st_mode and leaves the permissions; 0600 is read
        // and write for the owner and nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << path;
    }
    EXPECT_EQ(folder.Take("UserCount.tmp").size(), 292u);
}

// Two contexts share one folder: the first changes and saves the settings, the second must find
// them again from disk alone. Where the first-start test pins a default, the value here differs
// from it, so a setting that was never saved shows up as its default.
TEST_F(ServerContextLoad, EverySavedValueAndTheLoggedOnUsersComeBack) {
    std::filesystem::create_directories(folder.PathOf("patches"));
    // The 7 in the name is what ClientPatchNum must give after the second load, found through the
    // pattern Patch_*.exe below.
    folder.Put("patches/Patch_7.exe", "patch");
    {
        CServerContext context(folder.Path());
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
        auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        for (const char* id : {"001", "002"})
            users.AddNormalUser(id, "普通用户", timekeeping::NowDate(), 60, 1, CY{50000}, 2,
                                context.ConnControl.get());
        context.ServerSetting.MaxUseModeChanges = 4;
        context.ServerSetting.AllowChangeUseMode = 0;
        context.ServerSetting.PubTitle = "星光网吧";
        context.ServerSetting.NormalAdvPayment.Amount = CY{123456};
        context.ServerSetting.AdminPswd = "管理员";
        context.ServerSetting.MultiCashier = 1;
        context.LANCode = "300";
        context.AutoAlert = 1;
        context.MemberOpenDefault = {2, 90};
        context.GASoftIPAddr = "127.0.0.9";
        context.ClientSetting.AdminPswd = "client";
        context.ClientSetting.CheckOutAction = 5;
        context.UrlForbid = {1, "记录", 1};
        context.ClientPatchPath = folder.PathOf("patches/Patch_*.exe");
        context.FixedTmLimit.GreatestPeriod = 300;
        context.AutoPay = 1;
        context.ChangeFactPay = 0;
        context.AdvDuty.ViewDutyPswd = "view";
        context.CheckMemberKey = 0;
        context.MemberLestMoney = CY{25000};
        context.LestTime = 15;
        context.MustReg = 1;
        context.RefreshTm = 5;
        context.AllowRsvToCash = 0;
        context.RemaindAddRsv = CY{100000};
        context.AutoCloseTm = 30;
        context.BackInfo = {"/backup", 5, 1};
        // The fields are assigned first and then written group by group, while SaveHoliday and
        // SaveAllowLimitTm take the new value as an argument.
        context.SaveServerSetting();
        context.SaveClientSetting();
        context.SaveAdvSetting();
        context.SaveBackInfo();
        context.SaveHoliday(1);
        context.SaveAllowLimitTm(0);
    }
    CServerContext context(folder.Path());
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
    EXPECT_EQ(InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers()).GetCount(), 2);
    EXPECT_EQ(context.ServerSetting.MaxUseModeChanges, 4);
    EXPECT_EQ(context.ServerSetting.PubTitle, "星光网吧");
    EXPECT_EQ(context.ServerSetting.NormalAdvPayment.Amount.int64, 123456);
    EXPECT_EQ(context.ServerSetting.AdminPswd, "管理员");
    EXPECT_EQ(context.ServerSetting.MultiCashier, 1);
    EXPECT_EQ(context.LANCode, "300");
    EXPECT_EQ(context.AutoAlert, 1);
    EXPECT_EQ(context.MemberOpenDefault, (MemberOpenDefaultRecord{2, 90}));
    EXPECT_EQ(context.GASoftIPAddr, "127.0.0.9");
    EXPECT_EQ(context.ClientSetting.AdminPswd, "client");
    EXPECT_EQ(context.ClientSetting.CheckOutAction, 5);
    // The client PCs' use-mode rules always follow the server's.
    EXPECT_EQ(context.ClientSetting.AllowChangeUseMode, 0);
    EXPECT_EQ(context.ClientSetting.MaxUseModeChanges, 4);
    EXPECT_EQ(context.UrlForbid, (UrlForbidRecord{1, "记录", 1}));
    EXPECT_EQ(context.ClientPatchNum, 7);
    EXPECT_EQ(context.FixedTmLimit.GreatestPeriod, 300);
    EXPECT_EQ(context.AutoPay, 1);
    EXPECT_EQ(context.ChangeFactPay, 0);
    EXPECT_EQ(context.AdvDuty.ViewDutyPswd, "view");
    EXPECT_EQ(context.CheckMemberKey, 0);
    EXPECT_EQ(context.MemberLestMoney.int64, 25000);
    EXPECT_EQ(context.LestTime, 15);
    EXPECT_EQ(context.MustReg, 1);
    EXPECT_EQ(context.RefreshTm, 5);
    EXPECT_EQ(context.AllowRsvToCash, 0);
    EXPECT_EQ(context.RemaindAddRsv.int64, 100000);
    EXPECT_EQ(context.AutoCloseTm, 30);
    EXPECT_EQ(context.BackInfo, (BackInfoRecord{"/backup", 5, 1}));
    EXPECT_EQ(context.Holiday, 1);
    EXPECT_EQ(context.AllowLimitTm, 0);
    // Money is written as the currency conversion writes it.
    EXPECT_EQ(GetPrivateProfileString("ServerSetting", "MemberLestMoney", "", 64,
                                      folder.CfgPath().c_str()),
              "2.5");
}

TEST_F(ServerContextLoad, InstallationValuesOverrideTheTitlesAndTheOneCardAdjustsTheSwitches) {
    // One character is three bytes in UTF-8 and two in GBK, so twenty of them need 40 bytes in the
    // record, more than its title slot holds.
    std::string longTitle;
    for (int i = 0; i < 20; ++i) longTitle += "网";
    WritePrivateProfileString("Install", "PubTitle", longTitle.c_str(),
                              folder.PathOf("install.cfg").c_str());
    WritePrivateProfileString("Install", "ClientPubTitle", std::string(40, 'C').c_str(),
                              folder.PathOf("install.cfg").c_str());
    folder.SetGCard("CardConsoleType", "2");
    folder.SetGCard("SyncTime", "1");
    folder.SetGCard("GCardValue18", "18");
    // Saved as 1 so that the 0 expected below has to come from the one-card console type and not
    // from the default.
    WritePrivateProfileString("ServerSetting", "MustReg", "1", folder.CfgPath().c_str());
    CServerContext context(folder.Path());
    context.Load();
    // 33 bytes of the slot hold 16 of the double-byte characters.
    EXPECT_EQ(context.ServerSetting.PubTitle, longTitle.substr(0, 16 * 3));
    EXPECT_EQ(context.ClientSetting.PubTitle, std::string(31, 'C'));
    EXPECT_EQ(context.MustReg, 0);
    EXPECT_EQ(context.SyncTime, 1);
    EXPECT_EQ(context.GCardValue18, 18);
}

// Each bad value has a single fault, so the length and the checksum are tested separately. A
// record that fails either test is dropped whole: both fields return to their defaults, 10 and 2.
TEST_F(ServerContextLoad, RecordsOfTheWrongLengthOrChecksumTakeTheirDefaults) {
    ServerSettingRecord changed;
    changed.MaxUseModeChanges = 3;
    changed.MemberUseMode = 1;
    const auto bytes = changed.Encode();
    // One byte short, with a correct checksum of its own.
    const std::string shortValue = profile::EncodeProfileStruct(bytes.data(), bytes.size() - 1);
    std::string badChecksum = profile::EncodeProfileStruct(bytes.data(), bytes.size());
    // Replaces the last digit with another one, whatever it was: 0 becomes 1 and anything else
    // becomes 0. The value keeps its length and stays valid hex.
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    for (const std::string& value : {shortValue, badChecksum}) {
        WritePrivateProfileString("ServerSetting", "ServerSetting", value.c_str(),
                                  folder.CfgPath().c_str());
        CServerContext context(folder.Path());
        context.Load();
        EXPECT_EQ(context.ServerSetting.MaxUseModeChanges, 10);
        EXPECT_EQ(context.ServerSetting.MemberUseMode, 2);
    }
}

// The one-card object of a cafe with a one-card system: the test double, registered in this
// folder's registry in place of the installed one.
void UseGCardDouble(const process_testing::InstalledFolder& folder,
                    const std::vector<std::pair<const char*, const char*>>& values) {
    // Registers the double first, then sets its values. Call it before Load, which creates the
    // one-card object.
    folder.UseGCardDouble();
    for (const auto& [key, value] : values) folder.SetGCardDouble(key, value);
}

TEST_F(ServerContextLoad, AOneCardCafeRequiresRegistrationUnlessItsConsoleIsTheOneCardConsole) {
    UseGCardDouble(folder, {{"IsGCard", "1"}, {"AllowAutoLogon", "0"}});
    {
        CServerContext context(folder.Path());
        context.Load();
        EXPECT_EQ(context.MustReg, 1);
        // Stored-value members may not log on by themselves when the one-card refuses it.
        EXPECT_EQ(context.ServerSetting.RsvMemberSelfLogon, 0);
        EXPECT_EQ(context.ServerSetting.LimitTmMemberSelfLogon, 1);
    }
    // The double stays registered and only the console type changes, so the next context shows
    // that this value alone lifts the requirement.
    folder.SetGCardDouble("CardConsoleType", "2");
    CServerContext context(folder.Path());
    context.Load();
    EXPECT_EQ(context.MustReg, 0);
}

// One way to spoil a folder. The function is a plain pointer, so the lambdas passed for it can't
// capture anything; name becomes the last part of the test's name.
struct BrokenFolder {
    const char* name;
    void (*spoil)(const process_testing::InstalledFolder&);
};

// Inherits the folder and the clock, so each parameter value gets an installed folder of its own
// to spoil.
class ServerContextWithoutDatabases : public ServerContextLoad,
                                      public ::testing::WithParamInterface<BrokenFolder> {};

TEST_P(ServerContextWithoutDatabases, OpensNothingFurtherAndTouchesNoLibraryObject) {
    GetParam().spoil(folder);
    {
        CServerContext context(folder.Path());
        context.Load();
        EXPECT_EQ(context.DatabasesOpen, 0);
        // The connection that failed and those after it are never opened.
        EXPECT_FALSE(context.ConnCommodity || context.ConnMember);
        EXPECT_FALSE(context.NetPub || context.PriceStandard || context.Utilities ||
                     context.CurrencyUtil || context.TimeUtil || context.CodeReader ||
                     context.CurDuty || context.GCard || context.CodeReaderSink);
        EXPECT_EQ(context.LANCode, "");
        EXPECT_EQ(context.NormalUserTypeName, "普通用户");
    }
    // No defaults are written after a failed open: neither the settings file nor the occupancy
    // counts may appear.
    EXPECT_FALSE(std::filesystem::exists(folder.CfgPath()));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("UserCount.tmp")));
    // At most 0 rather than equal to 0, because in one of the cases Business.mdb has been removed
    // and there is no table to count.
    EXPECT_LE(folder.CountRows("Business.mdb", "BusTab_Event"), 0);
    EXPECT_LE(folder.CountRows("Business.mdb", "BusTab_Duty"), 0);
}

// The last argument turns the name field into the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, ServerContextWithoutDatabases,
    ::testing::Values(BrokenFolder{"BusinessMissing",
                                   [](const process_testing::InstalledFolder& f) {
                                       std::filesystem::remove(f.PathOf("Database/Business.mdb"));
                                   }},
                      BrokenFolder{"WrongPassword",
                                   [](const process_testing::InstalledFolder& f) {
                                       WritePrivateProfileString("Install", "DatabasePassword",
                                                                 "wrong",
                                                                 f.PathOf("install.cfg").c_str());
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerContextLoad, AControlDatabaseFromBeforeTheUseHistoryIndexesGetsThemAtOpen) {
    const std::string indexes =
        "SELECT count(*) FROM sqlite_master WHERE name IN ('CurTab_UseHistory_Current', "
        "'CurTab_UseHistory_NoMachineType')";
    ASSERT_EQ(folder.Query("Control.mdb", indexes), (std::vector<std::vector<std::string>>{{"2"}}));
    ASSERT_TRUE(folder.Execute("Control.mdb",
                               "DROP INDEX CurTab_UseHistory_Current; "
                               "DROP INDEX CurTab_UseHistory_NoMachineType"));
    {
        CServerContext context(folder.Path());
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    // Two again: Load put back the dropped indexes, and the query runs after the context has been
    // destroyed.
    EXPECT_EQ(folder.Query("Control.mdb", indexes), (std::vector<std::vector<std::string>>{{"2"}}));
}

}  // namespace
