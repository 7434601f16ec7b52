// The upload-server client against a real FTP server on loopback: listing, downloads with their
// progress steps, the two fetches with their history copies, and what must stay on the server.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CFtpReceiver.h"
#include "CImportWaitDlg.h"
#include "base_testing/scratch_folder.h"
#include "common_upload/FileSetting.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"
#include "text/gbk.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(std::size_t size, char seed = 'a') {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 23);
    return bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class FtpReceiverTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        server.Start(10);
        folder = scratch.Path();
        const std::string install = folder + "/install.cfg";
        const std::string host = server.Address() + ":" + std::to_string(server.Port());
        WritePrivateProfileString("Install", "UploadHost", host.c_str(), install.c_str());
        WritePrivateProfileString("Install", "UploadUser", server.User().c_str(), install.c_str());
        ASSERT_TRUE(WriteUploadPassword(folder + "/corvala.cfg", server.Password()));
    }
    void TearDown() override { server.Stop(); }
    // A file on the server under its name, as a cafe's upload put it (GBK bytes on disk).
    void Put(const std::string& name, const std::string& bytes) {
        Write(fs::path(server.Home()) / text::GbkFromUtf8(name), bytes);
    }
    bool OnServer(const std::string& name) {
        return fs::exists(fs::path(server.Home()) / text::GbkFromUtf8(name));
    }

    FtpServer server;
    base_testing::ScratchFolder scratch{"ledgrane"};
    std::string folder;
};

TEST_F(FtpReceiverTest, ShiftFilesAreListedAsTitleAndLength) {
    CFtpReceiver receiver(folder);
    std::vector<std::string> list;
    EXPECT_EQ(receiver.ListShiftFiles(list), 1);  // an empty server
    EXPECT_TRUE(list.empty());

    Put("早班@1735600000.mdb", Bytes(300));
    Put("night.mdb", Bytes(12));
    Put("notes.txt", Bytes(5));
    EXPECT_EQ(receiver.ListShiftFiles(list), 1);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"night#12", "早班@1735600000#300"}));
}

TEST_F(FtpReceiverTest, ARefusedLoginListsNothingSilentlyAndDownloadsSaySo) {
    ASSERT_TRUE(WriteUploadPassword(folder + "/corvala.cfg", "wrong"));
    CFtpReceiver receiver(folder);
    std::vector<std::string> list;
    EXPECT_EQ(receiver.ListShiftFiles(list), 0);
    EXPECT_EQ(receiver.RemoveFile("x.mdb"), 0);
    EXPECT_TRUE(driver.MessageBoxes().empty());

    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(receiver.Download("x.mdb", folder + "/x.mdb"), 0);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "连接失败！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, " 错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
}

TEST_F(FtpReceiverTest, DownloadsArriveWholeInStepsOf255Bytes) {
    struct Case {
        std::size_t size;
        int upper;
        std::size_t steps;
    };
    const Case cases[] = {{0, 0, 1}, {254, 0, 1}, {255, 1, 2}, {510, 2, 3}, {1000000, 3921, 3922}};
    CFtpReceiver receiver(folder);
    for (const Case& c : cases) {
        const std::string name = "f" + std::to_string(c.size) + ".mdb";
        const std::string bytes = Bytes(c.size);
        Put(name, bytes);
        ASSERT_EQ(receiver.Download(name, folder + "/" + name), 1) << c.size;
        EXPECT_EQ(Read(folder + "/" + name), bytes) << c.size;
        ASSERT_NE(receiver.LastProgress(), nullptr);
        EXPECT_EQ(receiver.LastProgress()->Upper(), c.upper) << c.size;
        const auto& positions = receiver.LastProgress()->Positions();
        ASSERT_EQ(positions.size(), c.steps) << c.size;
        EXPECT_EQ(positions.front(), 1);
        EXPECT_FALSE(receiver.LastProgress()->IsModelessOpen());
        EXPECT_TRUE(OnServer(name));  // a download leaves the file where it is
    }
}

TEST_F(FtpReceiverTest, AFailedDownloadKeepsTheFileItWouldReplace) {
    CFtpReceiver receiver(folder);
    Write(folder + "/kept.mdb", "the archive's own");
    EXPECT_EQ(receiver.Download("missing.mdb", folder + "/kept.mdb"), 0);
    EXPECT_EQ(Read(folder + "/kept.mdb"), "the archive's own");
    EXPECT_FALSE(fs::exists(folder + "/kept.mdb.part"));
    Put("there.mdb", Bytes(10));
    EXPECT_EQ(receiver.Download("there.mdb", folder + "/no/such/folder/there.mdb"), 0);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(FtpReceiverTest, SnapshotsAreFetchedAndLeaveTheServer) {
    Put("网吧一_CurrentData.dat", Bytes(700, 'k'));
    Put("cafe2_CurrentData.dat", Bytes(255, 'm'));
    Put("other.dat", Bytes(3));
    const std::string current = folder + "/CurData";
    CFtpReceiver receiver(folder);
    EXPECT_EQ(receiver.FetchCurrentData(current), 2);
    EXPECT_EQ(Read(current + "/网吧一_CurrentData.dat"), Bytes(700, 'k'));
    EXPECT_EQ(Read(current + "/cafe2_CurrentData.dat"), Bytes(255, 'm'));
    EXPECT_FALSE(OnServer("网吧一_CurrentData.dat"));
    EXPECT_FALSE(OnServer("cafe2_CurrentData.dat"));
    EXPECT_TRUE(OnServer("other.dat"));
    // Nothing left: an empty batch under its progress window.
    EXPECT_EQ(receiver.FetchCurrentData(current), 0);
    EXPECT_TRUE(receiver.LastProgress()->Positions().empty());
}

TEST_F(FtpReceiverTest, WhatCannotBeReceivedWholeStaysOnTheServer) {
    const std::string current = folder + "/CurData";
    fs::create_directories(current + "/blocked_CurrentData.dat");  // a folder in the file's place
    Put("blocked_CurrentData.dat", Bytes(20));
    Put("..\\up_CurrentData.dat", Bytes(20));
    Put("big_CurrentData.dat", Bytes(5000));
    Put("fine_CurrentData.dat", Bytes(100));

    // A disk that takes only 1,000 bytes of a file: the big one arrives in part.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{1000, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    CFtpReceiver receiver(folder);
    const short fetched = receiver.FetchCurrentData(current);
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &before, nullptr);

    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(Read(current + "/fine_CurrentData.dat"), Bytes(100));
    EXPECT_TRUE(OnServer("blocked_CurrentData.dat"));
    EXPECT_TRUE(OnServer("..\\up_CurrentData.dat"));
    EXPECT_TRUE(OnServer("big_CurrentData.dat"));
    EXPECT_FALSE(fs::exists(current + "/big_CurrentData.dat"));
    EXPECT_FALSE(fs::exists(folder + "/up_CurrentData.dat"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().find("up_"), 0u) << entry.path();
}

TEST_F(FtpReceiverTest, OccupancyFilesGetAHistoryCopyNamedByTheirLocalDay) {
    // 2026-12-27 00:00 in Shanghai.
    const std::string day = "1798300800";
    Put("cafe_" + day + ".tmp", Bytes(40, 'c'));
    Put("my_cafe_" + day + ".tmp", Bytes(30, 'd'));
    Put("odd_name.tmp", Bytes(10));
    Put("nodot_x", Bytes(10));
    const std::string current = folder + "/CurData";
    const std::string history = folder + "/LineBackup";
    CFtpReceiver receiver(folder);
    EXPECT_EQ(receiver.FetchUserCounts(current, history), 3);
    EXPECT_EQ(Read(history + "/cafe_2026年12月27日.tmp"), Bytes(40, 'c'));
    // The title is what stands before the first "_"; the day the digits after it.
    EXPECT_EQ(Read(history + "/my_1970年01月01日.tmp"), Bytes(30, 'd'));
    EXPECT_EQ(Read(current + "/odd_name.tmp"), Bytes(10));
    EXPECT_TRUE(OnServer("nodot_x"));  // not an occupancy file's name at all
    EXPECT_FALSE(OnServer("cafe_" + day + ".tmp"));

    // The same day fetched again replaces its copy.
    Put("cafe_" + day + ".tmp", Bytes(44, 'e'));
    EXPECT_EQ(receiver.FetchUserCounts(current, history), 1);
    EXPECT_EQ(Read(history + "/cafe_2026年12月27日.tmp"), Bytes(44, 'e'));
}

TEST_F(FtpReceiverTest, TheImportWaitBarGrowsEveryHalfSecond) {
    CImportWaitDlg dialog;
    EXPECT_EQ(dialog.m_strBar, "");
    ASSERT_TRUE(dialog.Create());
    ui_testing::DialogScript script(dialog);
    ASSERT_TRUE(script.WaitUntil([&] { return dialog.m_strBar.size() >= 6; }, 5000));
    EXPECT_EQ(dialog.GetDlgItemText(1008).substr(0, 6), "=-=-=-");
    EXPECT_TRUE(ui::SaveWindowPng(dialog.Widget(), OutputFolder() + "/import_wait.png"));
    dialog.SendMessage(WM_CLOSE);
    EXPECT_FALSE(dialog.IsModelessOpen());
}

}  // namespace
