// Findarr's tree over duties the hand-over closed, and what each node shows in the lists, the
// banner and the split; the context menu, the node commands and resizing.
#include <gtest/gtest.h>

#include <QMenuBar>

#include "FindarrFixture.h"
#include "common_controls/LabelControl.h"
#include "common_records/CViewMain.h"
#include "common_records/CViewSub.h"
#include "ui/cmd_ui.h"
#include "ui/command_prompts.h"
#include "ui/screenshot.h"

namespace {

using namespace findarr_testing;
using Lines = std::vector<std::string>;

class FindarrTree : public FindarrProgram {
protected:
    // The duty-node commands as the menu, the context menu and the keys find them.
    bool NodeCommandEnabled(UINT id) {
        Frame().UpdateCommandUI();
        for (QAction* action : Frame().MainWindow()->menuBar()->actions())
            if (QMenu* menu = action->menu())
                for (QAction* item : menu->actions())
                    if (ui::ActionCommand(item) == id) return item->isEnabled();
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }
};

// The record kinds under every duty, as the tree lines show them below the duty.
Lines KindLines(const std::string& indent) {
    return {indent + "现金收入记录/0",       indent + "  普通用户消费收入/1",
            indent + "  会员现金消费收入/1", indent + "  会员储值卡预收金收入/1",
            indent + "  包时间卡销售收入/1", indent + "  小商品销售(现结)/1",
            indent + "  其他收入/1",         indent + "  会员提取现金/1",
            indent + "储值卡消费记录/2",     indent + "小卖部销售记录/3",
            indent + "事件记录/4",           indent + "坏帐记录/5",
            indent + "工作人员使用记录/6",   indent + "用户和机器使用详细记录/7"};
}

TEST_F(FindarrTree, ClosedDutiesByMonthAndDayTheOpenDutyLeftOut) {
    RunMainScene();
    CMainFrame& frame = Start();
    EXPECT_EQ(Status(), "帐目列表填写完成！");
    Lines expected;
    const auto duty = [&](const std::string& name) {
        expected.push_back("    " + name + "/9");
        for (const std::string& line : KindLines("      ")) expected.push_back(line);
    };
    expected.push_back("2026年11月/11");
    expected.push_back("  20日/10");
    duty("晚班");
    // After midnight: another day. Two duties of one name: two nodes of the same text.
    expected.push_back("  21日/10");
    duty("夜班");
    duty("早班");
    duty("早班");
    expected.push_back("2026年12月/11");
    expected.push_back("  01日/10");
    duty("早班");
    EXPECT_EQ(TreeLines(), expected);
    // The keys: months by their first second, days by theirs, duties by their number.
    CTreeCtrl& tree = Tree();
    EXPECT_EQ(tree.GetItemData(Node({"2026年11月"})), static_cast<DWORD_PTR>(1793462400));
    EXPECT_EQ(tree.GetItemData(Node({"2026年11月", "21日"})), static_cast<DWORD_PTR>(1795190400));
    EXPECT_EQ(tree.GetItemData(Node({"2026年11月", "21日", "早班#2"})),
              static_cast<DWORD_PTR>(kNov21Evening));
    EXPECT_EQ(
        tree.GetItemData(Node({"2026年11月", "20日", "晚班", "现金收入记录", "会员提取现金"})),
        14u);
    // Months and days open, duties closed.
    EXPECT_TRUE(Node({"2026年11月"})->isExpanded());
    EXPECT_TRUE(Node({"2026年11月", "21日"})->isExpanded());
    EXPECT_FALSE(Node({"2026年11月", "21日", "夜班"})->isExpanded());
    // Nothing chosen yet: the tree's first node may be current, but nothing is shown.
    EXPECT_EQ(Caption(), "请从列表中选择查看的项目");
    EXPECT_EQ(Upper().GetItemCount(), 0);
    (void)frame;
}

TEST_F(FindarrTree, OnlyTheOpenDutyOrNoneGivesAnEmptyTreeAndGreyCommands) {
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "no duty at all" : "only the open duty");
        {
            DeskDuties desk(folder);
            if (!none) desk.Run({{kDec01Evening, "中班", nullptr}});
        }
        CMainFrame& frame = Start();
        EXPECT_EQ(Tree().GetCount(), 0u);
        EXPECT_EQ(Status(), "帐目列表填写完成！");
        EXPECT_FALSE(NodeCommandEnabled(ID_EXPORT_SHIFT));
        EXPECT_FALSE(NodeCommandEnabled(ID_DELETE_RECORDS));
        EXPECT_FALSE(frame.ExecuteCommand(ID_EXPORT_SHIFT));
        EXPECT_FALSE(frame.ExecuteCommand(ID_DELETE_RECORDS));
        // The keys run the disabled commands no more than the menu does.
        Frame().GetLeftView()->GetTreeCtrl().setFocus();
        QTest::keyClick(frame.MainWindow(), Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(frame.MainWindow(), Qt::Key_Delete);
        Pump();
        EXPECT_EQ(driver.Dialogs().size(), 1u);  // the password's
        EXPECT_TRUE(driver.MessageBoxes().empty());
        driver.Clear();
        app.reset();
        g_DatabaseHolder.Close();
    }
}

TEST_F(FindarrTree, MonthsAndDaysStandInTheOrderTheRecordsFirstBringThem) {
    {
        // The server's clock was set back after the first duty: a December duty stored
        // before November's.
        DeskDuties desk(folder);
        desk.Run({{kDec01Morning, "早班", "10"},
                  {kNov21Morning, "早班", "20"},
                  {kNov21Evening, "中班", "30"},
                  {kNow, "晚班", nullptr}});
    }
    Start();
    Lines roots;
    for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextSiblingItem(item))
        roots.push_back(Tree().GetItemText(item));
    EXPECT_EQ(roots, (Lines{"2026年12月", "2026年11月"}));
    EXPECT_NE(Node({"2026年11月", "21日", "中班"}), nullptr);
}

// Each row: the node chosen by the mouse, then what the frame shows.
TEST_F(FindarrTree, EachNodeKindsCaptionBannerListKindSplitAndList) {
    RunMainScene();
    CMainFrame& frame = Start();
    const int h = frame.ClientHeight();
    const std::string night = "2026年11月20日 晚班";
    const struct {
        Lines path;
        const char* caption;
        int banner;
        SHORT listKind;
        int upper;           // the upper row's height; -1 all the splitter has
        int upperRows;       // -1: not checked
        const char* column;  // the upper list's first column
        bool lowerShown;     // the lower list holds rows
    } cases[] = {
        {{"2026年11月", "21日"}, "2026年11月21日", 10, 4, 0, 0, nullptr, true},
        {{"2026年11月", "20日", "晚班"},
         "2026年11月20日 晚班",
         9,
         2,
         (h / 5) * 2,
         -1,
         "班次标识",
         true},
        {{"2026年11月", "20日", "晚班", "现金收入记录"},
         "2026年11月20日 晚班 现金收入记录",
         0,
         0,
         -1,
         -1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "普通用户消费收入"},
         "2026年11月20日 晚班 普通用户消费收入",
         8,
         0,
         -1,
         2,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "会员现金消费收入"},
         "2026年11月20日 晚班 会员现金消费收入",
         8,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "会员储值卡预收金收入"},
         "2026年11月20日 晚班 会员储值卡预收金收入",
         8,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "包时间卡销售收入"},
         "2026年11月20日 晚班 包时间卡销售收入",
         8,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "小商品销售(现结)"},
         "2026年11月20日 晚班 小商品销售(现结)",
         8,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "其他收入"},
         "2026年11月20日 晚班 其他收入",
         8,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "现金收入记录", "会员提取现金"},
         "2026年11月20日 晚班 会员提取现金",
         8,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "储值卡消费记录"},
         "2026年11月20日 晚班 储值卡消费记录",
         1,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "小卖部销售记录"},
         "2026年11月20日 晚班 小卖部销售记录",
         2,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "事件记录"},
         "2026年11月20日 晚班 事件记录",
         3,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "坏帐记录"},
         "2026年11月20日 晚班 坏帐记录",
         4,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "工作人员使用记录"},
         "2026年11月20日 晚班 工作人员使用记录",
         5,
         0,
         -1,
         1,
         nullptr,
         false},
        {{"2026年11月", "20日", "晚班", "用户和机器使用详细记录"},
         "2026年11月20日 晚班 用户和机器使用详细记录",
         6,
         1,
         (h / 5) * 3,
         1,
         nullptr,
         false},
        // Last: the tree's first node is current from the start, and choosing the node already
        // chosen does nothing.
        {{"2026年11月"}, "2026年11月", 11, 3, 0, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        HTREEITEM item = Node(c.path);
        ASSERT_NE(item, nullptr);
        Click(item);
        EXPECT_EQ(Tree().GetSelectedItem(), item);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(BannerImage(), c.banner);
        EXPECT_EQ(frame.m_nListKind, c.listKind);
        if (c.upper >= 0) {
            EXPECT_EQ(UpperHeight(), c.upper);
        } else {
            int lower = 0, minimum = 0;
            frame.GetInnerSplitter().GetRowInfo(1, lower, minimum);
            EXPECT_EQ(lower, 0);
            EXPECT_GT(UpperHeight(), h - 20);
        }
        if (c.upperRows >= 0) EXPECT_EQ(Upper().GetItemCount(), c.upperRows);
        if (c.column) EXPECT_EQ(Upper().GetItemText(0, 0), c.column);
        EXPECT_EQ(Lower().GetItemCount() > 0, c.lowerShown);
        // The commands follow the node: a month, a day, a duty only.
        EXPECT_EQ(NodeCommandEnabled(ID_EXPORT_SHIFT), c.listKind >= 2);
        EXPECT_EQ(NodeCommandEnabled(ID_DELETE_RECORDS), c.listKind >= 2);
    }
    (void)night;
}

TEST_F(FindarrTree, SummariesCountTheOpenDutyAndIncomeNodesTheirTypeOnly) {
    RunMainScene();
    Start();
    // December's only node is its closed duty; the open one is counted in its day and month.
    Click(Node({"2026年12月", "01日"}));
    EXPECT_EQ(Upper().GetItemCount(), 0);
    EXPECT_EQ(Upper().GetHeaderCtrl()->GetItemCount(), 0);
    EXPECT_EQ(Row(Lower(), "普通用户消费实收款"), "￥8.00");
    const std::string dayCounted = Row(Lower(), "交接班实际点得现金总额");
    EXPECT_EQ(dayCounted, "￥90.00");  // the open duty's marker is no cash counted
    Click(Node({"2026年12月"}));
    EXPECT_EQ(Row(Lower(), "普通用户消费实收款"), "￥8.00");
    // A day of two closed duties after midnight: theirs only.
    Click(Node({"2026年11月", "21日"}));
    EXPECT_EQ(Row(Lower(), "普通用户消费实收款"), "￥10.00");
    EXPECT_EQ(Row(Lower(), "交接班实际点得现金总额"), "￥600.00");
    Click(Node({"2026年11月"}));
    EXPECT_EQ(Row(Lower(), "普通用户消费实收款"), "￥30.00");

    // The income types: one type's records, or the totals of each type.
    Click(Node({"2026年11月", "20日", "晚班", "现金收入记录", "普通用户消费收入"}));
    ASSERT_EQ(Upper().GetItemCount(), 2);
    Click(Node({"2026年11月", "20日", "晚班", "现金收入记录"}));
    const Lines types = Column(Upper(), 0);
    EXPECT_GE(types.size(), 7u);
    EXPECT_NE(std::find(types.begin(), types.end(), "普通用户消费收入"), types.end());
}

TEST_F(FindarrTree, ArrowKeysRefillAtEachStepAndTheContextMenuSelectsWithoutRefilling) {
    RunMainScene();
    CMainFrame& frame = Start();
    CTreeCtrl& tree = Tree();
    Click(Node({"2026年11月", "20日"}));
    EXPECT_EQ(Caption(), "2026年11月20日");
    tree.setFocus();
    // The duty's kinds stay folded: the next step is the next day.
    const std::pair<Qt::Key, const char*> steps[] = {{Qt::Key_Down, "2026年11月20日 晚班"},
                                                     {Qt::Key_Down, "2026年11月21日"},
                                                     {Qt::Key_Up, "2026年11月20日 晚班"}};
    for (const auto& [key, caption] : steps) {
        QTest::keyClick(&tree, key);
        Pump();
        EXPECT_EQ(Caption(), caption);
    }
    EXPECT_EQ(frame.m_nListKind, kListDuty);
    EXPECT_EQ(Upper().GetItemText(0, 0), "班次标识");

    // The context menu: a record kind selected without a menu, a duty, day or month with the
    // maintenance menu; the lists keep what they show.
    const Lines maintenance = {"导出班次...", "删除"};
    const struct {
        Lines path;
        bool menu;
    } cases[] = {
        {{"2026年11月", "21日", "夜班", "事件记录"}, false},
        {{"2026年11月", "21日", "夜班", "现金收入记录", "其他收入"}, false},
        {{"2026年11月", "21日", "夜班"}, true},
        {{"2026年11月", "21日"}, true},
        {{"2026年12月"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.back());
        if (c.menu) driver.AnswerPopupMenu(0);
        frame.OnContextMenu(frame.GetLeftView(), ScreenPointOf(Node(c.path)));
        EXPECT_EQ(tree.GetSelectedItem(), Node(c.path));
        EXPECT_EQ(Caption(), "2026年11月20日 晚班");
        EXPECT_EQ(frame.m_nListKind, kListDuty);
        ASSERT_EQ(driver.PopupMenus().size(), c.menu ? 1u : 0u);
        if (c.menu) {
            Lines texts;
            for (const auto& item : driver.PopupMenus()[0].items) {
                texts.push_back(item.text);
                EXPECT_TRUE(item.enabled) << item.text;
            }
            EXPECT_EQ(texts, maintenance);
        }
        driver.Clear();
    }
    // Outside the items: nothing, the selection kept.
    HTREEITEM kept = tree.GetSelectedItem();
    frame.OnContextMenu(frame.GetLeftView(),
                        tree.viewport()->mapToGlobal(QPoint(5, tree.viewport()->height() - 3)));
    EXPECT_EQ(tree.GetSelectedItem(), kept);
    EXPECT_TRUE(driver.PopupMenus().empty());
}

TEST_F(FindarrTree, ResizingKeepsEachChoicesShareOfTheHeight) {
    RunMainScene();
    CMainFrame& frame = Start();
    const struct {
        Lines path;
        int fifths;  // of the client height; 5: all of it
    } cases[] = {
        {{"2026年12月"}, 0},
        {{"2026年11月", "21日"}, 0},
        {{"2026年11月", "20日", "晚班"}, 2},
        {{"2026年11月", "20日", "晚班", "用户和机器使用详细记录"}, 3},
        {{"2026年11月", "20日", "晚班", "坏帐记录"}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.back());
        Click(Node(c.path));
        for (const int height : {700, 950}) {
            frame.MainWindow()->resize(1100, height);
            Pump();
            const int cy = frame.ClientHeight();
            // Month and day: the split of kind 2 and more at a resize; the choice closed it.
            if (c.fifths == 5) {
                // All of it the splitter has: the lower list closed.
                int lower = 0, minimum = 0;
                frame.GetInnerSplitter().GetRowInfo(1, lower, minimum);
                EXPECT_EQ(lower, 0) << height;
                EXPECT_GT(UpperHeight(), cy - 20) << height;
            } else {
                EXPECT_EQ(UpperHeight(), (cy / 5) * (c.fifths == 0 ? 2 : c.fifths)) << height;
            }
            const int cx = frame.MainWindow()->centralWidget()->width();
            EXPECT_EQ(frame.GetBanner()->geometry(), QRect(27, 5, cx, 22));
        }
    }
}

TEST_F(FindarrTree, ScreenshotsOnADutyAndOnAMonth) {
    RunMainScene();
    CMainFrame& frame = Start();
    Click(Node({"2026年11月", "20日", "晚班"}));
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), OutputFolder() + "/findarr-duty.png"));
    Click(Node({"2026年11月"}));
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), OutputFolder() + "/findarr-month.png"));
}

}  // namespace

namespace {

using namespace findarr_testing;

class FindarrFailure : public FindarrProgram {};

TEST_F(FindarrFailure, ARecordThatCannotBeReadStopsTheFillWhereItIsWithoutAMessage) {
    {
        DeskDuties desk(folder);
        desk.Run(
            {{kNov20Night, "晚班", "10"}, {kNov21Morning, "早班", "20"}, {kNow, "中班", nullptr}});
    }
    // A closed duty without its date, after the two good ones in the table's order.
    ASSERT_TRUE(folder.Execute("Business.mdb",
                               "INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, "
                               "FactCashOnHand) VALUES(1795260000, '', NULL, '坏班', 0)"));
    CMainFrame& frame = Start();
    EXPECT_EQ(TreeLines().size(), 2u * 15u + 1u + 2u);  // a month, two days, two duties
    EXPECT_EQ(Status(), "正在初始化列表，请等待...");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(EscapedErrors(), 0);
    // The program runs on: a node still shows its list.
    Click(Node({"2026年11月", "21日", "早班"}));
    EXPECT_EQ(Caption(), "2026年11月21日 早班");
    EXPECT_EQ(frame.m_nListKind, kListDuty);
}

}  // namespace

namespace {

using namespace findarr_testing;

class FindarrMenus : public FindarrProgram {};

TEST_F(FindarrMenus, TheMaintenanceAndQueryMenusWithTheirPromptsAndNothingElse) {
    CMainFrame& frame = Start();
    std::vector<std::string> lines;
    for (QAction* top : frame.MainWindow()->menuBar()->actions()) {
        lines.push_back(top->text().toStdString());
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator()) {
                lines.push_back("  -");
                continue;
            }
            const UINT id = ui::ActionCommand(item);
            lines.push_back("  " + std::to_string(id) + " " + item->text().toStdString() + " | " +
                            ui::CommandPrompt(id));
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "维护(&M)",
                         "  32771 导出班次...\tCtrl+E | 导出班次数据",
                         "  32772 删除\tDel | 删除数据",
                         "查询(&Q)",
                         "  32777 交接班记录... | 查询交接班记录",
                         "  -",
                         "  32778 现金收入记录... | 查询现金收入记录",
                         "  32780 事件记录... | 查询事件记录",
                         "  32782 坏帐记录... | 查询坏帐记录",
                         "  32783 工作人员使用记录... | 查询工作人员使用记录",
                         "  32784 用户和机器使用详细记录... | 查询用户和机器使用详细记录",
                         "  -",
                         "  32779 会员储值卡消费记录... | 查询会员储值卡消费记录",
                     }));
}

}  // namespace
