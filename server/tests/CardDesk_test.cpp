// Codes typed into the running desk and card records sent to it by a card program over the
// window messages: the card label, staff accounts opened and closed by code and by swipe, the
// reader statuses, the answers to the sender and the records that are refused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include "CMainFrame.h"
#include "CardEvents.h"
#include "CodeReaderDesk.h"
#include "HarroletPtr.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "common_cards/CardRecord.h"
#include "common_controls/LabelControl.h"
#include "common_testing/InstalledFolder.h"
#include "ipc/window_messenger.h"
#include "profile/private_profile.h"
#include "shell/recording_shell.h"
#include "shell/shell_runner.h"
#include "ui/modal_driver.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;

class CardDesk : public ui_testing::UiTest {
protected:
    CardDesk() { ui::SetProgramTitle("Nestiva4 服务版"); }
    void Type(CMainFrame& frame, const std::string& keys) {
        for (char key : keys) frame.Context().CodeReader.InputChar(static_cast<BYTE>(key));
    }
    Ibus_UserCPtr User(CMainFrame& frame, const std::string& id) {
        auto users = InterfaceFrom<Ibus_UsersCPtr>(frame.Context().NetPub.GetUsers());
        return InterfaceFrom<Ibus_UserCPtr>(users.GetByUserID(id));
    }

    // A cafe with a one-card system: the test's one-card object in this folder's registry.
    void UseOneCard(const char* isGCard = "1") {
        folder.UseGCardDouble();
        folder.SetGCardDouble("IsGCard", isGCard);
    }
    std::unique_ptr<CMainFrame> Start() {
        auto frame = std::make_unique<CMainFrame>(folder.Path(), FrameServices{});
        EXPECT_EQ(frame->OnCreate(), 0);
        AttachCardDesk(*frame);
        // The new duty's reminder, posted at start-up, is dismissed first.
        driver.OnNextDialog([](DialogScript&) {});
        QCoreApplication::processEvents();
        driver.Clear();
        return frame;
    }
    // What a card program does: sends the record and waits for the desk's answer, while the
    // desk's loop runs.
    std::optional<std::intptr_t> Send(CMainFrame& frame, std::uintptr_t dwData,
                                      const std::string& bytes) {
        const ipc::WindowHandle window = ipc::FindWindow(nullptr, "Nestiva4 服务版");
        EXPECT_EQ(window, frame.WindowHandle());
        auto answer = std::async(std::launch::async, [&] {
            return ipc::SendCopyData(window, 0, dwData, bytes.data(), bytes.size());
        });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }
    static std::string Swipe(const std::string& number, std::uint8_t kind,
                             std::int32_t status = 1) {
        CardRecord card;
        card.CardNumber = number;
        card.CardPassword = "pw";
        card.CardKind = kind;
        card.ReaderStatus = status;
        return card.ToBytes();
    }

    process_testing::InstalledFolder folder;
    timekeeping::ClockGuard clock{std::time_t{1773451800}};  // 2026-03-14 09:30 +08:00
    std::shared_ptr<shell::RecordingShell> programs = std::make_shared<shell::RecordingShell>();
    shell::ScopedShell scopedShell{programs};
};

TEST_F(CardDesk, TypingAStafferCode) {
    auto frame = Start();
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

TEST(CardRecordTest, UserNumbersAndWholeRecordsOnly) {
    CardRecord card;
    card.CardNumber = "0012345678";
    card.IdentityNumber = "4401";
    card.CardKind = 5;
    EXPECT_EQ(card.SwipeUserID(), "99945678");
    EXPECT_EQ(card.IdentityUserID(), "9994401");
    card.CardKind = 1;
    EXPECT_EQ(card.SwipeUserID(), "45678");
    EXPECT_EQ(card.IdentityUserID(), "4401");
    // A card number with characters of more than one byte keeps whole characters (a fuzz find).
    for (const auto& [number, user] : std::vector<std::pair<std::string, std::string>>{
             {"卡12三四五六", "2三四五六"}, {"三四", "三四"}, {"ab张三李四王", "张三李四王"}}) {
        card.CardNumber = number;
        EXPECT_EQ(card.SwipeUserID(), user) << number;
    }
    card.CardNumber = "0012345678";
    card.Name = "张三";
    card.ReaderStatus = 507;
    const std::string bytes = card.ToBytes();
    ASSERT_EQ(bytes.size(), 178u);
    auto read = CardRecord::FromBytes(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, "张三");
    EXPECT_EQ(read->ReaderStatus, 507);

    std::string unterminated = bytes;
    for (int i = 0; i < 21; ++i) unterminated[i] = '7';
    std::string error;
    for (const std::string& bad : {bytes.substr(0, 177), bytes + '\0', std::string(), unterminated})
        EXPECT_FALSE(CardRecord::FromBytes(bad, &error)) << bad.size();
    EXPECT_NE(error.find("terminator"), std::string::npos);
}

TEST_F(CardDesk, StaffSwipes) {
    UseOneCard();
    auto frame = Start();
    driver.AnswerMessageBox(IDYES);
    EXPECT_EQ(Send(*frame, CopyDataCardLogon, Swipe("12399912", 1)), 1);
    ASSERT_TRUE(User(*frame, "99912"));
    EXPECT_EQ(User(*frame, "99912").GetCardType(), 5);
    EXPECT_EQ(Send(*frame, CopyDataCardLogon, Swipe("12399912", 1)), 2);  // already on
    driver.AnswerMessageBox(IDYES);
    EXPECT_EQ(Send(*frame, CopyDataCardCancel, Swipe("12399912", 1)), 1);
    EXPECT_FALSE(User(*frame, "99912"));
    EXPECT_EQ(Send(*frame, CopyDataCardCancel, Swipe("12399912", 1)), 2);  // nobody on
    std::vector<std::string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"是否建立99912工作人员帐户？",
                                               "是否注销99912工作人员帐户？"}));
}

TEST_F(CardDesk, ReaderStatuses) {
    UseOneCard();
    auto frame = Start();
    struct Case {
        std::uintptr_t message;
        std::int32_t status;
        const char* text;
    } cases[] = {
        {CopyDataCardLogon, 2, "这张是非法ID卡，不能在网吧使用！"},
        {CopyDataCardLogon, 504, "这张是非法ID卡，不能在网吧使用！"},
        {CopyDataCardLogon, 505, "ID卡已挂失！"},
        {CopyDataCardLogon, 506, "ID卡未开通！"},
        {CopyDataCardLogon, 507, "ID卡已过期！"},
        {CopyDataCardCheckOut, 2, "这张是非法ID卡，不能在网吧使用！"},
        {CopyDataCardCheckOut, 3, "ID卡已挂失！"},
        {CopyDataCardCheckOut, 4, "ID卡已过期！"},
    };
    for (const Case& c : cases) {
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        CardRecord card;
        card.CardNumber = card.IdentityNumber = "5550999";
        card.CardKind = 1;
        card.ReaderStatus = c.status;
        EXPECT_EQ(Send(*frame, c.message, card.ToBytes()), 0) << c.status;
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.status;
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.text);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, "卡错误");
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::IconOfStyle(MB_ICONSTOP));
    }
    EXPECT_FALSE(User(*frame, "00999"));
    EXPECT_FALSE(User(*frame, "5550999"));

    // Status 0 warns and goes on: a swipe and an identity card, each with a staff number.
    const struct {
        std::uintptr_t message;
        const char* warning;
        const char* userID;
    } warnings[] = {{CopyDataCardLogon, "刷卡机网络可能不通，请立即检查！", "50999"},
                    {CopyDataCardCheckOut, "网络可能不通，请立即检查！", "5550999"}};
    for (const auto& w : warnings) {
        driver.Clear();
        driver.AnswerMessageBox(IDOK);
        driver.AnswerMessageBox(IDYES);
        CardRecord card;
        card.CardNumber = card.IdentityNumber = "5550999";
        card.CardKind = 1;
        card.ReaderStatus = 0;
        EXPECT_EQ(Send(*frame, w.message, card.ToBytes()), 1) << w.userID;
        ASSERT_EQ(driver.MessageBoxes().size(), 2u) << w.userID;
        EXPECT_EQ(driver.MessageBoxes()[0].text, w.warning);
        EXPECT_TRUE(User(*frame, w.userID));
    }
}

TEST_F(CardDesk, BrokenRecords) {
    UseOneCard();
    auto frame = Start();
    std::string unterminated = Swipe("12399912", 1);
    for (int i = 0; i < 21; ++i) unterminated[i] = '9';
    for (const std::string& bad :
         {std::string(), Swipe("12399912", 1).substr(0, 100), unterminated})
        for (std::uintptr_t message : {CopyDataCardLogon, CopyDataCardCancel, CopyDataCardCheckOut})
            EXPECT_EQ(Send(*frame, message, bad), 0);
    EXPECT_EQ(Send(*frame, 5170, Swipe("12399912", 1)), 0);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_FALSE(User(*frame, "99912"));
    EXPECT_FALSE(User(*frame, "99999"));

    UseOneCard("0");
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(*frame, CopyDataCardLogon, Swipe("12399912", 1)), 0);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "对不起，请先安装一卡通升级包！");
    EXPECT_FALSE(User(*frame, "99912"));
}

}  // namespace
