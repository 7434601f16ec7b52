// The shift import and export through the frame's commands, on shift-data files that the
// server's hand-over wrote from its live databases, and the import routine on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CServerContext.h"
#include "LedgraneFixture.h"
#include "ShiftTransfer.h"
#include "common_records/CViewMain.h"
#include "common_shift/ShiftExport.h"

namespace {

using namespace ledgrane_testing;
namespace fs = std::filesystem;

// The import's 3-second pause, 1000 times shorter: the fast clock of a test.
const bool kFastPause = (setenv("NESTIVA_CLOCK", "2026-03-14 09:30:00@1000", 1), true);

// Reads the file unchanged in binary mode. A file that cannot be opened gives an empty string
// rather than an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the server's side and the browser's side on one installed folder: the context exports live
// duties to files, and the frame then imports them into Stat.mdb.
class ShiftImportCommand : public LedgraneProgram {
protected:
    void SetUp() override {
        LedgraneProgram::SetUp();
        // The clock variable is set by this constant's initializer, not by SetUp, so it is in
        // place before an import can pause.
        ASSERT_TRUE(kFastPause);
        fs::create_directories(folder.PathOf("BackUp"));
        // The context has to open the live databases before ServerFile can export from them.
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
    }
    // The server's hand-over export of a live duty, into BackUp/<name>.mdb.
    std::string ServerFile(long duty, const std::string& name) {
        // A failed export is noted without stopping the helper, and the path is returned all the
        // same, so the import that follows may fail as well.
        const std::string path = folder.PathOf("BackUp/" + name + ".mdb");
        EXPECT_EQ(context.ExportShift(duty, path), 1) << name;
        return path;
    }
    // Database names are resolved from the Database folder, so a file in BackUp is reached by
    // going one level up.
    static std::string InFile(const std::string& name) { return "../BackUp/" + name + ".mdb"; }
    // The command run on a chosen file, its message boxes answered in turn.
    void Import(const std::string& path, std::vector<int> answers = {IDOK}) {
        // The command opens its dialogs and waits for them before it returns, so the file and all
        // answers must be queued first. Boxes from earlier calls stay recorded unless the test
        // clears them.
        driver.AnswerChooser(path);
        for (int answer : answers) driver.AnswerMessageBox(answer);
        Frame().OnImportShift();
    }
    // Joins each box as "caption:text" in the order shown, so one comparison checks the number of
    // boxes, their order and their wording.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : driver.MessageBoxes()) texts.push_back(box.caption + ":" + box.text);
        return texts;
    }
    // Every table of the archive, then of a file.
    std::vector<std::vector<std::string>> Tables(const std::string& database) const {
        // The position in the outer list is the table's index, so two results can be compared as a
        // whole or table by table.
        std::vector<std::vector<std::string>> tables;
        for (int index = 0; index < shift::kTableCount; ++index)
            tables.push_back(Rows(database, static_cast<shift::TableIndex>(index)));
        return tables;
    }

    // The base class, with its folder, is constructed before this member, so the path is ready
    // here. The context is also destroyed before the folder.
    CServerContext context{folder.Path()};
};

TEST_F(ShiftImportCommand, TheHandOversFilesComeIntoTheArchiveWhole) {
    // With true as the last argument the duty goes into the live databases, where ServerFile finds
    // it. With false it goes into the archive.
    AddWholeDuty(1001, "一号店", "2026-03-13 08:00", {100, 101}, true);
    AddWholeDuty(1002, "一号店", "2026-03-13 16:00", {102}, true);
    const std::string first = ServerFile(1001, "first");
    const std::string second = ServerFile(1002, "second");
    Start();
    Import(first);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ledgrane:导入数据完成！"}));
    EXPECT_EQ(Status(), "导入数据完成！");
    Import(second);
    EXPECT_EQ(Frame().WaitDepth(), 0);
    for (int index = 0; index < shift::kTableCount; ++index) {
        const auto table = static_cast<shift::TableIndex>(index);
        SCOPED_TRACE(shift::TableAt(table).name);
        std::vector<std::string> expected = Rows(InFile("first"), table);
        const auto more = Rows(InFile("second"), table);
        expected.insert(expected.end(), more.begin(), more.end());
        // Rows gives each result in sorted order, so the rows of two files put end to end must be
        // sorted again before they can match the archive's single list.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Rows("Stat.mdb", table), expected);
        // Two empty lists would also compare equal. This makes sure that the files really carried
        // rows for each table.
        EXPECT_FALSE(expected.empty());
    }
    // The tree was built again: the banner back at its start, both duties shown.
    EXPECT_EQ(Frame().GetCaption(), kBannerStart);
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"0:一号店:12", "1:2026年03月:11", "2:13日:10",
                                                     "3:班1001:9", "3:班1002:9"}));
}

TEST_F(ShiftImportCommand, ASecondImportAsksOnceAndYesReplacesWhileNoWritesNothing) {
    AddWholeDuty(1001, "一号店", "2026-03-13 08:00", {100}, true);
    const std::string file = ServerFile(1001, "duty");
    Start();
    Import(file);
    // The archive after the first import is the reference for both answers: No must leave it
    // alone, and Yes must arrive at the same rows again.
    const auto archived = Tables("Stat.mdb");
    driver.Clear();
    // Only one answer is queued, because a No ends the command without a closing message.
    Import(file, {IDNO});
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[0].text,
              "“导入数据”中班次编号“1001”与已经存在的数据重复，如果导入将覆盖已有数据，是否继续？");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(Tables("Stat.mdb"), archived);
    EXPECT_EQ(Frame().WaitDepth(), 0);
    driver.Clear();
    Import(file, {IDYES, IDOK});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"警告:“导入数据”中班次编号“1001”与已经存在的数据"
                                                 "重复，如果导入将覆盖已有数据，是否继续？",
                                                 "Ledgrane:导入数据完成！"}));
    EXPECT_EQ(Tables("Stat.mdb"), archived);  // replaced, not doubled
}

// Each row: what the archive holds, the file's duty and check-outs, and the numbers they get.
TEST_F(ShiftImportCommand, NumbersThatCollideAreRenumberedInTheFileAndNeverMerged) {
    // A number that is taken moves up to the first one free in both the archive and the file. In
    // the third row 100 is archived and 101 belongs to the file, so 100 becomes 102 while 101
    // stays. In the last row 100 passes 101 to 103 and becomes 104, then 101 becomes 105, and 103
    // keeps its number.
    const struct {
        const char* what;
        std::vector<long> archivedDuties;  // of the other cafe "二号店"
        std::vector<long> archivedCheckOuts;
        std::vector<long> fileCheckOuts;
        long newDuty;
        std::vector<long> newCheckOuts;
    } cases[] = {
        {"another cafe's number", {5, 6, 7}, {}, {100}, 8, {100}},
        {"a check-out the archive holds", {}, {100}, {100, 200}, 5, {101, 200}},
        {"a check-out moved onto the file's next", {}, {100}, {100, 101}, 5, {102, 101}},
        {"both", {5}, {300, 301}, {300, 302}, 6, {303, 302}},
        {"a run of taken numbers crossed twice",
         {},
         {100, 101, 102},
         {100, 101, 103},
         5,
         {104, 105, 103}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every shift table is tried in each live database. A DELETE that fails, as on a table the
        // database does not have, is passed over.
        for (const char* live : {"Business.mdb", "Commodity.mdb", "Member.mdb"})
            for (const auto& table : shift::Tables())
                if (!folder.Execute(live, std::string("DELETE FROM ") + table.name)) continue;
        // Only the duty table is emptied by name. The row counts below rely on the records of the
        // previous case going with their duties.
        Sql("DELETE FROM BusTab_Duty");
        // Archived check-outs need a duty to belong to. The number 900 is well away from the
        // file's duty 5, so in these rows only the check-out numbers can collide.
        long other = 900;
        for (long duty : c.archivedDuties)
            AddWholeDuty(duty, "二号店", "2026-03-12 08:00", {}, false);
        if (!c.archivedCheckOuts.empty()) {
            AddWholeDuty(other, "二号店", "2026-03-12 16:00", c.archivedCheckOuts, false);
        }
        // The file's duty is number 5 in each row, so it collides only where the archive already
        // holds a 5. With 5, 6 and 7 taken by the other cafe it becomes 8.
        AddWholeDuty(5, "一号店", "2026-03-13 08:00", c.fileCheckOuts, true);
        const std::string file = ServerFile(5, "case");
        // The program is started on the first row only. Later rows change the databases underneath
        // it and use the same frame.
        if (!app) Start();
        driver.Clear();
        Import(file);
        // Renumbering happens without a question: the closing message is the only box, even where
        // the duty's number was taken by another cafe.
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Ledgrane:导入数据完成！"}));
        const std::string duty = std::to_string(c.newDuty);
        // The duty and every record of it carry the new number, in the archive and the file.
        for (const auto& database : {std::string("Stat.mdb"), InFile("case")}) {
            SCOPED_TRACE(database);
            EXPECT_EQ(
                folder.Query(database, "SELECT PubTitle FROM BusTab_Duty WHERE DutyID = " + duty),
                (std::vector<std::vector<std::string>>{{"一号店"}}));
            // kUser holds one row for each check-out, while the other three tables hold one row
            // for the whole duty.
            for (auto table : {shift::kUser, shift::kCashIncome, shift::kSell, shift::kRsvSale})
                EXPECT_EQ(Rows(database, table, "WHERE DutyID = " + duty).size(),
                          table == shift::kUser ? c.fileCheckOuts.size() : 1u)
                    << shift::TableAt(table).name;
            for (long checkOut : c.newCheckOuts) {
                const std::string number = std::to_string(checkOut);
                EXPECT_EQ(Rows(database, shift::kUser,
                               "WHERE CheckOutID = " + number + " AND DutyID = " + duty)
                              .size(),
                          1u)
                    << number;
                // This table is searched by check-out number alone, and each check-out has two
                // rows in it. Three or more would mean that records of two cafes had been merged
                // under one number.
                EXPECT_EQ(Rows(database, shift::kUseHistory, "WHERE CheckOutID = " + number).size(),
                          2u)
                    << number;
            }
        }
        // The duty's sale belongs to its first check-out, so it must follow when that one moves.
        // In the row "both" it goes from 300 to 303.
        EXPECT_EQ(Rows("Stat.mdb", shift::kSell,
                       "WHERE CheckOutID = " + std::to_string(c.newCheckOuts[0]))
                      .size(),
                  1u);
        // The other cafe's records are untouched.
        for (long archived : c.archivedCheckOuts)
            EXPECT_EQ(Rows("Stat.mdb", shift::kUseHistory,
                           "WHERE CheckOutID = " + std::to_string(archived))
                          .size(),
                      2u);
        // A second import finds the duty under its new number and asks to replace it.
        driver.Clear();
        Import(file, {IDYES, IDOK});
        ASSERT_EQ(driver.MessageBoxes().size(), 2u);
        // The number is searched together with its quotation marks, so that 8 is not found inside
        // a longer number such as 18.
        EXPECT_NE(driver.MessageBoxes()[0].text.find("“" + duty + "”"), std::string::npos);
        // Replacing must leave one row per check-out. An import that only added would double them.
        EXPECT_EQ(Rows("Stat.mdb", shift::kUser, "WHERE DutyID = " + duty).size(),
                  c.fileCheckOuts.size());
    }
}

// The first import runs before the trigger exists and fills the archive. The second has to remove
// that duty before copying, so its failure tests whether the removal is undone as well.
TEST_F(ShiftImportCommand, AWriterFailingInTheLastTableLeavesTheWholeArchiveAsItWas) {
    AddWholeDuty(1001, "一号店", "2026-03-13 08:00", {100}, true);
    const std::string file = ServerFile(1001, "duty");
    Start();
    Import(file);
    const auto archived = Tables("Stat.mdb");
    // Refusing inserts into this table lets the copies into the earlier tables succeed first, so
    // there is work to take back when the failure comes.
    Sql("CREATE TRIGGER Refuse BEFORE INSERT ON MemTab_RsvSale BEGIN SELECT RAISE(ABORT, "
        "'full'); END");
    driver.Clear();
    Import(file, {IDYES, IDOK});  // the replaced duty is removed, then the last copy fails
    EXPECT_EQ(Texts(), (std::vector<std::string>{"警告:“导入数据”中班次编号“1001”与已经存在的数据"
                                                 "重复，如果导入将覆盖已有数据，是否继续？",
                                                 "错误:导入数据异常中断！"}));
    EXPECT_EQ(driver.MessageBoxes().back().icon, ui::MessageIcon::Stop);
    EXPECT_EQ(Status(), "导入数据异常中断！");
    EXPECT_EQ(Frame().WaitDepth(), 0);
    // Comparing every table shows that the removal and the earlier copies were undone together,
    // not just the failing insert.
    EXPECT_EQ(Tables("Stat.mdb"), archived);
}

TEST_F(ShiftImportCommand, BadFilesAreRefusedWithTheirMessages) {
    Start();
    const std::string empty = folder.PathOf("BackUp/empty.mdb");
    // A copy of the template has the right tables but no rows, so it passes as a shift file and is
    // refused for being empty.
    ASSERT_TRUE(shift::CopyTemplate(folder.Path(), empty));
    const std::string foreign = folder.PathOf("BackUp/foreign.mdb");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the import opens the file.
    std::ofstream(foreign) << "not a database";
    // Control.mdb opens as a database but does not have the layout of a shift file. The last two
    // paths both lead to the archive itself, one in different letter case and one through a
    // symbolic link, so comparing the path text alone would not catch them.
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {empty, "备份文件没有数据！"},
        {foreign, "数据库文件不存在或数据库密码不正确！"},
        {folder.PathOf("Database/Control.mdb"), "数据格式错误！"},
        {folder.PathOf("database/STAT.MDB"), "不允许选择源文件，请重新选择！"},
        {folder.PathOf("BackUp/archive-link.mdb"), "不允许选择源文件，请重新选择！"},
    };
    fs::create_symlink(folder.PathOf("Database/Stat.mdb"),
                       folder.PathOf("BackUp/archive-link.mdb"));
    // Bytes are compared instead of rows, so even a write that leaves the records the same would
    // be noticed.
    const std::string archive = Bytes(folder.PathOf("Database/Stat.mdb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        driver.Clear();
        Import(c.path);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.text);
        EXPECT_EQ(Frame().WaitDepth(), 0);
    }
    EXPECT_EQ(Bytes(folder.PathOf("Database/Stat.mdb")), archive);
    // The import's dialog as the operator sees it.
    const ui::FileChoiceRequest& choice = driver.FileChoices().back();
    EXPECT_EQ(choice.defaultExtension, "mdb");
    EXPECT_EQ(choice.filter, "Nestiva数据备份文件(*.mdb)|*.mdb|");
    EXPECT_EQ(choice.initialFolder, folder.PathOf("BackUp"));
}

// Builds on the import's fixture because an exported file is checked by importing it again.
class ShiftExportCommand : public ShiftImportCommand {};

// Duty 4 has the same day as duty 2 but another cafe, so it must stay out of every export. Duty 3
// has no check-outs and must still be exported.
TEST_F(ShiftExportCommand, EachNodeKindIsExportedUnderItsNameAndComesBackWhole) {
    AddWholeDuty(1, "一号店", "2026-01-31 20:00", {10}, false);
    AddWholeDuty(2, "一号店", "2026-02-01 08:00", {20, 21}, false);
    AddWholeDuty(3, "一号店", "2026-02-01 16:00", {}, false);
    AddWholeDuty(4, "二号店", "2026-02-01 08:00", {40}, false);
    Start();
    // The month and the day node select the same duties here but must suggest different file
    // names.
    const struct {
        std::vector<std::string> node;
        const char* name;
        const char* duties;
    } cases[] = {
        {{"一号店"}, "一号店", "1,2,3"},
        {{"一号店", "2026年02月"}, "一号店_2026年02月", "2,3"},
        {{"一号店", "2026年02月", "01日"}, "一号店_2026年02月01日", "2,3"},
        {{"一号店", "2026年02月", "01日", "班2"}, "一号店_2026年02月01日_班2", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = std::string(" WHERE DutyID IN (") + c.duties + ")";
        // The use history is selected through the check-outs in BusTab_User, not by duty number,
        // so it needs a condition of its own.
        const std::string users =
            " WHERE CheckOutID IN (SELECT CheckOutID FROM BusTab_User" + in + ")";
        // The expected rows are read before the export, since the duties are deleted from the
        // archive further down.
        std::vector<std::vector<std::string>> expected;
        for (int index = 0; index < shift::kTableCount; ++index) {
            const auto table = static_cast<shift::TableIndex>(index);
            expected.push_back(Rows("Stat.mdb", table, table == shift::kUseHistory ? users : in));
        }
        // Each round exports to the same path, so the new export must replace the old file. Rows
        // of duty 1 left from the first round would break the comparison in the second.
        const std::string path = folder.PathOf("BackUp/export.mdb");
        Tree().SelectItem(Node(c.node));
        driver.Clear();
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDOK);
        Frame().OnExportShift();
        ASSERT_EQ(driver.FileChoices().size(), 1u);
        // The suggested name joins the captions from the top node down with underscores, except
        // that the day follows its month directly.
        EXPECT_EQ(driver.FileChoices()[0].fileName, c.name);
        EXPECT_EQ(driver.FileChoices()[0].initialFolder, folder.PathOf("BackUp"));
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Ledgrane:导出数据完成！"}));
        EXPECT_EQ(Status(), "导出数据完成！");
        // The whole file is compared, so a row of a duty outside the node fails the test just as a
        // missing one does.
        EXPECT_EQ(Tables("../BackUp/export.mdb"), expected);
        // Into an archive without those duties, the file brings them back as they were.
        Sql(std::string("DELETE FROM BusTab_Duty") + in);
        driver.Clear();
        // The duties were just deleted, so the import finds no duplicate and shows only its
        // closing message. It also restores the archive for the next round.
        Import(path);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Ledgrane:导入数据完成！"}));
        for (int index = 0; index < shift::kTableCount; ++index) {
            const auto table = static_cast<shift::TableIndex>(index);
            // The condition for the use history reads BusTab_User again, so it finds rows only if
            // the import brought the check-outs back too.
            EXPECT_EQ(Rows("Stat.mdb", table, table == shift::kUseHistory ? users : in),
                      expected[index])
                << shift::TableAt(table).name;
        }
    }
}

TEST_F(ShiftExportCommand, AFailedExportIsReportedAndLeavesNoFile) {
    AddWholeDuty(1, "一号店", "2026-02-01 08:00", {10}, false);
    // A machine period without a machine type cannot go into the file's 16-bit column.
    Sql("UPDATE BusTab_UseHistory SET MachineType = NULL WHERE CheckOutID = 10");
    Start();
    Tree().SelectItem(Node({"一号店"}));
    const std::string path = folder.PathOf("BackUp/failed.mdb");
    driver.AnswerChooser(path);
    driver.AnswerMessageBox(IDOK);
    Frame().OnExportShift();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"错误:导出数据失败！"}));
    EXPECT_EQ(Status(), "导出数据失败！");
    EXPECT_EQ(Frame().WaitDepth(), 0);
    // The empty suffix checks the file itself. The other two are the side files SQLite keeps next
    // to a database in write-ahead mode.
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(path + suffix));
}

TEST_F(ShiftExportCommand, TheArchiveItselfIsNeverTheTarget) {
    AddWholeDuty(1, "一号店", "2026-02-01 08:00", {10}, false);
    Start();
    fs::create_symlink(folder.PathOf("Database"), folder.PathOf("BackUp/data"));
    const std::string archive = Bytes(folder.PathOf("Database/Stat.mdb"));
    // The same archive is named by its exact path, in different letter case and through a linked
    // folder. Each must be recognised before anything is written.
    for (const std::string& path :
         {folder.PathOf("Database/Stat.mdb"), folder.PathOf("DATABASE/stat.mdb"),
          folder.PathOf("BackUp/data/Stat.mdb")}) {
        SCOPED_TRACE(path);
        Tree().SelectItem(Node({"一号店"}));
        driver.Clear();
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDOK);
        Frame().OnExportShift();
        EXPECT_EQ(Texts(), (std::vector<std::string>{"错误:不允许选择源文件，请重新选择！"}));
        EXPECT_EQ(Frame().WaitDepth(), 0);
    }
    EXPECT_EQ(Bytes(folder.PathOf("Database/Stat.mdb")), archive);
    EXPECT_EQ(Rows("Stat.mdb", shift::kDuty).size(), 1u);
}

}  // namespace
