// The installation's one-card settings: their defaults, the file they come from, and what a
// value that cannot be used gives. The photo server's password never reaches the log.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "PellorinTest.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using GCardSettings = PellorinTest;

struct Values {
    LONG card7IsTemp, nightCheckOut, syncTime;
    DATE gcardDate;
    LONG value17, value18;
    std::string server, user, password;
    LONG consoleType;
    bool operator==(const Values&) const = default;
};

void PrintTo(const Values& v, std::ostream* out) {
    *out << "{" << v.card7IsTemp << ", " << v.nightCheckOut << ", " << v.syncTime << ", "
         << v.gcardDate << ", " << v.value17 << ", " << v.value18 << ", \"" << v.server << "\", \""
         << v.user << "\", \"" << v.password << "\", " << v.consoleType << "}";
}

const Values kDefaults{1, 0, 0, 0.0, 0, 0, "", "", "", 0};

Values Read(Ibus_GCardPtr& gcard) {
    return {gcard.GetCard7IsTemp(),
            gcard.GetNightCheckOut(),
            gcard.GetSyncTime(),
            gcard.GetGCardDate(),
            gcard.GetGCardValue17(),
            gcard.GetGCardValue18(),
            gcard.GetPhotoFtpServer().utf8(),
            gcard.GetPhotoFtpUser().utf8(),
            gcard.GetPhotoFtpPswd().utf8(),
            gcard.GetCardConsoleType()};
}

// Every value, with what the reading wrote to standard error.
Values ReadLogged(Ibus_GCardPtr& gcard, std::string* log) {
    ::testing::internal::CaptureStderr();
    const Values values = Read(gcard);
    *log = ::testing::internal::GetCapturedStderr();
    return values;
}

TEST_F(GCardSettings, WithoutAFileTheDefaultsSuitACafeWithoutOneCard) {
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    std::string log;
    EXPECT_EQ(ReadLogged(gcard, &log), kDefaults);
    EXPECT_EQ(log, "");
}

TEST_F(GCardSettings, ValuesComeFromTheInstallationsFile) {
    WriteSetting("Card7IsTemp", "0");
    WriteSetting("NightCheckOut", "1");
    WriteSetting("SyncTime", "+1");
    WriteSetting("GCardDate", "07:30:15");
    WriteSetting("GCardValue17", "-2147483648");
    WriteSetting("GCardValue18", "2147483647");
    WriteSetting("PhotoFtpServer", "127.0.0.1");
    WriteSetting("PhotoFtpUser", "\"照片 用户\"");
    WriteSetting("PhotoFtpPswd", "p@ss=w;rd 密码");
    WriteSetting("CardConsoleType", "2");
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    const Values expected{0,
                          1,
                          1,
                          (7 * 3600 + 30 * 60 + 15) / 86400.0,
                          INT32_MIN,
                          INT32_MAX,
                          "127.0.0.1",
                          "照片 用户",
                          "p@ss=w;rd 密码",
                          2};
    EXPECT_EQ(Read(gcard), expected);
}

TEST_F(GCardSettings, AChangedFileCountsFromTheNextCall) {
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    EXPECT_EQ(gcard.GetCardConsoleType(), 0);
    WriteSetting("CardConsoleType", "3");
    WriteSetting("NightCheckOut", "1");
    EXPECT_EQ(gcard.GetCardConsoleType(), 3);
    EXPECT_EQ(gcard.GetNightCheckOut(), 1);
}

TEST_F(GCardSettings, FileBesideTheProgramIsReadWhenNoOtherIsNamed) {
    unsetenv("NESTIVA_GCARD_SETTINGS");
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "gcard.cfg";
    ASSERT_FALSE(fs::exists(beside)) << beside << " belongs to someone else";
    std::ofstream(beside, std::ios::binary) << "[GCard]\r\nGCardValue18=42\r\n";
    Ibus_GCardPtr gcard = NewGCard();
    const LONG value = gcard ? gcard.GetGCardValue18() : -1;
    fs::remove(beside);
    EXPECT_EQ(value, 42);
}

// A value that cannot be used gives the default and one line naming the key, never the value.
TEST_F(GCardSettings, UnusableValueGivesTheDefaultAndNamesOnlyItsKey) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"Card7IsTemp", "yes"},
        {"Card7IsTemp", "0x1"},
        {"NightCheckOut", "1 night"},
        {"SyncTime", "1.5"},
        {"GCardValue17", "2147483648"},
        {"GCardValue18", "--7"},
        {"CardConsoleType", "+-2"},
        {"GCardDate", "24:00"},
        {"GCardDate", "7"},
        {"GCardDate", "12:60"},
        {"GCardDate", "12:30:"},
        {"GCardDate", "1:2:3:4"},
        {"GCardDate", "007:30"},
        {"GCardDate", "2024-01-01 07:30"},
    };
    for (const auto& c : cases) {
        WriteSettingsFile(std::string("[GCard]\r\n") + c.key + "=" + c.value + "\r\n");
        Ibus_GCardPtr gcard = NewGCard();
        ASSERT_TRUE(gcard);
        std::string log;
        EXPECT_EQ(ReadLogged(gcard, &log), kDefaults) << c.key << "=" << c.value;
        EXPECT_THAT(log, HasSubstr(std::string(c.key) + " (line 2)")) << c.value;
        EXPECT_THAT(log, Not(HasSubstr(std::string("=") + c.value))) << c.value;
        EXPECT_THAT(log, HasSubstr("the default is used")) << c.value;
    }
}

TEST_F(GCardSettings, PasswordThatIsNotTextStaysOutOfTheLog) {
    // 0xFF starts no GBK character.
    const std::string secret = "s3cret\xFF\xFFtail";
    WriteSettingsFile("[GCard]\r\nPhotoFtpUser=photo\r\nPhotoFtpPswd=" + secret + "\r\n");
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    ::testing::internal::CaptureStderr();
    const std::string password = gcard.GetPhotoFtpPswd().utf8();
    const std::string user = gcard.GetPhotoFtpUser().utf8();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(password, "");
    EXPECT_EQ(user, "photo");
    EXPECT_THAT(log, HasSubstr("PhotoFtpPswd"));
    for (const char* piece : {"s3cret", "tail", "FF", "ff", "\xFF"}) {
        EXPECT_THAT(log, Not(HasSubstr(piece)));
    }
}

TEST_F(GCardSettings, UnreadableFileGivesEveryDefault) {
    fs::create_directories(settingsPath_);  // a folder where the file should be
    Ibus_GCardPtr gcard = NewGCard();
    ASSERT_TRUE(gcard);
    std::string log;
    EXPECT_EQ(ReadLogged(gcard, &log), kDefaults);
    EXPECT_THAT(log, HasSubstr("the one-card defaults are used"));
    EXPECT_TRUE(fs::is_directory(settingsPath_));
}

}  // namespace
