// The member program's money commands on real databases, through their real dialogs: the rows
// each books in the Member and Business databases with the duty open at that moment, the
// amount dialogs, a refused write undoing the whole command, and the program beside the real
// server across a hand-over.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>

#include "AmountDialogs.h"
#include "BookedRows.h"
#include "HarroletPtr.h"
#include "common_binding/Binding.h"
#include "common_testing/CorvalaProcess.h"
#include "common_testing/Loopback.h"
#include "desk/CExtendValidDateDlg.h"
#include "ui/date_time_ctrl.h"
#include "ui/screenshot.h"

namespace {

using namespace member_testing;
using ui_testing::DialogScript;
// Scripts the dialogs of the money commands; the rows are then read back and compared. Typed
// amounts are in yuan while rows hold ten-thousandths, so "25" typed is "250000" in a row. An
// answer must be queued before the command runs, because the command does not return until its
// dialog has closed.
class MemberBookings : public BookedRows {
protected:
    void Amount(int control, const std::string& typed) {
        // The script runs later, when the dialog opens, so control and text are captured by value;
        // the arguments of this helper are gone by then.
        driver.OnNextDialog([control, typed](DialogScript& script) {
            script.Type(control, typed);
            script.Click(IDOK);
        });
    }
    void Extension(DATE until, const std::string& charge) {
        driver.OnNextDialog([until, charge](DialogScript& script) {
            // The date is a day number, such as 46200.0, set directly on the picker. The cast is
            // unchecked and relies on the control with this id being a CDateTimeCtrl.
            static_cast<CDateTimeCtrl*>(script.Control(IDC_EXTEND_DATE))->SetTime(until);
            script.Type(IDC_EXTEND_AMOUNT, charge);
            script.Click(IDOK);
        });
    }
};

TEST_F(MemberBookings, ATopUpBooksItsFourRowsAndThePoints) {
    Add({.id = "500", .money = "500000", .points = 5});
    // One point for each 10.00 in mode 1. In this mode the 25.00 below counts as 3 points, not 2,
    // as the final check shows.
    SetPointsRule(100000, 1, 0);
    CMainFrame& frame = Start();
    Choose("500");
    Amount(IDC_ADD_MONEY_AMOUNT, "25");
    frame.ExecuteCommand(ID_MEMBER_ADD_MONEY);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // 50.00 + 25.00 = 75.00.
    EXPECT_EQ(Member("500"), (Rows{{"会员", "750000"}}));
    // Event 2 is the top-up. The row carries the amount moved, not the new balance, along with the
    // duty's number and date.
    EXPECT_EQ(History("500"), (Rows{{kNowDate, "2", "250000", DutyText(), DutyDate(), Pub()}}));
    EXPECT_EQ(Sales("500"), (Rows{{kNowDate, "250000", "2", DutyText(), Pub(), "0"}}));
    EXPECT_EQ(
        Income(),
        (Rows{{"4", "250000", "250000", kNowDate, "500", "会员", DutyText(), DutyDate(), Pub()}}));
    // Column 2 is the points: 5 held before, and 25.00 at 10.00 a point gives 2.5, booked as 3, so
    // 8.
    EXPECT_EQ(Validity("500")[0][2], "8");
    // The rows lie in two database files, and the command ends with two commits counted.
    EXPECT_EQ(frame.m_nLastCommits, 2);
}

// Both commands run in one session under one points rule, which brings out their difference: the
// withdrawal moves points and the extension does not.
TEST_F(MemberBookings, AWithdrawalAndAnExtensionBookTheirRows) {
    Add({.id = "600", .money = "500000", .points = 5});
    Add({.id = "T1", .type = "包时间会员", .money = "0", .points = 0, .validUntil = "46100"});
    SetPointsRule(100000, 1, 0);
    CMainFrame& frame = Start();

    // 30.00 out of 50.00: the history keeps +30.00, the till −30.00, no sale; 3 points back.
    Choose("600");
    Amount(IDC_DRAW_AMOUNT, "30");
    frame.ExecuteCommand(ID_MEMBER_WITHDRAW);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    // 50.00 - 30.00 = 20.00.
    EXPECT_EQ(Member("600"), (Rows{{"会员", "200000"}}));
    EXPECT_EQ(History("600"), (Rows{{kNowDate, "10", "300000", DutyText(), DutyDate(), Pub()}}));
    EXPECT_TRUE(Sales("600").empty());
    EXPECT_EQ(Income(), (Rows{{"8", "-300000", "-300000", kNowDate, "600", "会员", DutyText(),
                               DutyDate(), Pub()}}));
    // 30.00 at 10.00 a point takes 3 of the 5 points.
    EXPECT_EQ(Validity("600")[0][2], "2");

    // The extension's dialog first, then the type; the amount joins the balance and only the
    // end date moves.
    folder.Execute("Business.mdb", "DELETE FROM BusTab_CashIncome");
    // The withdrawal's till row has just been deleted, so the Income check below sees the
    // extension's row alone.
    Choose("T1");
    // Moves the end from day 46100 to day 46200 for a charge of 40.00.
    Extension(46200.0, "40");
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_VALIDITY);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, "延长有效期完成！");
    EXPECT_EQ(Member("T1"), (Rows{{"包时间会员", "400000"}}));
    EXPECT_EQ(History("T1"), (Rows{{kNowDate, "9", "400000", DutyText(), DutyDate(), Pub()}}));
    // An extension is also a sale, unlike the withdrawal above, which left no sale row.
    EXPECT_EQ(Sales("T1"), (Rows{{kNowDate, "400000", "2", DutyText(), Pub(), "0"}}));
    EXPECT_EQ(Income(), (Rows{{"5", "400000", "400000", kNowDate, "T1", "包时间会员", DutyText(),
                               DutyDate(), Pub()}}));
    // Begin, end and points. Under the rule 40.00 would be worth 4 points, but an extension gives
    // none, so the last column stays 0.
    EXPECT_EQ(Validity("T1"), (Rows{{"0", "46200", "0"}}));
}

// Each case must end in exactly one box and no row, whether the fault is a missing choice or the
// wrong type of member.
TEST_F(MemberBookings, RefusalsBookNothing) {
    Add({.id = "700", .money = "500000"});
    Add({.id = "T2", .type = "包时间会员", .money = "0"});
    CMainFrame& frame = Start();
    // The handlers themselves: the idle update greys a command for the wrong type, and the
    // type may change between the update and the click.
    struct Case {
        // An empty number stands for no member chosen.
        const char* member;
        void (CMainFrame::*command)();
        // The extension opens its dialog before it looks at the member, so its cases need a
        // scripted dialog as well. The other two commands refuse at once.
        bool dialogFirst;
        const char* text;
        const char* caption;
    } const cases[] = {
        {"", &CMainFrame::OnAddMoney, false, "请选择增加金额的会员！", "会员管理"},
        {"T2", &CMainFrame::OnAddMoney, false, "用户类型错误！", "错误"},
        {"", &CMainFrame::OnWithdrawCash, false, "请选择提取现金的会员！", "会员管理"},
        {"700", &CMainFrame::OnExtendValidity, true, "用户类型错误！", "错误"},
        {"", &CMainFrame::OnExtendValidity, true, "用户类型错误！", "错误"},
    };
    for (const Case& c : cases) {
        Choose(c.member);
        // Queued only where a dialog will open.
        if (c.dialogFirst) Extension(46200.0, "40");
        driver.AnswerMessageBox(IDOK);
        (frame.*c.command)();
        // Fatal, so that a missing box ends the test here and the next lines do not index an empty
        // list.
        ASSERT_EQ(driver.MessageBoxes().size(), 1u) << c.text;
        EXPECT_EQ(driver.MessageBoxes()[0].text, c.text);
        EXPECT_EQ(driver.MessageBoxes()[0].caption, c.caption);
        // Without this the next case would count this box as well and fail its size check.
        driver.Clear();
    }
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_History"), 0);
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_CashIncome"), 0);
    // The balance is checked as well as the row counts, since a changed balance would leave both
    // counts at zero.
    EXPECT_EQ(Member("700"), (Rows{{"会员", "500000"}}));

    // A withdrawal is open to a time-package member too.
    Choose("T2");
    driver.OnNextDialog([](DialogScript& script) {
        // The dialog opens even on a zero balance. Cancelling it must end the command without a
        // box.
        EXPECT_EQ(script.Text(IDC_DRAW_BALANCE), "￥0.00");
        script.Click(IDCANCEL);
    });
    frame.ExecuteCommand(ID_MEMBER_WITHDRAW);
    EXPECT_TRUE(driver.MessageBoxes().empty());
}

// The till row goes to the Business database while the balance, history, sale and points go to the
// Member database, so a refusal in one file has to undo work in the other.
TEST_F(MemberBookings, ARefusedBusinessWriteUndoesTheWholeTopUp) {
    Add({.id = "800", .money = "500000", .points = 5});
    SetPointsRule(100000, 1, 0);
    CMainFrame& frame = Start();
    // The trigger makes SQLite abort every insert into the till table, which stands in for a
    // failing write while the rest of both databases keeps working.
    ASSERT_TRUE(folder.Execute("Business.mdb",
                               "CREATE TRIGGER refuse BEFORE INSERT ON BusTab_CashIncome BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END"));
    Frame().GetLeftView()->FindMember("800");
    Pump();
    // Taken before the command, to compare with the list afterwards: the view must not show a
    // balance that was undone.
    const std::string shown = Members().GetItemText(0, 1);
    Choose("800");
    Amount(IDC_ADD_MONEY_AMOUNT, "25");
    driver.AnswerMessageBox(IDOK);
    frame.ExecuteCommand(ID_MEMBER_ADD_MONEY);
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "错误");
    EXPECT_EQ(driver.MessageBoxes()[0].icon, ui::MessageIcon::Stop);
    // Only the start of the text is compared: rfind with position 0 finds the phrase at the very
    // beginning or not at all. What follows it may vary and is printed if the check fails.
    EXPECT_EQ(driver.MessageBoxes()[0].text.rfind("记入现金收入失败，本次操作没有记入：", 0), 0u)
        << driver.MessageBoxes()[0].text;
    EXPECT_EQ(Member("800"), (Rows{{"会员", "500000"}}));
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_History"), 0);
    EXPECT_EQ(folder.CountRows("Member.mdb", "MemTab_RsvSale"), 0);
    // The points are still 5 and not 8, so they are undone together with the money.
    EXPECT_EQ(Validity("800")[0][2], "5");
    EXPECT_EQ(Members().GetItemText(0, 1), shown);
    // Neither database was committed; the successful top-up counts 2.
    EXPECT_EQ(frame.m_nLastCommits, 0);
}

// The amount dialogs through their controls, on a balance of 50.00.
TEST_F(MemberBookings, TheAmountDialogsKeepTheirAmounts) {
    CMainFrame& frame = Start();
    struct Case {
        // Chooses between the two dialogs, which share the same course but have their own controls
        // and result fields.
        bool withdrawal;
        const char* typed;
        const char* amountAfter;  // the edit's text after typing
        const char* rest;
        const char* message;  // while typing; empty for none
    } const cases[] = {
        {false, "20", "20", "￥70.00", ""},
        {true, "20", "20", "￥30.00", ""},
        {true, "50", "50", "￥0.00", ""},
        {true, "80", "50.00", "￥0.00", "提取现金不能多于储值金!"},
    };
    for (const Case& c : cases) {
        const UINT amount = c.withdrawal ? IDC_DRAW_AMOUNT : IDC_ADD_MONEY_AMOUNT;
        std::string group, amountText, rest;
        // The warning appears while the amount is being typed, so its answer must be waiting
        // before the dialog opens. Cases without a warning queue nothing.
        if (*c.message) driver.AnswerMessageBox(IDOK);
        // Capturing by reference is sound here because the script runs inside DoModal, while these
        // locals are still alive.
        driver.OnNextDialog([&](DialogScript& script) {
            group = script.Control(c.withdrawal ? IDC_DRAW_GROUP : IDC_ADD_MONEY_GROUP)
                        ->property("title")
                        .toString()
                        .toStdString();
            script.Type(amount, c.typed);
            // Texts are read before OK, while the dialog is still open.
            amountText = script.Text(amount);
            rest = script.Text(c.withdrawal ? IDC_DRAW_REST : IDC_ADD_MONEY_AFTER);
            script.Click(IDOK);
        });
        std::int64_t result = 0;
        if (c.withdrawal) {
            CMemberDrawCashDlg dialog(theHolder.m_pCurrency, nullptr, "555", CY{500000}, &frame);
            EXPECT_EQ(dialog.DoModal(), IDOK);
            // The dialog object outlives its window, so the amount is read from its field after
            // DoModal returns.
            result = dialog.m_cyDrawMoney;
        } else {
            CAddMoneyDlg dialog("555", CY{500000}, &frame);
            EXPECT_EQ(dialog.DoModal(), IDOK);
            result = dialog.m_cyAddMoney;
        }
        EXPECT_EQ(group, "会员 555");
        EXPECT_EQ(amountText, c.amountAfter) << c.typed;
        EXPECT_EQ(rest, c.rest) << c.typed;
        // stoll stops at the decimal point, so "50.00" gives 50 and then 500000. In the case of 80
        // typed against 50.00 the result is therefore the capped amount, not the typed one.
        EXPECT_EQ(result, std::stoll(c.amountAfter) * 10000);
        ASSERT_EQ(driver.MessageBoxes().size(), *c.message ? 1u : 0u) << c.typed;
        if (*c.message) EXPECT_EQ(driver.MessageBoxes()[0].text, c.message);
        driver.Clear();
    }

    // Below zero is refused at OK with the focus on the amount; zero is taken.
    for (const bool withdrawal : {false, true}) {
        const UINT amount = withdrawal ? IDC_DRAW_AMOUNT : IDC_ADD_MONEY_AMOUNT;
        // Both start false, so a script that never ran cannot pass the checks below.
        bool open = false, focused = false;
        driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([&](DialogScript& script) {
            script.Type(amount, "-5");
            script.Click(IDOK);
            // Read straight after the refused OK: the dialog must still be open, with the focus
            // back on the amount for correction.
            open = script.IsOpen();
            focused = script.Dialog().Dialog()->focusWidget() == script.Control(amount);
            ui::SaveWindowPng(
                script.Dialog().Dialog(),
                OutputFolder() + (withdrawal ? "/member-278.png" : "/member-147.png"));
            // The dialog has to be closed for DoModal to return. Zero does that and shows at the
            // same time that the limit lies below zero.
            script.Retype(amount, "0");
            script.Click(IDOK);
        });
        int answer = 0;
        if (withdrawal) {
            CMemberDrawCashDlg dialog(theHolder.m_pCurrency, nullptr, "555", CY{500000}, &frame);
            answer = dialog.DoModal();
        } else {
            CAddMoneyDlg dialog("555", CY{500000}, &frame);
            answer = dialog.DoModal();
        }
        EXPECT_EQ(answer, IDOK);
        EXPECT_TRUE(open);
        EXPECT_TRUE(focused);
        // One box in all: the refusal of -5. Zero is accepted without a word.
        ASSERT_EQ(driver.MessageBoxes().size(), 1u);
        EXPECT_EQ(driver.MessageBoxes()[0].text, "金额不能小于零！");
        driver.Clear();
    }

    driver.OnNextDialog([](DialogScript& script) {
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/member-175.png");
        script.Click(IDCANCEL);
    });
    CExtendValidDateDlg(&frame).DoModal();
}

// Beside the real server on the same folder: a top-up lands in the duty it holds open, and
// after a hand-over in the next one.
class MemberBookingsBesideCorvala : public MemberBookings {
protected:
    // Being a member of the derived class, it is built after the fixture's folder and destroyed
    // before it, so the server has its files for as long as it exists.
    process_testing::CorvalaProcess corvala{folder, process_testing::LoopbackAddress(1), {}};
    std::string OpenDuty() const {
        // The open duty is the row whose FactCashOnHand is -10000. The [0][0] needs such a row, so
        // this is called only once a duty has been opened.
        return folder.Query("Business.mdb",
                            "SELECT DutyID FROM BusTab_Duty WHERE FactCashOnHand = -10000")[0][0];
    }
};

// The number is read from the database after each step and never assumed; what matters is that
// each top-up carries the duty open at its own moment.
TEST_F(MemberBookingsBesideCorvala, TopUpsLandInTheDutyOpenWhenTheyBook) {
    Add({.id = "900", .money = "0"});
    ASSERT_TRUE(corvala.Start());
    CMainFrame& frame = Start();
    Choose("900");
    Amount(IDC_ADD_MONEY_AMOUNT, "10");
    frame.ExecuteCommand(ID_MEMBER_ADD_MONEY);
    const std::string first = OpenDuty();
    EXPECT_EQ(folder.Query("Business.mdb", "SELECT DutyID FROM BusTab_CashIncome"),
              (Rows{{first}}));

    // The hand-over, a second later, as the desk's duty object makes it.
    timekeeping::FixClock(kNow + 1);
    // Loads the current duty over the program's connection and hands it over with zero amounts to
    // the next shift. The frame is not told, so the second top-up must find the new duty by
    // itself.
    auto duty = CreateForCall<Ibus_CurDutyCPtr>(CLSID_bus_CurDutyC);
    duty.Load(theHolder.m_strPubTitle, theHolder.m_pConnBusiness.get());
    duty.Exchange(CY{0}, CY{0}, CY{0}, CY{0}, CY{0}, "二班", "李四", "",
                  theHolder.m_pConnBusiness.get());
    const std::string second = OpenDuty();
    // Without a real change of duty the comparisons below would prove nothing.
    ASSERT_NE(second, first);

    // A later time gives the two top-ups different stamps, so ordering by time puts the first duty
    // before the second.
    timekeeping::FixClock(kNow + 60);
    // Member 900 is still the chosen one from the first top-up.
    Amount(IDC_ADD_MONEY_AMOUNT, "10");
    frame.ExecuteCommand(ID_MEMBER_ADD_MONEY);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(folder.Query("Business.mdb", "SELECT DutyID FROM BusTab_CashIncome ORDER BY Tm"),
              (Rows{{first}, {second}}));
    // Checked in both databases, since the till row and the history row each store the duty
    // number.
    EXPECT_EQ(folder.Query("Member.mdb", "SELECT DutyID FROM MemTab_History ORDER BY EventTm"),
              (Rows{{first}, {second}}));
    EXPECT_TRUE(corvala.Running());
}

}  // namespace
