// The cashier's frame and dialogs in this process against the real Corvala as a process on a
// loopback address of the test: the cashier's own address outside the machine table, released
// through the administrator's password, then opening, checking out and topping up accounts, the
// rows looked up in the server's databases and its answers to 39.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>

#include <filesystem>

#include "AccountDialogs.h"
#include "CMainFrame.h"
#include "CTillornApp.h"
#include "CTillornView.h"
#include "DeskConfig.h"
#include "ServerRequest.h"
#include "SmallDialogs.h"
#include "TillornCorvalaFixture.h"
#include "base_testing/wait_until.h"
#include "clock/clock.h"
#include "common_cards/GCardHolderRecord.h"
#include "common_controls/ColorStatic.h"
#include "common_net/CashierBodies.h"
#include "common_net/NetCommands.h"
#include "common_settings/CorvalaConfig.h"
#include "common_settings/RegistryKeys.h"
#include "common_settings/ServerSetting.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/InstalledFolder.h"
#include "common_testing/Loopback.h"
#include "desk/CCashCalcDlg.h"
#include "desk/TimerKindButtons.h"
#include "profile/private_profile.h"
#include "registry/registry.h"
#include "shell/recording_sound_player.h"
#include "shell/sound_player.h"
#include "text/money.h"
#include "text/ole_date.h"
#include "ui/list_ctrl.h"
#include "ui/screenshot.h"
#include "ui/status_bar.h"
#include "ui_testing/ui_test.h"

namespace {

using namespace cashier_testing;

// Walks one desk through refusal, cancelling, too many guesses, enrolment and a later change of
// address. The order matters: the count of wrong passwords builds up across the steps until the
// server is restarted.
TEST_F(TillornWithCorvala, TheFirstAddressNeedsTheAdministratorAndEnrolsTheCashier) {
    Open();
    // Set by hand, past the address dialog, so that the opening goes out from a desk that isn't
    // enrolled. It is cleared again because the checks after the wrong password expect it empty.
    g_strServerIPAddr = LoopbackAddress(kServer);
    EXPECT_EQ(OpenDirectly("0051", "普通用户", 7, kYuan), -1) << "a fresh server serves no money";
    g_strServerIPAddr.clear();

    Release("nope");
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|对不起，管理员口令不正确,IP地址设置失败！"}));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("Desk.cfg")));
    EXPECT_EQ(g_strServerIPAddr, "");
    // Getting the fallback 7 back shows that the value was not written at all, not even as 0.
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse", 7), 7u);
    EXPECT_FALSE(frame->Released());

    // Cancelled at the password: not set either.
    driver.Clear();
    // Scripts are used up in the order they are queued: this one serves the address dialog, the
    // next one the password dialog that its OK brings up.
    driver.OnNextDialog([](DialogScript& s) {
        s.Retype(IDC_IP_ADDRESS, LoopbackAddress(kServer));
        s.Click(IDOK);
    });
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(static_cast<QLineEdit*>(s.Control(IDC_PSWD))->echoMode(), QLineEdit::Password);
        s.Click(IDCANCEL);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_SERVER_ADDRESS);
    // Cancelling has its own text, different from that of a wrong password.
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|IP地址设置没有成功！"}));

    // Four more wrong answers make five: the sixth is refused unchecked, the right one too.
    for (int guess = 0; guess < 4; ++guess) Release("guess");
    driver.Clear();
    // Sixth password after "nope" and four times "guess". Though it is correct, it gets the same
    // text as a wrong one and leaves no Desk.cfg behind.
    Release("boss");
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|对不起，管理员口令不正确,IP地址设置失败！"}));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("Desk.cfg")));

    // The server's memory of guesses ends with it.
    ASSERT_TRUE(corvala.Restart());
    driver.Clear();
    Release("boss");
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|IP地址设置成功！"}));
    // Compared byte for byte, including the CRLF line ends. The process test writes its Desk.cfg
    // in this same form.
    EXPECT_EQ(folder.Take("Desk.cfg"), "[IPAddr]\r\nIPAddr=" + LoopbackAddress(kServer) + "\r\n");
    EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kNestivaKey, "EnableToUse"), 1u);
    EXPECT_TRUE(frame->Released());
    EXPECT_EQ(g_strServerIPAddr, LoopbackAddress(kServer));
    // The server has noted the desk in its own settings file, as the first entry of its list of
    // cashiers.
    EXPECT_EQ(GetPrivateProfileString("CashierIPAddrs", "IP0", "", 17,
                                      corvala.Folder().CfgPath().c_str()),
              LoopbackAddress(kCashier));
    // The same call that gave -1 at the top now gives 0 for the same account number.
    EXPECT_EQ(OpenDirectly("0051", "普通用户", 7, kYuan), 0) << "served once enrolled";

    // Released for good: a later change needs no password.
    driver.Clear();
    // One script is queued, for the address dialog alone. The count of one dialog below confirms
    // that no password dialog followed.
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Text(IDC_IP_ADDRESS), LoopbackAddress(kServer));
        s.Retype(IDC_IP_ADDRESS, LoopbackAddress(2));
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_SERVER_ADDRESS);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|IP地址设置成功！"}));
    EXPECT_EQ(driver.Dialogs().size(), 1u);
    // Read back through the frame's own path, so the new address is in the file and not just in
    // memory.
    EXPECT_EQ(desk_cfg::ReadServerAddress(frame->CfgPath()), LoopbackAddress(2));
}

// Runs the same opening from two desks that aren't enrolled and looks for traces in the places
// where a booking would show: the desk's list, its event file and the server's database.
TEST_F(TillornWithCorvala, ADeskTheServerDoesNotServeBooksNothing) {
    Open();
    Release();
    struct Case {
        const char* what;
        int from;
    };
    const Case cases[] = {{"a PC of the machine table", kPc}, {"an unlisted desk", kStranger}};
    for (const auto& c : cases) {
        Leave(c.from);
        driver.Clear();
        // Filled in by hand and not through Query, as the server doesn't serve this desk.
        requestbody::QueryUserReply reply;
        reply.UserType = kNormalUserType;
        reply.TimerType = 2;
        COpenUserDlg dialog(frame->View(), "0061", 7, reply, frame.get());
        driver.OnNextDialog([](DialogScript& s) {
            s.Retype(IDC_ADV_PAYMENT, "10");
            s.Click(IDOK);
        });
        driver.AnswerMessageBox(IDOK);
        // The operator clicked OK, yet the dialog ends with IDCANCEL, so a caller can't take a
        // failed opening for a booked one.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.what;
        EXPECT_EQ(Boxes(), (Lines{"通讯错误|无法连接服务器！"})) << c.what;
        EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
        EXPECT_EQ(Rows(), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder.PathOf("DeskEvent.dat"))) << c.what;
        EXPECT_EQ(Account("0061"), Lines{}) << c.what;
    }
}

// Each case shows the dialog a different timer type, lets the operator change something and
// compares the row in the server's database. The cases share one frame, so its rows and cash add
// up from one to the next.
TEST_F(TillornWithCorvala, TheNormalOpeningSendsTheTimerAsChosen) {
    Open();
    Release();
    driver.Clear();
    struct Case {
        // The timer type put into the reply; `checked` is the button the dialog must select for
        // it.
        std::int16_t replyTimer;
        UINT checked;
        bool minutesEnabled;
        // What the operator does before OK. An empty function accepts the dialog as it opens.
        std::function<void(DialogScript&)> change;
        // Money is stored in units of 1/10000 yuan, so the 10 yuan of advance payment read 100000
        // in each row.
        Lines row;  // UserType, TimerType, Timer, AdvPaymentCash, UseMode
    };
    const Case cases[] = {
        {1,
         IDC_TIMER_BY_TIME,
         true,
         [](DialogScript& s) { s.Retype(IDC_TIMER_MINUTES, "90"); },
         {"普通用户", "1", "90", "100000", "2"}},
        {2,
         IDC_TIMER_BY_PAYMENT,
         false,
         [](DialogScript&) {},
         {"普通用户", "2", "0", "100000", "2"}},
        {3,
         IDC_TIMER_NONE,
         false,
         [](DialogScript& s) { s.SelectIndex(IDC_USE_MODE, 0); },
         {"普通用户", "3", "0", "100000", "1"}},
        {4,
         IDC_TIMER_NONE,
         false,
         [](DialogScript& s) {
             // Type 4 opens with no timer selected. Choosing the timer by time unlocks the
             // minutes, and 1440, which is 24 times 60, is the largest number accepted; 1441 is
             // tried further down.
             s.Click(IDC_TIMER_BY_TIME);
             EXPECT_TRUE(s.IsEnabled(IDC_TIMER_MINUTES));
             s.Retype(IDC_TIMER_MINUTES, "1440");
         },
         {"普通用户", "1", "1440", "100000", "2"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Gives 0070 to 0073, a fresh account for each case, so that no case meets an account
        // already open.
        const std::string number = "007" + std::to_string(n++);
        const auto reply = Query(number);
        ASSERT_EQ(reply.AccountState, 1) << number;
        // A copy of the server's real answer. Only the timer, the use mode and the cash are
        // replaced, to bring the dialog into the state of the case.
        auto shown = reply;
        shown.TimerType = c.replyTimer;
        shown.UseMode = 2;
        shown.AdvCash = Money::FromUnits(10 * kYuan);
        COpenUserDlg dialog(frame->View(), number, 7, shown, frame.get());
        driver.OnNextDialog([&](DialogScript& s) {
            EXPECT_EQ(s.Dialog().GetWindowText(), "普通用户开户");
            EXPECT_EQ(s.Text(IDC_ACCOUNT_NUMBER), number);
            EXPECT_TRUE(static_cast<QAbstractButton*>(s.Control(c.checked))->isChecked());
            EXPECT_EQ(s.IsEnabled(IDC_TIMER_MINUTES), c.minutesEnabled);
            EXPECT_EQ(s.IsEnabled(IDC_TIMER_SPIN), c.minutesEnabled);
            EXPECT_EQ(s.Text(IDC_ADV_PAYMENT), "10");
            EXPECT_EQ(s.Text(IDC_USE_MODE), "互联网");
            c.change(s);
            s.Click(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << number;
        EXPECT_EQ(Account(number), c.row) << number;
        EXPECT_EQ(Query(number).AccountState, 2) << number << " is on the server's desk list";
        // New openings go to the end of the list, so the row of this case is the last one.
        EXPECT_EQ(Row(Rows() - 1),
                  (Lines{number, "2026/03/14 09:30", "开户", "￥10.00", "普通用户"}));
    }
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // Four openings at 10 yuan each make 40.00.
    EXPECT_EQ(frame->StatusBar()->GetPaneText(1), "结存现金：￥40.00");
    // The advance payment is announced: "plus", "ten", "yuan".
    EXPECT_TRUE(QCoreApplication::instance());
    const auto spoken = sounds->Numbers();
    // Stops the test when nothing was spoken, because front() on an empty vector is undefined.
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.front(), 100);

    // More than a day of minutes is refused by the dialog itself; nothing is sent.
    requestbody::QueryUserReply reply = Query("0079");
    // Timer by time, so that the minutes field is enabled and can be typed into.
    reply.TimerType = 1;
    COpenUserDlg refused(frame->View(), "0079", 7, reply, frame.get());
    driver.OnNextDialog([](DialogScript& s) {
        s.Retype(IDC_TIMER_MINUTES, "1441");
        s.Click(IDOK);
        // OK was refused and the dialog is still open. The script must then cancel, or DoModal
        // would not return.
        EXPECT_TRUE(s.IsOpen());
        s.Click(IDCANCEL);
    });
    driver.AnswerMessageBox(IDOK);
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(Account("0079"), Lines{});
    // Still the four rows of the cases above; the refused opening added none.
    EXPECT_EQ(Rows(), 4);
}

// The sign carries the direction: a negative CashPay is money the desk gives back. The dialog
// shows it as a positive amount, while the desk's list and its cash total carry the minus.
TEST_F(TillornWithCorvala, TheCheckOutTakesPaymentOrGivesChangeAndLogsWhatWasSent) {
    Open();
    Release();
    driver.Clear();
    // Opened by a direct request, not through a dialog, so the desk's own list and cash total know
    // nothing of this advance.
    ASSERT_EQ(OpenDirectly("0081", "普通用户", 7, 10 * kYuan), 0);
    const auto reply = Query("0081");
    ASSERT_EQ(reply.AccountState, 2);
    ASSERT_LT(reply.CashPay.Units(), 0) << "a fresh account with an advance gets change";
    EXPECT_EQ(reply.ChangeFactPay, 1);

    // Change: red, retitled, no calculator; the operator types the change as a positive amount.
    const long long change = -reply.CashPay.Units();
    CCheckOutDlg dialog(frame->View(), nullptr, "0081", reply, frame.get());
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "普通用户结帐");
        EXPECT_EQ(s.Text(IDC_CHECK_OUT_LABEL), "找零：");
        EXPECT_EQ(s.Text(IDC_CHECK_OUT_DUE), "￥" + text::CurrencyText(change));
        // A COLORREF keeps red in its lowest byte, so this is red e1 with green and blue at 41
        // each.
        EXPECT_EQ(static_cast<CColorStatic*>(s.Control(IDC_CHECK_OUT_DUE))->GetTextColor(),
                  0x4141e1u);
        EXPECT_EQ(static_cast<QGroupBox*>(s.Control(IDC_CHECK_OUT_GROUP))->title().toStdString(),
                  "实际找零：");
        EXPECT_FALSE(s.IsEnabled(IDC_CHECK_OUT_CALC));
        EXPECT_TRUE(s.IsEnabled(IDC_CHECK_OUT_RECEIVED));
        // Already filled with the full change, so a plain OK pays out what the server worked out.
        EXPECT_EQ(s.Text(IDC_CHECK_OUT_RECEIVED), text::CurrencyShortText(change));
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_check_out.png"));
        s.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(Account("0081"), Lines{}) << "checked out";
    // Back from 2 to 1, the state of an account number that isn't open.
    EXPECT_EQ(Query("0081").AccountState, 1);
    const auto income = corvala.Folder().Query(
        "Business.mdb", "SELECT FactMoney FROM BusTab_CashIncome WHERE UserID='0081'");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0][0], std::to_string(10 * kYuan - change)) << "the advance less the change";
    EXPECT_EQ(Row(0)[2], "结帐");
    EXPECT_EQ(Row(0)[3], "￥-" + text::CurrencyText(change));
    // The note holds the begin time from the server's reply and the amount due, again with its
    // minus.
    EXPECT_EQ(Row(0)[4], "开始时间：" + text::FormatDate(reply.BeginTm, "%Y/%m/%d_%H:%M") +
                             "，应收款：￥-" + text::CurrencyText(change));
    // Negative, because this desk booked the change going out but not the advance coming in, which
    // went straight to the server.
    EXPECT_EQ(frame->View().CashTotal(), -change);
}

// The replies are built by hand and the dialogs are cancelled, so nothing is checked out and the
// desk needs no release.
TEST_F(TillornWithCorvala, TheCheckOutShowsAnAmountToPayInBlueAndFollowsTheDesksEditRule) {
    Open();
    struct Case {
        std::int16_t changeFactPay;
        bool editable;
    };
    // ChangeFactPay decides whether the received amount can be edited: 0 locks the field, 1 opens
    // it.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        requestbody::QueryUserReply reply;
        reply.AccountState = 2;
        reply.UserType = kNormalUserType;
        // 125000 units of 1/10000 yuan are the 12.50 shown in the dialog.
        reply.CashPay = Money::FromUnits(125000);
        reply.ChangeFactPay = c.changeFactPay;
        CCheckOutDlg dialog(frame->View(), nullptr, "0091", reply, frame.get());
        driver.OnNextDialog([&](DialogScript& s) {
            EXPECT_EQ(s.Text(IDC_CHECK_OUT_LABEL), "付款：");
            EXPECT_EQ(s.Text(IDC_CHECK_OUT_DUE), "￥12.50");
            // Pure blue, as a COLORREF keeps blue in its third byte.
            EXPECT_EQ(static_cast<CColorStatic*>(s.Control(IDC_CHECK_OUT_DUE))->GetTextColor(),
                      0xff0000u);
            EXPECT_EQ(
                static_cast<QGroupBox*>(s.Control(IDC_CHECK_OUT_GROUP))->title().toStdString(),
                "实收款");
            EXPECT_EQ(s.IsEnabled(IDC_CHECK_OUT_RECEIVED), c.editable);
            // Enabled in both cases, even when the received amount is locked, unlike the check-out
            // that gives change.
            EXPECT_TRUE(s.IsEnabled(IDC_CHECK_OUT_CALC));
            s.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    // The calculator starts from the amount received.
    requestbody::QueryUserReply reply;
    reply.CashPay = Money::FromUnits(125000);
    reply.ChangeFactPay = 1;
    CCheckOutDlg dialog(frame->View(), frame->Currency(), "0091", reply, frame.get());
    ASSERT_TRUE(frame->Currency());
    driver.OnNextDialog([&](DialogScript& s) {
        s.Retype(IDC_CHECK_OUT_RECEIVED, "15");
        // Queued from inside the running script and before the click, because the click opens the
        // calculator as a modal dialog and comes back after it has closed.
        driver.OnNextDialog([](DialogScript& calc) {
            EXPECT_EQ(calc.Dialog().GetWindowText(), "收款计算");
            // 15.00 is the amount typed, not the 12.50 due; 20 received less 15 leaves the 5.00 of
            // change.
            EXPECT_EQ(calc.Text(IDC_CALC_DUE), "￥15.00");
            calc.Retype(IDC_CALC_RECEIVED, "20");
            EXPECT_EQ(calc.Text(IDC_CALC_CHANGE), "￥5.00");
            calc.Click(IDCANCEL);
        });
        EXPECT_TRUE(s.Click(IDC_CHECK_OUT_CALC));
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Titles in order of opening: two from the loop, then the third check-out with the calculator
    // on top of it.
    EXPECT_EQ(driver.Dialogs(),
              (Lines{"普通用户结帐", "普通用户结帐", "普通用户结帐", "收款计算"}));
}

// Goes through the menu command as the operator would: a first dialog takes the account number,
// and the second appears only when the server knows the number and its type fits.
TEST_F(TillornWithCorvala, AddingAdvancePaymentAsksTheServerFirst) {
    folder.Put("Desk.cfg", "[IPAddr]\r\nIPAddr=" + LoopbackAddress(kServer) + "\r\n");
    Open();
    Release();
    driver.Clear();
    ASSERT_EQ(OpenDirectly("0101", "普通用户", 7, 10 * kYuan), 0);
    // A staff account without money, there to bring up the answer about the wrong user type.
    ASSERT_EQ(OpenDirectly("9991", "工作人员", 5, 0), 0);
    // Builds the script for the number dialog. The text is captured by value, because the script
    // runs later, when the argument is gone.
    auto number = [](const std::string& typed) {
        return [typed](DialogScript& s) {
            s.Type(IDC_USER_ID, typed);
            s.Click(IDOK);
        };
    };
    // No such user, and a staff account: said, nothing asked further.
    driver.OnNextDialog(number("0199"));
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_ADD_ADV_PAYMENT);
    driver.OnNextDialog(number("9991"));
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_ADD_ADV_PAYMENT);
    EXPECT_EQ(Boxes(), (Lines{"错误|用户不存在！", "错误|用户类型错误！"}));
    // Two number dialogs and nothing more, so neither refusal reached the payment dialog.
    EXPECT_EQ(driver.Dialogs().size(), 2u);

    // Found: 5 more yuan and the timer by time, 30 minutes from now.
    driver.Clear();
    driver.OnNextDialog(number("0101"));
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "增加预付款和更新定时");
        EXPECT_EQ(s.Text(IDC_CURRENT_CASH), "目前有现金预付款：￥10.00");
        EXPECT_EQ(s.Text(IDC_CURRENT_RSV), "目前有储值金预付款：￥0.00");
        EXPECT_TRUE(static_cast<QAbstractButton*>(s.Control(IDC_TIMER_BY_PAYMENT))->isChecked());
        EXPECT_EQ(s.Text(IDC_TIMER_MINUTES), "0");
        // Checked straight after typing and before OK: the field corrects itself to 0.
        s.Retype(IDC_ADD_CASH, "-3");
        EXPECT_EQ(s.Text(IDC_ADD_CASH), "0") << "less than nothing is set back at once";
        s.Retype(IDC_ADD_CASH, "5");
        s.Click(IDC_TIMER_BY_TIME);
        s.Retype(IDC_TIMER_MINUTES, "30");
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Widget(),
                                      ui_testing::UiTest::OutputFolder() + "/tillorn_add_adv.png"));
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_ADD_ADV_PAYMENT);
    EXPECT_EQ(Boxes(), (Lines{"Nestiva4收费点|操作完成！"}));
    const Lines account = Account("0101");
    ASSERT_EQ(account.size(), 5u);
    // The fields are UserType, TimerType, Timer, AdvPaymentCash and UseMode. Type 1 is the timer
    // by time, and the advance grew from 100000 to 150000.
    EXPECT_EQ(account[1], "1");
    EXPECT_EQ(account[3], "150000");
    // First row of the list although two accounts are open, as the direct openings put none there.
    // It shows the 5 yuan added, not the new sum.
    EXPECT_EQ(Row(0), (Lines{"0101", "2026/03/14 09:30", "增加预付款", "￥5.00", ""}));

    // Nothing more, a new timer only.
    driver.Clear();
    driver.OnNextDialog(number("0101"));
    driver.OnNextDialog([](DialogScript& s) {
        // The choice saved in the round before comes back from the server as the selected button.
        EXPECT_TRUE(static_cast<QAbstractButton*>(s.Control(IDC_TIMER_BY_TIME))->isChecked());
        s.Click(IDC_TIMER_NONE);
        s.Click(IDOK);
    });
    driver.AnswerMessageBox(IDOK);
    frame->ExecuteCommand(ID_ADD_ADV_PAYMENT);
    // Type 3, no timer, with the advance unchanged: leaving the amounts alone adds nothing.
    EXPECT_EQ(Account("0101")[1], "3");
    EXPECT_EQ(Account("0101")[3], "150000");
}

// Checks the two things special to this opening: the holder's details listed in the dialog, and
// their registration at the server, which arrives separately from the opening.
TEST_F(TillornWithCorvala, TheOneCardOpeningShowsAMinorsGuardianAndRegistersTheHolder) {
    // A cafe with a one-card system.
    corvala.Folder().UseGCardDouble();
    // Set before the restart, so that the server comes up with the one-card system on.
    corvala.Folder().SetGCardDouble("IsGCard", "1");
    ASSERT_TRUE(corvala.Restart());
    Open();
    Release();
    driver.Clear();
    GCardHolderRecord card;
    card.CardNumber = "G000031";
    card.CardType = 3;
    // Dates are OLE day numbers. 46000 lies before the desk's day and 47000 after it, so the card
    // is valid when used.
    card.OpenDate = 46000.0;
    card.ValidUntil = 47000.0;
    card.PubCode = "P01";
    card.PubName = "星空网吧";
    card.Name = "小明";
    card.CertificateType = "15";
    card.CertificateID = "S2026";
    card.Sex = 0;
    // Falls in the year 2012, which makes the holder 13 on the desk's day in 2026; the guardian
    // lines depend on that.
    card.Birthday = 41000.0;
    card.GuardianName = "王芳";
    card.GuardianSex = 1;
    card.GuardianRelation = "母子";
    card.GuardianPhone = "5550100";
    requestbody::QueryUserReply reply = Query("G000031");
    reply.UserType = kNormalUserType;
    reply.TimerType = 2;
    COpenGCardUserDlg dialog(frame->View(), card, reply, frame.get());
    // Filled by the script while the dialog is open and checked after it has closed, when its list
    // can no longer be asked.
    Lines lines;
    driver.OnNextDialog([&](DialogScript& s) {
        EXPECT_EQ(s.Dialog().GetWindowText(), "一卡通用户开户");
        auto* list = static_cast<CListCtrl*>(s.Control(IDC_HOLDER_LIST));
        for (int i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i, 0));
        EXPECT_TRUE(
            ui::SaveWindowPng(s.Dialog().Widget(), OutputFolder() + "/tillorn_gcard_open.png"));
        s.Click(IDOK);
    });
    // Kept and checked after the list's lines, so that a failed opening doesn't hide what the
    // dialog showed.
    const auto result = dialog.DoModal();
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("卡编号： G000031"));
    EXPECT_TRUE(has("姓名： 小明"));
    EXPECT_TRUE(has("监护人姓名： 王芳")) << "a minor's card shows the guardian";
    EXPECT_TRUE(has("与未成年人关系： 母子"));
    EXPECT_TRUE(has("监护人联系电话： 5550100"));
    ASSERT_EQ(result, IDOK) << (driver.MessageBoxes().empty() ? "" : driver.MessageBoxes()[0].text);
    EXPECT_EQ(Row(0),
              (Lines{"G000031", "2026/03/14 09:30", "开户", "￥0.00", "普通用户，中小学学生卡"}));
    EXPECT_EQ(Query("G000031").AccountState, 2);
    // The holder's registration follows the opening (42, no reply awaited).
    Lines registered;
    // Polls, as the opening doesn't wait for the registration. The result is not looked at: after
    // a timeout `registered` is still empty and the comparison below fails.
    base_testing::WaitUntil([&] {
        const auto rows = corvala.Folder().Query(
            "Control.mdb",
            "SELECT Name, CertificateType, CertificateID FROM CurTab_Registry "
            "WHERE UserID='G000031'");
        if (!rows.empty()) registered = rows[0];
        return !rows.empty();
    });
    EXPECT_EQ(registered, (Lines{"小明", "15", "S2026"}));
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// Makes two pictures from fixed content. The main window gets its rows by hand, one of each kind
// of desk event, and the dialog is cancelled after its picture, so 0113 is not opened.
TEST_F(TillornWithCorvala, ScreenshotOfTheMainWindowWithRowsAndTheOpening) {
    Open();
    Release();
    driver.Clear();
    ASSERT_EQ(OpenDirectly("0111", "普通用户", 7, 20 * kYuan), 0);
    // Matches the account opened above, 200000 units being 20 yuan, since the direct opening added
    // no row of its own.
    frame->View().AppendDeskEvent(
        {"0111", timekeeping::NowDate(), DeskOpenAccount, 200000, "普通用户"});
    frame->View().AppendDeskEvent({"0112", timekeeping::NowDate(), DeskAddAdvPayment, 50000, ""});
    // A check-out that gives change has a negative amount: -35000 units are the -3.50 in its note.
    frame->View().AppendDeskEvent({"0110", timekeeping::NowDate(), DeskCheckOut, -35000,
                                   "开始时间：2026/03/14_08:10，应收款：￥-3.50"});
    // A fixed size, so that the picture doesn't depend on the window's default size.
    frame->MainWindow()->resize(1024, 600);
    EXPECT_TRUE(ui::SaveWindowPng(frame->MainWindow(), OutputFolder() + "/tillorn_main.png"));

    COpenUserDlg dialog(frame->View(), "0113", 7, Query("0113"), frame.get());
    driver.OnNextDialog([](DialogScript& s) {
        EXPECT_TRUE(ui::SaveWindowPng(s.Dialog().Widget(),
                                      ui_testing::UiTest::OutputFolder() + "/tillorn_open.png"));
        s.Click(IDCANCEL);
    });
    dialog.DoModal();
}

}  // namespace
