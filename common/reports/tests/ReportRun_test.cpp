// The caller's run of a report, through the scripted driver: the chooser, the wait cursor, the
// outcome box and the viewer.
#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common_reports/ReportRun.h"
#include "shell/recording_shell.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

// The driver of the base class answers the dialogs and the recorder takes the place of the shell,
// so a whole run goes through without a person or a real viewer. Answers are queued before the
// run, since a modal box would wait for one.
class ReportRunTest : public ui_testing::UiTest {
protected:
    // Has to be declared before scopedShell: members are initialised in the order of declaration,
    // and the scope is built from this pointer.
    std::shared_ptr<shell::RecordingShell> recorder = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{recorder};
    int writes = 0;
    bool waitCursorWhileWriting = false;

    // The returned function keeps this and the written pointer, so the fixture and the caller's
    // string must outlive the run.
    std::function<SHORT(const std::string&)> Writer(SHORT result, std::string* written = nullptr) {
        return [this, result, written](const std::string& path) {
            ++writes;
            if (written) *written = path;
            // Looked up during the write because the run has taken the cursor off again by the
            // time it returns. Qt gives null when no override is set.
            const QCursor* cursor = QApplication::overrideCursor();
            waitCursorWhileWriting = cursor && cursor->shape() == Qt::WaitCursor;
            return result;
        };
    }
};

TEST_F(ReportRunTest, TheChooserStartsInBackUpWithTheProposedName) {
    // No value stands for a cancelled chooser. The run then returns 0 although this writer would
    // have returned 1.
    driver.AnswerChooser(std::nullopt);
    const reports::ReportRun run{"/srv/cafe", "一号店_2004年05月", reports::kErrorCaption};
    EXPECT_EQ(reports::RunReport(nullptr, run, Writer(1)), 0);
    // Fatal, because the next line takes the first element.
    ASSERT_EQ(driver.FileChoices().size(), 1u);
    const ui::FileChoiceRequest& choice = driver.FileChoices()[0];
    EXPECT_FALSE(choice.open);
    EXPECT_EQ(choice.initialFolder, "/srv/cafe/BackUp");
    EXPECT_EQ(choice.fileName, "一号店_2004年05月");
    EXPECT_EQ(choice.defaultExtension, "htm");
    EXPECT_EQ(choice.filter, "Nestiva报表文件(*.htm)|*.htm|");
    EXPECT_TRUE(choice.promptOverwrite);
    EXPECT_FALSE(choice.mustExist);
    EXPECT_FALSE(choice.multiple);
    // Cancelled: nothing written, nothing said.
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(driver.MessageBoxes().empty());

    // The driver is not cleared in between, so this second choice is found at index 1.
    driver.AnswerChooser(std::nullopt);
    reports::RunReport(nullptr, {"/srv/cafe", "", reports::kFailedCaption}, Writer(1));
    EXPECT_EQ(driver.FileChoices()[1].fileName, "");
}

TEST_F(ReportRunTest, AFailedPageIsToldUnderTheCallersCaptionWithoutTheWaitCursor) {
    for (const char* caption : {reports::kFailedCaption, reports::kErrorCaption}) {
        // Drops the box of the round before; otherwise the count of 1 below would fail for the
        // second caption.
        driver.Clear();
        driver.AnswerChooser("/srv/cafe/BackUp/r.htm");
        driver.AnswerMessageBox(IDOK);
        std::string path;
        EXPECT_EQ(reports::RunReport(nullptr, {"/srv/cafe", "", caption}, Writer(0, &path)), 0);
        EXPECT_EQ(path, "/srv/cafe/BackUp/r.htm");
        EXPECT_TRUE(waitCursorWhileWriting);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表失败，可能因为没有记录或未知错误！");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, caption);
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    }
    // Checked after both rounds: a page that failed is not handed to the viewer.
    EXPECT_TRUE(recorder->Requests().empty());
}

// The exception has to reach the caller, and the cursor has to come off on the way out. Override
// cursors belong to the whole application, so one left behind would stay on for later tests.
TEST_F(ReportRunTest, AnErrorOutOfTheWriterStillEndsTheWaitCursor) {
    driver.AnswerChooser("/srv/cafe/BackUp/r.htm");
    EXPECT_THROW(
        reports::RunReport(nullptr, {"/srv/cafe", "", reports::kFailedCaption},
                           [](const std::string&) -> SHORT { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReportRunTest, YesOpensTheWrittenPageAndNoDoesNot) {
    struct Case {
        int answer;
        std::size_t opened;
    } cases[] = {{IDYES, 1}, {IDNO, 0}};
    for (const auto& c : cases) {
        driver.Clear();
        driver.AnswerChooser("/srv/cafe/BackUp/当班.htm");
        driver.AnswerMessageBox(c.answer);
        // Clearing the driver does not empty the recorder, so requests are counted from here: the
        // first case goes from 0 to 1, the second stays at 1, a difference of 0.
        const std::size_t before = recorder->Requests().size();
        EXPECT_EQ(
            reports::RunReport(nullptr, {"/srv/cafe", "", reports::kFailedCaption}, Writer(1)), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "生成报表完成，是否立即查看？");
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "询问");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Question);
        // The low four bits of a message box style select the buttons and the icon lies above
        // them, so 0x24 masked with 0xF leaves 4, which is MB_YESNO.
        EXPECT_EQ(driver.MessageBoxes()[0].style & 0xF, static_cast<UINT>(MB_YESNO));
        const auto requests = recorder->Requests();
        // Fatal, because back() on an empty list is undefined.
        ASSERT_EQ(requests.size() - before, c.opened);
        if (c.opened) {
            EXPECT_EQ(requests.back().operation, "open");
            EXPECT_EQ(requests.back().file, "/srv/cafe/BackUp/当班.htm");
        }
    }
}

}  // namespace
