// The data maintenance of the goods frame: the deletion of the chosen rows of each node, and the
// reports of the nodes through the caller's run of a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CMainFrame.h"
#include "CMainView.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "clock/clock.h"
#include "shell/recording_shell.h"
#include "text/gbk.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/tool_bar.h"

namespace {

using goods_testing::At;
using goods_testing::GoodsTest;
using Rows = std::vector<std::vector<std::string>>;

// Runs the delete and report commands of the goods frame and compares the lists on screen, the
// tables read straight from the database file, and the recorded message boxes, file choosers and
// shell requests. A test queues its answers in the driver before it executes a command, because
// the boxes are modal and the command waits for them. SetUp fills the tables after the frame has
// started, so the lists already kept must be dropped before a node is selected. The records of the
// driver and of the shell recorder grow through a test; driver.Clear() empties the former between
// cases.
class GoodsMaintenance : public GoodsTest {
protected:
    // Discounts, purchases, sales and takings get three records each, like the goods, so that
    // deleting two leaves one to show that its neighbour was not touched. The numbers of the
    // purchases and takings follow their times: 1773310000 is 10000 seconds after 1773300000,
    // which is 2 h 46 min 40 s, hence 11:46:40 after 09:00:00.
    void SetUp() override {
        GoodsTest::SetUp();
        Start();
        AddGoods("001", "可乐", 2.5, true);
        AddGoods("002", "口香糖", 1, false);
        AddGoods("003", "薯片", 4, true);
        AddDiscount("会员", 90);
        AddDiscount("VIP", 80);
        AddDiscount("学生", 95);
        AddPurchase(1773300000, At("2026-03-12 09:00:00"), "张三", {{"可乐", {10, 1.5}}});
        AddPurchase(1773310000, At("2026-03-12 11:46:40"), "李四", {{"薯片", {5, 3}}});
        AddPurchase(1773320000, At("2026-03-12 14:33:20"), "张三", {{"可乐", {2, 1.5}}});
        AddSale("可乐", 2.5, 1, 0);
        AddSale("薯片", 4, 2, 0);
        AddSale("可乐", 2.5, 3, 1);
        AddCheck(1773330000, At("2026-03-12 17:20:00"), "张三", {{"可乐", true, 1}});
        AddCheck(1773340000, At("2026-03-12 20:06:40"), "李四", {{"薯片", false, 2}});
        // The taking without items is the one that outlives the deletion test, so the two deleted
        // there are those that do have items to leave behind.
        AddCheck(1773350000, At("2026-03-12 22:53:20"), "张三", {});
        // The lists of the first display knew none of these.
        Frame().MainView()->DropAllKept();
    }
    // Reads the file itself and not the frame's lists, so a row that vanished from the screen but
    // not from the table is noticed. Numbers come back as text, which is why the expectations are
    // strings.
    Rows Db(const std::string& sql) const { return folder.Query("Commodity.mdb", sql); }
    // Adds to the selection: the mask touches the named rows alone, and a row selected earlier
    // stays selected.
    void SelectRows(std::initializer_list<int> rows) {
        for (int row : rows) MainList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The cells of one column from top to bottom, so a comparison covers the number of rows and
    // their order as well as their text.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < MainList().GetItemCount(); ++row)
            cells.push_back(MainList().GetItemText(row, column));
        return cells;
    }

    // Must be declared before scopedShell, which is constructed from it; members are initialised
    // in the order of their declaration. The tests keep this pointer to read the requests that the
    // frame made.
    std::shared_ptr<shell::RecordingShell> shellRecorder =
        std::make_shared<shell::RecordingShell>();
    // In place before SetUp starts the frame and until after TearDown, so a report that is opened
    // becomes a recorded request.
    shell::ScopedShell scopedShell{shellRecorder};
};

// Each row: the node, its question, the column that names its rows, and what is left of its
// table; the items and the stock stay as they were.
TEST_F(GoodsMaintenance, DeletingRowsOfEachNodeAsksOnceAndRemovesThoseRowsAlone) {
    // Counts the item rows of the purchases and the takings. Deleting a record leaves its items in
    // the table, so the counts taken before the loop must still hold after all five deletions.
    const std::string items =
        "SELECT (SELECT COUNT(*) FROM ComTab_StockItem), (SELECT COUNT(*) FROM ComTab_CheckItem)";
    const Rows itemsBefore = Db(items);
    struct Case {
        int node;
        const char* question;
        // The list column compared with listLeft. It need not be the key that the query reads: the
        // goods are compared by name on screen (薯片) and by CommodityID in the table (003), the
        // sales by name (可乐) and by ID (3).
        int column;
        const char* left;  // what the table has left
        std::vector<std::string> listLeft;
    };
    // The cases share one database and run in this order, the goods first. The purchases, sales
    // and takings of 可乐 are still listed after the goods of that name are gone, which the later
    // cases rely on.
    const Case cases[] = {
        {kNodeGoods,
         "删除“商品类型”后对应的“库存”也将被删除，是否真的要删除？",
         1,
         "SELECT CommodityID FROM ComTab_CommodityType",
         {"薯片"}},
        {kNodeDiscount,
         "真的删除这些“折扣设置”吗？",
         0,
         "SELECT UserType FROM ComTab_CommodityDiscount",
         {"学生"}},
        {kNodeStock,
         "真的删除这些“进货”记录吗？",
         0,
         "SELECT StockID FROM ComTab_Stock",
         {"1773320000"}},
        {kNodeSell, "真的删除这些“销售”记录吗？", 0, "SELECT ID FROM ComTab_Sell", {"可乐"}},
        {kNodeCheck,
         "真的删除这些“盘点”记录吗？",
         0,
         "SELECT CheckID FROM ComTab_Check",
         {"1773350000"}},
    };
    // Goes with cases by index: a case added or moved there needs the same change here.
    const Rows leftRows[] = {{{"003"}}, {{"学生"}}, {{"1773320000"}}, {{"3"}}, {{"1773350000"}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.node);
        driver.Clear();
        SelectNode(c.node);
        // The detail list of a record with items is shown, then emptied with its row.
        MainList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Setting the state of a row does not stand for the click, so the click is passed to the
        // view by hand; it fills the detail list for the selected row.
        Frame().MainView()->OnClick();
        // Purchases and takings have items and fill the detail list; for the other three nodes it
        // must stay empty even after the click.
        const bool detail = c.node == kNodeStock || c.node == kNodeCheck;
        EXPECT_EQ(SubList().GetItemCount() > 0, detail);
        SelectRows({0, 1});
        driver.AnswerMessageBox(IDYES);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_DELETE));
        // Two rows were selected and one box is expected: the question is put for the whole
        // selection, not for each row.
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.question);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Question);
        EXPECT_EQ(Column(c.column), c.listLeft);
        EXPECT_EQ(Db(c.left), leftRows[i]);
        EXPECT_EQ(SubList().GetItemCount(), 0);
        EXPECT_EQ(EscapedErrors(), 0);
    }
    // The goods took their stock rows (by name) with them; deleted records kept their items.
    EXPECT_EQ(Db("SELECT CommodityName, Quantity FROM ComTab_Storage"), (Rows{{"薯片", "3"}}));
    EXPECT_EQ(Db(items), itemsBefore);
}

// Three ways in which a deletion stops: nothing selected, the answer No, and an error of the
// database halfway through the selection.
TEST_F(GoodsMaintenance, NoRowNoAnswerAndARefusedRemovalDeleteNothingMore) {
    // No row chosen, before any node and on a node.
    for (int node : {-1, static_cast<int>(kNodeSell)}) {
        SCOPED_TRACE(node);
        driver.Clear();
        if (node >= 0) SelectNode(node);
        driver.AnswerMessageBox(IDOK);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_DELETE));
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "请先选择删除的项目！");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "提示");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Exclamation);
    }
    // No.
    SelectNode(kNodeStock);
    SelectRows({0});
    driver.AnswerMessageBox(IDNO);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_DELETE));
    // All three purchases are still listed after No, and the next step needs all of them.
    EXPECT_EQ(MainList().GetItemCount(), 3);
    // The database refuses the second row: the first is gone, the second stays and is told.
    Sql("CREATE TRIGGER planted BEFORE DELETE ON ComTab_Stock WHEN OLD.StockID = 1773310000 "
        "BEGIN SELECT RAISE(ABORT, 'planted'); END");
    // The rows are removed one after another and not in one piece: 1773300000 goes, 1773310000 is
    // refused, and the error ends the run before 1773320000 is tried. That leaves two of the
    // three, in the list as in the table.
    SelectRows({0, 1, 2});
    driver.AnswerMessageBox(IDYES);
    driver.AnswerMessageBox(IDOK);  // the refusal, shown
    // Goes through a click on the tool bar instead of ExecuteCommand, so the error leaves the
    // command the way it would for an operator; EscapedErrors() then counts it once.
    ui_testing::ClickToolBarButton(*Frame().ToolBar(), ID_DATA_DELETE);
    EXPECT_EQ(EscapedErrors(), 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1773310000", "1773320000"}));
    EXPECT_EQ(Db("SELECT StockID FROM ComTab_Stock ORDER BY StockID"),
              (Rows{{"1773310000"}, {"1773320000"}}));
}

// Each row: the node, the name proposed, the page's title.
TEST_F(GoodsMaintenance, EachNodesReportIsWhatItsListShowsAndYesOpensIt) {
    struct Case {
        int node;
        const char* proposed;
        const char* title;
    };
    const Case cases[] = {{kNodeStorage, "库存报表", "小商品库存"},
                          {kNodeStock, "进货记录报表", "小商品进货记录"},
                          {kNodeSell, "销售记录报表", "小商品销售记录"},
                          {kNodeCheck, "盘点记录报表", "小商品盘点记录"}};
    // One path for all four nodes: each report has to replace the file before it, and the title
    // tells whose page is there.
    const std::string path = folder.PathOf("BackUp/报表.htm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        driver.Clear();
        // The file chosen is there already: the chooser asked before it was replaced.
        std::ofstream(path, std::ios::binary) << "old";
        SelectNode(c.node);
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDYES);
        // The recorder is not emptied between the cases, so the size before the command is
        // remembered and one more request is expected after it.
        const std::size_t opened = shellRecorder->Requests().size();
        ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_REPORT));
        ASSERT_EQ(driver.FileChoices().size(), 1u);
        const ui::FileChoiceRequest& choice = driver.FileChoices()[0];
        // open is false for a chooser that saves. The name proposed carries no extension; the
        // filter supplies *.htm.
        EXPECT_FALSE(choice.open);
        EXPECT_TRUE(choice.promptOverwrite);
        EXPECT_EQ(choice.fileName, c.proposed);
        EXPECT_EQ(choice.initialFolder, folder.PathOf("BackUp"));
        EXPECT_EQ(choice.filter, "Nestiva报表文件(*.htm)|*.htm|");
        // The page is written in GBK while the expected titles are UTF-8, so it is converted
        // before the search. Had the file not been replaced, it would still read "old" and no
        // title would be found.
        std::ifstream file(path, std::ios::binary);
        const std::string page =
            text::Utf8FromGbk(std::string(std::istreambuf_iterator<char>(file), {}));
        EXPECT_NE(page.find(std::string("<title>") + c.title + "</title>"), std::string::npos);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表完成，是否立即查看？");
        ASSERT_EQ(shellRecorder->Requests().size(), opened + 1);
        EXPECT_EQ(shellRecorder->Requests().back().operation, "open");
        EXPECT_EQ(shellRecorder->Requests().back().file, path);
    }
}

// A deletion leaves the node's list on screen but no longer fit for a report; leaving the node and
// selecting it again lists it anew. No driver.Clear() comes between, so the boxes count on from
// the deletion.
TEST_F(GoodsMaintenance, AReportRightAfterADeletionFailsUntilTheNodeIsListedAgain) {
    SelectNode(kNodeCheck);
    SelectRows({0});
    driver.AnswerMessageBox(IDYES);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_DELETE));
    const std::string path = folder.PathOf("BackUp/盘点.htm");
    driver.AnswerChooser(path);
    driver.AnswerMessageBox(IDOK);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_REPORT));
    // Box 0 is the question of the deletion and box 1 the failure of the report.
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "生成报表失败，可能因为没有记录或未知错误！");
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "错误");
    // A failed report leaves no file behind at the chosen path.
    EXPECT_FALSE(std::filesystem::exists(path));
    SelectNode(kNodeStorage);
    SelectNode(kNodeCheck);
    driver.AnswerChooser(path);
    // No to the question about viewing: the report is written all the same, and the shell gets no
    // request.
    driver.AnswerMessageBox(IDNO);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_DATA_REPORT));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(shellRecorder->Requests().empty());
}

}  // namespace
