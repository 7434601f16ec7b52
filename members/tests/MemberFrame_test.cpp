// The member program's window through its real controls: the tree, the two lists, the frame's
// commands and dialogs, the member reports, and the program beside the real server.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HarroletPtr.h"
#include "MemberDialogs.h"
#include "MemberFixture.h"
#include "PageViewer.h"
#include "common_admin/CAboutDlg.h"
#include "common_binding/Binding.h"
#include "common_controls/LabelControl.h"
#include "common_reports/CHtmlReport.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/Loopback.h"
#include "ui/rebar.h"
#include "ui/screenshot.h"
#include "ui/tool_bar.h"
#include "ui/web_browser.h"

namespace {

using namespace member_testing;

// Reads in binary mode, so the golden comparisons see the page's bytes with no newline conversion.
// A path that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The state the update handlers give a command, as a menu would get it.
struct Probe : CCmdUI {
    // -1 stays when no handler calls SetCheck, which keeps "has no check mark" apart from the
    // unchecked 0. In the same way enabled stays false unless a handler calls Enable with a
    // nonzero value.
    int check = -1;
    bool enabled = false;
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        enabled = on != FALSE;
    }
    void SetCheck(int value) override {
        CCmdUI::SetCheck(value);
        check = value;
    }
};

// Fixture for the window tests. Its helpers read the running frame's controls, so a test calls
// Start() before it uses them. AddFour() writes rows, and the tests here call it before Start() so
// that the first load of the tree finds them.
class MemberFrame : public MemberProgram {
protected:
    // Three members of one café in two types, and one of another café.
    void AddFour() {
        // Fields left out take the fixture's defaults, on which later numbers rest: opened
        // 2026-03-14 09:30, café 一号店, type 会员, money 1234500 units, shown as ￥123.45.
        Add({.id = "100", .points = 5});
        Add({.id = "7", .opened = "45659.34375", .points = 20});  // 2025-01-02 08:15
        // The date is 2026-03-13 10:05: one day before the default's day, and 0.42013888889 of a
        // day is 10 hours 5 minutes. That puts 998 between 100 and 7 when sorted by opening.
        Add({.id = "998", .type = "VIP", .opened = "46094.42013888889", .points = 0});
        Add({.id = "555", .type = "VIP", .pub = "二号店", .money = "0", .points = std::nullopt});
    }
    // Sends the probe through the frame's own command routing, so the answer comes from the
    // handler a menu would reach. A command without an update handler returns the probe's starting
    // values.
    Probe State(UINT id) {
        Probe probe;
        probe.m_nID = id;
        Frame().OnCmdMsg(id, &probe);
        return probe;
    }
    // Searches café by café, each type before its members, and returns the first match or nullptr.
    // A type name can occur under several cafés: after AddFour(), "VIP" gives the node under 一号店,
    // so tests reach the other one as a child of 二号店.
    HTREEITEM Node(const std::string& text) {
        CTreeCtrl& t = Tree();
        for (HTREEITEM p = t.GetRootItem(); p; p = t.GetNextSiblingItem(p)) {
            if (t.GetItemText(p) == text) return p;
            for (HTREEITEM y = t.GetChildItem(p); y; y = t.GetNextSiblingItem(y)) {
                if (t.GetItemText(y) == text) return y;
                for (HTREEITEM m = t.GetChildItem(y); m; m = t.GetNextSiblingItem(m))
                    if (t.GetItemText(m) == text) return m;
            }
        }
        return nullptr;
    }
    // SendMessage returns after the view has handled the load. Pump then lets queued events run
    // before a test reads the controls.
    void Reload() {
        Frame().GetLeftView()->SendMessage(WM_LOADMEMBERS);
        Pump();
    }
    std::string Caption() { return Frame().GetCaption(); }
    // The one-member layout as "label=value" lines.
    std::vector<std::string> Record() {
        // One entry per list row, so an index into the result is the row number: 5 is the
        // password, 13 the points and 14 the validity date.
        std::vector<std::string> lines;
        for (int i = 0; i < Members().GetItemCount(); ++i)
            lines.push_back(Members().GetItemText(i, 0) + "=" + Members().GetItemText(i, 1));
        return lines;
    }
};

TEST_F(MemberFrame, TheTreeLoadsByCafeAndTypeInTheRowsOrder) {
    CMainFrame& frame = Start();
    EXPECT_TRUE(TreeLines().empty());
    EXPECT_EQ(Pane(0), "装载数据完成！");
    EXPECT_EQ(Pane(2), "会员记录数量：0");
    EXPECT_EQ(Pane(3), "会员储值金总额：￥0.00");
    // The load must leave the flag at 0. Otherwise the operator's first choice in the tree would
    // be swallowed, as the next test shows for a set flag.
    EXPECT_EQ(frame.m_nIgnoreSelChange, 0);

    // A line is level, text and, for a member, a slash with kMemberLevel. In the first case member
    // 3 comes after 2 in the rows but joins 1 under the existing 会员 node. The totals are 3 ×
    // 123.45 = 370.35 and 123.45 + 5.00 = 128.45, as 50000 units are ￥5.00.
    const struct {
        const char* what;
        std::vector<Member> members;
        std::vector<std::string> lines;
        const char* total;
    } cases[] = {
        {"three members of one café in two types",
         {{.id = "1"}, {.id = "2", .type = "VIP"}, {.id = "3"}},
         {"0:一号店", "1:会员", "2:1/2", "2:3/2", "1:VIP", "2:2/2"},
         "￥370.35"},
        {"one type under two cafés",
         {{.id = "1"}, {.id = "2", .pub = "二号店", .money = "50000"}},
         {"0:一号店", "1:会员", "2:1/2", "0:二号店", "1:会员", "2:2/2"},
         "￥128.45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same member numbers, so the table is emptied first. The program
        // keeps running, which makes this a test of reloading a filled tree as well.
        ASSERT_TRUE(folder.Execute("Member.mdb", "DELETE FROM MemTab_Member"));
        for (const Member& m : c.members) Add(m);
        Reload();
        EXPECT_EQ(TreeLines(), c.lines);
        EXPECT_EQ(Pane(2), "会员记录数量：" + std::to_string(c.members.size()));
        EXPECT_EQ(Pane(3), std::string("会员储值金总额：") + c.total);
        EXPECT_EQ(frame.m_nMemberCount, static_cast<int>(c.members.size()));
        for (HTREEITEM p = Tree().GetRootItem(); p; p = Tree().GetNextSiblingItem(p))
            EXPECT_EQ(Tree().GetItemImage(p), kPubLevel);
    }
    // A row that cannot be read stops the load: the nodes so far stay, the count does not move.
    ASSERT_TRUE(folder.Execute("Member.mdb",
                               "INSERT INTO MemTab_Member(MemberID, MemberType, OpenDate, "
                               "RemainMoney) VALUES('9', '会员', 46000, 0)"));
    // The answer is queued before the reload because the message box is modal: it opens inside
    // SendMessage and must find its answer there.
    driver.AnswerMessageBox(IDOK);
    Reload();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "导入会员资料失败！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    // The six lines are the nodes of the two readable rows from the second case. The count of 2 is
    // the one that case's load had set, and the pane still shows the finished text although this
    // load failed.
    EXPECT_EQ(TreeLines().size(), 6u);
    EXPECT_EQ(Pane(2), "会员记录数量：2");
    EXPECT_EQ(Pane(0), "装载数据完成！");
}

TEST_F(MemberFrame, ASelectionActsByLevelUnlessItIsToBeIgnored) {
    AddFour();
    CMainFrame& frame = Start();
    // A café node fills the 14-column list with the members of its types together. The order is by
    // points, highest first, here 20, 5 and 0, which is the key in force at the start.
    Tree().SelectItem(Node("一号店"));
    EXPECT_EQ(Members().GetColumnCount(), 14);
    EXPECT_EQ(FirstColumn(Members()), (std::vector<std::string>{"7", "100", "998"}));
    EXPECT_EQ(Caption(), "一号店");
    // The first member listed becomes current.
    EXPECT_EQ(frame.m_strCurMemberID, "7");
    EXPECT_EQ(Pane(1), "当前会员：7");

    // Goes through the café because the type name alone would find the VIP node of 一号店. The banner
    // then names both café and type.
    Tree().SelectItem(Tree().GetChildItem(Node("二号店")));
    EXPECT_EQ(Caption(), "二号店 VIP");
    EXPECT_EQ(FirstColumn(Members()), (std::vector<std::string>{"555"}));

    // A member node switches the same list control to two columns, label and value, so the column
    // count tells which layout is up.
    Tree().SelectItem(Node("998"));
    EXPECT_EQ(Members().GetColumnCount(), 2);
    EXPECT_EQ(Caption(), "998");
    EXPECT_EQ(frame.m_strCurMemberID, "998");

    // A change while the flag is set touches neither the lists nor the banner.
    frame.m_nIgnoreSelChange = 1;
    // The flag covers a single change: the handler skips its work and sets the flag back to 0, so
    // the next selection acts again. The tree itself has moved to 一号店 while the list and banner
    // still show 998.
    Tree().SelectItem(Node("一号店"));
    EXPECT_EQ(frame.m_nIgnoreSelChange, 0);
    EXPECT_EQ(Members().GetColumnCount(), 2);
    EXPECT_EQ(Caption(), "998");
}

TEST_F(MemberFrame, AddRemoveAndFindChangeOneNodeAtATime) {
    AddFour();
    CMainFrame& frame = Start();
    CLeftView& tree = *frame.GetLeftView();
    // Index 4 follows from the loaded order: café, type 会员, 100, 7, and then the new node. The new
    // member also becomes the selection.
    tree.AddMember("一号店", "会员", "200");
    EXPECT_EQ(TreeLines()[4], "2:200/2");  // after the type's last member
    EXPECT_EQ(Tree().GetSelectedItem(), Node("200"));
    // Neither the café nor its type node exists for this one, so both are made first and the
    // member ends up as the tree's last line.
    tree.AddMember("三号店", "会员", "300");
    EXPECT_EQ(TreeLines().back(), "2:300/2");

    // A member with a following sibling hands the selection on to it; the last one of its
    // type to the type node, which stays.
    tree.RemoveMember("100");
    EXPECT_EQ(Tree().GetSelectedItem(), Node("7"));
    EXPECT_EQ(Pane(0), "100会员已被删除！");
    tree.RemoveMember("555");
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().GetChildItem(Node("二号店")));
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), "VIP");
    EXPECT_EQ(Tree().GetChildItem(Tree().GetSelectedItem()), nullptr);
    // A number that is not in the tree still gets the deletion text in the pane. The message
    // therefore does not prove that a node was there.
    tree.RemoveMember("no-such");
    EXPECT_EQ(Pane(0), "no-such会员已被删除！");

    // Only member nodes are found: a café's or a type's text is no member.
    for (const char* text : {"一号店", "VIP", "12345"}) {
        // One answer is queued for each search, and the driver is cleared at the end of the round,
        // so the count of one box holds for each text by itself.
        driver.AnswerMessageBox(IDOK);
        tree.FindMember(text);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << text;
        EXPECT_EQ(driver.MessageBoxes()[0].text, std::string(text) + "会员不存在！");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "会员管理");
        driver.Clear();
    }
    // Finding works through the selection, so the found member also becomes the current one, just
    // as if its node had been chosen.
    tree.FindMember("998");
    EXPECT_EQ(Tree().GetSelectedItem(), Node("998"));
    EXPECT_EQ(frame.m_strCurMemberID, "998");
}

TEST_F(MemberFrame, TheMemberListSortsByTheKeyOfItsNextFill) {
    AddFour();
    CMainFrame& frame = Start();
    // The orders are chosen so that a wrong key shows. By number 998, 100, 7 descends; compared as
    // text, "7" would come before "100". By opening the dates are 2026-03-14, 2026-03-13 and
    // 2025-01-02.
    const struct {
        UINT command;
        std::vector<std::string> order;
    } cases[] = {
        {ID_SORT_BY_POINTS, {"7", "100", "998"}},   // 20, 5, 0 points
        {ID_SORT_BY_NUMBER, {"998", "100", "7"}},   // as numbers
        {ID_SORT_BY_OPENING, {"100", "998", "7"}},  // newest first
    };
    for (const auto& c : cases) {
        const std::vector<std::string> before = FirstColumn(Members());
        ASSERT_TRUE(frame.ExecuteCommand(c.command));
        // Checks the three sort commands together, so a handler that sets the new mark without
        // taking away the old one fails here.
        for (UINT id : {ID_SORT_BY_POINTS, ID_SORT_BY_NUMBER, ID_SORT_BY_OPENING})
            EXPECT_EQ(State(id).check, id == c.command ? 1 : 0) << id;
        // The list shown keeps its order until the next fill.
        EXPECT_EQ(FirstColumn(Members()), before);
        // Goes to the other café first. From the second case on 一号店 is already selected, and
        // selecting the selected node again is no change and would fill nothing.
        Tree().SelectItem(Node("二号店"));
        Tree().SelectItem(Node("一号店"));
        EXPECT_EQ(FirstColumn(Members()), c.order) << c.command;
    }
}

TEST_F(MemberFrame, BothLayoutsShowWhatTheOwnerAllows) {
    // The certificate code 88 has no text to show, so the type comes out empty in both layouts
    // while the certificate number is still shown.
    Add({.id = "100", .name = "", .certificateType = "88", .remark = "老客", .points = 12});
    Add({.id = "T1", .type = "包时间会员", .points = std::nullopt});
    Add({.id = "T2", .type = "包时间会员", .validUntil = "46388"});
    for (int key : {1, 0}) {
        SCOPED_TRACE(key);
        // The setting is written while no program runs on it, and the old frame and the holder's
        // connections are closed before Start() makes new ones. Thus each round sees its own value
        // from the start.
        SetCheckMemberKey(key);
        app.reset();
        theHolder.Close();
        CMainFrame& frame = Start();
        // The other two members have a type of their own, so this first 会员 node holds member 100
        // alone.
        Tree().SelectItem(Node("会员"));
        // The mask is six asterisks for a password of three characters, so it does not give away
        // the length.
        const std::string shown = key != 0 ? "pw1" : "******";
        ASSERT_EQ(Members().GetItemCount(), 1);
        const std::vector<std::string> row = {
            "100",  "会员", "2026/03/14 09:30",   "一号店",   "￥123.45", shown,
            "",     "",     "110101199001011234", "星海公司", "中国",     "常客",
            "老客", "12"};
        for (int c = 0; c < 14; ++c) EXPECT_EQ(Members().GetItemText(0, c), row[c]) << c;

        // Called directly, without a tree selection, to show that the one-member layout needs
        // nothing but the number. Its 14 rows carry the same values as the 14 columns above, under
        // their labels.
        frame.GetMembersView()->ShowMember("100");
        EXPECT_EQ(Record(), (std::vector<std::string>{
                                "会员编号=100", "会员类型=会员", "开户时间=2026/03/14 09:30",
                                "开户网吧=一号店", "金额=￥123.45", "口令=" + shown, "姓名=",
                                "证件类型=", "证件编号=110101199001011234", "单位名称=星海公司",
                                "国家名=中国", "详细描述=常客", "备注=老客", "积点：=12"}));
    }
    // A time-package member gets the validity row; without its row 0 points and the zero date.
    CMainFrame& frame = Frame();
    // The fifteenth row appears for the time-package type. T1 has no stored points or end date, so
    // it shows 0 and day zero of the date format, 1899/12/30.
    frame.GetMembersView()->ShowMember("T1");
    ASSERT_EQ(Members().GetItemCount(), 15);
    EXPECT_EQ(Record()[13], "积点：=0");
    EXPECT_EQ(Record()[14], "有效日期=1899/12/30");
    // 46388 is 293 days after 46095, the default's 2026-03-14, and so 2027-01-01.
    frame.GetMembersView()->ShowMember("T2");
    EXPECT_EQ(Record()[14], "有效日期=2027/01/01");
    // A number not found once leaves the layout empty and the current member as it was.
    frame.GetMembersView()->ShowMember("nobody");
    EXPECT_EQ(Members().GetColumnCount(), 2);
    EXPECT_EQ(Members().GetItemCount(), 0);
    EXPECT_EQ(frame.m_strCurMemberID, "T2");
}

TEST_F(MemberFrame, TheHistoryIsNewestFirstAndOnlyAClickChangesIt) {
    AddFour();
    // Kinds 1 and 2 have a text, kind 12 has none and shows an empty cell. The amounts are in
    // ten-thousandths, so 500000 reads ￥50.00, and a NULL amount reads ￥0.00.
    AddHistory("7", "46093.77777777778", 2, "500000", 41);  // 2026-03-12 18:40
    AddHistory("7", "46095.395833333336", 12, "NULL", 42);  // 2026-03-14 09:30
    AddHistory("100", "46094.42013888889", 1, "1000000", 40);
    CMainFrame& frame = Start();
    Tree().SelectItem(Node("一号店"));
    // Filling the list makes its first member current and loads that member's history. The rows
    // were added oldest first, so the order seen here comes from the program and not from the
    // table.
    ASSERT_EQ(History().GetItemCount(), 2);  // the first member's, 7
    EXPECT_EQ(History().GetItemText(0, 0), "2026/03/14 09:30");
    EXPECT_EQ(History().GetItemText(0, 1), "");
    EXPECT_EQ(History().GetItemText(0, 2), "￥0.00");
    EXPECT_EQ(History().GetItemText(0, 3), "42");
    EXPECT_EQ(History().GetItemText(1, 1), "增加储值金");
    EXPECT_EQ(History().GetItemText(1, 2), "￥50.00");

    // The keyboard moves the selection only; a click shows the member's history.
    CListCtrl& list = Members();
    // Focus and a selected first row are needed for the key: Down then moves to the second row,
    // member 100. The current member staying 7 shows that a moved selection alone loads nothing.
    list.setFocus();
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    Pump();
    EXPECT_EQ(frame.m_strCurMemberID, "7");
    // The row's rectangle is in viewport coordinates, which is also where the click goes. Row 1 is
    // 100, since the list reads 7, 100, 998.
    const QRect second = list.visualItemRect(list.topLevelItem(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, second.center().y()));
    Pump();
    EXPECT_EQ(frame.m_strCurMemberID, "100");
    EXPECT_EQ(Caption(), "100");
    ASSERT_EQ(History().GetItemCount(), 1);
    EXPECT_EQ(History().GetItemText(0, 1), "开户");

    // An empty list clears the history and the current member.
    frame.GetMembersView()->FillMembers(
        CreateForCall<Ibus_MemberMPtr>(CLSID_bus_MemberM)
            .ListByQuery("", "无此类型", "", "", "", "", "", "", theHolder.m_pConnMember.get()));
    EXPECT_EQ(History().GetItemCount(), 0);
    EXPECT_EQ(frame.m_strCurMemberID, "");
    EXPECT_EQ(Pane(1), "当前会员：");

    // In the one-member layout a click changes nothing.
    Tree().SelectItem(Node("7"));
    // Row 3 is the café's line of the record. It holds no member number, and a click handled as in
    // the list layout would take its text for one.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      QPoint(20, list.visualItemRect(list.topLevelItem(3)).center().y()));
    Pump();
    EXPECT_EQ(frame.m_strCurMemberID, "7");

    // Its content column follows the pane's width.
    for (int width : {900, 700}) {
        // The content column gets what the first column leaves, less 15 pixels. Pump must run
        // before the width is read so that the resize has been handled.
        list.resize(width, list.height());
        Pump();
        EXPECT_EQ(list.columnWidth(1), width - list.columnWidth(0) - 15);
    }
    // In a pane this narrow the column is held at 50 pixels, its smallest width.
    list.resize(100, list.height());
    Pump();
    EXPECT_EQ(list.columnWidth(1), 50);
}

TEST_F(MemberFrame, CommandStatesDeleteAndTheMenus) {
    AddFour();
    Add({.id = "T1", .type = "包时间会员"});
    CMainFrame& frame = Start();
    // Nobody chosen: no validity to extend, money may be added (and is refused later).
    EXPECT_FALSE(State(ID_MEMBER_VALIDITY).enabled);
    EXPECT_TRUE(State(ID_MEMBER_ADD_MONEY).enabled);
    // The two commands exclude each other by type: a time-package member has a validity to extend
    // and takes no money, while the others take money and have no validity.
    Tree().SelectItem(Node("T1"));
    EXPECT_TRUE(State(ID_MEMBER_VALIDITY).enabled);
    EXPECT_FALSE(State(ID_MEMBER_ADD_MONEY).enabled);
    EXPECT_EQ(State(ID_SORT_BY_POINTS).check, 1);

    // Delete: asked, the row gone, the node gone, the count one lower without a reload.
    frame.m_strCurMemberID.clear();
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_DELETE);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "请选择删除的会员！");
    driver.Clear();
    Tree().SelectItem(Node("100"));
    // The same command is run twice with different answers. After No the five rows are still
    // there; after Yes there are four. The boxes add up to two because the driver is not cleared
    // in between.
    driver.AnswerMessageBox(IDNO);
    frame.ExecuteCommand(ID_MEMBER_DELETE);
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 5);
    driver.AnswerMessageBox(IDYES);
    frame.ExecuteCommand(ID_MEMBER_DELETE);
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[1].text, "真的删除100会员吗？");
    EXPECT_EQ(driver.MessageBoxes()[1].caption, "警告");
    EXPECT_EQ(driver.MessageBoxes()[1].icon, ui::MessageIcon::Exclamation);
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_Member"), 4);
    EXPECT_EQ(Node("100"), nullptr);
    EXPECT_EQ(Pane(2), "会员记录数量：4");
    driver.Clear();

    // A right click on a café selects it and shows no menu; on a member the member menu.
    CTreeCtrl& tree = Tree();
    auto onItem = [&](HTREEITEM item) {
        // The tree gives the row's rectangle relative to its viewport, while a context menu's
        // place is in screen coordinates, hence the mapping. Ten pixels in from the left edge and
        // half-way down hits the node itself.
        const QRect r = tree.visualItemRect(item);
        return tree.viewport()->mapToGlobal(QPoint(r.left() + 10, r.center().y()));
    };
    const QPoint cafe = onItem(Node("二号店"));
    // No menu answer is queued here, as none may open. The selection has still moved, and the
    // banner with it, as after a left click.
    frame.OnContextMenu(frame.GetLeftView(), cafe);
    EXPECT_EQ(tree.GetSelectedItem(), Node("二号店"));
    EXPECT_TRUE(driver.PopupMenus().empty());
    EXPECT_EQ(Caption(), "二号店");
    const QPoint member = onItem(Node("998"));
    // 0 closes the menu without a command, so the test can look at its items and nothing else
    // runs.
    driver.AnswerPopupMenu(0);
    frame.OnContextMenu(frame.GetLeftView(), member);
    ASSERT_EQ(driver.PopupMenus().size(), 1u);
    std::vector<UINT> items;
    for (const auto& item : driver.PopupMenus()[0].items) items.push_back(item.id);
    EXPECT_EQ(items, (std::vector<UINT>{ID_MEMBER_ADD_MONEY, ID_MEMBER_VALIDITY, ID_MEMBER_PASSWORD,
                                        ID_MEMBER_WITHDRAW, ID_MEMBER_MODIFY, ID_MEMBER_DELETE}));

    // The manage popup: at the button's left edge, one pixel below it, from the button and its
    // arrow alike.
    CToolBar& bar = *frame.GetToolBar();
    QRect button;
    bar.GetItemRect(bar.CommandToIndex(ID_MEMBER_MANAGE), &button);
    // Computed from top and height because QRect::bottom() is the last row inside the rectangle.
    // With top 2 and height 40 the button ends at row 41, and the menu belongs at 43, which leaves
    // row 42 free.
    const QPoint place = bar.mapToGlobal(QPoint(button.left(), button.top() + button.height() + 1));
    driver.AnswerPopupMenu(0);
    ui_testing::ClickToolBarButton(bar, ID_MEMBER_MANAGE);
    driver.AnswerPopupMenu(0);
    ui_testing::ClickToolBarArrow(bar, ID_MEMBER_MANAGE);
    // Three in all: the member's context menu at index 0, then the one from the button and the one
    // from its arrow at 1 and 2.
    ASSERT_EQ(driver.PopupMenus().size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_EQ(driver.PopupMenus()[i].position, place);
        EXPECT_EQ(driver.PopupMenus()[i].items.size(), 9u);
        EXPECT_EQ(driver.PopupMenus()[i].items[3].text, "会员资料存为报表...");
    }
    EXPECT_EQ(bar.GetCount(), 12);
    EXPECT_EQ(bar.GetButtonText(7), "提取现金");
}

TEST_F(MemberFrame, TheKeysRunTheirCommandsAndTheAboutBoxNamesTheProgram) {
    AddFour();
    CMainFrame& frame = Start();
    Tree().SelectItem(Node("998"));
    QWidget* window = frame.MainWindow();
    // Keyboard focus belongs to the active window, so the test waits for activation before it
    // sends keys.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The keys as the operator presses them: to the control that has the focus.
    Tree().setFocus();
    // From here on the keys go to the tree and not to the frame's window. The commands must
    // therefore be found from the focused control.
    window = &Tree();
    // Each key opens something modal, so its answer is queued just before it. No and Cancel keep
    // the data as it is while still proving that the command ran.
    driver.AnswerMessageBox(IDNO);
    QTest::keyClick(window, Qt::Key_Delete);
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDCANCEL); });
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    std::string caption, text;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        caption = script.Dialog().Dialog()->windowTitle().toStdString();
        // Joins the text of the box's labels. The comparison below is exact, so a further label
        // with text would fail it too.
        for (QLabel* label : script.Dialog().Dialog()->findChildren<QLabel*>())
            text += label->text().toStdString();
        script.Click(IDOK);
    });
    frame.ExecuteCommand(kAboutCommand);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "真的删除998会员吗？");
    // Three of the four dialogs are scripted in this test. The password one had already been
    // opened and answered before them, during the start.
    EXPECT_EQ(driver.Dialogs().size(), 4u);  // the password, find, query and About
    EXPECT_EQ(caption, "关于 Member");
    EXPECT_EQ(text, "Member 1.0 版");
}

TEST_F(MemberFrame, FindQueryAndPasswordDialogs) {
    AddFour();
    Add({.id = "P1", .money = "20000", .certificateType = "94"});
    CMainFrame& frame = Start();
    // Find: two digits refused, three accepted.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        EXPECT_EQ(script.Dialog().Dialog()->windowTitle().toStdString(), "查找用户");
        // Two digits bring up the message box and leave the dialog open, so the same dialog can be
        // corrected. The box's answer was queued before the dialog opened.
        script.Type(IDC_FIND_USER_ID, "99");
        script.Click(IDOK);
        EXPECT_TRUE(script.IsOpen());
        // Ten digits are typed and nine stay, which is the field's limit. Retype replaces the
        // refused text instead of adding to it.
        script.Retype(IDC_FIND_USER_ID, "1234567890");
        EXPECT_EQ(script.Text(IDC_FIND_USER_ID), "123456789");
        script.Retype(IDC_FIND_USER_ID, "998");
        EXPECT_TRUE(
            ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/member-146.png"));
        script.Click(IDOK);
    });
    frame.ExecuteCommand(ID_MEMBER_FIND);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "无效会员编号！");
    EXPECT_EQ(Tree().GetSelectedItem(), Node("998"));
    driver.Clear();

    // Query: all; a typed pub not in the list; a certificate by its code.
    const struct {
        const char* what;
        std::function<void(ui_testing::DialogScript&)> conditions;
        std::vector<std::string> found;
        const char* total;
    } cases[] = {
        {"all", [](ui_testing::DialogScript&) {}, {"100", "555", "7", "998", "P1"}, "￥372.35"},
        {"a typed pub",
         [](ui_testing::DialogScript& s) {
             // The combo box is editable, and this café is not one of its entries, so the text is
             // set in its edit field and not selected by index.
             auto* pub = static_cast<QComboBox*>(s.Control(IDC_QUERY_PUB));
             pub->setEditText("二号店");
         },
         {"555"},
         "￥0.00"},
        {"护照",
         [](ui_testing::DialogScript& s) { s.SelectIndex(IDC_QUERY_CERT_TYPE, 7); },
         {"P1"},
         "￥2.00"},
    };
    // Captured by reference, so the first case saves the picture and later ones skip it. If saving
    // fails, the next case tries again, and the check after the loop catches a complete failure.
    bool shot = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.OnNextDialog([&](ui_testing::DialogScript& script) {
            // The list of types starts with the entry for no restriction and ends with the
            // time-package type, although no member here has that type.
            auto* types = static_cast<QComboBox*>(script.Control(IDC_QUERY_TYPE));
            EXPECT_EQ(types->itemText(0).toStdString(), "全部");
            EXPECT_EQ(types->itemText(types->count() - 1).toStdString(), "包时间会员");
            c.conditions(script);
            if (!shot) {
                shot =
                    ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/member-152.png");
            }
            script.Click(IDOK);
        });
        frame.ExecuteCommand(ID_MEMBER_QUERY);
        std::vector<std::string> found = FirstColumn(Members());
        // Compares which members were found and leaves their order aside. The sort is by text,
        // which puts 555 before 7 and P1 last.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.found);
        // The total follows the query's result: 3 × 123.45 + 0 + 2.00 = 372.35 for all five, and
        // ￥2.00 for P1 alone.
        EXPECT_EQ(Pane(3), std::string("会员储值金总额：") + c.total);
    }
    EXPECT_TRUE(shot);

    // The new password, masked, stored and shown. (998 is still the tree's selection: the
    // query's first member is current until another node is chosen.)
    EXPECT_EQ(frame.m_strCurMemberID, "P1");
    // 998 is still selected from the search, so choosing it again would change nothing. The detour
    // through the café makes the selection act and puts 998 back as current in place of P1.
    Tree().SelectItem(Node("一号店"));
    Tree().SelectItem(Node("998"));
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        EXPECT_EQ(
            static_cast<QGroupBox*>(script.Control(IDC_PASSWORD_GROUP))->title().toStdString(),
            "会员 998");
        EXPECT_EQ(static_cast<QLineEdit*>(script.Control(IDC_NEW_PASSWORD))->echoMode(),
                  QLineEdit::Password);
        // Twelve characters are typed and ten stay. The database must hold this cut text, the same
        // one the field showed.
        script.Type(IDC_NEW_PASSWORD, "new-pass-123");
        EXPECT_EQ(script.Text(IDC_NEW_PASSWORD), "new-pass-1");
        EXPECT_TRUE(
            ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/member-148.png"));
        script.Click(IDOK);
    });
    frame.ExecuteCommand(ID_MEMBER_PASSWORD);
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT Pswd FROM MemTab_Member WHERE MemberID='998'"),
              (std::vector<std::vector<std::string>>{{"new-pass-1"}}));
    // The record shows the new password without a new selection, so the command itself refreshes
    // the layout.
    EXPECT_EQ(Record()[5], "口令=new-pass-1");
}

// The report pages against their golden files.
class MemberReports : public MemberFrame {
protected:
    // The golden files lie beside the tests' sources, not in the test's folder. A missing one
    // reads as an empty string and fails the comparison.
    static std::string Golden(const char* name) {
        return ReadFile(std::string(NESTIVA_MEMBERS_TESTS) + "/golden/" + name);
    }
    // Writes the page where the operator chose it; "" when no file came.
    std::string RunArchive(const std::string& path, bool written) {
        // The answers are queued in the order in which the command asks: first the file, then the
        // closing box. No to the question about viewing keeps the viewer shut; after a failure the
        // box just reports.
        driver.AnswerChooser(path);
        driver.AnswerMessageBox(IDNO);
        Frame().ExecuteCommand(ID_MEMBER_REPORT);
        EXPECT_EQ(driver.MessageBoxes().size(), 1u);
        // The expectation above does not stop the function, so the first box is looked at only if
        // there is one.
        if (!driver.MessageBoxes().empty()) {
            EXPECT_EQ(driver.MessageBoxes()[0].text,
                      written ? "生成报表完成，是否立即查看？"
                              : "生成报表失败，可能因为没有记录或未知错误！");
            EXPECT_EQ(driver.MessageBoxes()[0].caption, written ? "询问" : "错误");
        }
        EXPECT_EQ(driver.FileChoices().size(), 1u);
        driver.Clear();
        // Returns whatever lies at the path now, also after a failure. An old file therefore comes
        // back with its old text, which lets a test see that it was left alone.
        return std::filesystem::exists(path) ? ReadFile(path) : std::string();
    }
};

TEST_F(MemberReports, TheArchiveAndTheHistoryAsTheirGoldenBytes) {
    Add({.id = "100", .remark = "老客"});
    // The name holds characters that have a meaning in HTML, so the golden page covers their
    // escaping. T1 covers the empty fields, no points and a second café.
    Add({.id = "7",
         .type = "VIP",
         .name = "A&B <i>\"",
         .certificateType = "88",
         .company = "",
         .detail = "",
         .points = 3});
    Add({.id = "T1",
         .type = "包时间会员",
         .pub = "二号店",
         .money = "0",
         .name = "",
         .certificateType = "",
         .certificateID = "",
         .country = "",
         .remark = "",
         .points = std::nullopt});
    AddHistory("100", "46095.395833333336", 1, "1000000", 1773451800);
    AddHistory("100", "46093.77777777778", 12, "NULL", 41, "二号店");
    Start();
    const std::string archive = OutputFolder() + "/member_archive.htm";
    const std::string page = RunArchive(archive, true);
    EXPECT_EQ(page, Golden("member_archive.htm"));
    // The page was read in binary mode, so a carriage return would be found here. Its lines end in
    // a line feed alone.
    EXPECT_EQ(page.find('\r'), std::string::npos);

    auto history = CreateForCall<Ibus_MemberHistoryMPtr>(CLSID_bus_MemberHistoryM)
                       .ListByMemberID("100", theHolder.m_pConnMember.get());
    // Takes the currency and the connection from the holder, which is why Start() has to come
    // first even though no window is used for this page.
    CHtmlReport writer(theHolder.m_pCurrency, theHolder.m_pConnMember.get(), folder.Path());
    const std::string historyPath = OutputFolder() + "/member_history.htm";
    // The 1 means that the page was written. It is no row count, since member 100 has two history
    // rows.
    ASSERT_EQ(writer.WriteMemberHistory(history.get(), historyPath), 1);
    EXPECT_EQ(ReadFile(historyPath), Golden("member_history.htm"));
}

TEST_F(MemberReports, AnEmptyTableGivesTheFailureAndKeepsAnExistingFile) {
    Start();
    const std::string fresh = folder.PathOf("BackUp/全体会员资料.htm");
    EXPECT_EQ(RunArchive(fresh, false), "");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    std::filesystem::create_directories(folder.PathOf("BackUp"));
    const std::string kept = folder.PathOf("BackUp/old.htm");
    // The operator may choose a file that exists. With no member to report, the writer must find
    // that out before it truncates the file, or the old page would be lost.
    folder.Put("BackUp/old.htm", "old page");
    EXPECT_EQ(RunArchive(kept, false), "old page");
}

TEST_F(MemberReports, EachPageRendersInTheBrowserEngine) {
    // Renders the stored golden pages, so this test needs no database rows. The name must appear
    // as A&B <i>" on the page, which fails if its characters are taken for markup. ￥100.00 is the
    // 1000000 units of the first history row.
    const struct {
        const char* golden;
        const char* title;
        std::vector<std::string> texts;
    } pages[] = {
        {"member_archive.htm", "会员档案", {"A&B <i>\"", "星海公司", "******", "包时间会员"}},
        {"member_history.htm", "会员历史记录", {"开户", "￥100.00", "二号店"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.golden);
        const std::string path = std::string(NESTIVA_MEMBERS_TESTS) + "/golden/" + p.golden;
        const ShownPage shown = ShowPage(driver, path);
        EXPECT_EQ(shown.title, p.title);
        for (const std::string& t : p.texts) EXPECT_NE(shown.text.find(t), std::string::npos) << t;
    }
}

TEST_F(MemberFrame, TheMainWindowAsTheOperatorSeesIt) {
    AddFour();
    AddHistory("7", "46093.77777777778", 2, "500000", 41);
    AddHistory("7", "46095.395833333336", 1, "1000000", 42);
    CMainFrame& frame = Start();
    Tree().SelectItem(Node("一号店"));
    EXPECT_EQ(frame.GetReBar()->GetBandCount(), 2u);
    // Lets pending layout and painting finish, so the picture shows the filled lists.
    Pump();
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), OutputFolder() + "/member-main.png"));
}

// The program beside the real server on the same folder: it books into the server's open duty,
// lists and finds.
class MemberBesideCorvala : public MemberFrame {
protected:
    // Constructed with the fixture but not running until the test calls Start(). As a member of
    // the derived class it is destroyed before the base part that holds the folder.
    process_testing::CorvalaProcess corvala{folder, process_testing::LoopbackAddress(1), {}};
};

TEST_F(MemberBesideCorvala, StartsListsAndFinds) {
    AddFour();
    // The server comes first because it opens the duty that the program then books into.
    ASSERT_TRUE(corvala.Start());
    CMainFrame& frame = Start();
    // Two café nodes, three type nodes and four members make nine lines.
    EXPECT_EQ(TreeLines().size(), 9u);
    // The one duty on file, which the server opened at its start.
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_Duty"), 1);
    // The query needs no condition because the count above is 1. A duty opened by the program
    // itself would have made it 2.
    const long long open = folder.Number("Business.mdb", "SELECT DutyID FROM BusTab_Duty");
    EXPECT_EQ(theHolder.m_pCurDuty.GetDutyID(), open);
    driver.OnNextDialog([](ui_testing::DialogScript& script) {
        script.Type(IDC_FIND_USER_ID, "555");
        script.Click(IDOK);
    });
    frame.ExecuteCommand(ID_MEMBER_FIND);
    EXPECT_EQ(frame.m_strCurMemberID, "555");
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(corvala.Running());
}

}  // namespace
