// The disk page in a bare sheet, offscreen, over a drive table of the test's own: the tree
// from [Filter], the duplicate rules, a writable folder under its parent, deleting the root.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientFolder.h"
#include "policy/DiskGuard.h"
#include "policy/DiskGuardPage.h"
#include "profile/private_profile.h"
#include "system/drive_table.h"
#include "system/recording_system.h"
#include "ui/property_sheet.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

class DiskGuardPageTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        for (const char* dir : {"c/Games/Saves", "c/Games/Maps", "c/Gam", "c/Apps", "d"})
            std::filesystem::create_directories(folder_.Path(dir));
        pcsystem::SetDriveTable(pcsystem::DriveTable(
            {{'C', folder_.Path("c"), DRIVE_FIXED}, {'D', folder_.Path("d"), DRIVE_CDROM}}));
        Put("HideInclude", "D:*");
        Put("ReadInclude", "C:\\GAMES*");
        Put("ReadExclude", "C:\\GAMES\\SAVES*");
        Put("ReadOnly", "4");
        ASSERT_TRUE(DiskGuardOpen(Cfg()));
    }
    void TearDown() override {
        DiskGuardClose();
        pcsystem::SetDriveTable(std::nullopt);
    }
    std::string Cfg() const { return folder_.Path("nestiva.cfg"); }
    void Put(const char* key, const char* value) {
        WritePrivateProfileString("Filter", key, value, Cfg().c_str());
    }
    std::string Get(const char* key) {
        return GetPrivateProfileString("Filter", key, "?", 260, Cfg().c_str());
    }
    void Run(CDiskGuardPage& page, std::function<void(DialogScript&)> script) {
        CPropertySheet sheet("系统设置");
        sheet.AddPage(&page);
        driver.OnNextDialog(std::move(script));
        sheet.DoModal();
    }
    // "text(image)" of every item, children in brackets.
    static std::string Shape(CTreeCtrl& tree, HTREEITEM item) {
        std::string text =
            tree.GetItemText(item) + "(" + std::to_string(tree.GetItemImage(item)) + ")";
        if (HTREEITEM child = tree.GetChildItem(item)) {
            text += "[";
            for (; child; child = tree.GetNextSiblingItem(child))
                text += Shape(tree, child) + (tree.GetNextSiblingItem(child) ? " " : "");
            text += "]";
        }
        return text;
    }
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const std::string& text) {
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text) return item;
        return nullptr;
    }

    ClientFolder folder_;
    pcsystem::ScopedRecordingSystem pc_;
};

TEST_F(DiskGuardPageTest, DuplicatesByPrefixAndAWritableFolderUnderItsParent) {
    CDiskGuardPage page(Cfg());
    std::string before, after;
    bool dChecked = false;
    Run(page, [&](DialogScript& script) {
        CTreeCtrl& tree = page.Tree();
        before = Shape(tree, page.Root());
        dChecked = page.Drives().GetItemCount() == 2 && page.Drives().GetCheck(1);
        // A prefix either way is a duplicate, also when it is no parent folder.
        for (int i = 0; i < 3; ++i) driver.AnswerMessageBox(IDOK);
        driver.AnswerChooser(folder_.Path("c/Gam"));
        script.Click(IDC_ADD_READONLY);
        driver.AnswerChooser(folder_.Path("c/Games/Maps"));
        script.Click(IDC_ADD_READONLY);
        driver.AnswerChooser(folder_.Path("c/Apps"));
        script.Click(IDC_ADD_READONLY);
        // A writable folder under the selected read-only one, sorted among its children.
        tree.SelectItem(Child(tree, page.Root(), "C:\\GAMES"));
        driver.AnswerChooser(folder_.Path("c/Games/Maps"));
        script.Click(IDC_ADD_WRITABLE);
        driver.AnswerChooser(folder_.Path("c/Games"));  // the item itself
        script.Click(IDC_ADD_WRITABLE);
        after = Shape(tree, page.Root());
        script.Click(IDOK);
    });
    EXPECT_EQ(before, "我的电脑(1)[C:\\GAMES(4)[C:\\GAMES\\SAVES(5)]]");
    EXPECT_TRUE(dChecked);
    EXPECT_EQ(after,
              "我的电脑(1)[C:\\APPS(4) C:\\GAMES(4)[C:\\GAMES\\MAPS(5) C:\\GAMES\\SAVES(5)]]");
    ASSERT_EQ(driver.MessageBoxes().size(), 3u);
    for (const auto& box : driver.MessageBoxes()) {
        EXPECT_EQ(box.text, "企图插入重复的目录");
        EXPECT_EQ(box.caption, "错误");
    }
    // The chooser of a writable folder starts at the selected folder.
    ASSERT_EQ(driver.FolderChoices().size(), 5u);
    EXPECT_EQ(driver.FolderChoices()[3].rootFolder, folder_.Path("c/Games"));
    EXPECT_EQ(Get("HideInclude"), "D:*");
    EXPECT_EQ(Get("HideExclude"), "");
    EXPECT_EQ(Get("Hide"), "2");
    EXPECT_EQ(Get("ReadInclude"), "C:\\APPS*;C:\\GAMES*");
    EXPECT_EQ(Get("ReadExclude"), "C:\\GAMES\\MAPS*;C:\\GAMES\\SAVES*");
    EXPECT_EQ(Get("ReadOnly"), "4");
    // The chooser ran with the switches off, and the commit sent the new filter.
    auto requests = pc_->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "DiskGuard 0x84000018 514");
    EXPECT_EQ(pc_->LastFilter()[512], 2);  // the committed filter, switches on again

    // Opened again, the writable folders show under their parent.
    CDiskGuardPage again(Cfg());
    std::string reopened;
    Run(again, [&](DialogScript& script) {
        reopened = Shape(again.Tree(), again.Root());
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(reopened, after);
}

TEST_F(DiskGuardPageTest, DeletingTheRootEmptiesBothListsAndNoDriveHidesNothing) {
    CDiskGuardPage page(Cfg());
    bool readOnlyEnabled = false, writableEnabled = true;
    Run(page, [&](DialogScript& script) {
        page.Drives().SetCheck(1, FALSE);
        page.Tree().SelectItem(page.Root());
        script.Click(IDC_DELETE_DIR);
        readOnlyEnabled = script.IsEnabled(IDC_ADD_READONLY);
        writableEnabled = script.IsEnabled(IDC_ADD_WRITABLE);
        script.Click(IDOK);
    });
    EXPECT_TRUE(readOnlyEnabled);
    EXPECT_FALSE(writableEnabled);
    EXPECT_EQ(Get("HideInclude"), "");
    EXPECT_EQ(Get("Hide"), "0");
    EXPECT_EQ(Get("ReadInclude"), "");
    EXPECT_EQ(Get("ReadExclude"), "");
    EXPECT_EQ(Get("ReadOnly"), "");
}

TEST_F(DiskGuardPageTest, AListOverItsSlotIsCutAfterItsLastWholeEntryWithTheWarning) {
    CDiskGuardPage page(Cfg());
    Run(page, [&](DialogScript& script) {
        for (int i = 10; i < 22; ++i) {
            const std::string name = "c/Folder" + std::to_string(i);
            std::filesystem::create_directories(folder_.Path(name));
            driver.AnswerChooser(folder_.Path(name));
            script.Click(IDC_ADD_READONLY);
        }
        driver.AnswerMessageBox(IDOK);
        script.Click(IDOK);
    });
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "因目录字符数太长，超过128字节的目录将被忽略");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "警告");
    // Twelve folders of 12 bytes and GAMES: 165 bytes, cut after the last "*" in 128.
    std::string kept;
    for (int i = 10; i < 19; ++i)
        kept += (kept.empty() ? "" : ";") + ("C:\\FOLDER" + std::to_string(i)) + "*";
    EXPECT_EQ(Get("ReadInclude"), kept);
    EXPECT_EQ(Get("ReadOnly"), "4");
}

}  // namespace
