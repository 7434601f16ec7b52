// Codes typed into the running desk: the frame's code reader feeds its card label and the
// desk's handler, which opens and closes a staffer's account by the code.
#include <gtest/gtest.h>

#include "CMainFrame.h"
#include "CodeReaderDesk.h"
#include "CorvalaFolder.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "common_controls/LabelControl.h"
#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

class CodeReaderFrame : public ui_testing::UiTest {
protected:
    CodeReaderFrame() { ui::SetProgramTitle("Nestiva4 服务版"); }
    void Type(CMainFrame& frame, const std::string& keys) {
        for (char key : keys) frame.Context().CodeReader.InputChar(static_cast<BYTE>(key));
    }
    Ibus_UserCPtr User(CMainFrame& frame, const std::string& id) {
        auto users = InterfaceFrom<Ibus_UsersCPtr>(frame.Context().NetPub.GetUsers());
        return InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
    }

    CorvalaFolder folder;
    timekeeping::ClockGuard clock{std::time_t{1773451800}};  // 2026-03-14 09:30 +08:00
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
};

TEST_F(CodeReaderFrame, TypingAStafferCode) {
    auto frame = std::make_unique<CMainFrame>(folder.Path(), FrameServices{});
    ASSERT_EQ(frame->OnCreate(), 0);
    frame->AdoptCodeReaderHandler(MakeFrameCodeReaderDesk(*frame, nullptr));
    Type(*frame, "12999");
    EXPECT_EQ(frame->CodeReaderLabel()->GetCaption(), "12999");
    driver.AnswerMessageBox(IDYES);
    Type(*frame, "\r");
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "是否建立12999工作人员帐户？");
    ASSERT_TRUE(User(*frame, "12999"));
    EXPECT_EQ(User(*frame, "12999").GetCardType(), 5);

    driver.AnswerMessageBox(IDYES);
    Type(*frame, "12999\r");
    EXPECT_EQ(driver.MessageBoxes().back().text, "是否注销12999工作人员帐户？");
    EXPECT_FALSE(User(*frame, "12999"));
}

}  // namespace
