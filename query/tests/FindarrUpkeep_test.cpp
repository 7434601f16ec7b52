// Findarr's export of a duty into a shift-data file and its deletion of duties, on the duties
// the hand-over closed, through the real dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FindarrFixture.h"
#include "common_shift/ShiftDataFile.h"
#include "ui/file_dialog.h"

namespace {

using namespace findarr_testing;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Runs the frame's export and delete commands on a selected tree node and then reads the databases
// back to see what they did. A test fills the folder with RunMainScene, starts the program,
// selects a node, queues the answers for the coming dialogs and calls the command. Rows turns
// table contents into sorted text, so an exported file can be compared directly with the live
// tables it came from. Selection, clearing the driver and queuing answers happen in that order,
// which keeps the recorded boxes limited to the command under test.
class FindarrUpkeep : public FindarrProgram {
protected:
    // Every row of the table in the database (relative to Database/), sorted, as text.
    Lines Rows(const std::string& database, shift::TableIndex index,
               const std::string& where = {}) const {
        // The column list comes from the shift table definition, so the live table and the
        // exported one are read with the same columns in the same order.
        const shift::Table& table = shift::TableAt(index);
        std::string columns;
        // Joins the columns into one text per row. In SQL, NULL joined with anything is NULL, so
        // without ifnull a single empty column would wipe out the row; values 5, NULL and 'a'
        // become "5|-|a".
        for (const auto& column : table.columns)
            columns += (columns.empty() ? "" : " || '|' || ") + std::string("ifnull(") +
                       column.name + ", '-')";
        Lines rows;
        for (const auto& row :
             folder.Query(database, "SELECT " + columns + " FROM " + table.name + " " + where))
            rows.push_back(row.at(0));
        // The query has no ORDER BY, so its order is not promised. Sorting makes lists comparable
        // while duplicates still count.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // "caption:text" of every message box shown.
    Lines Texts() const {
        Lines texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.caption + ":" + box.text);
        return texts;
    }
    // Queues one path and one box answer, since success, a refused target and a failure each end
    // in exactly one message box. Clearing first removes what the start recorded, such as the
    // password dialog.
    void Export(const std::vector<std::string>& node, const std::string& path) {
        Tree().SelectItem(Node(node));
        driver.Clear();
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDOK);
        Frame().OnExportShift();
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Lines DutyIDs() const {
        Lines ids;
        for (const auto& row : folder.Query("Business.mdb", "SELECT DutyID FROM BusTab_Duty"))
            ids.push_back(row.at(0));
        // Sorted as text, which is also how the expected lists are compared.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

const std::string kNight = std::to_string(kNov20Night);

// The database each table of the file is read from.
std::string SourceOf(shift::TableIndex table) {
    // Has to agree with where the program keeps each table, because the export test reads its
    // expected rows from here.
    if (table == shift::kSell) return "Commodity.mdb";
    if (table == shift::kRsvConsume || table == shift::kRsvSale) return "Member.mdb";
    return "Business.mdb";
}

TEST_F(FindarrUpkeep, ADutyGoesIntoTheFileWholeAndNothingOfOtherDuties) {
    RunMainScene();
    // The member tables hold rows of this duty and of another.
    for (const std::string& duty : {kNight, std::to_string(kNov21Small)}) {
        // The row of the chosen duty gives the member tables something to export; the row of the
        // other duty must stay out of the file.
        ASSERT_TRUE(folder.Execute("Member.mdb",
                                   "INSERT INTO MemTab_RsvConsume(MemberID,EventTm,AddMoney,DutyID,"
                                   "PubTitle,Settlement,Flag) VALUES('M1',47000,-5," +
                                       duty + ",'店',0,0)"));
        ASSERT_TRUE(folder.Execute("Member.mdb",
                                   "INSERT INTO MemTab_RsvSale(MemberID,EventTm,AddMoney,Event,"
                                   "DutyID,PubTitle,Settlement,Flag) VALUES('M1',47000,50,1," +
                                       duty + ",'店',0,0)"));
    }
    Start();
    const std::string path = folder.PathOf("BackUp/night.mdb");
    Export({"2026年11月", "20日", "晚班"}, path);
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    const ui::FileChoiceRequest& choice = driver.FileChoices()[0];
    EXPECT_EQ(choice.fileName, "2026年11月20日 晚班");
    EXPECT_EQ(choice.defaultExtension, "mdb");
    EXPECT_EQ(choice.filter, "Nestiva数据备份文件(*.mdb)|*.mdb|");
    EXPECT_EQ(choice.initialFolder, folder.PathOf("BackUp"));
    EXPECT_EQ(Texts(), (Lines{"营业数据管理:导出数据完成！"}));
    EXPECT_EQ(Status(), "导出数据完成！");
    EXPECT_EQ(Frame().WaitDepth(), 0);
    // Machine use is picked through the check-outs of the duty's users, while the other tables are
    // filtered by DutyID directly.
    const std::string users =
        "WHERE CheckOutID IN (SELECT CheckOutID FROM BusTab_User WHERE DutyID = " + kNight + ")";
    for (int index = 0; index < shift::kTableCount; ++index) {
        const auto table = static_cast<shift::TableIndex>(index);
        SCOPED_TRACE(shift::TableAt(table).name);
        const Lines live = Rows(SourceOf(table), table,
                                table == shift::kUseHistory ? users : "WHERE DutyID = " + kNight);
        // Two empty lists would compare equal, so each table must hold live rows for the
        // comparison below to prove anything.
        EXPECT_FALSE(live.empty());
        EXPECT_EQ(Rows("../BackUp/night.mdb", table), live);
    }

    // A duty with no other record: its duty row only. Onto the old file with a stale log beside
    // it: the file then holds this export alone.
    { std::ofstream(path + "-wal") << "stale"; }
    // "#2" picks the second of the day's two nodes with the same name, the duty numbered
    // kNov21Evening.
    Export({"2026年11月", "21日", "早班#2"}, path);
    EXPECT_EQ(Texts(), (Lines{"营业数据管理:导出数据完成！"}));
    EXPECT_EQ(
        Rows("../BackUp/night.mdb", shift::kDuty),
        Rows("Business.mdb", shift::kDuty, "WHERE DutyID = " + std::to_string(kNov21Evening)));
    // Index 0 is the duty table, compared just above; the remaining tables must be empty, so no
    // row of the first export survived in the reused file.
    for (int index = 1; index < shift::kTableCount; ++index)
        EXPECT_TRUE(Rows("../BackUp/night.mdb", static_cast<shift::TableIndex>(index)).empty());
}

TEST_F(FindarrUpkeep, OnlyADutyIsExported) {
    RunMainScene();
    Start();
    for (const Lines& node : {Lines{"2026年11月"}, Lines{"2026年11月", "21日"}}) {
        Tree().SelectItem(Node(node));
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        Frame().OnExportShift();
        EXPECT_EQ(Texts(), (Lines{"提醒:请先选择班次！"}));
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
        // The refusal comes before the file dialog, which is why no path is queued.
        EXPECT_TRUE(driver.FileChoices().empty());
    }
}

TEST_F(FindarrUpkeep, TheLiveDatabasesAreNeverTheTarget) {
    RunMainScene();
    Start();
    // Through this link BackUp/data/Member.mdb is the live Member.mdb under another path. The
    // other rows cover the plain path, one differing only in letter case, and the template
    // database.
    fs::create_symlink(folder.PathOf("Database"), folder.PathOf("BackUp/data"));
    const std::string business = Bytes(folder.PathOf("Database/Business.mdb"));
    for (const std::string& path :
         {folder.PathOf("Database/Business.mdb"), folder.PathOf("DATABASE/business.MDB"),
          folder.PathOf("BackUp/data/Member.mdb"), folder.PathOf("DBTemplet/TL_Trans.mdb")}) {
        SCOPED_TRACE(path);
        Export({"2026年11月", "20日", "晚班"}, path);
        EXPECT_EQ(Texts(), (Lines{"错误:不允许选择源文件，请重新选择！"}));
        EXPECT_EQ(Frame().WaitDepth(), 0);
    }
    // Beyond the message, the file itself must be unchanged byte for byte.
    EXPECT_EQ(Bytes(folder.PathOf("Database/Business.mdb")), business);
    EXPECT_EQ(DutyIDs().size(), 6u);
}

TEST_F(FindarrUpkeep, AFailedExportIsReportedAndLeavesNoFile) {
    RunMainScene();
    Start();
    // A statement ending in a space is incomplete: the loop appends the number of the night duty
    // to it. The other runs as written.
    const struct {
        const char* name;
        const char* plant;
    } cases[] = {
        // A machine period without a machine type cannot go into the file's 16-bit column.
        {"machine use", "UPDATE BusTab_UseHistory SET MachineType = NULL"},
        // The duty's record gone since the tree was built.
        {"vanished duty", "DELETE FROM BusTab_Duty WHERE DutyID = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plant = c.plant;
        if (plant.back() == ' ') plant += kNight;
        ASSERT_TRUE(folder.Execute("Business.mdb", plant));
        const std::string path = folder.PathOf("BackUp/failed.mdb");
        Export({"2026年11月", "20日", "晚班"}, path);
        EXPECT_EQ(Texts(), (Lines{"错误:导出数据失败！"}));
        EXPECT_EQ(Status(), "导出数据失败！");
        // The wait state must be undone on the failure path too, or the frame would stay busy
        // after the message.
        EXPECT_EQ(Frame().WaitDepth(), 0);
        // The suffixes name SQLite's write-ahead log and shared-memory files, which could
        // otherwise be left beside a removed database.
        for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(path + suffix));
    }
}

TEST_F(FindarrUpkeep, DeletionRemovesTheClosedDutiesOfTheNodeOnly) {
    RunMainScene();
    Start();
    const Lines before = DutyIDs();
    // No: nothing changes.
    Tree().SelectItem(Node({"2026年11月", "21日"}));
    driver.Clear();
    // One answer is enough, because declining shows no second box.
    driver.AnswerMessageBox(IDNO);
    Frame().OnDeleteRecords();
    EXPECT_EQ(Texts(), (Lines{"警告:真要删除“2026年11月21日”结点下所有记录吗？"}));
    EXPECT_EQ(DutyIDs(), before);
    EXPECT_NE(Node({"2026年11月", "21日"}), nullptr);
    EXPECT_EQ(Frame().WaitDepth(), 0);

    // The question joins day and duty name with an underscore, while the file name offered by the
    // export has a space there.
    const struct {
        Lines node;
        const char* question;
        Lines gone;
    } cases[] = {
        {{"2026年11月", "20日", "晚班"}, "2026年11月20日_晚班", {kNight}},
        {{"2026年11月", "21日"},
         "2026年11月21日",
         {std::to_string(kNov21Small), std::to_string(kNov21Morning),
          std::to_string(kNov21Evening)}},
        // The month of the running duty: it stays.
        {{"2026年12月"}, "2026年12月", {std::to_string(kDec01Morning)}},
    };
    // Carries over from row to row: the six duties shrink to five, then two, then one, so the
    // order of the rows matters.
    Lines left = before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        Tree().SelectItem(Node(c.node));
        driver.Clear();
        // Answers are used in order: Yes for the question, then OK for the completion notice.
        driver.AnswerMessageBox(IDYES);
        driver.AnswerMessageBox(IDOK);
        Frame().OnDeleteRecords();
        EXPECT_EQ(Texts(),
                  (Lines{std::string("警告:真要删除“") + c.question + "”结点下所有记录吗？",
                         "营业数据管理:删除数据完成！"}));
        EXPECT_EQ(Status(), "删除数据完成！");
        // Each id may stand in one row only, since erase needs an element that find has actually
        // found.
        for (const std::string& id : c.gone) left.erase(std::find(left.begin(), left.end(), id));
        EXPECT_EQ(DutyIDs(), left);
    }
    // Only the running duty remains, although its month was among the deleted nodes.
    EXPECT_EQ(DutyIDs(), (Lines{std::to_string(kDec01Evening)}));
    // Every other table keeps the deleted duties' rows; their day nodes stay.
    EXPECT_EQ(Rows("Business.mdb", shift::kCashIncome, "WHERE DutyID = " + kNight).size(), 8u);
    EXPECT_NE(Node({"2026年11月", "20日"}), nullptr);
}

TEST_F(FindarrUpkeep, AFailedDeletionKeepsTheNodeAndEveryDuty) {
    RunMainScene();
    Start();
    const Lines before = DutyIDs();
    // The database refuses the removal of the day's last duty: the two before it come back.
    ASSERT_TRUE(folder.Execute(
        "Business.mdb", "CREATE TRIGGER keep BEFORE DELETE ON BusTab_Duty WHEN old.DutyID = " +
                            std::to_string(kNov21Evening) +
                            " BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    Tree().SelectItem(Node({"2026年11月", "21日"}));
    driver.Clear();
    // The second answer is for the error box, which takes the place of the completion notice.
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);
    Frame().OnDeleteRecords();
    EXPECT_EQ(Texts(),
              (Lines{"警告:真要删除“2026年11月21日”结点下所有记录吗？", "错误:删除数据失败！"}));
    // ABORT undoes only the statement that hit it. If the duties are removed by separate
    // statements, the earlier ones return only through a rollback of the whole deletion.
    EXPECT_EQ(DutyIDs(), before);
    // The tree must go on matching the database, so the node may disappear only after a deletion
    // that succeeded.
    EXPECT_NE(Node({"2026年11月", "21日"}), nullptr);
    EXPECT_EQ(Frame().WaitDepth(), 0);
}

}  // namespace
