// The security page in a bare sheet, offscreen: the tree from the record, switching by click
// and by arrow keys, the automatic log-on dialog, restore-defaults and the commit.
#include <gtest/gtest.h>
#include <QTest>
#include <QTreeWidget>

#include "ClientFolder.h"
#include "policy/SecurityPage.h"
#include "system/recording_system.h"
#include "ui/property_sheet.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

class SecurityPageTest : public ui_testing::UiTest {
protected:
    std::string Cfg() const { return folder_.Path("nestiva.cfg"); }

    int Run(CSecurityPage& page, std::function<void(DialogScript&)> script) {
        CPropertySheet sheet("系统设置");
        sheet.AddPage(&page);
        driver.OnNextDialog(std::move(script));
        return static_cast<int>(sheet.DoModal());
    }

    static HTREEITEM Find(CTreeCtrl& tree, DWORD id) {
        for (HTREEITEM group = tree.GetRootItem(); group; group = tree.GetNextSiblingItem(group))
            for (HTREEITEM item = tree.GetChildItem(group); item;
                 item = tree.GetNextSiblingItem(item))
                if (tree.GetItemData(item) == id) return item;
        return nullptr;
    }
    static void Click(CTreeCtrl& tree, HTREEITEM item) {
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }

    ClientFolder folder_;
    pcsystem::ScopedRecordingSystem pc_;
    CSecurityPolicy policy_;
};

TEST_F(SecurityPageTest, TheTreeSwitchesByClickAndKeysAndCommits) {
    policy_.Load(Cfg());  // the record's defaults
    int autoLogon = 0;
    CSecurityPage page(policy_, Cfg(), true, [&] { ++autoLogon; });
    std::vector<std::string> groups;
    std::size_t options = 0;
    bool firstCollapsed = false, othersExpanded = false;
    Run(page, [&](DialogScript& script) {
        CTreeCtrl& tree = page.Tree();
        for (HTREEITEM group = tree.GetRootItem(); group; group = tree.GetNextSiblingItem(group)) {
            groups.push_back(tree.GetItemText(group));
            for (HTREEITEM item = tree.GetChildItem(group); item;
                 item = tree.GetNextSiblingItem(item))
                ++options;
        }
        HTREEITEM first = tree.GetRootItem();
        firstCollapsed = !first->isExpanded();
        othersExpanded = tree.GetNextSiblingItem(first)->isExpanded() &&
                         tree.GetNextSiblingItem(tree.GetNextSiblingItem(first))->isExpanded();
        // 61223 is on in the record's defaults; 9x-only items are not shown.
        EXPECT_EQ(tree.GetItemImage(Find(tree, 61223)), 1);
        EXPECT_EQ(Find(tree, 61224), nullptr);
        EXPECT_EQ(Find(tree, 61241), nullptr);

        HTREEITEM registryTools = Find(tree, 61232);  // on
        Click(tree, registryTools);
        EXPECT_EQ(tree.GetItemImage(registryTools), 0);
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetParentItem(registryTools));
        Click(tree, registryTools);  // the same item again switches it back
        EXPECT_EQ(tree.GetItemImage(registryTools), 1);
        // From the group the down arrow reaches the first option: switched like a click.
        script.PressKey(IDC_POLICY_TREE, Qt::Key_Down);
        EXPECT_EQ(tree.GetItemImage(registryTools), 0);
        // A group is not switched.
        HTREEITEM group = tree.GetParentItem(registryTools);
        Click(tree, tree.GetRootItem());
        EXPECT_EQ(tree.GetItemImage(group), 4);
        // The automatic log-on: the dialog only when switched on.
        HTREEITEM logon = Find(tree, 61237);
        Click(tree, logon);
        Click(tree, logon);
        EXPECT_EQ(autoLogon, 1);
        Click(tree, Find(tree, 61231));  // downloads blocked
        script.Click(IDOK);
    });
    EXPECT_EQ(groups, (std::vector<std::string>{"界面限制选项", "浏览器限制选项", "其他限制选项"}));
    EXPECT_EQ(options, 28u);  // 33 less the five 9x-only ones
    EXPECT_TRUE(firstCollapsed);
    EXPECT_TRUE(othersExpanded);
    CSecurityPolicy saved;
    saved.Load(Cfg());
    EXPECT_EQ(saved.m_ShellOption.Option[0], 0x2856u);  // 0x1000 (9x only) is gone
    EXPECT_EQ(saved.m_ShellOption.Option[1], 0x4Eu);
    EXPECT_EQ(saved.m_ShellOption.Option[2], 0x405Eu);  // registry tools off, 9x bits gone
    EXPECT_FALSE(saved.NeedReEnable(Cfg()));
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER,
                                  "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                                  "DisableRegistryTools", 7),
              7u);
    EXPECT_EQ(pc_->Requests().back(), "AutoStart 1");
}

TEST_F(SecurityPageTest, RestoreDefaultsThenOkCommitsTheDefaultColumn) {
    policy_.m_ShellOption = ShellOption{{0, 0, 0, 0}};
    CSecurityPage page(policy_, Cfg());
    bool modified = true;
    Run(page, [&](DialogScript& script) {
        script.Click(IDC_RESTORE_DEFAULTS);
        modified = page.IsModified();
        script.Click(IDOK);
    });
    EXPECT_FALSE(modified);
    CSecurityPolicy saved;
    saved.Load(Cfg());
    // The defaults column: the record's defaults less 61223, without the 9x-only bits.
    EXPECT_EQ(saved.m_ShellOption.Option[0], 0x2056u);
    EXPECT_EQ(saved.m_ShellOption.Option[1], 0x0Eu);
    EXPECT_EQ(saved.m_ShellOption.Option[2], 0x405Fu);
}

}  // namespace
