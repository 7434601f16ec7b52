// The small dialogs through their real controls, and the machine types of time-package members.
#include "SmallDialogs.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QMainWindow>
#include <QTreeWidget>

#include <filesystem>

#include "CLimitTmMachineList.h"
#include "CMainFrame.h"
#include "CServerContext.h"
#include "SettingsRecords.h"
#include "common_testing/InstalledFolder.h"
#include "profile/private_profile.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui_testing/ui_test.h"

namespace {

// Sets the program title that the message boxes carry as their caption.
class SmallDialogs : public ui_testing::UiTest {
protected:
    void SetUp() override { ui::SetProgramTitle("Nestiva4 服务版"); }
};

TEST_F(SmallDialogs, SendFileReportsTheMissingSourceFirstThenTheTarget) {
    CSendFileDlg dialog;
    bool focusOnSource = false, focusOnTarget = false;
    // Answers are queued before DoModal, one for each warning expected, since the call doesn't
    // return until the dialog has closed.
    driver.AnswerMessageBox(IDOK);
    driver.AnswerMessageBox(IDOK);
    // The script runs inside DoModal. The first OK finds both fields empty, the second finds the
    // target empty, and the third closes the dialog.
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Click(IDOK);
        // Read right after the refused OK, before typing moves the focus: the dialog must have put
        // it on the field that is missing.
        focusOnSource = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_SOURCE_FILE);
        script.Type(IDC_SOURCE_FILE, "\\\\machine1\\share\\file1.txt");
        script.Click(IDOK);
        focusOnTarget = script.Dialog().Dialog()->focusWidget() == script.Control(IDC_TARGET_FILE);
        script.Type(IDC_TARGET_FILE, "D:\\TempDir\\file1.txt");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Two warnings for two refused attempts: with both fields empty, just the source is reported.
    ASSERT_EQ(driver.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "必须指定源文件！");
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "Nestiva4 服务版");
    EXPECT_EQ(driver.MessageBoxes()[1].text, "必须指定目标目录！");
    EXPECT_TRUE(focusOnSource);
    EXPECT_TRUE(focusOnTarget);
    // The members hold the text of the controls once OK has been accepted.
    EXPECT_EQ(dialog.m_strSource, "\\\\machine1\\share\\file1.txt");
    EXPECT_EQ(dialog.m_strTarget, "D:\\TempDir\\file1.txt");
}

TEST_F(SmallDialogs, RunTaskNeedsAPathOfAtMost128Bytes) {
    CRunTaskDlg dialog;
    std::string kept;
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        script.Click(IDOK);
        // Two bytes over the limit. The control itself cuts the text, so the script reads back 128
        // before OK is pressed.
        script.Type(IDC_TASK_PATH, std::string(130, 'x'));
        kept = script.Text(IDC_TASK_PATH);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "必须指定执行程序路径！");
    EXPECT_EQ(kept.size(), 128u);
    EXPECT_EQ(dialog.m_strPath, std::string(128, 'x'));
}

TEST_F(SmallDialogs, AboutShowsTheVersion) {
    CAboutDlg dialog;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/about.png");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The dialog keeps a caption of its own, independent of the program title set in SetUp.
    EXPECT_EQ(dialog.GetWindowText(), "关于 Corvala");
}

// Adds a loaded context with three users logged on, so the dialog has rows to offer.
class SelectMsgUser : public SmallDialogs {
protected:
    void SetUp() override {
        SmallDialogs::SetUp();
        context.Load();
        ASSERT_EQ(context.DatabasesOpen, 1);
        auto users = InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers());
        // Starts at noon (the .5 of the date) with a prepayment of 5.00, as CY counts
        // ten-thousandths.
        users.AddNormalUser("001", "普通用户", 46000.5, 60, 1, CY{50000}, 2,
                            context.ConnControl.get());
        // Added between the two normal users, so the order of adding, 001, 900, 002, differs from
        // the order the list must show.
        users.AddStafferUser("900", "工作人员", 46000.5, context.ConnControl.get());
        users.AddNormalUser("002", "普通用户", 46000.5, 60, 1, CY{50000}, 2,
                            context.ConnControl.get());
    }
    process_testing::InstalledFolder folder;
    CServerContext context{folder.Path()};
};

TEST_F(SelectMsgUser, ListsTheLoggedOnUsersAndReturnsTheSelectedInListOrder) {
    std::vector<std::string> shown;
    driver.OnNextDialog([&](ui_testing::DialogScript& script) {
        auto* list = static_cast<CListCtrl*>(script.Control(IDC_MSG_USER_LIST));
        for (int i = 0; i < list->GetItemCount(); ++i) shown.push_back(list->GetItemText(i, 0));
        // The last row is selected before the first. The result must still follow the list: 001,
        // then 900.
        list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        script.Click(IDOK);
    });
    CSelectMsgUserDlg dialog(context);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"001", "002", "900"}));
    EXPECT_EQ(dialog.m_UserList, (std::vector<std::string>{"001", "900"}));
}

TEST_F(SelectMsgUser, OkWithoutASelectionGivesAnEmptyList) {
    // No answer is queued for a message box: OK with nothing selected closes the dialog without a
    // warning.
    driver.OnNextDialog([](ui_testing::DialogScript& script) { script.Click(IDOK); });
    CSelectMsgUserDlg dialog(context);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_UserList.empty());
}

TEST_F(SelectMsgUser, TheServerWindowShowsThatItStarted) {
    // The frame brings its own context, so the folder's databases are open twice here, once
    // through the fixture.
    CMainFrame frame(folder.Path());
    // Zero means the window was created; everything below needs the context that this call has
    // loaded.
    ASSERT_EQ(frame.OnCreate(), 0);
    // A running duty: the duty check at the start reminds of nothing.
    frame.Context().CurDuty.PutDutyName("早班");
    frame.Context().CurDuty.PutPrincipal("张三");
    frame.MainWindow()->resize(1024, 700);
    frame.MainWindow()->show();
    EXPECT_EQ(frame.Context().DatabasesOpen, 1);
    EXPECT_TRUE(ui::SaveWindowPng(frame.MainWindow(), OutputFolder() + "/corvala-main.png"));
}

class LimitTmMachineList : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number in the name keeps test programs running side by side off each other's
        // file.
        path = (std::filesystem::temp_directory_path() /
                ("corvala-limit-" + std::to_string(getpid()) + ".cfg"))
                   .string();
        // Process numbers come round again, so a file left by an earlier run may lie here.
        std::filesystem::remove(path);
        const char* names[] = {"普通机型", "包间"};
        // Count and the numbered entries belong together: 2 stands for MachineType0 and
        // MachineType1.
        WritePrivateProfileString("MachineType", "Count", "2", path.c_str());
        for (int i = 0; i < 2; ++i) {
            const auto item = MachineTypeItem{names[i], static_cast<std::int16_t>(i)}.Encode();
            WritePrivateProfileStruct("MachineType", ("MachineType" + std::to_string(i)).c_str(),
                                      item.data(), item.size(), path.c_str());
        }
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::string path;
};

TEST_F(LimitTmMachineList, WithoutTheSectionEveryMachineTypeIsAllowed) {
    // The file has machine types but no LimitTmMachine section, so Load falls back to the full
    // list of types.
    CLimitTmMachineList list(path);
    list.Load();
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"普通机型", "包间"}));
    EXPECT_EQ(list.IsAllowed("包间"), 1);
    // Even with no limit set, a name that isn't among the configured types is refused.
    EXPECT_EQ(list.IsAllowed("VIP"), 0);
}

TEST_F(LimitTmMachineList, ACountOfZeroAllowsNone) {
    // A section that is present with no items differs from a missing one: it allows nothing
    // instead of everything.
    WritePrivateProfileString("LimitTmMachine", "Count", "0", path.c_str());
    CLimitTmMachineList list(path);
    list.Load();
    EXPECT_TRUE(list.Names().empty());
    EXPECT_EQ(list.IsAllowed("普通机型"), 0);
}

TEST_F(LimitTmMachineList, AShorterListLeavesTheOldItemsBeyondItsCount) {
    CLimitTmMachineList list(path);
    // Add takes the names as they come; none of these three is a configured machine type.
    for (const char* name : {"A", "B", "C"}) list.Add(name);
    list.Save();
    list.RemoveAll();
    list.Add("包间");
    // Writes Item0 and a count of 1. Item1 and Item2 of the first save stay in the file.
    list.Save();
    EXPECT_EQ(GetPrivateProfileString("LimitTmMachine", "Item2", "", 17, path.c_str()), "C");
    CLimitTmMachineList loaded(path);
    loaded.Load();
    // Load stops at the count, so the leftover B and C don't come back.
    EXPECT_EQ(loaded.Names(), std::vector<std::string>{"包间"});
}

}  // namespace
