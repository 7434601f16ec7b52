// Sendril's modes against a real FTP server on loopback: the current data under the pub
// title's names, a shift-data file around the account's space, the send list, the password
// dialog, and what stays when the server does not take a file.
#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "CFtpSender.h"
#include "CSendDutyDataDlg.h"
#include "CSendrilApp.h"
#include "base_testing/scratch_folder.h"
#include "clock/clock.h"
#include "common_upload/FileSetting.h"
#include "ftp_server_fixture.h"
#include "profile/private_profile.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace fs = std::filesystem;

namespace {

// 2026-12-27 10:00 in Shanghai; its midnight is 1798300800.
constexpr std::time_t kMorning = 1798336800;

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next line runs. An existing file is replaced, not added to.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the application inside the test process, with the clock fixed, a scratch folder as both
// program and working folder, and a server of its own for each test. Message boxes and dialogs are
// answered by the driver, so an answer must be queued before the call that opens the box.
class SendrilTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        timekeeping::FixClock(kMorning);
        folder = scratch.Path();
        StartServer();
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // restore.
        previous = fs::current_path();
        fs::current_path(folder);  // the desk starts Sendril in its own folder
    }
    void TearDown() override {
        fs::current_path(previous);
        server.Stop();
        timekeeping::ResetClock();
    }
    // Starts the server and writes every setting that depends on it, so a test can stop the
    // server, change its options and call this again. The space is in KB. The ASSERT leaves only
    // this helper, not the test that called it.
    void StartServer(const std::string& space = "100") {
        server.Start(10);
        Setting("UploadHost", server.Address() + ":" + std::to_string(server.Port()));
        Setting("UploadUser", server.User());
        Setting("UploadSpaceKB", space);
        ASSERT_TRUE(WriteUploadPassword(folder + "/corvala.cfg", server.Password()));
    }
    void Setting(const char* key, const std::string& value) {
        const std::string install = folder + "/install.cfg";
        WritePrivateProfileString("Install", key, value.c_str(), install.c_str());
    }
    fs::path Remote(const std::string& name) const {
        return fs::path(server.Home()) / text::GbkFromUtf8(name);
    }
    // Each run is a fresh application that reads its command line anew, as a new process would. It
    // returns when the mode's work is over, so results can be checked directly afterwards.
    void Run(const std::string& commandLine) { CSendrilApp(folder, commandLine).InitInstance(); }
    // Counts the entries directly in the server's folder; a sub-folder counts as one.
    std::size_t FilesOnServer() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(server.Home()), fs::directory_iterator()));
    }

    FtpServer server;
    base_testing::ScratchFolder scratch{"sendril"};
    std::string folder;
    fs::path previous;
};

TEST_F(SendrilTest, CommandLinesGiveTheModeAndItsArgument) {
    struct Case {
        const char* line;
        int mode;
        const char* argument;
    };
    // The argument starts at the second character however many digits the mode has: "12xyz" gives
    // mode 12 and still "2xyz", and " -3" loses only its blank. A line without a number, such as
    // "abc", loses its first letter too.
    const Case cases[] = {{"", 0, ""},           {"0", 0, ""},      {"abc", 0, "bc"},
                          {"12xyz", 12, "2xyz"}, {"10", 10, "0"},   {"1", 1, ""},
                          {"1网吧", 1, "网吧"},  {" -3", -3, "-3"}, {"+2/x.mdb", 2, "2/x.mdb"}};
    for (const Case& c : cases) {
        const SendrilCommand command = ParseSendrilCommand(c.line);
        EXPECT_EQ(command.mode, c.mode) << c.line;
        EXPECT_EQ(command.argument, c.argument) << c.line;
    }
    // Modes that send nothing: no window, no box, nothing on the server.
    for (const char* line : {"", "0", "abc", "12xyz"}) Run(line);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(FilesOnServer(), 0u);
}

TEST_F(SendrilTest, TheCurrentDataGoUnderThePubTitlesNamesAndStayHere) {
    Write(folder + "/CurrentData.dat", std::string(300, 'c'));
    Write(folder + "/UserCount.tmp", std::string(48, 'u'));
    Run("1网吧一号");
    EXPECT_EQ(Read(Remote("网吧一号_CurrentData.dat")), std::string(300, 'c'));
    EXPECT_EQ(Read(Remote("网吧一号_1798300800.tmp")), std::string(48, 'u'));
    // Without a title the files are sent all the same, under names that begin with the underscore.
    Run("1");
    EXPECT_EQ(Read(Remote("_CurrentData.dat")), std::string(300, 'c'));
    EXPECT_EQ(Read(Remote("_1798300800.tmp")), std::string(48, 'u'));
    // Read after both runs, so neither of them moved or changed the local files.
    EXPECT_EQ(Read(folder + "/CurrentData.dat"), std::string(300, 'c'));
    EXPECT_EQ(Read(folder + "/UserCount.tmp"), std::string(48, 'u'));
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(SendrilTest, AShiftFileIsSentWithinTheAccountsSpace) {
    // 10,240 bytes of shift data are already on the server.
    Write(Remote("old@1.mdb"), std::string(10240, 'o'));
    const std::string path = folder + "/早班@1798300800.mdb";
    // The refused size comes first because it leaves the server as it was; the second case then
    // starts from the same 10,240 bytes.
    struct Case {
        long long bytes;
        bool sent;
    };
    // Space 100 KB: N + R = 102,400 + 1,023 passes, 103,424 is refused.
    for (const Case& c : {Case{103424 - 10240, false}, Case{102400 + 1023 - 10240, true}}) {
        Write(path, std::string(static_cast<std::size_t>(c.bytes), 's'));
        driver.AnswerMessageBox(IDOK);
        Run("2" + path);
        ASSERT_FALSE(driver.MessageBoxes().empty());
        // The driver keeps the boxes of earlier runs, so the last one belongs to this case.
        const auto& box = driver.MessageBoxes().back();
        if (c.sent) {
            EXPECT_EQ(box.text, "保存数据完成!");
            EXPECT_EQ(box.caption, "成功");
            EXPECT_EQ(box.icon, ui::MessageIcon::Information);
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(Read(Remote("早班@1798300800.mdb")).size(),
                      static_cast<std::size_t>(c.bytes));
        } else {
            EXPECT_EQ(box.text, "帐号空间不够，此文件无法发送，请下载班次数据后重发！");
            EXPECT_EQ(box.caption, path);
            EXPECT_EQ(box.icon, ui::MessageIcon::Exclamation);
            EXPECT_TRUE(fs::exists(path));
        }
    }
    driver.AnswerMessageBox(IDOK);
    // The missing file gets a box of its own, unlike a transfer that fails, which stays silent.
    Run("2" + folder + "/missing@2.mdb");
    EXPECT_EQ(driver.MessageBoxes().back().text, "文件不存在，此文件无法发送！");
}

TEST_F(SendrilTest, BlocksOf255BytesEndWithAShortRead) {
    CFtpSender sender(folder);
    struct Case {
        std::size_t bytes;
        std::size_t steps;
    };
    // There is one step for each read, including the short one that ends the file: bytes / 255 +
    // 1. An empty file takes 1, 1,020 bytes take four full blocks and an empty read, 1,000 bytes
    // take three full blocks and one of 235.
    for (const Case& c : {Case{0, 1}, Case{255 * 4, 5}, Case{1000, 4}}) {
        const std::string path = folder + "/班@" + std::to_string(c.bytes) + ".mdb";
        Write(path, std::string(c.bytes, 'b'));
        // A result other than 0 means the file was sent.
        ASSERT_NE(sender.SendFile(path), 0) << c.bytes;
        EXPECT_EQ(Read(Remote("班@" + std::to_string(c.bytes) + ".mdb")),
                  std::string(c.bytes, 'b'));
        EXPECT_EQ(sender.LastProgress()->Positions().size(), c.steps) << c.bytes;
        // The last position equals the number of steps, so the bar ends at its full count.
        EXPECT_EQ(sender.LastProgress()->Positions().back(), static_cast<int>(c.steps));
    }
    // This dialog belongs to no transfer; it is stepped to three of eight by hand for the picture.
    CTransferProgressDlg shown("正在保存数据...");
    shown.Create();
    shown.Start(8);
    for (int i = 0; i < 3; ++i) shown.Step();
    EXPECT_TRUE(ui::SaveWindowPng(shown.Widget(), OutputFolder() + "/sendril_progress.png"));
    shown.SendMessage(WM_CLOSE);
    // The placeholders of the sends are gone from the working folder.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".dat") << entry.path();
}

TEST_F(SendrilTest, AFileTheServerDidNotTakeStaysHere) {
    const std::string path = folder + "/晚班@7.mdb";
    Write(path, std::string(600, 'n'));
    // The server cannot store it: a folder stands under its name there.
    fs::create_directory(Remote("晚班@7.mdb"));
    Run("2" + path);
    // No answer was queued, as no box is expected.
    EXPECT_TRUE(driver.MessageBoxes().empty());  // a failed send is silent
    EXPECT_EQ(Read(path), std::string(600, 'n'));

    // A server that is down: silent, the file kept.
    fs::remove(Remote("晚班@7.mdb"));
    // The folder in the way is gone by now, so the stopped server is the only reason left for the
    // send to fail.
    server.Stop();
    Run("2" + path);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(Read(path), std::string(600, 'n'));
}

TEST_F(SendrilTest, AFileWhoseServerIsGoneInMidTransferStaysHere) {
    // A slow server, so that the send is still under way when it goes.
    server.Stop();
    // Set between stopping and starting, so that the new server runs with them.
    server.options = {"-T", "2000"};
    // 100,000 KB leave room for the 8 MB file; with the usual 100 the space check would refuse it
    // before any transfer began.
    StartServer("100000");
    const std::string path = folder + "/中班@9.mdb";
    const std::string shift(8 << 20, 'm');
    Write(path, shift);
    std::uintmax_t arrived = 0;
    // Run blocks this thread until the send ends, so the server has to be killed from another. The
    // thread polls every 5 ms until 256 KB have arrived, and after 3,000 rounds it kills the
    // server anyway, so the wait is bounded.
    std::thread cut([&] {
        const fs::path remote = Remote("中班@9.mdb");
        std::error_code error;
        for (int i = 0; i < 3000 && arrived < 256 * 1024; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            arrived = fs::file_size(remote, error);
            // On an error file_size returns the largest value of its type, which would end the
            // loop at once; before the file exists the count must stay 0.
            if (error) arrived = 0;
        }
        server.Kill();
    });
    Run("2" + path);
    // The thread writes to arrived, so it may be read only after the join.
    cut.join();
    // The two bounds show that the cut fell in the middle: at least 262,144 bytes had arrived, but
    // fewer than the 8,388,608 of the whole file.
    EXPECT_GE(arrived, 256u * 1024);
    EXPECT_LT(arrived, shift.size());
    EXPECT_TRUE(driver.MessageBoxes().empty());  // silent, as any failed send
    EXPECT_EQ(Read(path), shift);
}

TEST_F(SendrilTest, TheSendListSendsTheTickedFilesOnce) {
    // Five files, three rows: a name without "@" and one with nothing before it are left out of
    // the list. The 200 KB file is listed although it exceeds the 150 KB set below, and is refused
    // only when sent.
    Write(folder + "/早班@100.mdb", std::string(50, 'a'));
    Write(folder + "/晚班@abc.mdb", std::string(50, 'b'));
    Write(folder + "/nodata.mdb", std::string(5, 'c'));
    Write(folder + "/@5.mdb", std::string(5, 'd'));
    Write(folder + "/大@200.mdb", std::string(200 * 1024, 'e'));
    Setting("UploadSpaceKB", "150");
    CSendDutyDataDlg dialog(folder);
    // One answer for each box expected below: one for the click with nothing ticked, three for the
    // first send, four for the second.
    for (int i = 0; i < 8; ++i) driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "发送交接班数据");
        auto* list = static_cast<CListCtrl*>(s.Control(IDC_DUTY_FILES));
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetItemText(0, 0), "大");
        EXPECT_EQ(list->GetItemText(1, 0), "早班");
        EXPECT_EQ(list->GetItemData(1), 100u);
        EXPECT_EQ(list->GetItemText(2, 0), "晚班");
        // "abc" is no number, so the row carries 0 and the file's real name can no longer be
        // rebuilt from it.
        EXPECT_EQ(list->GetItemData(2), 0u);
        s.Click(IDC_SEND_NOW);  // nothing ticked
        for (int row = 0; row < 3; ++row) list->SetCheck(row, TRUE);
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/send_list.png"));
        s.Click(IDC_SEND_NOW);
        s.Click(IDC_SEND_NOW);         // again: the sent file is gone
        s.Dialog().Dialog()->close();  // its close box: there is no other way out
    });
    dialog.DoModal();
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& box : driver.MessageBoxes()) boxes.emplace_back(box.caption, box.text);
    // The order is that of the rows, with the closing message last. The ticks and rows outlast a
    // send, so the second click tries all three again, and 早班, sent without a box the first time,
    // is now reported missing. The closing message comes even when some files could not be sent.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Sendril", "请先选择发送的数据！"},
        {"大", "文件大小超过最大容量，此文件无法发送！"},
        {"晚班", "文件不存在，此文件无法发送！"},  // looked for as 晚班@0.mdb
        {"Sendril", "发送数据完成！"},
        {"大", "文件大小超过最大容量，此文件无法发送！"},
        {"早班", "文件不存在，此文件无法发送！"},
        {"晚班", "文件不存在，此文件无法发送！"},
        {"Sendril", "发送数据完成！"},
    };
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(Read(Remote("早班@100.mdb")), std::string(50, 'a'));
    EXPECT_TRUE(fs::exists(folder + "/晚班@abc.mdb"));
}

TEST_F(SendrilTest, ModeTenWritesThePasswordTheNextSenderLogsInWith) {
    // A wrong password is stored first, so the login at the end can succeed only if the dialog
    // replaced it.
    ASSERT_TRUE(WriteUploadPassword(folder + "/corvala.cfg", "stale"));
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& s) {
        // The password goes into both fields before OK is pressed.
        s.Type(1004, server.Password());
        s.Type(1005, server.Password());
        s.Click(IDOK);
    });
    Run("10");
    EXPECT_EQ(ReadUploadPassword(folder + "/corvala.cfg"), server.Password());
    EXPECT_EQ(CFtpSender(folder).GetRemoteSize(), 0);  // logged in: nothing there yet
}

}  // namespace
