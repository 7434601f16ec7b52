// The backup and the restore of the goods database through the frame's commands: a round trip,
// the cancels, the files refused, and both beside the real Corvala on the same program folder.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CDatabaseHolder.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/Loopback.h"
#include "database/database.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"

namespace {

namespace fs = std::filesystem;
using goods_testing::GoodsTest;
using Rows = std::vector<std::vector<std::string>>;

// Runs the backup and restore commands of the frame with scripted answers and judges them by the
// files they leave. Answers for the file chooser and the message boxes are queued in the driver
// before a command is executed, because the command asks for them while it runs. The database
// files are then read through SQLite directly, apart from the program's own connection, and a
// further good is added to show that this connection still works. The last fixture adds a running
// server process on the same folder.
constexpr const char* kBadBackup = "备份文件无法打开，数据未恢复！";
constexpr const char* kServerHolds = "导入小卖部数据失败，请关闭“服务版主程序”后重试！";

class GoodsBackup : public GoodsTest {
protected:
    // Each test begins with the single good 001, which the expected row lists below count on.
    void SetUp() override {
        GoodsTest::SetUp();
        Start();
        AddGoods("001", "可乐", 2.5, true);
    }
    std::string Database() const { return folder.PathOf("Database/Commodity.mdb"); }
    std::string Backup(const std::string& name) const { return folder.PathOf("BackUp/" + name); }
    // Reads the file whole in binary mode; a file that cannot be opened gives an empty string.
    static std::string Bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // The goods of a file as any reader of it finds them.
    static Rows GoodsIn(const std::string& path) {
        // A file that cannot be opened or has no such table gives no rows, so a comparison with
        // expected codes fails instead of the helper.
        Rows rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT CommodityID FROM ComTab_CommodityType ORDER BY 1",
                                   -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW)
                    rows.push_back(
                        {reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))});
            }
            sqlite3_finalize(statement);
        }
        // SQLite may hand out a handle even when opening failed, so the close stands outside the
        // success branch; closing a null handle does nothing.
        sqlite3_close(db);
        return rows;
    }
    // The backup command answered with a path; the box it ended with.
    ui_testing::ShownMessageBox BackUpTo(const std::string& path) {
        // Clearing comes first, because the box count below must cover this command alone and no
        // answer may be left over from an earlier one.
        driver.Clear();
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDOK);
        EXPECT_TRUE(Frame().ExecuteCommand(ID_DATA_BACKUP));
        EXPECT_EQ(driver.MessageBoxes().size(), 1u);
        // The expectation above does not stop the test, so the empty case is handled here before
        // back() is called.
        return driver.MessageBoxes().empty() ? ui_testing::ShownMessageBox{}
                                             : driver.MessageBoxes().back();
    }
    // The restore command answered Yes and with a path; the boxes after the warning.
    std::vector<std::string> RestoreFrom(const std::string& path, bool refused) {
        driver.Clear();
        driver.AnswerMessageBox(IDYES);
        driver.AnswerChooser(path);
        // A refusal shows one box more after the warning, and that box needs its own answer.
        if (refused) driver.AnswerMessageBox(IDOK);
        EXPECT_TRUE(Frame().ExecuteCommand(ID_DATA_RESTORE));
        std::vector<std::string> told;
        // Box 0 is the warning answered with Yes, so the list starts at 1; an accepted restore
        // therefore returns an empty list.
        for (std::size_t i = 1; i < driver.MessageBoxes().size(); ++i)
            told.push_back(driver.MessageBoxes()[i].caption + "|" + driver.MessageBoxes()[i].text);
        return told;
    }
    // The program still reads and writes its database.
    void ExpectWorking(const std::string& id) {
        AddGoods(id, "新" + id, 1, false);
        // The kept goods list is dropped so that switching to the node shows the database and not
        // rows read earlier.
        Frame().MainView()->DropKept(GoodsKind::Goods);
        Frame().SwitchToNode(kNodeGoods);
        // The new good is expected in the last row even when its code sorts lower, as 002 does
        // after 009 in the server test.
        EXPECT_EQ(MainList().GetItemText(MainList().GetItemCount() - 1, 0), id);
        EXPECT_EQ(EscapedErrors(), 0);
    }
};

TEST_F(GoodsBackup, ABackupRestoredBringsItsGoodsBackAndTheFrameShowsThem) {
    const std::string backup = Backup("备份.mdb");
    const ui_testing::ShownMessageBox done = BackUpTo(backup);
    EXPECT_EQ(done.text, "备份小卖部数据完成！");
    EXPECT_EQ(done.caption, kCommodityTitle);
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    const ui::FileChoiceRequest& save = driver.FileChoices()[0];
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.fileName, "小卖部数据备份");
    EXPECT_EQ(save.defaultExtension, "mdb");
    EXPECT_EQ(save.filter, "小卖部数据备份文件(*.mdb)|*.mdb|");
    EXPECT_EQ(save.initialFolder, folder.PathOf("BackUp"));
    EXPECT_TRUE(save.promptOverwrite);
    EXPECT_EQ(GoodsIn(backup), (Rows{{"001"}}));

    // Added after the backup was taken, so its absence after the restore proves that the file's
    // contents were really replaced.
    AddGoods("002", "口香糖", 1, false);
    // Leaves the goods node, so that the check for kNodeGoods further down shows a switch made by
    // the restore.
    SelectNode(kNodeDiscount);
    EXPECT_TRUE(RestoreFrom(backup, false).empty());
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "恢复数据将导致当前数据丢失，是否继续？");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    EXPECT_TRUE(driver.FileChoices()[0].open);
    EXPECT_TRUE(driver.FileChoices()[0].mustExist);
    EXPECT_EQ(driver.FileChoices()[0].initialFolder, folder.PathOf("BackUp"));
    EXPECT_EQ(GoodsIn(Database()), (Rows{{"001"}}));
    // The goods node of the backup, from the database again.
    EXPECT_EQ(Frame().CurrentNode(), kNodeGoods);
    EXPECT_EQ(goods_testing::Shown(MainList()).rows.size(), 1u);
    EXPECT_FALSE(fs::exists(Database() + "-journal"));
    ExpectWorking("003");
}

TEST_F(GoodsBackup, ACancelAfterTheWarningKeepsEveryCommandWorking) {
    // No at the warning ends the command before a file is asked for; the second run says Yes and
    // cancels the chooser instead.
    driver.AnswerMessageBox(IDNO);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_RESTORE));
    EXPECT_TRUE(driver.FileChoices().empty());
    driver.AnswerMessageBox(IDYES);
    driver.AnswerChooser(std::nullopt);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_RESTORE));
    // The driver is not cleared between the two runs, so these are the two warnings and no box
    // followed either of them.
    EXPECT_EQ(driver.MessageBoxes().size(), 2u);
    ExpectWorking("002");
    EXPECT_EQ(BackUpTo(Backup("之后.mdb")).text, "备份小卖部数据完成！");
    EXPECT_EQ(GoodsIn(Backup("之后.mdb")), (Rows{{"001"}, {"002"}}));
}

// Each row: the file chosen; every one is refused and the database is left byte for byte.
TEST_F(GoodsBackup, AFileThatIsNoBackupOfThisDatabaseReplacesNothing) {
    // Three ways to be wrong: 4096 bytes that are no database, a goods database under another
    // password, and a member database under the right password. The loop adds a fourth, the live
    // database chosen as its own source.
    const std::string damaged = Backup("损坏.mdb");
    std::ofstream(damaged, std::ios::binary) << std::string(4096, 'x');
    const std::string otherPassword = Backup("别的口令.mdb");
    database::CreateDatabase(database::DatabaseKind::Commodity, otherPassword, "另一个口令");
    const std::string otherKind = Backup("会员.mdb");
    database::CreateDatabase(database::DatabaseKind::Member, otherKind, folder.DatabasePassword());
    int added = 0;
    for (const std::string& chosen : {damaged, otherPassword, otherKind, Database()}) {
        SCOPED_TRACE(chosen);
        // The log folded in first, so that the bytes of the file are all there is.
        Sql("PRAGMA wal_checkpoint(TRUNCATE)");
        const std::string before = Bytes(Database());
        EXPECT_EQ(RestoreFrom(chosen, true),
                  (std::vector<std::string>{std::string("错误|") + kBadBackup}));
        EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::Stop);
        EXPECT_EQ(Bytes(Database()), before);
        // The goods added stay in the database from round to round, so each round needs a new
        // code: 002, 003, 004, 005.
        ExpectWorking("00" + std::to_string(2 + added++));
    }
}

TEST_F(GoodsBackup, TheDatabaseItselfIsNoBackupTarget) {
    // The write-ahead log beside the database is part of it, so choosing that file as the target
    // must be refused too.
    for (const std::string& target : {Database(), Database() + "-wal"}) {
        SCOPED_TRACE(target);
        const ui_testing::ShownMessageBox told = BackUpTo(target);
        EXPECT_EQ(told.text, "备份小卖部数据失败！");
        EXPECT_EQ(told.caption, "错误");
        EXPECT_EQ(told.icon, ui::MessageIcon::Stop);
    }
    EXPECT_EQ(GoodsIn(Database()), (Rows{{"001"}}));
    ExpectWorking("002");
}

// The server keeps the goods database open while it runs.
class GoodsBackupBesideCorvala : public GoodsBackup {
protected:
    // Declared in the derived fixture, so it is destroyed before the folder it runs on; the test
    // starts it itself.
    process_testing::CorvalaProcess corvala{folder, process_testing::LoopbackAddress(1), {}};
};

TEST_F(GoodsBackupBesideCorvala, TheRestoreWaitsForTheServerAndTheBackupHoldsItsLastCommits) {
    ASSERT_TRUE(corvala.Start());
    // Another program commits a good; with the server's connection open it stays in the log.
    const pid_t writer = ::fork();
    if (writer == 0) {
        const bool written = folder.Execute(
            "Commodity.mdb",
            "INSERT INTO ComTab_CommodityType (CommodityID, CommodityName, UnitName, UnitPrice, "
            "ChangeStock) VALUES ('009', '别处', '瓶', 10000, 0)");
        ::_exit(written ? 0 : 1);
    }
    // Starts at -1 so that 0 can come from waitpid alone, and 0 means the child exited normally
    // with its insert done.
    int status = -1;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_EQ(status, 0);
    // A log that is not empty shows that the case is really set up: the commit has not been folded
    // into the main file.
    ASSERT_GT(fs::file_size(Database() + "-wal"), 0u);

    const std::string backup = Backup("运行中.mdb");
    EXPECT_EQ(BackUpTo(backup).text, "备份小卖部数据完成！");
    // Good 009 was still in the log, so copying the main file alone would have missed it.
    EXPECT_EQ(GoodsIn(backup), (Rows{{"001"}, {"009"}}));

    // The same file is accepted further down once the server has stopped, so the refusal here
    // comes from the server and not from the backup.
    EXPECT_EQ(RestoreFrom(backup, true),
              (std::vector<std::string>{std::string("错误|") + kServerHolds}));
    EXPECT_TRUE(corvala.Running());
    ExpectWorking("002");
    EXPECT_EQ(GoodsIn(Database()), (Rows{{"001"}, {"002"}, {"009"}}));

    ASSERT_NE(corvala.Stop(), -1);
    SelectNode(kNodeSell);
    EXPECT_TRUE(RestoreFrom(backup, false).empty());
    // 002 was added after the backup and is gone again; 001 and 009 are what the backup held.
    EXPECT_EQ(GoodsIn(Database()), (Rows{{"001"}, {"009"}}));
    EXPECT_EQ(Frame().CurrentNode(), kNodeGoods);
    EXPECT_EQ(goods_testing::Shown(MainList()).rows.size(), 2u);
}

}  // namespace
