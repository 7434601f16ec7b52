// The context's code tables, checks and conversions, as tables of cases.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "CServerContext.h"
#include "ContextServices.h"
#include "base_testing/local_time.h"
#include "clock/clock.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "registry/winreg.h"
#include "shell/recording_shell.h"

namespace {

using base_testing::LocalTime;

DATE TimeOfDay(int hour, int minute, int second = 0) {
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

TEST(CodeTables, GiveTheirTextsAndTheLastRowForOtherCodes) {
    const CServerContext c;
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {c.GetUseModeName(1), "局域网"},
        {c.GetUseModeName(2), "互联网"},
        {c.GetUseModeName(3), ""},
        {c.GetTimerTypeName(1), "按时间定"},
        {c.GetTimerTypeName(5), "已经提醒"},
        {c.GetTimerTypeName(6), ""},
        {c.GetRegisterStateName(1), ""},
        {c.GetRegisterStateName(3), "等待验证..."},
        {c.GetRegisterStateName(4), "等待填写..."},
        {c.GetPaymentModeName(2), "储值卡现结"},
        {c.GetPaymentModeName(9), ""},
        {c.GetCardTypeName(3), "未成人卡"},
        {c.GetCardTypeName(4), "临时卡"},
        {c.GetCardTypeName(5), "员工卡"},
        {c.GetGCardTypeName(3), "中小学学生卡"},
        {c.GetGCardTypeName(4), "未知类型"},
        {c.GetGCardTypeName(6), "临时卡"},
        {c.GetGCardErrorText(1), "没有检测到卡或设备故障！"},
        {c.GetGCardErrorText(2), "密码错误！"},
        {c.GetGCardErrorText(3), "伪造的卡或数据被非法篡改！"},
        {c.GetGCardErrorText(4), "此卡已经发行！"},
        {c.GetGCardErrorText(5), "此卡未发行！"},
        {c.GetGCardErrorText(6), "未知类型卡！"},
        {c.GetGCardErrorText(7), "原口令验证错误！"},
        {c.GetGCardErrorText(0), "未知错误！"},
        {c.GetGCardErrorText(4000000000u), "未知错误！"},
        {c.GetSexName(1), "女"},
        {c.GetSexName(0), "男"},
        {c.GetCertificateTypeCode("身份证"), "11"},
        {c.GetCertificateTypeCode("一卡通卡"), "88"},
        {c.GetCertificateTypeCode("驾驶证"), "00"},
        {c.GetCertificateTypeName("94"), "护照"},
        {c.GetCertificateTypeName("00"), ""},
    };
    for (const auto& k : cases) EXPECT_EQ(k.got, k.want);
    EXPECT_EQ(c.GetUseModeCode("局域网"), 1);
    EXPECT_EQ(c.GetUseModeCode("别的"), 2);
    EXPECT_EQ(CServerContext::CertificateTypeNames().size(), 11u);
    EXPECT_EQ(CServerContext::CertificateTypeNames().front(), "身份证");
}

TEST(IsValidCertificateID, ChecksMonthAndDayOfIdentityCardsOnly) {
    const CServerContext c;
    struct Case {
        const char* id;
        const char* type;
        std::int32_t valid;
    };
    const Case cases[] = {
        {"110105800230123", "11", 1},     // 15 characters, month 02 day 30
        {"110105801330123", "11", 0},     // month 13
        {"110105800200123", "11", 0},     // day 00
        {"110105198002301234", "11", 1},  // 18 characters: no calendar check
        {"110105198013011234", "11", 0},
        {"110105198001321234", "11", 0},  // day 32
        {"1101051980020112", "11", 0},    // 16 characters
        {"", "11", 0},
        {"anything at all", "94", 1},
    };
    for (const auto& k : cases) EXPECT_EQ(c.IsValidCertificateID(k.id, k.type), k.valid) << k.id;
}

TEST(CheckFixedTm, RefusesByPaymentWindowAndLength) {
    timekeeping::ClockGuard clock(LocalTime(2026, 3, 14, 12, 0, 0));
    const DATE now = timekeeping::NowDate();
    CServerContext c;  // default limits: 0 to 500 yuan, 1,440 minutes, whole days
    struct Case {
        std::int64_t yuan;
        double hoursAhead;
        std::int16_t result;
        const char* message;
    };
    const Case defaults[] = {
        {600, 1, 1, "收取费用超出允许范围！"},
        {-1, 1, 1, "收取费用超出允许范围！"},
        {500, 24, 0, ""},
        {10, 25, 3, "时段累计时间超过允许范围！"},
    };
    for (const auto& k : defaults) {
        std::string message;
        EXPECT_EQ(c.CheckFixedTm(CY{k.yuan * 10000}, now + k.hoursAhead / 24, message), k.result);
        EXPECT_EQ(message, k.message);
    }
    // A start window across midnight: 22:00-06:00.
    c.FixedTmLimit.StartFrom = TimeOfDay(22, 0);
    c.FixedTmLimit.StartTo = TimeOfDay(6, 0);
    for (auto [hour, minute, result] : {std::tuple{23, 30, 0}, {5, 0, 0}, {12, 0, 2}}) {
        timekeeping::ClockGuard at(LocalTime(2026, 3, 14, hour, minute, 0));
        std::string message;
        EXPECT_EQ(c.CheckFixedTm(CY{100000}, timekeeping::NowDate() + 1.0 / 24, message), result);
        if (result == 2) {
            EXPECT_EQ(message, "现在不允许包时段消费！");
        }
    }
    c.FixedTmLimit.StartFrom = 0.0;
    c.FixedTmLimit.StartTo = FixedTmLimitRecord::kLastSecond;
    c.FixedTmLimit.EndFrom = TimeOfDay(8, 0);
    c.FixedTmLimit.EndTo = TimeOfDay(20, 0);
    std::string message;
    EXPECT_EQ(c.CheckFixedTm(CY{100000}, now + 10.0 / 24, message), 3);  // ends at 22:00
    EXPECT_EQ(message, "结束时间不在允许时段内！");
}

TEST(CentsFromDecimalText, ParsesExactlyAsIntegers) {
    struct Case {
        const char* text;
        std::int32_t cents;
    };
    const Case cases[] = {{"12.34", 1234},
                          {"0.29", 29},
                          {"-5.00", -500},
                          {"0.00", 0},
                          {"-0.01", -1},
                          {"1.1", 110},
                          {"21474836.47", 2147483647},
                          {"8.7", 870},
                          {"100", 10000},
                          {"", 0}};
    for (const auto& k : cases) EXPECT_EQ(CentsFromDecimalText(k.text), k.cents) << k.text;
}

class ContextServices : public ::testing::Test {
protected:
    void SetUp() override {
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{LocalTime(2026, 3, 14, 23, 55, 0)};
    CServerContext context{folder.Path()};
};

TEST_F(ContextServices, CYToCentsGoesThroughTheCurrencyText) {
    for (auto [units, cents] : {std::pair<std::int64_t, std::int32_t>{123400, 1234},
                                {2900, 29},
                                {-50000, -500},
                                {2999, 29},
                                {87000, 870}})
        EXPECT_EQ(context.CYToCents(CY{units}), cents) << units;
}

TEST_F(ContextServices, AddEventWritesOneRecordForACodeOfTheTableOnly) {
    const auto before = folder.CountRows("Business.mdb", "BusTab_Event");
    context.AddEvent(0);
    context.AddEvent(10);
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Event"), before);
    context.AddEvent(5);
    context.AddEvent(9);
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Event"), before + 2);
}

TEST_F(ContextServices, UserCountsAreSlottedByTheLocalTimeAndClearedOnANewDay) {
    auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
    users.AddNormalUser("001", "普通用户", timekeeping::NowDate(), 60, 1, CY{0}, 2,
                        context.ConnControl.get());
    context.SaveUserCount();
    auto bytes = folder.Take("UserCount.tmp");
    ASSERT_EQ(bytes.size(), 292u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 + 2 * 143]), 1);  // 23:55 is slot 143
    EXPECT_EQ(context.UserCounts[143], 1);
    timekeeping::AdvanceClock(10 * 60);  // 00:05 of the next day
    context.SaveUserCount();
    EXPECT_EQ(context.UserCounts[143], 0);
    EXPECT_EQ(context.UserCounts[0], 1);
    // A file of the wrong length is replaced at load with zero counts and the time of now.
    folder.Put("UserCount.tmp", std::string(291, '\1'));
    context.LoadUserCount();
    bytes = folder.Take("UserCount.tmp");
    ASSERT_EQ(bytes.size(), 292u);
    EXPECT_EQ(context.UserCountTime, static_cast<std::int32_t>(timekeeping::Now()));
}

TEST_F(ContextServices, RegistryValuesAndOutsideProgramsGoWhereTheyBelong) {
    WriteMifareOPFlag(6);
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "MifareOPFlag"), 6u);
    auto shell = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scoped(shell);
    context.ClientSetting.ServerIPAddr = "127.0.0.5";
    context.StartOutsidePrograms();
    context.StopOutsidePrograms();
    const auto requests = shell->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].file, "Glimmark.exe");
    EXPECT_EQ(requests[1].file, "Veddrin.exe");
    EXPECT_EQ(requests[2].file, "Eldroway.exe");
    EXPECT_EQ(requests[2].parameters, "127.0.0.5");
    EXPECT_EQ(requests[2].folder, folder.Path());
}

TEST_F(ContextServices, TheClockLockMovesTheConfiguredPageAsideAndBack) {
    context.TimeDateApplet = folder.PathOf("timedate.cpl");
    folder.Put("timedate.cpl", "page");
    context.ApplyDisableChangeTime(1);
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("timedate.cpl")));
    EXPECT_EQ(folder.Take("tmdate"), "page");
    context.ApplyDisableChangeTime(1);  // already moved: nothing happens
    context.ApplyDisableChangeTime(0);
    EXPECT_EQ(folder.Take("timedate.cpl"), "page");
}

TEST_F(ContextServices, TheAdvancedSaverAppliesTheClockLockWithTheSettings) {
    context.TimeDateApplet = folder.PathOf("timedate.cpl");
    folder.Put("timedate.cpl", "page");
    context.DisableChangeTime = 1;
    context.SaveAdvSetting();
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("tmdate")));
    EXPECT_EQ(
        GetPrivateProfileInt("ServerSetting", "DisableChangeTime", 0, folder.CfgPath().c_str()), 1);
    context.DisableChangeTime = 0;
    context.SaveAdvSetting();
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("timedate.cpl")));
}

TEST_F(ContextServices, MachineTypesAreReadFromTheSettingsFile) {
    EXPECT_EQ(context.GetMachineTypeName(0), "普通机型");
    EXPECT_EQ(context.GetMachineTypeName(3), "");
    EXPECT_EQ(context.GetMachineTypeCode("普通机型"), 0);
    EXPECT_EQ(context.GetMachineTypeCode("没有"), 0);
}

}  // namespace
