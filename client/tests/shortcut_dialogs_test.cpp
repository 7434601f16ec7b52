// The shortcut page of the settings sheet and its two dialogs, driven through their controls
// offscreen: run environments, adding and deleting shortcuts and pages, renaming a page, and the
// frame's tabs following.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientFolder.h"
#include "profile/private_profile.h"
#include "shell/shell_link.h"
#include "shortcuts/PagePropsDlg.h"
#include "shortcuts/RunEnviDlg.h"
#include "shortcuts/ShortcutBook.h"
#include "shortcuts/ShortcutSettingPage.h"
#include "system/recording_system.h"
#include "ui/list_ctrl.h"
#include "ui/modal_driver.h"
#include "ui/property_sheet.h"
#include "ui/tab_ctrl.h"
#include "ui_testing/ui_test.h"
#include "utility/SysUtility.h"

namespace fs = std::filesystem;

namespace {

using ui_testing::DialogScript;

std::vector<std::string> TabTexts(const CTabCtrl& tabs) {
    std::vector<std::string> texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        TCITEM item;
        tabs.GetItem(i, &item);
        texts.push_back(item.pszText);
    }
    return texts;
}

void Select(CListCtrl& list, const std::vector<std::string>& names) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
        bool wanted = std::find(names.begin(), names.end(), list.GetItemText(i, 0)) != names.end();
        list.SetItemState(i, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

class ShortcutDialogs : public ui_testing::UiTest {
protected:
    void SetUp() override {
        for (const char* name : {"Games", "Internet", "src"})
            fs::create_directories(folder.Path(name));
        for (const char* name : {"Red", "Blue"}) {
            shell::ShellLink link;
            link.SetPath(std::string("/opt/") + name);
            ASSERT_TRUE(link.Save(folder.Path(std::string("Games/") + name + ".lnk")));
        }
        folder.Put("src/calc.exe", "program");
        utility.SetProgramFolder(folder.folder);
        utility.m_strSettingsPath = folder.Path("nestiva.cfg");
        utility.m_SavedScreen[0] = 32;
        utility.m_nScreenProp = 1;
        ui::SetProgramTitle("Nestiva");
    }

    ClientFolder folder;
    pcsystem::ScopedRecordingSystem pc;
    CSysUtility utility;
};

TEST_F(ShortcutDialogs, TheRunEnvironmentDialogFillsItsRecordFromItsControls) {
    CRunEnviDlg fresh("Red", nullptr);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "Red的运行环境属性");
        EXPECT_FALSE(s.IsEnabled(IDC_ENVI_COMPANION));
        EXPECT_EQ(s.Text(IDC_ENVI_RESOLUTION_TEXT), "800*600");
        s.Click(IDC_ENVI_ENABLE);
        EXPECT_TRUE(s.IsEnabled(IDC_ENVI_RESOLUTION));
        s.Type(IDC_ENVI_COMPANION, "/opt/cn/cn");
        s.Slide(IDC_ENVI_RESOLUTION, 3);
        EXPECT_EQ(s.Text(IDC_ENVI_RESOLUTION_TEXT), "1024*768");
        s.SelectIndex(IDC_ENVI_COLOUR, 2);
        s.Type(IDC_ENVI_VCD, "/cd/red.vcd");
        s.Retype(IDC_ENVI_CABINET, "33");
        s.Click(IDOK);  // out of range: the notice, and the dialog stays
        EXPECT_TRUE(s.IsOpen());
        s.Retype(IDC_ENVI_CABINET, "3");
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    ASSERT_EQ(fresh.DoModal(), IDOK);
    EXPECT_EQ(fresh.m_bEnabled, 1);
    const EnviPropsRecord& r = fresh.m_Record;
    EXPECT_EQ(r.Name(), "Red");
    EXPECT_EQ(r.Companion(), "/opt/cn/cn");
    EXPECT_EQ(r.Width(), 1024);
    EXPECT_EQ(r.Height(), 768);
    EXPECT_EQ(r.ColourDepth(), 32);
    EXPECT_EQ(r.VirtualCd(), "/cd/red.vcd");
    EXPECT_EQ(r.Cabinet(), 3);
    EXPECT_EQ(r.InUse(), 1);
    EXPECT_FALSE(fresh.m_bIconChanged);

    // A record shows by its width and depth; switched off it is no environment.
    EnviPropsRecord stored;
    stored.SetWidth(1280);
    stored.SetColourDepth(8);
    CRunEnviDlg edit("Blue", &stored);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_ENVI_RESOLUTION_TEXT), "1280*1024");
        EXPECT_EQ(s.Text(IDC_ENVI_COLOUR), "256色");
        s.Click(IDC_ENVI_ENABLE);
        EXPECT_FALSE(s.IsEnabled(IDC_ENVI_ICON));
        s.Click(IDOK);
    });
    ASSERT_EQ(edit.DoModal(), IDOK);
    EXPECT_EQ(edit.m_bEnabled, 0);
}

TEST_F(ShortcutDialogs, ThePageEditsShortcutsAndPagesAndTheFramesTabsFollow) {
    CTabCtrl frameTabs;
    CShortcutBook book(folder.folder, &frameTabs);
    book.LoadAll();
    ASSERT_EQ(TabTexts(frameTabs), (std::vector<std::string>{"Internet", "Games", "src"}));
    int rebound = 0;
    CShortcutSettingPage page(utility, &book, &frameTabs, [&] { ++rebound; });
    CPropertySheet sheet("系统设置");
    sheet.AddPage(&page);
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(TabTexts(page.Tabs()), (std::vector<std::string>{"Internet", "Games", "src"}));
        page.Tabs().SetCurSel(1);
        page.Tabs().onSelChange();
        ASSERT_EQ(page.List().GetItemCount(), 2);

        // The run environment: one shortcut at a time.
        driver.AnswerMessageBox(IDOK);
        s.Click(IDC_SC_ENVIRONMENT);
        Select(page.List(), {"Red", "Blue"});
        driver.AnswerMessageBox(IDOK);
        s.Click(IDC_SC_ENVIRONMENT);
        Select(page.List(), {"Red"});
        driver.OnNextDialog([](DialogScript& d) {
            d.Click(IDC_ENVI_ENABLE);
            d.Slide(IDC_ENVI_RESOLUTION, 0);
            d.Click(IDOK);
        });
        s.Click(IDC_SC_ENVIRONMENT);

        // Adding the same program twice.
        driver.AnswerChooserFiles(std::vector<std::string>{folder.Path("src/calc.exe")});
        s.Click(IDC_SC_ADD_ANYWHERE);
        driver.AnswerChooserFiles(std::vector<std::string>{folder.Path("src/calc.exe")});
        driver.AnswerMessageBox(IDOK);
        s.Click(IDC_SC_ADD_DESKTOP);
        EXPECT_EQ(page.List().GetItemCount(), 3);

        // Deleting a shortcut, after the question.
        Select(page.List(), {"Blue"});
        driver.AnswerMessageBox(IDYES);
        s.Click(IDC_SC_DELETE);

        // A new page: an empty name and a taken one are refused.
        driver.OnNextDialog([&](DialogScript& d) {
            EXPECT_EQ(d.Dialog().GetWindowText(), "设置新页面属性");
            driver.AnswerMessageBox(IDOK);
            d.Click(IDOK);
            d.Type(IDC_PAGE_NAME, "Games");
            driver.AnswerMessageBox(IDOK);
            d.Click(IDOK);
            d.Retype(IDC_PAGE_NAME, "Tools");
            d.Click(IDOK);
        });
        s.Click(IDC_SC_ADD_PAGE);

        // Renaming it, then deleting it.
        page.Tabs().SetCurSel(3);
        driver.OnNextDialog([](DialogScript& d) {
            EXPECT_EQ(d.Text(IDC_PAGE_NAME), "Tools");
            d.Retype(IDC_PAGE_NAME, "Apps");
            d.Click(IDOK);
        });
        s.Click(IDC_SC_PAGE_PROPS);
        EXPECT_EQ(TabTexts(frameTabs),
                  (std::vector<std::string>{"Internet", "Games", "src", "Apps"}));
        driver.AnswerMessageBox(IDYES);
        s.Click(IDC_SC_DELETE_PAGE);

        s.Click(IDC_SC_SCREENPROP);
        s.Click(IDOK);
    });
    sheet.DoModal();

    const auto& boxes = driver.MessageBoxes();
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.caption + ":" + box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "提示:请先选择捷方式", "警告:一次只能修改一个快捷方式的运行环境属性！",
                         "提示:calc的快捷方式已经存在！", "警告:真的要删除选择的快捷方式吗？",
                         "Nestiva:页面名称不能为空！", "Nestiva:页名称重复，请更换其他名称！",
                         "询问:真的要删除本页吗？"}));
    EXPECT_TRUE(fs::exists(folder.Path("Games/calc.lnk")));
    EXPECT_FALSE(fs::exists(folder.Path("Games/Blue.lnk")));
    const std::string records = folder.Take("Games/EnviProps.DAT");
    ASSERT_EQ(records.size(), 1056u);
    EXPECT_EQ(records.substr(0, 4), std::string("Red\0", 4));
    EXPECT_EQ(records[520], static_cast<char>(640 & 0xFF));
    EXPECT_FALSE(fs::exists(folder.Path("Tools")));
    EXPECT_FALSE(fs::exists(folder.Path("Apps")));
    EXPECT_EQ(TabTexts(frameTabs), (std::vector<std::string>{"Internet", "Games", "src"}));
    EXPECT_EQ(GetPrivateProfileInt("ScreenProp", "ScreenProp", 9, utility.SettingsPath().c_str()),
              0);
    EXPECT_EQ(utility.m_nScreenProp, 0);
    EXPECT_EQ(rebound, 1);
}

TEST_F(ShortcutDialogs, TheLastPageCannotBeDeleted) {
    fs::remove_all(folder.Path("Games"));
    fs::remove_all(folder.Path("src"));
    CShortcutSettingPage page(utility);
    CPropertySheet sheet("系统设置");
    sheet.AddPage(&page);
    driver.OnNextDialog([&](DialogScript& s) {
        ASSERT_EQ(page.Tabs().GetItemCount(), 1);
        driver.AnswerMessageBox(IDOK);
        s.Click(IDC_SC_DELETE_PAGE);
        s.Click(IDCANCEL);
    });
    sheet.DoModal();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "最后一页不能删除！");
    EXPECT_TRUE(fs::exists(folder.Path("Internet")));
}

}  // namespace
