// The deletion of the duties under a node of the archive tree.
#include <gtest/gtest.h>

#include "LedgraneFixture.h"

namespace {

using namespace ledgrane_testing;

// Works on duties that AddWholeDuty puts straight into the archive, with false as its last
// argument, so no import or server file is involved.
class RecordDeletion : public LedgraneProgram {
protected:
    // Returns the remaining numbers in ascending order, so a test can compare them with a plain
    // list such as {"1", "4"}. An archive without duties gives an empty list.
    std::vector<std::string> DutyIDs() const {
        std::vector<std::string> ids;
        for (const auto& row :
             folder.Query("Stat.mdb", "SELECT DutyID FROM BusTab_Duty ORDER BY 1"))
            ids.push_back(row.at(0));
        return ids;
    }
    // The node deleted with the question answered.
    void Delete(const std::vector<std::string>& node, int answer) {
        // The command takes no argument and works on the tree's selection, so the node has to be
        // selected before it runs.
        Tree().SelectItem(Node(node));
        // Message boxes recorded by an earlier round are dropped here, which lets the callers
        // count the boxes of this deletion alone.
        driver.Clear();
        driver.AnswerMessageBox(answer);
        // Yes leads to a second box that reports the outcome and needs its own answer. No ends the
        // command after the question, so nothing more is queued for it.
        if (answer == IDYES) driver.AnswerMessageBox(IDOK);
        Frame().OnDeleteRecords();
    }
};

// Duties 1 to 4 lie one minute to either side of both ends of February. The month node must
// therefore take 2 and 3 and leave 1 and 4.
TEST_F(RecordDeletion, EachNodeDeletesExactlyItsDutiesWithTheirRecords) {
    AddWholeDuty(1, "一号店", "2026-01-31 23:59", {10}, false);
    AddWholeDuty(2, "一号店", "2026-02-01 00:00", {20}, false);
    AddWholeDuty(3, "一号店", "2026-02-28 23:59", {30}, false);
    AddWholeDuty(4, "一号店", "2026-03-01 00:00", {40}, false);
    AddWholeDuty(5, "二号店", "2026-02-10 08:00", {50}, false);
    // A duty with an empty title gets a top node with an empty caption, and that node must be
    // deletable like the others.
    AddWholeDuty(6, "", "2026-02-10 08:00", {60}, false);
    AddWholeDuty(7, "二号店", "2026-02-11 08:00", {70}, false);
    Start();
    // The rows run in order on one archive, so each list holds what is left after all deletions up
    // to that row. After February takes 2 and 3, the untitled node takes 6, leaving 1, 4, 5 and 7.
    const struct {
        std::vector<std::string> node;
        const char* name;
        std::vector<std::string> left;
    } cases[] = {
        {{"一号店", "2026年02月"}, "一号店_2026年02月", {"1", "4", "5", "6", "7"}},
        {{""}, "", {"1", "4", "5", "7"}},
        {{"二号店", "2026年02月", "10日"}, "二号店_2026年02月10日", {"1", "4", "7"}},
        {{"二号店", "2026年02月", "11日", "班7"}, "二号店_2026年02月11日_班7", {"1", "4"}},
        {{"一号店"}, "一号店", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Delete(c.node, IDYES);
        ASSERT_EQ(driver.MessageBoxes().size(), 2u);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
        EXPECT_EQ(driver.MessageBoxes()[0].text,
                  std::string("真要删除“") + c.name + "”结点下所有记录吗？");
        EXPECT_EQ(driver.MessageBoxes()[1].caption, "Ledgrane");
        EXPECT_EQ(driver.MessageBoxes()[1].text, "删除数据完成！");
        EXPECT_EQ(Status(), "删除数据完成！");
        EXPECT_EQ(Frame().WaitDepth(), 0);
        EXPECT_EQ(DutyIDs(), c.left);
        EXPECT_EQ(Node(c.node), nullptr);
        // The records went with their duties.
        EXPECT_EQ(Rows("Stat.mdb", shift::kUseHistory).size(), 2 * c.left.size());
        // Each duty here has a single check-out, which gives two kUseHistory rows and one kRsvSale
        // row per duty. Four duties left mean 8 and 4 rows.
        EXPECT_EQ(Rows("Stat.mdb", shift::kRsvSale).size(), c.left.size());
    }
    // A deleted duty's day stays until the tree is built again.
    EXPECT_NE(Node({"二号店", "2026年02月", "11日"}), nullptr);
}

TEST_F(RecordDeletion, NoOrAFailingArchiveKeepsEveryDutyAndTheNode) {
    AddWholeDuty(1, "一号店", "2026-02-01 08:00", {10}, false);
    Start();
    const auto lines = TreeLines();
    Delete({"一号店"}, IDNO);
    EXPECT_EQ(driver.MessageBoxes().size(), 1u);
    // A No leaves the waiting text in the status line, although the wait itself has ended.
    EXPECT_EQ(Status(), "正在删除数据，时间可能较长，请等待...");
    EXPECT_EQ(Frame().WaitDepth(), 0);
    EXPECT_EQ(TreeLines(), lines);
    EXPECT_EQ(DutyIDs(), (std::vector<std::string>{"1"}));

    // The trigger aborts the removal of any duty row, so the deletion fails inside the database
    // after the operator has already said Yes.
    Sql("CREATE TRIGGER Keep BEFORE DELETE ON BusTab_Duty BEGIN SELECT RAISE(ABORT, 'kept'); "
        "END");
    for (const auto& node : {std::vector<std::string>{"一号店", "2026年02月"},
                             std::vector<std::string>{"一号店", "2026年02月", "01日", "班1"}}) {
        SCOPED_TRACE(node.back());
        Tree().SelectItem(Node(node));
        driver.Clear();
        driver.AnswerMessageBox(IDYES);
        driver.AnswerMessageBox(IDOK);
        Frame().OnDeleteRecords();
        ASSERT_EQ(driver.MessageBoxes().size(), 2u);
        EXPECT_EQ(driver.MessageBoxes()[1].caption, "错误");
        EXPECT_EQ(driver.MessageBoxes()[1].text, "删除数据失败！");
        EXPECT_EQ(Frame().WaitDepth(), 0);
        // The node may leave the tree only once its duties are gone, so a failed deletion must
        // leave the lines as they were.
        EXPECT_EQ(TreeLines(), lines);
        EXPECT_EQ(DutyIDs(), (std::vector<std::string>{"1"}));
    }
}

}  // namespace
