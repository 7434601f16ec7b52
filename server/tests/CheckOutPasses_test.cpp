// The automatic check-out passes and the all-users check-out on real databases: who is checked
// out, what the books hold afterwards, and what a failing payment leaves behind.
#include <gtest/gtest.h>

#include "CUserEventSink.h"
#include "UserListFixture.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

class CheckOutPasses : public UserListFixture {
protected:
    void SetUp() override {
        UserListFixture::SetUp();
        // Every receiver the passes make is kept here too, to see that none stays connected.
        model.SetUserEventSinkFactory([this] {
            auto sink = MakeRowSink();
            sinks.push_back(sink);
            return sink;
        });
    }
    void Show() {
        model.InitUserCharges();
        model.ShowUserView();
    }
    // UserID, ComputerConsume, ServiceConsume, ChangeOfRsv, PaymentByCash, FactPaymentByCash in
    // ten-thousandths, in the order of the check-outs.
    Table Booked() const {
        return folder.Query("Business.mdb",
                            "SELECT UserID, ComputerConsume, ChangeOfRsv, PaymentByCash, "
                            "FactPaymentByCash FROM BusTab_User ORDER BY CheckOutID");
    }
    bool SinksReleased() const {
        for (const auto& sink : sinks) {
            sink.get()->AddRef();
            if (sink.get()->Release() != 1) return false;
        }
        return true;
    }
    std::vector<com::ComPtr<IUnknown>> sinks;
};

TEST_F(CheckOutPasses, AFixedPeriodEndsAtItsLastMinuteEvenAtAPc) {
    OpenNormal(context, "F1", MinutesAgo(60), 60, 6, 8);
    OpenNormal(context, "F2", MinutesAgo(59), 60, 6, 8);
    UserOf(context, "F1").PutMachineID("PC01");
    Show();
    model.CheckOutFixedTmUsers();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"F2"}));
    EXPECT_EQ(Booked(), (Table{{"F1", "80000", "0", "0", "0"}}));
    EXPECT_EQ(UsersOf(context).GetCount(), 1);
    EXPECT_TRUE(SinksReleased());
}

TEST_F(CheckOutPasses, TheUsedUpPassFollowsAutoPayAndLeavesUsersAtAPcAlone) {
    for (int autoPay : {0, 1}) {
        SCOPED_TRACE(autoPay);
        context.AutoPay = autoPay;
        const std::string p = std::to_string(autoPay);
        OpenNormal(context, "T" + p, MinutesAgo(61), 60, 1, 5);   // time ran out
        OpenNormal(context, "M" + p, MinutesAgo(120), 0, 2, 5);   // money ran out
        OpenNormal(context, "R" + p, MinutesAgo(10), 60, 4, 5);   // run out: always
        OpenNormal(context, "P" + p, MinutesAgo(120), 60, 4, 5);  // but at a PC
        OpenNormal(context, "L" + p, MinutesAgo(10), 60, 1, 5);   // time left
        UserOf(context, "P" + p).PutMachineID("PC0" + p);
        Show();
        model.RefreshAllUsers();
        model.CheckOutUsedUpUsers();
        model.SortUsers(0);
        const std::vector<std::string> left =
            autoPay ? std::vector<std::string>{"L0", "L1", "P0", "P1"}
                    : std::vector<std::string>{"L0", "M0", "P0", "T0"};
        EXPECT_EQ(Column(0), left);
    }
    // The normal user's automatic check-out books the cash due as paid.
    // With AutoPay switched on, the two left from the first run go as well.
    EXPECT_EQ(Booked(), (Table{{"R0", "10000", "0", "-40000", "-40000"},
                               {"M0", "60000", "0", "10000", "10000"},
                               {"M1", "60000", "0", "10000", "10000"},
                               {"R1", "10000", "0", "-40000", "-40000"},
                               {"T0", "30500", "0", "-19500", "-19500"},
                               {"T1", "30500", "0", "-19500", "-19500"}}));
    EXPECT_TRUE(SinksReleased());
}

TEST_F(CheckOutPasses, AMemberOffThePcIsSparedWhileThePrepaymentCoversTheFreshCharge) {
    context.ServerSetting.MemberAutoCheckOut = 1;
    // 90 minutes at 2.00 an hour: 3.00 against 5.00 of stored value, then 3.00 against 2.00.
    OpenMember(context, "C1", "会员", MinutesAgo(90), 0, 2, 0, 5, 50, 0);
    OpenMember(context, "C2", "会员", MinutesAgo(90), 0, 2, 0, 2, 50, 0);
    Show();
    for (const char* id : {"C1", "C2"}) UserOf(context, id).PutCmptCharge(Yuan(9));
    model.CheckOutUsedUpUsers();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(UserOf(context, "C1").GetCmptCharge().int64, Yuan(3).int64);
    // C2 pays exactly its prepayment, from the stored value.
    const Table booked = Booked();
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0][0], "C2");
    EXPECT_EQ(booked[0][1], "20000");
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT RemainMoney FROM MemTab_Member WHERE "
                           "MemberID = 'C2'"),
              (Table{{"480000"}}));
}

TEST_F(CheckOutPasses, CheckOutAllBooksEveryKindAndEmptiesTheTable) {
    OpenNormal(context, "001", MinutesAgo(65), 120, 1, 10);
    OpenMember(context, "M01", "会员", MinutesAgo(90), 0, 2, 0, 20, 100, 0);
    UsersOf(context).AddStafferUser("S01", context.StafferUserTypeName, MinutesAgo(10),
                                    context.ConnControl.get());
    Show();
    model.CheckOutAllUsers();
    EXPECT_EQ(UsersOf(context).GetCount(), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(statusBar.GetPaneText(1), "顾客人数：0");
    EXPECT_EQ(Booked(), (Table{{"001", "32500", "0", "-67500", "-67500"},
                               {"M01", "30000", "-170000", "0", "0"}}));
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_StafferUse"), 1);
    EXPECT_EQ(folder.Query("Member.mdb",
                           "SELECT RemainMoney FROM MemTab_Member WHERE "
                           "MemberID = 'M01'"),
              (Table{{"970000"}}));  // the unused 17.00 goes back
    EXPECT_TRUE(SinksReleased());
}

TEST_F(CheckOutPasses, AFailingPaymentLeavesTheAccountAndThePassGoesOn) {
    OpenNormal(context, "001", MinutesAgo(65), 120, 1, 10);
    OpenNormal(context, "002", MinutesAgo(30), 120, 1, 10);
    Show();
    ASSERT_TRUE(folder.Execute("Business.mdb", "DROP TABLE BusTab_User"));
    model.CheckOutAllUsers();
    EXPECT_EQ(UsersOf(context).GetCount(), 2);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(statusBar.GetPaneText(0), "以下用户结帐失败，仍在列表中：001,002");
    EXPECT_EQ(folder.CountRows("Control.mdb", "CurTab_UserProp"), 2);
    EXPECT_TRUE(SinksReleased());
}

}  // namespace
