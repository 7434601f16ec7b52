// The real member program started from its installed folder on an X server with a window
// manager, as the owner starts it: the password typed into its dialog, then its main window;
// a new member and a top-up typed in, and what the member objects append to the change log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "OnScreen.h"
#include "com/types.h"
#include "common_members/CMemberDotRule.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "profile/private_profile.h"

using namespace std::chrono_literals;

namespace {

using member_testing::FindWindow;
using member_testing::Keys;
using member_testing::WindowsTitled;

class MemberWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
        ServerSettingRecord setting;
        setting.OwnerPswd = "boss";
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
        program.platform = "xcb";
        program.display = std::getenv("DISPLAY");
        program.output = folder.PathOf("member.out");
    }

    // The password typed until the main window shows: a key that comes before the dialog has
    // the focus is lost.
    bool Open() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::string dialog = FindWindow(program.Pid(), "验证会员管理口令");
            if (dialog.empty()) {
                ADD_FAILURE() << "no password dialog; the program said: "
                              << folder.Take("member.out");
                return false;
            }
            Keys(dialog, "type --clearmodifiers boss; xdotool key --clearmodifiers Return");
            if (!FindWindow(program.Pid(), "会员管理").empty()) return true;
        }
        return false;
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "member"};
};

TEST_F(MemberWindow, TheOwnersPasswordOpensTheMainWindow) {
    ASSERT_TRUE(program.Start());
    const bool opened = Open();
    EXPECT_TRUE(opened);
    // The password was taken: its dialog is gone (a refusal would keep it, under a box of the
    // program's title).
    EXPECT_TRUE(FindWindow(program.Pid(), "验证会员管理口令", 1).empty());
    EXPECT_TRUE(program.Running());
    program.Stop();
    EXPECT_FALSE(program.Running());
}

// One record of the change log as the test reads it.
struct LogRecord {
    std::string id;
    std::int64_t money;
    std::int32_t points;
    std::int32_t type;
    double endTm;
};

std::vector<LogRecord> ReadLog(const std::string& bytes) {
    std::vector<LogRecord> records;
    for (std::size_t at = 0; at + 272 <= bytes.size(); at += 272) {
        const char* r = bytes.data() + at;
        LogRecord record{std::string(r, ::strnlen(r, 13)), 0, 0, 0, 0};
        std::memcpy(&record.money, r + 176, 8);
        std::memcpy(&record.points, r + 248, 4);
        std::memcpy(&record.type, r + 264, 4);
        std::memcpy(&record.endTm, r + 256, 8);
        records.push_back(record);
    }
    return records;
}

// A new member of 25.00 and a top-up of 25.00 at 10.00 a point, typed in as the operator does:
// every change the member objects made is in Database/MemberInfo.log of the program folder.
TEST_F(MemberWindow, TheBookingsAppendTheirChangesToTheLog) {
    {
        ServerSettingRecord setting;
        setting.OwnerPswd = "boss";
        setting.PubTitle = "一号店";
        profile::ProfileBatch batch;
        WriteRecord(batch, "ServerSetting", "ServerSetting", setting);
        WriteRecord(batch, "MemberDot", "General", MemberDotGeneral{CY{100000}, 1, 0});
        batch.WriteString("UserType", "Count", "2");
        WriteRecord(batch, "UserType", "UserType0", UserTypeItem{"普通用户"});
        WriteRecord(batch, "UserType", "UserType1", UserTypeItem{"会员"});
        ASSERT_TRUE(batch.Commit(folder.CfgPath().c_str(), true));
    }
    program.environment.push_back("TZ=Asia/Shanghai");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(Open());
    const std::string frame = FindWindow(program.Pid(), "会员管理");
    std::error_code error;

    // A new member through 145: the number, then the keys to the amount; "会员开户完成！" stands
    // over the main window under the program's title and is closed.
    auto open = [&](const std::string& number, const std::string& toAmount,
                    const std::string& amount) {
        Keys(frame, "key --clearmodifiers ctrl+n");
        const std::string account = FindWindow(program.Pid(), "新建会员帐号");
        ASSERT_FALSE(account.empty());
        Keys(account, "type --clearmodifiers " + number + "; xdotool key --clearmodifiers " +
                          toAmount + "; xdotool type --clearmodifiers " + amount +
                          "; xdotool key --clearmodifiers Return");
        std::vector<std::string> titled;
        for (int i = 0; i < 40 && titled.size() < 2; ++i) {
            std::this_thread::sleep_for(500ms);
            titled = WindowsTitled(program.Pid(), "会员管理");
        }
        ASSERT_EQ(titled.size(), 2u) << folder.Take("member.out");
        (void)member_testing::Run("xdotool key --clearmodifiers Return");
        for (int i = 0; i < 20 && WindowsTitled(program.Pid(), "会员管理").size() > 1; ++i)
            std::this_thread::sleep_for(500ms);
    };
    const std::string logPath = folder.PathOf("Database/MemberInfo.log");
    auto waitForRecords = [&](std::uintmax_t count) {
        for (int i = 0; i < 40 && std::filesystem::file_size(logPath, error) < count * 272; ++i)
            std::this_thread::sleep_for(500ms);
    };

    open("301", "Tab Tab Tab", "25");
    // The new member is the current one. The booking runs after the dialog has closed.
    Keys(frame, "key --clearmodifiers ctrl+a");
    const std::string topUp = FindWindow(program.Pid(), "增加金额");
    ASSERT_FALSE(topUp.empty());
    Keys(topUp, "type --clearmodifiers 25; xdotool key --clearmodifiers Return");
    waitForRecords(5);
    // A time-package member: the type one down the list.
    open("302", "Tab Down Tab Tab", "30");
    waitForRecords(8);
    program.Stop();

    const auto log = ReadLog(folder.Take("Database/MemberInfo.log"));
    // The member's empty validity row (written inside the addition), the member, its points;
    // the money added, the points after; a time-package member's validity from the picker.
    const struct {
        const char* id;
        std::int32_t type;
        std::int64_t money;
        std::int32_t points;
        bool validity;
    } expected[] = {{"301", 9, 0, 0, false},      {"301", 1, 250000, 0, false},
                    {"301", 7, 0, 3, false},      {"301", 2, 250000, 0, false},
                    {"301", 7, 0, 6, false},      {"302", 9, 0, 0, false},
                    {"302", 1, 300000, 0, false}, {"302", 9, 0, 0, true}};
    ASSERT_EQ(log.size(), std::size(expected));
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].id, expected[i].id);
        EXPECT_EQ(log[i].type, expected[i].type);
        EXPECT_EQ(log[i].money, expected[i].money);
        EXPECT_EQ(log[i].points, expected[i].points);
        // The picker starts today.
        if (expected[i].validity)
            EXPECT_NEAR(log[i].endTm, 46095.4, 1.0);
        else
            EXPECT_EQ(log[i].endTm, 0.0);
    }
}

}  // namespace
