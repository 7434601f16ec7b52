// The check-out of a member: the split between stored value and cash with its colours, the
// rows it books, the points of the raw charge, the bad-debt refund, and planted failures of the
// stored-value change and of the payment that leave the member as before.
#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>

#include "CMemberCheckOutDlg.h"
#include "DeskFixture.h"
#include "HarroletPtr.h"
#include "NormalCheckOutDlgs.h"
#include "common_controls/ColorStatic.h"
#include "ui/screenshot.h"

namespace {

using ui_testing::DialogScript;

// Each test queues its answers on the driver before DoModal, because the dialog scripts run while
// that call blocks, and afterwards checks the databases and the recorded service calls.
// Message-box answers and dialog scripts have to be in place first, including those for failures
// the test plants with SQLite triggers.
class MemberCheckOut : public DeskFixture {
protected:
    // Returns the stored amount as text in currency units of 1/10000, so 40 yuan reads as
    // "400000".
    std::string Remain(const std::string& id) {
        return Query("Member.mdb",
                     "SELECT RemainMoney FROM MemTab_Member WHERE MemberID='" + id + "'");
    }
    COLORREF Colour(DialogScript& script, int id) {
        // The cast is unchecked, so the id must belong to a control that the dialog has bound to a
        // CColorStatic.
        return static_cast<CColorStatic*>(script.Control(id))->GetTextColor();
    }
};

// Holds copies of what the dialog showed, taken inside the script, so that the expectations can
// run after DoModal has returned.
struct Shown {
    std::string rsvLabel, rsv, remain, after, cashLabel, cash, factLabel, fact;
    COLORREF rsvColour = 0, cashColour = 0;
    bool calc = false;
};

TEST_F(MemberCheckOut, UnusedStoredValueGoesBackAndEveryRecordIsBooked) {
    OpenMember("701", "会员", 10);  // 30 minutes at 2.00 an hour; 40 left of 50
    CMemberCheckOutDlg dialog(context, services, "701");
    Shown shown;
    driver.OnNextDialog([&](DialogScript& script) {
        // The values are assigned by position, so their order must follow the members of Shown:
        // eight texts, two colours, then the flag.
        shown = {script.Text(IDC_MCHECK_RSV_LABEL),  script.Text(IDC_MCHECK_RSV),
                 script.Text(IDC_MCHECK_REMAIN),     script.Text(IDC_MCHECK_REMAIN_AFTER),
                 script.Text(IDC_MCHECK_CASH_LABEL), script.Text(IDC_MCHECK_CASH),
                 script.Text(IDC_MCHECK_FACT_LABEL), script.Text(IDC_MCHECK_FACT),
                 Colour(script, IDC_MCHECK_RSV),     Colour(script, IDC_MCHECK_CASH),
                 script.IsEnabled(IDC_MCHECK_CALC)};
        // The picture has to be taken before the click on IDOK, which ends the dialog.
        ui::SaveWindowPng(script.Dialog().Dialog(), OutputFolder() + "/member_check_out.png");
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.Dialogs(), std::vector<std::string>{"会员用户结帐"});
    EXPECT_EQ(shown.rsvLabel, "退还：");
    EXPECT_EQ(shown.rsvColour, RGB(225, 65, 65));
    // 30 minutes at 2.00 an hour cost 1 yuan, so 9 of the prepaid 10 go back and the balance rises
    // from 40 to 49.
    EXPECT_EQ(shown.rsv, "￥9.00");
    EXPECT_EQ(shown.remain, "￥40.00");
    EXPECT_EQ(shown.after, "￥49.00");
    EXPECT_EQ(shown.cashLabel, "支付：");
    EXPECT_EQ(shown.cashColour, RGB(0, 0, 255));
    EXPECT_EQ(shown.cash, "￥0.00");
    EXPECT_EQ(shown.factLabel, "实收：");
    EXPECT_TRUE(shown.calc);
    EXPECT_TRUE(std::filesystem::exists(OutputFolder() + "/member_check_out.png"));
    EXPECT_FALSE(User("701"));
    EXPECT_EQ(Remain("701"), "490000");
    // Points are counted on the charge of 1 yuan (10000), not on the 10 prepaid or the 9 returned.
    EXPECT_EQ(services.dots, (std::vector<std::pair<std::string, std::int64_t>>{{"701", 10000}}));
    EXPECT_EQ(services.spoken, std::vector<std::int32_t>{0});
    EXPECT_EQ(Count("Business.mdb", "BusTab_User WHERE UserID='701'"), 1);
    EXPECT_EQ(Count("Control.mdb", "CurTab_UserProp"), 0);
    EXPECT_EQ(services.ConnectedSinks(), 0);
}

TEST_F(MemberCheckOut, CashBeyondThePrepaymentIsChangeWhenOverpaidAndBookedNegative) {
    AddMemberRecord("702", "会员", 50);
    // The user is added directly with 5 yuan and a start 60 minutes ago, so that the part not used
    // up comes back as cash and not as stored value.
    InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers())
        .AddMemberUser("702", "会员", MinutesAgo(60), 0, 3, Yuan(5), Yuan(0), 2,
                       context.CurDuty.get(), context.ConnControl.get(), context.ConnMember.get());
    context.ChangeFactPay = 0;
    CMemberCheckOutDlg dialog(context, services, "702");
    Shown shown;
    bool factEnabled = true;
    driver.OnNextDialog([&](DialogScript& script) {
        shown.cashLabel = script.Text(IDC_MCHECK_CASH_LABEL);
        shown.cash = script.Text(IDC_MCHECK_CASH);
        shown.factLabel = script.Text(IDC_MCHECK_FACT_LABEL);
        shown.cashColour = Colour(script, IDC_MCHECK_CASH);
        shown.calc = script.IsEnabled(IDC_MCHECK_CALC);
        factEnabled = script.IsEnabled(IDC_MCHECK_FACT);
        script.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown.cashLabel, "找零：");
    EXPECT_EQ(shown.factLabel, "实际找零：");
    EXPECT_EQ(shown.cashColour, RGB(225, 65, 65));
    EXPECT_FALSE(shown.calc);
    EXPECT_FALSE(factEnabled);
    EXPECT_EQ(services.spoken.size(), 1u);
    EXPECT_LT(services.spoken[0], 0);
    // The spoken amount is in hundredths of a yuan and negative for change, while the dialog shows
    // it positive: -300 would match "￥3.00". The fixed ".00" means the change must be a whole
    // number of yuan.
    EXPECT_EQ(shown.cash, "￥" + std::to_string(-services.spoken[0] / 100) + ".00");
}

TEST_F(MemberCheckOut, AFailedPaymentPutsTheStoredValueAndPointsBackAndARetryDebitsOnce) {
    OpenMember("703", "会员", 10);
    // Starting from 7 points tells a true restore apart from a reset to zero.
    CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
        .UpdateMemberDot("703", 7, context.ConnMember.get());
    // The trigger aborts the insert of the payment row, so the check-out fails at that write and
    // its other changes must be undone.
    Execute("Business.mdb",
            "CREATE TRIGGER refuse BEFORE INSERT ON BusTab_User "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The rule's points land in the record, as the frame's would.
    struct Points : RecordingDeskServices {
        CServerContext* context;
        // Still records the call through the base class, then writes 99 points to the member's
        // record, which gives the failed check-out something real to take back.
        void AddDotAfterConsumption(const std::string& id, CY amount) override {
            RecordingDeskServices::AddDotAfterConsumption(id, amount);
            CreateForCall<Ibus_MemberLimitTmMPtr>(CLSID_bus_MemberLimitTmM)
                .UpdateMemberDot(id, 99, context->ConnMember.get());
        }
    } points;
    points.context = &context;
    CMemberCheckOutDlg dialog(context, points, "703");
    bool open = false;
    driver.AnswerMessageBox(IDOK);  // the refused write, at the event loop's boundary
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDOK);
        // Read between the two clicks: the failed IDOK must leave the dialog open, and the cancel
        // then closes it.
        open = script.IsOpen();
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(EscapedErrors(), 1);
    EXPECT_TRUE(open);
    EXPECT_EQ(Remain("703"), "400000");
    EXPECT_EQ(Query("Member.mdb", "SELECT Flag FROM MemTab_LimitTm WHERE MemberID='703'"), "7");
    EXPECT_TRUE(User("703"));
    EXPECT_EQ(points.ConnectedSinks(), 0);

    Execute("Business.mdb", "DROP TRIGGER refuse");
    // The retry uses the plain recording services, so the 99 points are not written this time. A
    // balance of 490000 shows the 9 yuan were returned once; a second return would give 580000.
    CMemberCheckOutDlg again(context, services, "703");
    driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(Remain("703"), "490000");
    EXPECT_FALSE(User("703"));
}

TEST_F(MemberCheckOut, AFailedStoredValueChangeBooksNothing) {
    OpenMember("704", "会员", 10);
    // This trigger fires only when RemainMoney is updated, so other writes to the member's row
    // still pass.
    Execute("Member.mdb",
            "CREATE TRIGGER refuse BEFORE UPDATE OF RemainMoney ON MemTab_Member "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CMemberCheckOutDlg dialog(context, services, "704");
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        script.Click(IDOK);
        script.Click(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(EscapedErrors(), 1);
    // The change is refused with the payment's Member share: the points counted for it are put
    // back, nothing is booked.
    EXPECT_EQ(Query("Member.mdb", "SELECT Flag FROM MemTab_LimitTm WHERE MemberID='704'"), "0");
    EXPECT_TRUE(User("704"));
    EXPECT_EQ(Count("Business.mdb", "BusTab_User"), 0);
    EXPECT_EQ(Remain("704"), "400000");
}

TEST_F(MemberCheckOut, ABadDebtGivesThePrepaymentBackAndTakesItAgainWhenRefused) {
    // The refused pass runs first and leaves the member signed in, so it must clean up before the
    // same id is opened again.
    for (bool refused : {true, false}) {
        OpenMember("705", "会员", 10);
        if (refused)
            Execute("Business.mdb",
                    "CREATE TRIGGER refuse BEFORE INSERT ON BusTab_BadDebts "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        CMemberCheckOutDlg dialog(context, services, "705");
        if (refused) driver.AnswerMessageBox(IDOK);
        driver.OnNextDialog([&](DialogScript& script) {
            script.Click(IDC_MCHECK_BAD_DEBTS);
            // An accepted bad debt closes the dialog by itself, so the cancel is needed only after
            // a refusal.
            if (script.IsOpen()) script.Click(IDCANCEL);
        });
        // Queued second, this script answers the dialog that comes up while the bad-debt click is
        // being handled.
        driver.OnNextDialog([](DialogScript& script) { script.Click(IDOK); });
        dialog.DoModal();
        EXPECT_EQ(EscapedErrors(), refused ? 1 : 0);
        driver.Clear();
        // A bad debt returns the whole prepayment of 10 with no charge taken, giving 50 and not
        // 49; a refusal leaves the balance at 40.
        EXPECT_EQ(Remain("705"), refused ? "400000" : "500000") << refused;
        EXPECT_EQ(static_cast<bool>(User("705")), refused);
        if (refused) {
            Execute("Business.mdb", "DROP TRIGGER refuse");
            // Removes the user and the CurTab_UserProp rows by hand, since the refused check-out
            // kept them.
            InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers()).Remove("705");
            Execute("Control.mdb", "DELETE FROM CurTab_UserProp");
        }
    }
    // Only the accepted pass adds a row, as the trigger aborted the other insert.
    EXPECT_EQ(Count("Business.mdb", "BusTab_BadDebts"), 1);
}

TEST_F(MemberCheckOut, AMemberWhoLeftMeanwhileIsNotBooked) {
    OpenMember("706", "会员", 10);
    CMemberCheckOutDlg dialog(context, services, "706");
    driver.AnswerMessageBox(IDOK);
    driver.OnNextDialog([&](DialogScript& script) {
        // The user is removed while the dialog is already open, so the check on IDOK has to look
        // the user up again.
        InterfaceFrom<Ibus_UsersCPtr>(context.NetPub.GetUsers()).Remove("706");
        script.Click(IDOK);
    });
    // The script never clicks cancel here: the dialog itself ends with IDCANCEL after the message.
    // The balance stays at 40 and no points are counted.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.MessageBoxes().back().text, "该用户不存在！");
    EXPECT_EQ(Remain("706"), "400000");
    EXPECT_TRUE(services.dots.empty());
}

}  // namespace
