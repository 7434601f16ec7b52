// The real Sendril as a process in an installed program folder, started as the desk starts it,
// against a real FTP server on loopback; and the desk's own ten-minute start of it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "common_testing/ProgramProcess.h"
#include "common_upload/FileSetting.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Binary mode keeps the bytes as stored. A file that is missing or cannot be opened reads as an
// empty string, so a comparison with expected content fails instead of throwing.
std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SendrilProcess : public ::testing::Test {
protected:
    // Puts what a sender needs into the two files it is spread over: host with port, user and
    // space go to install.cfg, the password to the folder's own settings file. The server is
    // started first, then asked for its address and port.
    void SetUp() override {
        server.Start(10);
        const std::string install = folder.PathOf("install.cfg");
        const std::string host = server.Address() + ":" + std::to_string(server.Port());
        WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadUser", server.User().c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadSpaceKB", "1000", install.c_str());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to try a
        // login without a password.
        ASSERT_TRUE(WriteUploadPassword(folder.CfgPath(), server.Password()));
    }
    // Sendril with the desk's one argument; its exit code.
    int Run(const std::string& line) {
        process_testing::ProgramProcess sendril(folder, "Sendril");
        // The clock stands still at 10:00, which keeps the day's midnight, and with it the remote
        // file name checked below, the same on any run.
        sendril.clock = "2026-12-27 10:00:00@0";
        sendril.messageLog = folder.PathOf("sendril.log");
        // An empty line becomes no argument at all, which covers the branch of main that passes ""
        // when argc is 1.
        if (!line.empty()) sendril.arguments = {line};
        // -1 marks a process that did not start and cannot be taken for the 0 the tests expect.
        if (!sendril.Start()) return -1;
        return sendril.WaitExit(60s);
    }
    // The server's folder holds names as GBK bytes while the tests write them in UTF-8, so a name
    // has to be converted before it is looked up there.
    fs::path Remote(const std::string& name) const {
        return fs::path(server.Home()) / text::GbkFromUtf8(name);
    }

    process_testing::InstalledFolder folder{process_testing::InstalledFolder::Use::ByProcesses};
    FtpServer server;
};

TEST_F(SendrilProcess, TheCurrentDataAndAShiftFileReachTheServer) {
    folder.Put("CurrentData.dat", std::string(500, 'c'));
    folder.Put("UserCount.tmp", std::string(48, 'u'));
    ASSERT_EQ(Run("1网吧"), 0);
    // 2026-12-27 00:00 in Shanghai.
    EXPECT_EQ(Read(Remote("网吧_CurrentData.dat")), std::string(500, 'c'));
    // The counts change their name on the way: UserCount.tmp becomes title, underscore and the
    // day's midnight, 10:00 less 36,000 seconds.
    EXPECT_EQ(Read(Remote("网吧_1798300800.tmp")), std::string(48, 'u'));
    EXPECT_EQ(folder.Take("CurrentData.dat"), std::string(500, 'c'));

    const std::string shift = "早班@1798300800.mdb";
    // 10,200 bytes are exactly 40 blocks of 255, the length at which no partly filled block marks
    // the end of the file.
    folder.Put(shift, std::string(255 * 40, 's'));
    ASSERT_EQ(Run("2" + folder.PathOf(shift)), 0);
    EXPECT_EQ(Read(Remote(shift)), std::string(255 * 40, 's'));
    // Unlike the current data, a shift file is removed here once the server has it.
    EXPECT_FALSE(fs::exists(folder.PathOf(shift)));
    EXPECT_NE(folder.Take("sendril.log").find("保存数据完成!"), std::string::npos);

    // Lines that send nothing end at once, without a box.
    for (const char* line : {"", "0", "abc", "12xyz"}) EXPECT_EQ(Run(line), 0) << line;
    EXPECT_EQ(folder.Take("sendril.log").find("Sendril"), std::string::npos);
}

TEST_F(SendrilProcess, TheDesksTenMinuteTimerSendsTheCurrentData) {
    WritePrivateProfileString("Install", "PubTitle", "星海网吧",
                              folder.PathOf("install.cfg").c_str());
    // Nobody starts Sendril here: the desk has to do it by its own timer, with the title set above
    // as the argument.
    process_testing::CorvalaProcess corvala(folder, process_testing::LoopbackAddress(1), {});
    // A minute of the desk's time a second of the test's.
    corvala.Program().clock = "2026-12-27 10:00:00@60";
    corvala.Program().messageLog = folder.PathOf("server.log");
    ASSERT_TRUE(corvala.Start()) << folder.Take("server.log");
    // At sixty times the speed the ten minutes pass in about ten seconds, and the 60 seconds
    // allowed are an hour of the desk's time. That hour ends long before midnight, so the number
    // in the .tmp name cannot change meanwhile.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(Remote("星海网吧_CurrentData.dat")) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    // The loop ends on the file or on the deadline alike; only this check tells the two apart.
    EXPECT_TRUE(fs::exists(Remote("星海网吧_CurrentData.dat")));
    EXPECT_TRUE(fs::exists(Remote("星海网吧_1798300800.tmp")));
}

}  // namespace
