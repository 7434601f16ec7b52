// The Member database backed up and restored through the frame's commands, beside the real
// server and without it.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ADODBPtr.h"
#include "HarroletPtr.h"
#include "MemberFixture.h"
#include "ado/connection_files.h"
#include "common_admin/AdminSettings.h"
#include "common_binding/Binding.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_net/NetPacket.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/Loopback.h"
#include "database/database.h"

namespace {

using namespace member_testing;
namespace fs = std::filesystem;

// Money is kept as whole ten-thousandths, so 5 * kYuan is 50000, the value the RemainMoney column
// holds for 5.00.
constexpr std::int64_t kYuan = 10000;

// The member numbers of a database file read by SQLite itself, not through the program.
std::vector<std::string> MembersIn(const std::string& path) {
    // Read-only, so a missing file is not created by looking at it. A file that cannot be opened
    // or has no member table gives an empty list, the same as a table without rows.
    sqlite3* db = nullptr;
    std::vector<std::string> ids;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT MemberID FROM MemTab_Member ORDER BY MemberID", -1,
                               &statement, nullptr) == SQLITE_OK) {
            // SQLite's text pointer lasts only until the next step or the finalize, so each number
            // is copied into its own string here.
            while (sqlite3_step(statement) == SQLITE_ROW)
                ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // Runs after a failed prepare too: the statement is then null and finalizing null does
        // nothing.
        sqlite3_finalize(statement);
    }
    // A handle has to be closed even when the open failed, which is why this stands outside the
    // condition.
    sqlite3_close(db);
    return ids;
}

// Drives the two menu commands through scripted answers. Each helper queues the answers first,
// runs the command, then reads what the driver recorded; a command blocks in its dialogs, so an
// answer queued afterwards would come too late. Results come back as "caption:text", with ""
// meaning that no closing box appeared.
class MemberBackup : public MemberProgram {
protected:
    std::string Backup(const std::string& target) {
        // Drops the choices and boxes of an earlier command, so the counts and index 0 below
        // belong to this backup alone.
        driver.Clear();
        driver.AnswerChooser(target);
        driver.AnswerMessageBox(IDOK);
        Frame().ExecuteCommand(ID_MEMBER_BACKUP);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The guard below then keeps a failed count from indexing an empty list.
        EXPECT_EQ(driver.FileChoices().size(), 1u);
        if (!driver.FileChoices().empty()) {
            const auto& choice = driver.FileChoices()[0];
            EXPECT_FALSE(choice.open);
            EXPECT_EQ(choice.fileName, "会员备份");
            EXPECT_EQ(choice.filter, "会员备份文件(*.mdb)|*.mdb|");
            EXPECT_EQ(choice.defaultExtension, "mdb");
            EXPECT_EQ(choice.initialFolder, folder.PathOf("BackUp"));
            EXPECT_TRUE(choice.promptOverwrite);
        }
        return driver.MessageBoxes().empty() ? std::string() : Said();
    }
    // The restore of the file, answered Yes; the box after the question, "" for none.
    std::string Restore(const std::optional<std::string>& candidate, int answer = IDYES,
                        bool told = true) {
        driver.Clear();
        driver.AnswerMessageBox(answer);
        // The chooser opens only after Yes, so nothing is queued for it on No. A candidate of
        // nullopt plays a chooser the user cancels.
        if (answer == IDYES) driver.AnswerChooser(candidate);
        // told is false where the command is expected to end without a second box: after No, after
        // a cancelled chooser, and after a restore that succeeds.
        if (told) driver.AnswerMessageBox(IDOK);
        Frame().ExecuteCommand(ID_MEMBER_RESTORE);
        Pump();
        const auto& boxes = driver.MessageBoxes();
        EXPECT_FALSE(boxes.empty());
        if (!boxes.empty()) EXPECT_EQ(boxes[0].text, "恢复数据将导致当前数据丢失，是否继续？");
        // Box 0 is the question, so box 1 is the outcome. Success shows as "" because the reloaded
        // members are the only sign of it.
        return boxes.size() > 1 ? boxes[1].caption + ":" + boxes[1].text : std::string();
    }
    // Needs at least one recorded box, since back() on an empty list is undefined; Backup checks
    // for that before calling.
    std::string Said() const {
        const auto& box = driver.MessageBoxes().back();
        return box.caption + ":" + box.text;
    }
    // The program's connection answers.
    long long BalanceThroughTheProgram(const std::string& id) const {
        // Goes through the connection the program itself holds, not a fresh one, so a right
        // balance also shows that this connection still works after a backup, a refusal or a
        // restore.
        return CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .GetMoney(id, theHolder.m_pConnMember.get())
            .int64;
    }
    std::string BackupPath(const std::string& name = "会员备份.mdb") const {
        // The folder must exist before a test writes a file into it; the call does nothing when it
        // is already there.
        fs::create_directories(folder.PathOf("BackUp"));
        return folder.PathOf("BackUp/" + name);
    }
};

// Runs one installation through its whole life: both processes write, a backup is taken, backups
// onto the live files are refused, a restore is refused while the server runs, and the same
// restore succeeds once it has stopped.
TEST_F(MemberBackup, ABackupHoldsWhatTheServerAndTheProgramCommittedAndNeverTheDatabase) {
    Add({.id = "100", .money = "0"});
    profile::ProfileBatch points;
    // Lists one cashier point at the address the top-up below is sent from. It is committed before
    // the server starts.
    points.WriteString("CashierIPAddrs", "Num", "1");
    points.WriteString("CashierIPAddrs", "IP0", process_testing::LoopbackAddress(20));
    ASSERT_TRUE(points.Commit(folder.CfgPath().c_str(), true));
    process_testing::CorvalaProcess corvala{folder, process_testing::LoopbackAddress(1), {}};
    ASSERT_TRUE(corvala.Start());
    Start();
    // The program's own member, and the server's top-up of another, both still in the log.
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add("200", "会员", "", "", "", "", "", "", "", 46095.0, CY{0}, "一号店", "",
             theHolder.m_pConnMember.get());
    NetPacket request(CmdAddMemberRsv);
    // 5.00 on a balance of 0, so 50000 is the figure expected in the copy, in the database and
    // through the program.
    request.Put(requestbody::MemberAmount{"100", Money::FromUnits(5 * kYuan)});
    const auto reply = corvala.Ask(process_testing::LoopbackAddress(20), request);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->Get<requestbody::ResultReply>().Result, 0);

    const std::string copy = BackupPath();
    EXPECT_EQ(Backup(copy), "会员管理:备份会员资料完成！");
    EXPECT_EQ(MembersIn(copy), (std::vector<std::string>{"100", "200"}));
    // The balance is read by SQLite itself, so the check on the copy does not lean on the
    // program's own database code.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT RemainMoney FROM MemTab_Member WHERE MemberID='100'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(statement, 0), 5 * kYuan);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The copy opens with the installation's password, as the program opens its database.
    _ConnectionPtr opened;
    // The name is taken relative to the Database folder, hence the step up and across into BackUp.
    EXPECT_NO_THROW(OpenFolderDatabase(opened, folder.Path(), "../BackUp/会员备份.mdb"));
    if (opened) opened.Close();

    // The database, its log or its shared memory as the target: refused, nothing lost.
    const std::string database = folder.PathOf("Database/Member.mdb");
    // In write-ahead logging the -wal file can hold commits that have not reached the main file,
    // so overwriting any of the three could lose data, not just the .mdb itself.
    for (const std::string& own : {database, database + "-wal", database + "-shm"}) {
        SCOPED_TRACE(own);
        EXPECT_EQ(Backup(own), "错误:备份会员资料失败！");
        EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::Stop);
    }
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT MemberID, RemainMoney FROM MemTab_Member "
                           "ORDER BY MemberID"),
              (std::vector<std::vector<std::string>>{{"100", "50000"}, {"200", "0"}}));
    EXPECT_EQ(BalanceThroughTheProgram("100"), 5 * kYuan);

    // While the server runs, no restore: the program goes on working.
    EXPECT_EQ(Restore(copy), "错误:导入会员资料失败,请关闭“服务版主程序”后重试！");
    EXPECT_EQ(BalanceThroughTheProgram("100"), 5 * kYuan);
    EXPECT_TRUE(corvala.Running());

    // The server stopped, the same backup comes in over a member added since.
    ASSERT_NE(corvala.Stop(), -1) << "the server did not end";
    // Member 300 is not in the backup. Its absence afterwards shows that the restore replaces the
    // database and does not merge into it.
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add("300", "会员", "", "", "", "", "", "", "", 46095.0, CY{0}, "一号店", "",
             theHolder.m_pConnMember.get());
    EXPECT_EQ(Restore(copy, IDYES, false), "");
    EXPECT_EQ(MembersIn(database), (std::vector<std::string>{"100", "200"}));
    // The pane and the balance are read without another start, so the running program must have
    // reloaded its members and be connected to the restored file.
    EXPECT_EQ(Pane(2), "会员记录数量：2");
    EXPECT_EQ(BalanceThroughTheProgram("100"), 5 * kYuan);
}

TEST_F(MemberBackup, ARestoreReloadsTheMembersOfTheBackup) {
    Add({.id = "100"});
    Add({.id = "7", .type = "VIP"});
    Start();
    const std::string copy = BackupPath();
    ASSERT_EQ(Backup(copy), "会员管理:备份会员资料完成！");
    CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
        .Add("300", "会员", "", "", "", "", "", "", "", 46095.0, CY{0}, "一号店", "",
             theHolder.m_pConnMember.get());
    // The member was added behind the view's back, through the business object. The message makes
    // the tree load again, so the pane starts from 3 and its later fall to 2 comes from the
    // restore.
    Frame().GetLeftView()->SendMessage(WM_LOADMEMBERS);
    ASSERT_EQ(Pane(2), "会员记录数量：3");

    // No, and a cancelled chooser: nothing changes and the program keeps its connection.
    EXPECT_EQ(Restore(copy, IDNO, false), "");
    EXPECT_EQ(Restore(std::nullopt, IDYES, false), "");
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 3);
    // 123.45, the fixture's default balance.
    EXPECT_EQ(BalanceThroughTheProgram("100"), 1234500);

    EXPECT_EQ(Restore(copy, IDYES, false), "");
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 2);
    // Each line is level, text and, for members, the image index: "2:100/2" is member 100 at level
    // 2 with image 2. Member 300 is gone from the tree as well.
    EXPECT_EQ(TreeLines(),
              (std::vector<std::string>{"0:一号店", "1:会员", "2:100/2", "1:VIP", "2:7/2"}));
    EXPECT_EQ(Pane(2), "会员记录数量：2");
    EXPECT_EQ(BalanceThroughTheProgram("100"), 1234500);
    EXPECT_EQ(theHolder.m_nOpened, 1);
}

// Three different reasons for refusal share one message: a file that is no database, a member
// database under another password, and a database with the right password but of the business
// kind.
TEST_F(MemberBackup, ABackupThatIsNoMemberDatabaseOfThisInstallationDestroysNothing) {
    Add({.id = "100"});
    const std::string damaged = BackupPath("damaged.mdb");
    // A page of plain x bytes lacks the header every SQLite file begins with.
    folder.Put("BackUp/damaged.mdb", std::string(4096, 'x'));
    const std::string otherPassword = BackupPath("other.mdb");
    database::CreateDatabase(database::DatabaseKind::Member, otherPassword, "另一个口令");
    const std::string business = BackupPath("business.mdb");
    database::CreateDatabase(database::DatabaseKind::Business, business, folder.DatabasePassword());
    const std::string before = folder.Take("Database/Member.mdb");
    Start();
    for (const std::string& candidate : {damaged, otherPassword, business}) {
        SCOPED_TRACE(candidate);
        EXPECT_EQ(Restore(candidate), "错误:备份文件无法打开，数据未恢复！");
        EXPECT_EQ(BalanceThroughTheProgram("100"), 1234500);
        // One shop, one type and one member make three lines, so the tree still shows the old data
        // after each refusal.
        EXPECT_EQ(TreeLines().size(), 3u);
    }
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 1);
}

TEST_F(MemberBackup, AKillBetweenTheCopyAndTheRenameLeavesTheOldDatabaseWhole) {
    // The replacement the restore makes, in a process killed once the copy is beside the file.
    Add({.id = "old"});
    const std::string candidate = BackupPath("new.mdb");
    database::CreateDatabase(database::DatabaseKind::Member, candidate, folder.DatabasePassword());
    // The fork comes before Start, so no connection of the program is carried into the child; a
    // SQLite connection must not be used across a fork. The child opens its own.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("NESTIVA_KILL_BEFORE_RENAME", "1", 1);
        _ConnectionPtr connection;
        OpenFolderDatabase(connection, folder.Path(), "Member.mdb");
        ado::ConnectionReplacement replacement(connection.get());
        replacement.Replace(candidate, {"MemTab_Member"});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child reaches its _exit only if the kill did not happen. It would then count as a normal
    // exit and fail here, so the test cannot pass without the interruption.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(MembersIn(folder.PathOf("Database/Member.mdb")), std::vector<std::string>{"old"});
    Start();
    EXPECT_EQ(TreeLines().size(), 3u);
    // And the replacement run to its end gives the new one whole.
    EXPECT_EQ(Restore(candidate, IDYES, false), "");
    // The candidate was created without members, so an empty tree and table mean the new file is
    // in place; the old one would still show "old".
    EXPECT_TRUE(TreeLines().empty());
    EXPECT_TRUE(MembersIn(folder.PathOf("Database/Member.mdb")).empty());
}

}  // namespace
