// The event loop's boundary (an escaped error shown once, the loop going on), the start-up's
// guard, and the unattended driver of runs without an operator.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base_testing/scratch_folder.h"
#include "com/library_object_error.h"
#include "sample_dialog.h"
#include "ui/file_dialog.h"
#include "ui/top_level_errors.h"
#include "ui/unattended_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using TopLevelErrors = ui_testing::UiTest;

TEST_F(TopLevelErrors, AnErrorThatEscapesAHandlerIsShownOnceAndTheLoopGoesOn) {
    driver.AnswerMessageBox(IDOK);
    bool ranAfter = false;
    QTimer::singleShot(0, [] { com::RaiseError(E_POINTER); });
    QTimer::singleShot(10, [&] { ranAfter = true; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ranAfter && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents();
    EXPECT_TRUE(ranAfter);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(EscapedErrors(), 1);
}

TEST_F(TopLevelErrors, StartUpEndsInOrderNamingWhatCouldNotBeMade) {
    struct Case {
        std::function<int()> body;
        const char* text;
    };
    const Case cases[] = {
        {[]() -> int { throw com::LibraryObjectError(REGDB_E_CLASSNOTREG, "Sample", "obj_Item"); },
         "无法创建 Sample 库的 obj_Item 对象，会员管理不能启动。请重新安装服务版！"},
        {[]() -> int { com::RaiseError(E_FAIL); }, "会员管理启动失败："},
    };
    for (const Case& c : cases) {
        driver.AnswerMessageBox(IDOK);
        EXPECT_EQ(ui::RunGuarded("会员管理", c.body), 1);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text.rfind(c.text, 0), 0u)
            << driver.MessageBoxes()[0].text;
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
        driver.Clear();
    }
    EXPECT_EQ(ui::RunGuarded("会员管理", [] { return 7; }), 7);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST(UnattendedDriver, LogsEveryBoxAnsweringItsFirstButtonAndCancelsDialogsAndChoosers) {
    const base_testing::ScratchFolder folder("unattended");
    const std::string log = folder.PathOf("messages.log");
    ::unsetenv("NESTIVA_MESSAGE_LOG");
    EXPECT_FALSE(ui::InstallUnattendedDriverFromEnvironment());
    ::setenv("NESTIVA_MESSAGE_LOG", log.c_str(), 1);
    ASSERT_TRUE(ui::InstallUnattendedDriverFromEnvironment());
    ::unsetenv("NESTIVA_MESSAGE_LOG");

    ui::MessageBoxRequest box;
    box.caption = "询问";
    box.text = "要删除吗？";
    box.style = MB_YESNO | MB_ICONQUESTION;
    EXPECT_EQ(ui::ModalDriver::Current().ShowMessageBox(box), IDYES);
    box.caption = "错误";
    box.text = "失败";
    box.style = MB_RETRYCANCEL;
    EXPECT_EQ(ui::ModalDriver::Current().ShowMessageBox(box), IDRETRY);
    CSampleDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CFileDialog chooser(TRUE);
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    ui::ModalDriver::Install(nullptr);

    std::ifstream in(log);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_EQ(lines.str(), "询问\t要删除吗？\n错误\t失败\n");
}

}  // namespace
