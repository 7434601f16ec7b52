// The journal's bytes as the viewer reads them, the durations and the order of the brief
// records; and the real program as a process, as the server starts it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "PayJournal.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/ProgramProcess.h"
#include "ipc/window_messenger.h"
#include "ui/win_types.h"

namespace {

using namespace std::chrono_literals;

// 2026-03-14 10:00 as an OLE date.
constexpr DATE kTen = 46095.0 + 10.0 / 24;

std::string Record(const std::string& user, DATE begin, DATE end, LONGLONG computer,
                   LONGLONG service, LONGLONG due, LONGLONG received) {
    std::string bytes(72, '\0');
    std::memcpy(bytes.data(), user.data(), std::min<std::size_t>(user.size(), 24));
    auto put = [&](std::size_t at, const void* value) {
        const auto* p = static_cast<const unsigned char*>(value);
        for (int i = 0; i < 8; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
    };
    put(24, &begin);
    put(32, &end);
    put(40, &computer);
    put(48, &service);
    put(56, &due);
    put(64, &received);
    return bytes;
}

TEST(PayJournal, WholeRecordsOnlyEachFieldAtItsPlace) {
    const std::string journal = Record("1001", kTen, kTen + 1.0 / 24, 30000, 5000, 35000, 40000) +
                                Record("\xb2\xe2\xca\xd4", kTen, kTen, -10000, 0, 0, 0) +
                                std::string(6, '\x7f');
    ASSERT_EQ(journal.size(), 150u);
    const auto entries = PayDataOf(journal);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].UserID, "1001");
    EXPECT_EQ(entries[0].Begin, kTen);
    EXPECT_EQ(entries[0].End, kTen + 1.0 / 24);
    EXPECT_EQ(entries[0].ComputerConsume.int64, 30000);
    EXPECT_EQ(entries[0].ServiceConsume.int64, 5000);
    EXPECT_EQ(entries[0].PaymentByCash.int64, 35000);
    EXPECT_EQ(entries[0].FactPaymentByCash.int64, 40000);
    EXPECT_EQ(entries[1].UserID, "测试");  // GBK in the file
    EXPECT_EQ(entries[1].ComputerConsume.int64, -10000);
    // A number that fills its slot has no terminator: all 24 bytes, nothing of the next field.
    const auto full = PayDataOf(Record("123456789012345678901234", kTen, kTen, 0, 0, 0, 0));
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].UserID, "123456789012345678901234");
    EXPECT_TRUE(PayDataOf(std::string(71, '1')).empty());
    EXPECT_TRUE(ReadPayData("/nonexistent/PayData.dat").empty());
}

TEST(PayJournal, DurationsInWholeMinutes) {
    const struct {
        DATE begin, end;
        const char* text;
    } cases[] = {
        {kTen, kTen + (44 * 60 + 59) / 86400.0, "44分钟"},
        {kTen, kTen + 125 / 1440.0, "2小时5分钟"},
        {kTen, kTen + 1.0 / 24, "1小时0分钟"},
        // Stored a hair below the hour, it still counts it.
        {kTen, kTen + 1.0 / 24 - 1e-10, "1小时0分钟"},
        {kTen, kTen, "0分钟"},
        {kTen, kTen - (90 * 60 + 30) / 86400.0, "-90分钟"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.begin, c.end), c.text) << c.text;
}

TEST(PayJournal, TheLastRecordSortsFirst) {
    EXPECT_EQ(ComparePayDataItems(3, 1, 0), 1);
    EXPECT_EQ(ComparePayDataItems(1, 3, 0), -1);
    EXPECT_EQ(ComparePayDataItems(2, 2, 99), -1);
}

// The real program from the server's folder, without arguments: its window, found by its title,
// comes up with nothing to say, and closes when asked.
TEST(ShiftglassProcess, StartedFromTheServersFolderItsWindowAppears) {
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    process_testing::ProgramProcess program{folder, "Shiftglass"};
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    ipc::WindowHandle window = 0;
    for (int i = 0; i < 300 && window == 0 && program.Running(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = ipc::FindWindow(nullptr, "查看当前班次营业数据", folder.RuntimePath());
    }
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(ipc::PostWindowMessage(window, WM_CLOSE, 0, 0, folder.RuntimePath()));
    EXPECT_EQ(program.WaitExit(30s), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("messages.log")));
}

TEST(ShiftglassProcess, AMissingControlDatabaseIsSaidAndEndsWithAFailure) {
    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    std::filesystem::remove(folder.PathOf("Database/Control.mdb"));
    process_testing::ProgramProcess program{folder, "Shiftglass"};
    program.messageLog = folder.PathOf("messages.log");
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.WaitExit(30s), 1);
    EXPECT_EQ(folder.Take("messages.log"),
              "错误\t数据库文件不存在或密码不正确，请重新安装服务版！\n");
}

}  // namespace
