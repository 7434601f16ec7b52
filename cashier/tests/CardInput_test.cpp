// The numbers that reach the frame, typed into its window or sent by the card programs, and the
// table of what each lookup leads to, against a scripted server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>

#include <cstring>
#include <future>

#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "CTillornView.h"
#include "CardMapFile.h"
#include "FramePump.h"
#include "ScriptedCashierServer.h"
#include "SmallDialogs.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_cards/CardRecord.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_controls/LabelControl.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_settings/RegistryKeys.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "ipc/window_messenger.h"
#include "registry/registry.h"
#include "ui/list_ctrl.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using ui_testing::DialogScript;
using Lines = std::vector<std::string>;

// What the scripted server answers: 39 with the account as the case has it, the rest with
// their result.
struct Server {
    requestbody::QueryUserReply found;
    std::int16_t result = 0;          // 40, 41
    std::int16_t passwordResult = 0;  // 105
};

// Fixture that runs a real CMainFrame against a scripted server on loopback. A test fills answers,
// calls Open, queues replies on driver for the boxes and dialogs to come, and then feeds a number
// in through TypeKeys or Send. Afterwards it compares the requests the server got, the boxes, the
// log rows and pane 0. Members are destroyed in reverse order, so server goes before answers,
// which its handler reads through this.
class CardInput : public ui_testing::UiTest {
protected:
    // Desk.cfg names loopback address 1, the one Open puts the server on. A test that wants an
    // unreachable server overwrites the file before it calls Open.
    CardInput() {
        ui::SetProgramTitle(kTillornTitle);
        folder.Put("Desk.cfg",
                   "[IPAddr]\r\nIPAddr=" + process_testing::LoopbackAddress(1) + "\r\n");
    }

    // Writes the release flag before the frame is built, then brings up the server. It has to
    // return void because ASSERT_EQ leaves the function with a plain return.
    void Open(bool released = true) {
        registry::WriteDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse", released ? 1 : 0);
        frame = std::make_unique<CMainFrame>(folder.Path());
        ASSERT_EQ(frame->OnCreate(), 0);
        // The handler reads answers when a request arrives, so a test can change them between two
        // lookups without opening again. The reply carries the request's own command number.
        server = std::make_unique<ScriptedCashierServer>(
            process_testing::LoopbackAddress(1), [this](const NetPacket& request) {
                NetPacket reply(request.Cmd());
                if (request.Cmd() == CmdQueryUser)
                    reply.Put(answers.found);
                else if (request.Cmd() == CmdQueryMemberForPswd) {
                    // Just the result is set; the other fields of the reply keep their defaults.
                    requestbody::MemberForPswdReply password;
                    password.Result = answers.passwordResult;
                    reply.Put(password);
                } else
                    reply.Put(requestbody::ResultReply{answers.result});
                return std::optional(ScriptedCashierServer::Whole(reply));
            });
    }
    // Delivers a card message and returns the frame's answer. The send waits for that answer, and
    // the frame gives it on this thread, so the send runs on another thread while Pump keeps the
    // events going. Sending from here directly would block the thread that has to answer.
    std::intptr_t Send(std::uintptr_t code, const std::string& bytes) {
        auto answer = std::async(std::launch::async, [&] {
            return ipc::SendCopyData(frame->WindowHandle(), 0, code, bytes.data(), bytes.size());
        });
        // A wait of zero seconds just polls the future, so Pump can go on handling events between
        // checks.
        EXPECT_TRUE(Pump(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        // get() waits for the sender to finish, so the references to code and bytes held by the
        // lambda stay valid. A message not delivered gives -1, which differs from the answers 0, 1
        // and 2 that the tests expect.
        const auto result = answer.get();
        EXPECT_TRUE(result.has_value());
        return result.value_or(-1);
    }
    // Keeps the order of arrival and any repeats, so comparing the whole list also proves that
    // nothing else was sent.
    std::vector<std::uint32_t> Commands() {
        std::vector<std::uint32_t> commands;
        for (const auto& received : server->Requests()) commands.push_back(received.packet.Cmd());
        return commands;
    }
    // Returns the first request with this command. Once a command has been sent twice, tests take
    // the later one from server->Requests() by position.
    std::optional<NetPacket> Request(std::uint32_t command) {
        for (const auto& received : server->Requests())
            if (received.packet.Cmd() == command) return received.packet;
        return std::nullopt;
    }
    // Joins each box as caption|text, so one comparison covers the number of boxes, their order
    // and their wording.
    Lines Boxes() {
        Lines boxes;
        for (const auto& box : driver.MessageBoxes()) boxes.push_back(box.caption + "|" + box.text);
        return boxes;
    }
    std::string Pane0() { return frame->StatusBar()->GetPaneText(0); }
    CListCtrl& List() { return frame->View().GetListCtrl(); }
    // Reads the five columns of a log record: number, time, action, amount and note.
    Lines Row(int row) {
        Lines texts;
        for (int column = 0; column < 5; ++column) texts.push_back(List().GetItemText(row, column));
        return texts;
    }
    // IDD 214 comes next; the customer types the password.
    void AnswerPassword(const std::string& password) {
        // The password is captured by value because the script runs when the dialog opens, after
        // this function has returned. Call this before sending the number that leads to the
        // dialog.
        driver.OnNextDialog([password](DialogScript& s) {
            s.Type(IDC_PSWD, password);
            s.Click(IDOK);
        });
    }
    // Looks up the focus anew for each key, as a keyboard would, and falls back to the main window
    // when no child has it.
    QWidget* KeyTarget() {
        QWidget* focus = frame->MainWindow()->focusWidget();
        return focus != nullptr ? focus : frame->MainWindow();
    }
    void TypeKeys(const std::string& keys) {
        for (const char key : keys) {
            // In the key text \r stands for Enter and \b for Backspace; other characters are sent
            // as they are.
            if (key == '\r')
                QTest::keyClick(KeyTarget(), Qt::Key_Return);
            else if (key == '\b')
                QTest::keyClick(KeyTarget(), Qt::Key_Backspace);
            else
                QTest::keyClick(KeyTarget(), key);
        }
    }

    // Builds the record that 5158 and 5159 carry. The text is the full card number; the frame
    // derives the account number from it, so ABCD12345678 is looked up as 12345678, or as 99945678
    // for a card of kind 5.
    static std::string Swipe(const std::string& text, std::uint8_t kind, std::int32_t status,
                             const std::string& password = "card-pw") {
        CardRecord card;
        card.CardNumber = text;
        card.CardKind = kind;
        card.ReaderStatus = status;
        card.CardPassword = password;
        return card.ToBytes();
    }

    timekeeping::ClockGuard clock{1773451800};  // 2026-03-14 09:30 in Shanghai
    process_testing::InstalledFolder folder;
    std::unique_ptr<CMainFrame> frame;
    Server answers;
    std::unique_ptr<ScriptedCashierServer> server;
};

TEST_F(CardInput, EachEnterInTheWindowLooksUpOneNumberAndTheBannerShowsTheBuffer) {
    folder.Put("ProxIDMap.dat", CardMapFile({{"1234567890", "0031"}}));
    Open();
    ASSERT_TRUE(Pump([&] { return frame->Cards().Usable(); }));
    frame->MainWindow()->show();
    // State 1 means there is no open account, so the lookup leads to opening one; state 2 leads to
    // closing it.
    answers.found.AccountState = 1;
    answers.found.UserType = kNormalUserType;

    // Enter after two digits empties the buffer and asks nothing: the command list checked further
    // down holds just the lookup of 12345.
    TypeKeys("12");
    EXPECT_EQ(frame->Banner()->GetCaption(), "操作历史记录\t\t\t正在输入卡号：12");
    TypeKeys("\r");
    EXPECT_EQ(frame->Banner()->GetCaption(), "操作历史记录\t\t\t正在输入卡号：");

    // Queued before the keys, because the dialog is modal and has to find its script when it
    // opens.
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDCANCEL); });
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return driver.Dialogs().size() == 1; }));
    // After a number that was looked up, the banner still shows it, unlike the rejected 12 above.
    EXPECT_EQ(frame->Banner()->GetCaption(), "操作历史记录\t\t\t正在输入卡号：12345");
    ASSERT_EQ(Commands(), (std::vector<std::uint32_t>{CmdQueryUser}));
    const auto asked = Request(CmdQueryUser)->Get<requestbody::QueryUser>();
    EXPECT_EQ(asked.Number, "12345");
    // A typed number is asked with kind 7 and no validity, while a swipe sends the card's own kind
    // and a validity.
    EXPECT_EQ(asked.CardKind, 7);
    EXPECT_EQ(asked.CardValidity, 0.0);
    EXPECT_EQ(driver.Dialogs()[0], "普通用户开户");
    // Cancelling the opening dialog is reported in the pane as a failed opening.
    EXPECT_EQ(Pane0(), "12345用户开户失败！");

    // A second Enter asks nothing; a card number goes through the map.
    TypeKeys("\r");
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDCANCEL); });
    // The last ten of the twelve digits are the card number in the map, so the server is asked for
    // 0031. The 5555555555 typed afterwards is not in the map and sends nothing, which the
    // unchanged count of two requests shows at the end.
    TypeKeys("991234567890\r");
    ASSERT_TRUE(Pump([&] { return driver.Dialogs().size() == 2; }));
    ASSERT_EQ(server->Requests().size(), 2u);
    EXPECT_EQ(server->Requests()[1].packet.Get<requestbody::QueryUser>().Number, "0031");
    TypeKeys("5555555555\r");

    // Keys typed into a dialog are the dialog's.
    driver.OnNextDialog([](DialogScript& s) {
        s.Type(IDC_USER_ID, "4444");
        s.PressKey(IDC_USER_ID, Qt::Key_Return);
    });
    // Enter inside the dialog confirms it, and the number comes back through the pointer.
    std::string number;
    EXPECT_TRUE(frame->AskUserID(&number));
    EXPECT_EQ(number, "4444");
    driver.OnNextDialog([](DialogScript& s) {
        // Five digits, as many as the 12345 looked up above, so if these keys leaked into the
        // frame they could cause a third request.
        s.Type(IDC_PSWD, "66666");
        s.PressKey(IDC_PSWD, Qt::Key_Return);
    });
    // Made without an expected password, the dialog accepts any text on OK.
    CMemberPswdDlg password(frame.get());
    EXPECT_EQ(password.DoModal(), IDOK);
    // Gives stray key events a chance to reach the frame before the request count and the typed
    // buffer are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(server->Requests().size(), 2u);
    EXPECT_EQ(frame->Typed().Text(), "");
    EXPECT_EQ(EscapedErrors(), 0);
}

TEST_F(CardInput, ANumberIsLookedUpOnlyOnceThisCashierIsReleasedAndAFailedLookupIsSaid) {
    // With EnableToUse at 0 both ways in, typing and swiping, end in the same box and no request
    // is sent.
    Open(false);
    frame->MainWindow()->show();
    driver.AnswerMessageBox(IDOK);
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return driver.MessageBoxes().size() == 1; }));
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|对不起，请先设置服务器IP地址！"}));
    EXPECT_EQ(server->Requests().size(), 0u);
    // Clears the recorded boxes, so the next comparison sees just the one the swipe raises.
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(5158, Swipe("ABCD12345678", 1, 1)), 0);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|对不起，请先设置服务器IP地址！"}));
    // Both are released before Open runs again. Assigning the new ones over them would build the
    // second frame and server while the first still existed, with both servers on the same
    // address.
    frame.reset();
    server.reset();

    // No server at the address.
    folder.Put("Desk.cfg", "[IPAddr]\r\nIPAddr=" + process_testing::LoopbackAddress(2) + "\r\n");
    // The scripted server still listens on address 1 while Desk.cfg now names address 2, so the
    // connection fails although the cashier is released.
    Open();
    frame->MainWindow()->show();
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return driver.MessageBoxes().size() == 1; }));
    EXPECT_EQ(Boxes(), (Lines{"通信错误|无法与服务器连接！"}));
    EXPECT_EQ(List().GetItemCount(), 0);
}

// The accounts opened and closed by a question: time-package members and staff.
TEST_F(CardInput, TheAccountsWithoutMoneyFollowTheTable) {
    Open();
    struct Case {
        const char* what;
        std::uintptr_t source;  // 0 typed, else the card message
        std::int16_t state;
        const char* type;
        bool hasPassword;
        // One answer per expected box; the typed cases also wait until this many boxes have
        // appeared.
        std::vector<int> answers;  // the message boxes, in turn
        Lines boxes;
        std::vector<std::uint32_t> commands;
        std::int16_t kindSent;  // 40's account kind; -1 no 40
        std::string passwordSent;
        Lines row;  // the log record; empty: none
        // The frame's answer to a card message: 1 when the account was opened or closed, 2 when
        // its state does not suit the swipe. It is not compared for typed numbers.
        std::intptr_t returned;
        std::string pane;
    };
    // A typed number opens or closes as the state says, while 5158 only opens and 5159 only
    // closes. Typed openings send kind 6 for a time package and 5 for staff. The swiped card is of
    // kind 2, which is sent for the time package, but staff still get 5. A swiped opening sends
    // the card's password without asking for one, even when the account has a password, and is
    // followed by the registration.
    const Case cases[] = {
        {"typed time package without a password, yes",
         0,
         1,
         "包时间会员",
         false,
         {IDYES},
         {"建立包时间会员帐户|是否建立12345包时间会员帐户？"},
         {CmdQueryUser, CmdOpenAccount},
         6,
         "",
         {"12345", "2026/03/14 09:30", "开户", "￥0.00", "包时间会员帐户"},
         0,
         ""},
        {"typed time package, no",
         0,
         1,
         "包时间会员",
         false,
         {IDNO},
         {"建立包时间会员帐户|是否建立12345包时间会员帐户？"},
         {CmdQueryUser},
         -1,
         "",
         {},
         0,
         "开户取消！"},
        {"typed staff, yes",
         0,
         1,
         "工作人员",
         false,
         {IDYES},
         {"建立工作人员帐户|是否建立12345工作人员帐户？"},
         {CmdQueryUser, CmdOpenAccount},
         5,
         "",
         {"12345", "2026/03/14 09:30", "开户", "￥0.00", "工作人员帐户"},
         0,
         ""},
        {"typed time package closed, yes",
         0,
         2,
         "包时间会员",
         false,
         {IDYES},
         {"注销|是否注销“12345”包时间会员帐户？"},
         {CmdQueryUser, CmdCheckOut},
         -1,
         "",
         {"12345", "2026/03/14 09:30", "结帐", "￥0.00", "包时间会员帐户"},
         0,
         ""},
        {"typed staff closed, no",
         0,
         2,
         "工作人员",
         false,
         {IDNO},
         {"注销|是否注销“12345”工作人员帐户？"},
         {CmdQueryUser},
         -1,
         "",
         {},
         0,
         ""},
        {"swiped time package: the card's kind and password, then the registration",
         5158,
         1,
         "包时间会员",
         true,
         {IDYES},
         {"建立包时间会员帐户|是否建立12345678包时间会员帐户？"},
         {CmdQueryUser, CmdOpenAccount, CmdUpdateRegisterInfo},
         2,
         "card-pw",
         {"12345678", "2026/03/14 09:30", "开户", "￥0.00", "包时间会员帐户"},
         1,
         ""},
        {"swiped staff card",
         5158,
         1,
         "工作人员",
         false,
         {IDYES},
         {"建立工作人员帐户|是否建立12345678工作人员帐户？"},
         {CmdQueryUser, CmdOpenAccount, CmdUpdateRegisterInfo},
         5,
         "card-pw",
         {"12345678", "2026/03/14 09:30", "开户", "￥0.00", "工作人员帐户"},
         1,
         ""},
        {"swiped to open an open account",
         5158,
         2,
         "包时间会员",
         false,
         {},
         {},
         {CmdQueryUser},
         -1,
         "",
         {},
         2,
         ""},
        {"swiped to close: no account",
         5159,
         1,
         "工作人员",
         false,
         {},
         {},
         {CmdQueryUser},
         -1,
         "",
         {},
         2,
         ""},
        {"swiped to close a staff account",
         5159,
         2,
         "工作人员",
         false,
         {IDYES},
         {"注销|是否注销“12345678”工作人员帐户？"},
         {CmdQueryUser, CmdCheckOut},
         -1,
         "",
         {"12345678", "2026/03/14 09:30", "结帐", "￥0.00", "工作人员帐户"},
         1,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old frame and server must be gone before Open makes new ones; this also starts the
        // request list from nothing for each case.
        frame.reset();
        server.reset();
        // The log outlives a frame in this file. Without removing it, records of earlier cases
        // would be in the list and the counts of 0 and 1 below would fail.
        std::filesystem::remove(folder.PathOf("DeskEvent.dat"));
        Open();
        frame->MainWindow()->show();
        driver.Clear();
        // Back to defaults first, so no field set by one case reaches the next.
        answers.found = {};
        answers.found.AccountState = c.state;
        answers.found.UserType = c.type;
        answers.found.HasPassword = c.hasPassword ? 1 : 0;
        // A day number with a fraction, here noon on 2026-06-27. The opening request has to repeat
        // it unchanged.
        answers.found.LimitTmEnd = 46200.5;
        // Queued before the number is sent, since each box blocks until it is answered.
        for (const int answer : c.answers) driver.AnswerMessageBox(answer);
        std::intptr_t returned = 0;
        if (c.source == 0) {
            TypeKeys("12345\r");
            // Typing returns before the replies are in, so wait for both the requests and the
            // boxes. The >= lets an extra request through to the exact comparison below, where it
            // shows as a clear mismatch instead of a timeout.
            ASSERT_TRUE(Pump([&] {
                return server->Requests().size() >= c.commands.size() &&
                       driver.MessageBoxes().size() == c.answers.size();
            }));
            // Lets the frame finish with the last reply, so the log record and the pane are
            // settled before they are read.
            QCoreApplication::processEvents();
        } else {
            returned = Send(c.source, Swipe("ABCD12345678", 2, 1));
            // The registration awaits no reply, so Send can return before the server has recorded
            // it.
            EXPECT_TRUE(Pump([&] { return server->Requests().size() >= c.commands.size(); }));
        }
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Commands(), c.commands);
        if (c.kindSent >= 0) {
            ASSERT_TRUE(Request(CmdOpenAccount).has_value());
            const auto open = Request(CmdOpenAccount)->Get<requestbody::OpenAccount>();
            EXPECT_EQ(open.CardKind, c.kindSent);
            EXPECT_EQ(open.Password, c.passwordSent);
            EXPECT_EQ(open.UserType, c.type);
            EXPECT_EQ(open.LimitTmEnd, 46200.5);
        }
        // Runs just for the cases that close an account. No money changes hands for these types,
        // so the cash sent is zero.
        if (const auto close = Request(CmdCheckOut)) {
            const auto fields = close->Get<requestbody::CheckOut>();
            EXPECT_EQ(fields.UserID, c.source == 0 ? "12345" : "12345678");
            EXPECT_EQ(fields.FactCash, Money{});
        }
        // The registration links the short account number to the whole card text: 12345678 is the
        // user, ABCD12345678 the certificate, under type 88.
        if (const auto info = Request(CmdUpdateRegisterInfo)) {
            const auto fields = info->Get<requestbody::RegisterInfoDesk>();
            EXPECT_EQ(fields.UserID, "12345678");
            EXPECT_EQ(fields.CertificateType, "88");
            EXPECT_EQ(fields.CertificateID, "ABCD12345678");
            EXPECT_EQ(info->Body()[156], 0);
        }
        if (c.row.empty()) {
            EXPECT_EQ(List().GetItemCount(), 0);
        } else {
            ASSERT_EQ(List().GetItemCount(), 1);
            EXPECT_EQ(Row(0), c.row);
        }
        if (c.source != 0) EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(Pane0(), c.pane);
    }
}

TEST_F(CardInput, ATypedTimePackageWithAPasswordSendsWhatTheServerAccepted) {
    Open();
    frame->MainWindow()->show();
    answers.found.AccountState = 1;
    answers.found.UserType = kLimitTmMemberType;
    answers.found.HasPassword = 1;
    // A wrong password: said, and nothing opened.
    answers.passwordResult = 6;
    // A typed number whose account has a password goes through the dialog, then the server's
    // check, and only then the question whether to open.
    AnswerPassword("guess");
    driver.AnswerMessageBox(IDOK);
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return driver.MessageBoxes().size() == 1; }));
    EXPECT_EQ(Boxes(), (Lines{"错误|原口令错误！"}));
    // The check is the last request: after a refusal neither the question nor the opening follows.
    EXPECT_EQ(Commands(), (std::vector<std::uint32_t>{CmdQueryUser, CmdQueryMemberForPswd}));
    EXPECT_EQ(Pane0(), "开户取消！");
    EXPECT_EQ(List().GetItemCount(), 0);

    answers.passwordResult = 0;
    driver.Clear();
    AnswerPassword("secret");
    driver.AnswerMessageBox(IDYES);
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return List().GetItemCount() == 1; }));
    // Two requests come from the refused attempt and three from this one, so the password check is
    // at index 3 and the opening at 4.
    ASSERT_EQ(server->Requests().size(), 5u);
    const auto check = server->Requests()[3].packet.Get<requestbody::MemberPswd>();
    EXPECT_EQ(check.MemberID, "12345");
    EXPECT_EQ(check.Password, "secret");
    const auto open = server->Requests()[4].packet.Get<requestbody::OpenAccount>();
    EXPECT_EQ(open.CardKind, 6);
    // The password the server accepted is passed on in the opening request.
    EXPECT_EQ(open.Password, "secret");
}

TEST_F(CardInput, ASwipeOfANormalUserOpensWithTheCardsKindAndPassword) {
    Open();
    answers.found.AccountState = 1;
    answers.found.UserType = kNormalUserType;
    answers.found.TimerType = 3;
    driver.OnNextDialog([](DialogScript& s) {
        // For kind 5 the first three digits of 12345678 are replaced by 999, which gives 99945678.
        // The dialog, the lookup and the pane all use this number.
        EXPECT_EQ(s.Text(IDC_ACCOUNT_NUMBER), "99945678");
        s.Click(IDOK);
    });
    // The opening dialog runs inside the message, so the answer 1 comes back after it has been
    // confirmed.
    EXPECT_EQ(Send(5158, Swipe("ABCD12345678", 5, 1, "pw5")), 1);
    // 42 awaits no reply: the server may still be reading it.
    EXPECT_TRUE(Pump([&] { return server->Requests().size() == 3; }));
    EXPECT_EQ(Commands(),
              (std::vector<std::uint32_t>{CmdQueryUser, CmdOpenAccount, CmdUpdateRegisterInfo}));
    const auto asked = Request(CmdQueryUser)->Get<requestbody::QueryUser>();
    EXPECT_EQ(asked.Number, "99945678");
    EXPECT_EQ(asked.CardKind, 5);
    // The lookup carries this fixed validity for a swipe, not a date from the card.
    EXPECT_EQ(asked.CardValidity, kSwipeValidity);
    const auto open = Request(CmdOpenAccount)->Get<requestbody::OpenAccount>();
    EXPECT_EQ(open.CardKind, 5);
    EXPECT_EQ(open.Password, "pw5");
    EXPECT_EQ(Pane0(), "99945678用户开户成功！");
    // The test never shows the window itself, so its maximized state comes from the frame.
    EXPECT_TRUE(frame->MainWindow()->isMaximized());
}

TEST_F(CardInput, TheReaderStatusesAndRecordsNotWholeAreAnsweredBeforeAnyLookup) {
    Open();
    // With an account already open, a swipe that passes the status test stops after its lookup and
    // answers 2, without any dialog to script.
    answers.found.AccountState = 2;
    struct Case {
        std::int32_t status;
        std::string box;  // empty: none
        // Whether the swipe goes on to a lookup. Status 0 warns about the reader and still goes
        // on; 2 and 504 to 507 stop at the box.
        bool served;
    };
    const Case cases[] = {
        {0, "Nestiva4收费点|刷卡机网络可能不通，请立即检查！", true},
        {2, "卡错误|这张是非法ID卡，不能在网吧使用！", false},
        {504, "卡错误|这张是非法ID卡，不能在网吧使用！", false},
        {505, "卡错误|ID卡已挂失！", false},
        {506, "卡错误|ID卡未开通！", false},
        {507, "卡错误|ID卡已过期！", false},
        {1, "", true},
    };
    // The server stays up through the whole test, so the expected number of requests is carried
    // from step to step.
    std::size_t lookups = 0;
    for (const auto& c : cases) {
        driver.Clear();
        if (!c.box.empty()) driver.AnswerMessageBox(IDOK);
        EXPECT_EQ(Send(5158, Swipe("ABCD12345678", 1, c.status)), c.served ? 2 : 0) << c.status;
        EXPECT_EQ(Boxes(), c.box.empty() ? Lines{} : Lines{c.box}) << c.status;
        if (c.served) ++lookups;
        EXPECT_EQ(server->Requests().size(), lookups) << c.status;
    }
    // The close swipe has no status test.
    driver.Clear();
    answers.found.AccountState = 1;
    // Status 505 stops an opening swipe as a lost card, yet here the lookup is made. The answer 2
    // comes from state 1: there is no account to close.
    EXPECT_EQ(Send(5159, Swipe("ABCD12345678", 1, 505)), 2);
    EXPECT_EQ(server->Requests().size(), ++lookups);

    // Three broken records: one cut to 177 bytes, one a byte too long, and one whose first 21
    // bytes are all letters, leaving no zero there to end the text. Each must be dropped with
    // answer 0, without a box or a request, for all three message codes.
    std::string cut = Swipe("ABCD12345678", 1, 1);
    std::string unterminated = cut;
    std::memset(unterminated.data(), 'A', 21);
    for (const std::string& bad : {cut.substr(0, 177), cut + '\0', unterminated}) {
        for (const std::uintptr_t code : {5158u, 5159u, 5152u}) {
            driver.Clear();
            EXPECT_EQ(Send(code, bad), 0) << code;
            EXPECT_EQ(server->Requests().size(), lookups) << code;
            EXPECT_TRUE(driver.MessageBoxes().empty()) << code;
        }
    }
    // Across all these swipes nothing was written to the log.
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_F(CardInput, AOneCardCardOpensThroughItsDialogAndATemporaryOneIsRefused) {
    Open();
    GCardHolderRecord card;
    card.CardNumber = "G0001";
    // Type 6 is the temporary card. It is refused before any lookup; type 2 below is accepted.
    card.CardType = 6;
    card.ValidUntil = 47000;
    card.Password = "gpw";
    card.CertificateType = "11";
    card.CertificateID = "110101199001011234";
    card.Name = "王小明";
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(5152, card.ToBytes()), 0);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|对不起，临时卡不能在收费点使用！"}));
    EXPECT_TRUE(server->Requests().empty());

    card.CardType = 2;
    answers.found.AccountState = 1;
    answers.found.UserType = kNormalUserType;
    driver.Clear();
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    // This message answers 0 even when the account is opened, where 5158 answers 1, so success is
    // judged by the requests and the pane.
    EXPECT_EQ(Send(5152, card.ToBytes()), 0);
    // 42 awaits no reply: the server may still be reading it.
    EXPECT_TRUE(Pump([&] { return server->Requests().size() == 3; }));
    EXPECT_EQ(Commands(),
              (std::vector<std::uint32_t>{CmdQueryUser, CmdOpenAccount, CmdUpdateRegisterInfo}));
    const auto asked = Request(CmdQueryUser)->Get<requestbody::QueryUser>();
    // The number is used whole, with no leading characters dropped as on the other cards, and the
    // validity asked with is the card's own ValidUntil.
    EXPECT_EQ(asked.Number, "G0001");
    EXPECT_EQ(asked.CardKind, 2);
    EXPECT_EQ(asked.CardValidity, 47000);
    EXPECT_EQ(Request(CmdOpenAccount)->Get<requestbody::OpenAccount>().Password, "gpw");
    EXPECT_EQ(Request(CmdUpdateRegisterInfo)->Get<requestbody::RegisterInfoDesk>().Name, "王小明");
    // The pane text has no number in front here, unlike the openings by typing or by 5158.
    EXPECT_EQ(Pane0(), "用户开户成功！");

    // Staff have no one-card accounts.
    answers.found.UserType = "工作人员";
    driver.Clear();
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(Send(5152, card.ToBytes()), 0);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|一卡通卡不支持“工作人员用户”！"}));
    // Three requests from the opening above plus one lookup. The account type is known only from
    // that reply, so staff are refused after the lookup and before any opening.
    EXPECT_EQ(server->Requests().size(), 4u);
}

}  // namespace

namespace {

TEST_F(CardInput, AMemberOpensWithThePasswordTheServerAcceptedAndAnAdvanceCutToTheBalance) {
    Open();
    frame->MainWindow()->show();
    answers.found.AccountState = 1;
    answers.found.UserType = "金卡会员";
    answers.found.HasPassword = 1;
    // Money counts 10000 units to the yuan, so the advances below are 10.00 from the stored value
    // and 2.00 in cash, shown in the dialog as 10 and 2.
    answers.found.RemainMoney = Money::FromUnits(500000);  // 50.00
    answers.found.AdvRsv = Money::FromUnits(100000);
    answers.found.AdvCash = Money::FromUnits(20000);
    answers.found.TimerType = 3;
    AnswerPassword("secret");
    // Answers the box that appears while the dialog is open, when the advance goes over the
    // balance.
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_ACCOUNT_NUMBER), "12345");
        EXPECT_EQ(s.Text(IDC_ADV_RSV), "10");
        EXPECT_EQ(s.Text(IDC_ADV_CASH), "2");
        // An advance of 80 is more than the 50.00 stored, so the box is shown and the field is cut
        // to 50. The opening then carries 500000 units.
        s.Retype(IDC_ADV_RSV, "80");
        EXPECT_EQ(s.Text(IDC_ADV_RSV), "50");
        s.Retype(IDC_ADV_CASH, "5");
        s.Click(IDOK);
    });
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return List().GetItemCount() == 1; }));
    // The password is asked and checked before the opening dialog appears.
    EXPECT_EQ(driver.Dialogs(), (Lines{"验证口令", "会员用户开户"}));
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|储值金额不够支付预付款！"}));
    ASSERT_EQ(Commands(),
              (std::vector<std::uint32_t>{CmdQueryUser, CmdQueryMemberForPswd, CmdOpenAccount}));
    const auto open = Request(CmdOpenAccount)->Get<requestbody::OpenAccount>();
    EXPECT_EQ(open.CardKind, 7);
    EXPECT_EQ(open.Password, "secret");
    EXPECT_EQ(open.AdvRsv.Units(), 500000);
    EXPECT_EQ(open.AdvCash.Units(), 50000);
    // The log shows the cash advance of 5.00, not the 50.00 taken from the stored value.
    EXPECT_EQ(Row(0), (Lines{"12345", "2026/03/14 09:30", "开户", "￥5.00", "金卡会员"}));
    EXPECT_EQ(Pane0(), "12345用户开户成功！");

    // Refused by the server: cancelled, nothing logged, and no opening dialog.
    answers.passwordResult = 6;
    driver.Clear();
    AnswerPassword("guess");
    driver.AnswerMessageBox(IDOK);
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return driver.MessageBoxes().size() == 1; }));
    // Lets the frame finish the cancelled opening before the pane and the list are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Boxes(), (Lines{"错误|原口令错误！"}));
    // Members get this wording, while a cancelled time package reads 开户取消！ with the words the
    // other way round.
    EXPECT_EQ(Pane0(), "取消开户！");
    EXPECT_EQ(List().GetItemCount(), 1);

    // Without a password, even with nothing stored, no password is asked and none is sent.
    answers.found.HasPassword = 0;
    // The balance and the advance taken from it are both cleared, so the advance stays within what
    // is stored and no box is expected.
    answers.found.RemainMoney = {};
    answers.found.AdvRsv = {};
    driver.Clear();
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    TypeKeys("54321\r");
    ASSERT_TRUE(Pump([&] { return List().GetItemCount() == 2; }));
    EXPECT_EQ(driver.Dialogs(), (Lines{"会员用户开户"}));
    // Takes the last request, because Request would return the opening of 12345 from the first
    // step.
    EXPECT_EQ(server->Requests().back().packet.Get<requestbody::OpenAccount>().Password, "");
}

}  // namespace

namespace {

// Negative amounts are money going back to the member. The dialog shows them without the sign
// under a label for change or refund, while the request and the log keep the minus.
TEST_F(CardInput, AMembersCheckOutSendsTheStoredValueFieldsAndTheChangeNegated) {
    Open();
    frame->MainWindow()->show();
    answers.found.AccountState = 2;
    answers.found.UserType = "金卡会员";
    answers.found.CashIncome = Money::FromUnits(20000);
    answers.found.Charge = Money::FromUnits(60000);
    answers.found.Service = Money::FromUnits(10000);
    answers.found.CashPay = Money::FromUnits(-30000);  // 3.00 change
    answers.found.RsvIncome = Money::FromUnits(40000);
    answers.found.StoredValue = Money::FromUnits(500000);
    answers.found.RsvPay = Money::FromUnits(-10000);  // 1.00 back to the stored value
    answers.found.ChangeFactPay = 1;
    // A day number plus a fraction: day 46095 is 2026-03-14 and 8/24 is eight in the morning, as
    // the log note shows.
    answers.found.BeginTm = 46095.0 + 8.0 / 24;
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_ACCOUNT_NUMBER), "12345");
        EXPECT_EQ(s.Text(IDC_MCHECK_RSV_LABEL), "退还：");
        EXPECT_EQ(s.Text(IDC_MCHECK_RSV), "￥1.00");
        EXPECT_EQ(s.Text(IDC_MCHECK_REMAIN), "￥50.00");
        // The stored 50.00 plus the 1.00 given back makes 51.00.
        EXPECT_EQ(s.Text(IDC_MCHECK_REMAIN_AFTER), "￥51.00");
        EXPECT_EQ(s.Text(IDC_MCHECK_CASH_LABEL), "找零：");
        EXPECT_EQ(s.Text(IDC_MCHECK_CASH), "￥3.00");
        EXPECT_EQ(s.Text(IDC_MCHECK_FACT_LABEL), "实际找零：");
        EXPECT_FALSE(s.IsEnabled(IDC_CHECK_OUT_CALC));
        // The field starts with the 3.00 of change due, so OK confirms exactly that amount.
        EXPECT_EQ(s.Text(IDC_CHECK_OUT_RECEIVED), "3");
        s.Click(IDOK);
    });
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return List().GetItemCount() == 1; }));
    EXPECT_EQ(driver.Dialogs(), (Lines{"会员用户结帐"}));
    const auto sent = Request(CmdCheckOut)->Get<requestbody::CheckOut>();
    EXPECT_EQ(sent.UserID, "12345");
    EXPECT_EQ(sent.CashIncome.Units(), 20000);
    EXPECT_EQ(sent.Computer.Units(), 60000);
    EXPECT_EQ(sent.Service.Units(), 10000);
    EXPECT_EQ(sent.CashPay.Units(), -30000);
    // The 3 in the field is sent as -30000, with the same sign as CashPay.
    EXPECT_EQ(sent.FactCash.Units(), -30000);
    EXPECT_EQ(sent.RsvIncome.Units(), 40000);
    // The balance is sent as it was before the refund; the change to it travels separately in
    // RsvChange.
    EXPECT_EQ(sent.RsvRemain.Units(), 500000);
    EXPECT_EQ(sent.RsvChange.Units(), -10000);
    // Equals the charge alone, without the 1.00 of service.
    EXPECT_EQ(sent.DotAmount.Units(), 60000);
    EXPECT_EQ(Row(0)[2], "结帐");
    EXPECT_EQ(Row(0)[4], "开始时间：2026/03/14_08:00，应收款：￥-3.00");
    EXPECT_EQ(Pane0(), "12345用户结帐成功！");

    // Refused: nothing logged.
    answers.result = 7;
    driver.Clear();
    // The scripted account is still open, so the same number leads to the same dialog again; this
    // time the server refuses the check-out.
    driver.OnNextDialog([](DialogScript& s) { s.Click(IDOK); });
    driver.AnswerMessageBox(IDOK);
    TypeKeys("12345\r");
    ASSERT_TRUE(Pump([&] { return driver.MessageBoxes().size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    // The one record is from the check-out that succeeded.
    EXPECT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(Pane0(), "12345用户结帐失败！");
}

}  // namespace
