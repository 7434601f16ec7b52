// The goods program's frame: its bars, tree and panes, enabling per node for the menu, the
// toolbar and the keys, switching between nodes, kept results and the popups.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "CDatabaseHolder.h"
#include "CLeftView.h"
#include "CMainFrame.h"
#include "CMainView.h"
#include "CSubView.h"
#include "GoodsFixture.h"
#include "GoodsIds.h"
#include "GoodsQueryDlgs.h"
#include "common_controls/LabelControl.h"
#include "ui/list_ctrl.h"
#include "ui/rebar.h"
#include "ui/screenshot.h"
#include "ui/status_bar.h"
#include "ui/tool_bar.h"
#include "ui/tree_ctrl.h"

namespace {

using goods_testing::GoodsTest;

// Runs each test against a freshly started program with no node chosen yet. The helpers read what
// the frame shows at that moment, through its rebar, splitter, menus and rendered pixels, and keep
// nothing between calls.
class GoodsFrame : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        Start();
    }
    // The band image the banner's band shows now.
    int BannerImage() const {
        REBARBANDINFO info;
        // fMask tells GetBandInfo which members to fill; iImage is meaningful because RBBIM_IMAGE
        // is asked for. Band 1 is the second of the two bands.
        info.fMask = RBBIM_IMAGE;
        Frame().ReBar()->GetBandInfo(1, &info);
        return info.iImage;
    }
    int UpperRow() {
        int current = 0, minimum = 0;
        Frame().InnerSplitter().GetRowInfo(0, current, minimum);
        return current;
    }
    // Looks one level below the menu bar, so a command inside a nested submenu is not found. The
    // result is null for an unknown id, and the tests use it without checking, so they pass ids
    // known to be in the menus.
    QAction* MenuAction(UINT id) const {
        for (QAction* top : Frame().MainWindow()->menuBar()->actions())
            for (QAction* action : top->menu()->actions())
                if (ui::ActionCommand(action) == id) return action;
        return nullptr;
    }
    // Renders the widget with its children and reads one pixel; the point is in the widget's own
    // coordinates.
    QColor PixelOf(QWidget* widget, QPoint point) const {
        return widget->grab().toImage().pixelColor(point);
    }
};

TEST_F(GoodsFrame, ShowsItsBarsTreeAndPanesAsTheOperatorFirstSeesThem) {
    CToolBar& bar = *Frame().ToolBar();
    const std::vector<std::pair<UINT, std::string>> buttons{{ID_DEFINE_COMMODITY, "定义商品"},
                                                            {ID_SET_DISCOUNT, "设置折扣"},
                                                            {ID_STOCK, "进货"},
                                                            {ID_STOCK_CHECK, "盘点"},
                                                            {ID_SEPARATOR, ""},
                                                            {ID_DATA_DELETE, "删除"},
                                                            {ID_DATA_REPORT, "报表"},
                                                            {ID_SEPARATOR, ""},
                                                            {ID_QUERY, "查询"}};
    // Fatal on a mismatch, because the loop below reads the bar by the same nine positions as the
    // table.
    ASSERT_EQ(bar.GetCount(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(bar.GetItemID(i), buttons[i].first) << i;
        if (buttons[i].first != ID_SEPARATOR) EXPECT_EQ(bar.GetButtonText(i), buttons[i].second);
    }
    // Position 8 is ID_QUERY, the one button that has an arrow beside it.
    EXPECT_TRUE(bar.GetButtonStyle(8) & TBSTYLE_DROPDOWN);
    // Nine entries less the two separators leave seven buttons with an image.
    EXPECT_EQ(bar.GetImageList()->GetImageCount(), 7);
    EXPECT_EQ(Frame().ReBar()->GetBandCount(), 2u);

    // The banner: white bold 11 points on grey, band image 0 before any node.
    CLabelControl& banner = *Frame().Banner();
    EXPECT_EQ(banner.GetCaption(), "请从列表中选择查看的项目");
    EXPECT_EQ(banner.GetBackColor(), 0x808080);
    EXPECT_EQ(banner.GetForeColor(), 0xFFFFFF);
    // The font size is a CY in ten-thousandths of a point, so 11 points read as 110000.
    EXPECT_EQ(banner.GetFont().GetSize().int64, 110000);
    EXPECT_TRUE(banner.GetFont().GetBold());
    EXPECT_EQ(banner.height(), 22);
    EXPECT_EQ(PixelOf(&banner, QPoint(banner.width() - 3, 3)), QColor(128, 128, 128));
    // The same pixel again, this time rendered through the whole window: it shows that the
    // banner's grey arrives on screen in its place and is not covered by the bar around it.
    EXPECT_EQ(PixelOf(Frame().MainWindow(),
                      banner.mapTo(Frame().MainWindow(), QPoint(banner.width() - 3, 3))),
              QColor(128, 128, 128));
    EXPECT_EQ(BannerImage(), 0);
    EXPECT_EQ(Frame().CurrentNode(), -1);

    CTreeCtrl& tree = Frame().LeftView()->GetTreeCtrl();
    ASSERT_EQ(tree.GetCount(), 6u);
    const char* texts[] = {"商品类别", "折扣设置", "库存", "进货记录", "销售记录", "盘点记录"};
    for (int node = 0; node < 6; ++node) {
        HTREEITEM item = Frame().LeftView()->NodeItem(node);
        EXPECT_EQ(tree.GetItemText(item), texts[node]);
        // The item data carries the node number, and the image index is the same number, so tree
        // order, data and images have to change together.
        EXPECT_EQ(tree.GetItemData(item), static_cast<DWORD_PTR>(node));
        EXPECT_EQ(tree.GetItemImage(item), node);
    }
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // A sixth of the screen for the tree; the detail list closed.
    EXPECT_EQ(Frame().LeftView()->Widget()->width(),
              QGuiApplication::primaryScreen()->size().width() / 6);
    // The product is 0 when the pane is hidden, whatever height it still reports, and also when it
    // is visible with no height.
    EXPECT_EQ(Frame().SubView()->Widget()->height() * Frame().SubView()->Widget()->isVisible(), 0);

    std::vector<std::string> menus;
    for (QAction* top : Frame().MainWindow()->menuBar()->actions())
        menus.push_back(top->text().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"商品管理(&C)", "数据维护(&M)", "查询(&Q)"}));
    // The tab separates the entry's label from the shortcut text shown at the right of the menu.
    EXPECT_EQ(MenuAction(ID_DEFINE_COMMODITY)->text().toStdString(), "定义商品...\tCtrl+D");
}

// Each row: the node, whether delete and report may run.
TEST_F(GoodsFrame, DeleteAndReportAreEnabledByNodeForMenuToolbarAndKeysAlike) {
    int deletes = 0, reports = 0;
    // Stand-ins for the maintenance commands, so that a run can be seen.
    Frame().OnCommandId(ID_DATA_DELETE, [&] { ++deletes; });
    Frame().OnCommandId(ID_DATA_REPORT, [&] { ++reports; });
    struct Case {
        int node;
        bool remove, report;
    };
    // Delete is refused for the stock list, node 2, and allowed even with no node chosen; report
    // needs one of nodes 2 to 5. The -1 row has to stay first, since it relies on the state after
    // Start and the later rows each select a node.
    const Case cases[] = {{-1, true, false}, {0, true, false}, {1, true, false}, {2, false, true},
                          {3, true, true},   {4, true, true},  {5, true, true}};
    CToolBar& bar = *Frame().ToolBar();
    QWidget* tree = Frame().LeftView()->Widget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        if (c.node >= 0) SelectNode(c.node);
        // Brings the menu and toolbar states up to date with the node before they are read.
        Frame().UpdateCommandUI();
        EXPECT_EQ(Frame().CurrentNode(), c.node);
        EXPECT_EQ(MenuAction(ID_DATA_DELETE)->isEnabled(), c.remove);
        EXPECT_EQ(MenuAction(ID_DATA_REPORT)->isEnabled(), c.report);
        EXPECT_EQ(bar.ButtonWidget(bar.CommandToIndex(ID_DATA_DELETE))->isEnabled(), c.remove);
        EXPECT_EQ(bar.ButtonWidget(bar.CommandToIndex(ID_DATA_REPORT))->isEnabled(), c.report);
        // Menu, button and key each run an enabled command once, a disabled one not at all.
        for (int way = 0; way < 3; ++way) {
            // Counted afresh for each way, so that a command run twice by one way shows as 2 and
            // cannot make up for another way that ran nothing.
            deletes = reports = 0;
            if (way == 0) {
                MenuAction(ID_DATA_DELETE)->trigger();
                MenuAction(ID_DATA_REPORT)->trigger();
            } else if (way == 1) {
                ui_testing::ClickToolBarButton(bar, ID_DATA_DELETE);
                ui_testing::ClickToolBarButton(bar, ID_DATA_REPORT);
            } else {
                // The keys are sent to the tree, which needs the focus for the frame's shortcuts
                // to be matched.
                tree->setFocus();
                QTest::keyClick(tree, Qt::Key_Delete);
                QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
            }
            EXPECT_EQ(deletes, c.remove ? 1 : 0) << "way " << way;
            EXPECT_EQ(reports, c.report ? 1 : 0) << "way " << way;
        }
    }
    // The commands that are always allowed.
    for (UINT id : {ID_DEFINE_COMMODITY, ID_SET_DISCOUNT, ID_STOCK, ID_STOCK_CHECK, ID_DATA_BACKUP,
                    ID_DATA_RESTORE, ID_QUERY_STOCK, ID_QUERY_SELL, ID_QUERY_CHECK, ID_QUERY})
        EXPECT_TRUE(Frame().IsCommandEnabled(id)) << id;
}

// The good is added after Start. The stock list is first read when its node is chosen and
// therefore counts 1, while the goods list still counts 0. The node order alternates between nodes
// with and without details, so the split has to open and close repeatedly.
TEST_F(GoodsFrame, ASwitchSetsCaptionBandImageAndSplitAndFillsTheNodesList) {
    AddGoods("001", "可乐", 2.5, true);
    struct Case {
        int node;
        const char* caption;
        const char* count;
        bool detail;
    };
    // The goods list kept from the first display: the good added since is not in it.
    const Case cases[] = {
        {3, "进货记录", "记录数目:0条", true},  {0, "商品类别", "商品数目:0条", false},
        {1, "折扣设置", "记录数目:0条", false}, {2, "库存", "记录数目:1条", false},
        {5, "盘点记录", "记录数目:0条", true},  {4, "销售记录", "记录数目:0条", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        SelectNode(c.node);
        // Lets the new split be laid out before the heights are read.
        QApplication::processEvents();
        EXPECT_EQ(Frame().Banner()->GetCaption(), c.caption);
        EXPECT_EQ(BannerImage(), c.node);
        EXPECT_EQ(Frame().CurrentNode(), c.node);
        EXPECT_EQ(Frame().StatusBar()->GetPaneText(0), c.count);
        // Two fifths of the client height above the details, or everything.
        const int height = Frame().MainWindow()->centralWidget()->height();
        int lower = 0, minimum = 0;
        Frame().InnerSplitter().GetRowInfo(1, lower, minimum);
        if (c.detail) {
            // The division comes first and drops the remainder: a height of 644 gives 128 * 2 =
            // 256, where 644 * 2 / 5 would give 257.
            EXPECT_EQ(UpperRow(), (height / 5) * 2);
        } else {
            EXPECT_EQ(lower, 0);
        }
        EXPECT_EQ(Frame().SubView()->Widget()->isVisible(), c.detail);
        EXPECT_TRUE(ui::SaveWindowPng(Frame().MainWindow(), OutputFolder() + "/commodity-node-" +
                                                                std::to_string(c.node) + ".png"));
    }
    // A number that names no node does nothing.
    Frame().LeftView()->SelectNode(6);
    EXPECT_EQ(Frame().CurrentNode(), 4);
}

// Follows the sales list through 3 rows, 1 after a query by name, still 1 after a further sale and
// two switches, 1 after a cancelled query, and 4 once a query without a typed name replaces the
// result.
TEST_F(GoodsFrame, AQueryResultStaysTheNodesListOverSwitchesUntilDropped) {
    for (const char* name : {"可乐", "雪碧", "可乐"}) AddSale(name, 3, 1, 1);
    SelectNode(4);
    EXPECT_EQ(MainList().GetItemCount(), 3);
    // The dialog's script is queued first, because ExecuteCommand returns after the dialog has
    // closed.
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        goods_testing::RetypeCombo(script, IDC_QUERY_COMMODITY, "雪碧");
        script.Click(IDOK);
    });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_QUERY_SELL));
    EXPECT_EQ(Frame().CurrentNode(), 4);
    EXPECT_EQ(Frame().LeftView()->GetTreeCtrl().GetSelectedItem(), Frame().LeftView()->NodeItem(4));
    ASSERT_EQ(MainList().GetItemCount(), 1);
    EXPECT_EQ(MainList().GetItemText(0, 0), "雪碧");
    // A sale booked meanwhile does not show: the node shows the kept result.
    AddSale("雪碧", 3, 2, 1);
    SelectNode(0);
    SelectNode(4);
    EXPECT_EQ(MainList().GetItemCount(), 1);
    EXPECT_EQ(Frame().StatusBar()->GetPaneText(0), "记录数目:1条");
    // Cancel changes nothing; a new query replaces the kept result.
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_QUERY_SELL));
    EXPECT_EQ(MainList().GetItemCount(), 1);
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    ASSERT_TRUE(Frame().ExecuteCommand(ID_QUERY_SELL));
    // The three sales from the start and the one booked meanwhile: the new query reads the table
    // again.
    EXPECT_EQ(MainList().GetItemCount(), 4);
}

TEST_F(GoodsFrame, ARightClickChoosesTheNodeAndOpensItsMenu) {
    const std::vector<std::vector<std::string>> entries{
        {"定义商品..."},     {"设置折扣..."}, {"进货...", "盘点...", "报表"},
        {"进货...", "报表"}, {"报表"},        {"盘点...", "报表"}};
    // Each node differs from the one before it, so the current node can be right only if the click
    // itself changed it.
    for (int node : {2, 0, 5, 1, 4, 3}) {
        SCOPED_TRACE(node);
        // Answer 0 picks no entry, so the menu closes without running a command.
        driver.AnswerPopupMenu(0);
        RightClickTree(NodePoint(node));
        EXPECT_EQ(Frame().CurrentNode(), node);
        ASSERT_EQ(driver.PopupMenus().size(), 1u);
        std::vector<std::string> shown;
        for (const auto& item : driver.PopupMenus()[0].items) shown.push_back(item.text);
        // The table is indexed by node number, not by the order in which the loop visits the
        // nodes.
        EXPECT_EQ(shown, entries[node]);
        EXPECT_EQ(driver.PopupMenus()[0].position,
                  Frame().LeftView()->GetTreeCtrl().viewport()->mapToGlobal(NodePoint(node)));
        // Without this the next pass would find two popups recorded where it expects one.
        driver.Clear();
    }
    // A command picked in the menu runs: here the definition dialog, cancelled.
    driver.AnswerPopupMenu(ID_DEFINE_COMMODITY);
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    RightClickTree(NodePoint(0));
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"定义商品"});
    driver.Clear();
    // Below the last node, and on the main list: no menu.
    CTreeCtrl& tree = Frame().LeftView()->GetTreeCtrl();
    RightClickTree(QPoint(5, tree.viewport()->height() - 5));
    QContextMenuEvent onList(QContextMenuEvent::Mouse, QPoint(20, 20),
                             MainList().viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(MainList().viewport(), &onList);
    EXPECT_TRUE(driver.PopupMenus().empty());
    // Still the node of the last right click that hit an item; the click on empty space did not
    // clear it.
    EXPECT_EQ(Frame().CurrentNode(), 0);
}

TEST_F(GoodsFrame, TheQueryButtonAndItsArrowOpenTheQueryMenuUnderTheButton) {
    CToolBar& bar = *Frame().ToolBar();
    QRect button;
    bar.GetItemRect(bar.CommandToIndex(ID_QUERY), &button);
    // One pixel under top plus height. With top 2 and height 22 that is 25, whereas
    // QRect::bottom() would give 23.
    const QPoint below = bar.mapToGlobal(QPoint(button.left(), button.top() + button.height() + 1));
    for (int way = 0; way < 2; ++way) {
        driver.AnswerPopupMenu(0);
        if (way == 0) {
            ui_testing::ClickToolBarButton(bar, ID_QUERY);
        } else {
            ui_testing::ClickToolBarArrow(bar, ID_QUERY);
        }
        ASSERT_EQ(driver.PopupMenus().size(), 1u) << way;
        EXPECT_EQ(driver.PopupMenus()[0].position, below);
        std::vector<std::pair<UINT, std::string>> items;
        for (const auto& item : driver.PopupMenus()[0].items)
            items.emplace_back(item.id, item.text);
        EXPECT_EQ(items,
                  (std::vector<std::pair<UINT, std::string>>{{ID_QUERY_STOCK, "进货记录..."},
                                                             {ID_QUERY_SELL, "销售记录..."},
                                                             {ID_QUERY_CHECK, "盘点记录..."}}));
        driver.Clear();
    }
    // The stock-taking query picked from it ends on its node.
    driver.AnswerPopupMenu(ID_QUERY_CHECK);
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    ui_testing::ClickToolBarButton(bar, ID_QUERY);
    EXPECT_EQ(Frame().CurrentNode(), 5);
    EXPECT_EQ(Frame().Banner()->GetCaption(), "盘点记录");
}

TEST_F(GoodsFrame, AnAcceleratorRunsItsCommandOnce) {
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    QWidget* tree = Frame().LeftView()->Widget();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
    // The comparison is with the whole list, so a second run of the command would show as a second
    // entry.
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"定义商品"});
}

}  // namespace
