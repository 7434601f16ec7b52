// The refresh cycle over simulated client PCs with a fixed clock advanced minute by minute.
#include "RefreshCycle.h"
#include "CommitCounter.h"
#include "NetworkFixture.h"
#include "common_testing/InstalledFolder.h"
#include "price/PriceFile.h"

namespace {

class RefreshCycleTest : public NetworkFixture {
protected:
    void SetUp() override {
        // 6.00 an hour for everybody on machine type 0, on the internet.
        PriceTariff tariff;
        PriceSchemeData scheme;
        scheme.SchemeName = "normal";
        scheme.UnitPrice = CY{60000};
        for (const char* type : {"普通用户", "会员"})
            scheme.MatchItems.push_back(PriceMatchItem{0, type, 2});
        tariff.Schemes.push_back(scheme);
        for (const char* type : {"普通用户", "会员"}) {
            PriceSchemeData other = scheme;
            other.SchemeName = std::string("other ") + type;
            other.MatchItems = {PriceMatchItem{1, type, 2}};
            tariff.Schemes.push_back(other);
        }
        ASSERT_TRUE(WritePriceFile(tariff, folder.PathOf("price.cfg")));
        Start({{"1", 10}, {"2", 11}, {"3", 12, 1}, {"4", 13, 1}});
    }

    struct Poll {
        std::int16_t useMode;
        std::int32_t reminder;
    };
    std::vector<Poll> Polls(const std::string& machineID) {
        std::vector<Poll> polls;
        for (const auto& p : Agent(machineID).Of(CmdPollStatus))
            polls.push_back({p.NetInt16(0), p.NetInt32(4)});
        Agent(machineID).Clear();
        return polls;
    }
    void Minute() { timekeeping::AdvanceClock(60); }
    void At(int minutes) { timekeeping::FixClock(StartTime() + minutes * 60, 0); }
    long long Booked(const std::string& userID, const char* column) {
        return Query("Business.mdb", std::string("SELECT ") + column +
                                         " FROM BusTab_User WHERE UserID = '" + userID + "'");
    }
};

TEST_F(RefreshCycleTest, APrepaidHourAndAHalfIsRemindedThenCheckedOut) {
    context->LestTime = 5;
    context->AutoPay = 1;
    LogOnNormal("0012", "1", 1, 90, 9);
    std::vector<std::int32_t> reminders;
    for (int minute = 0; minute <= 90; ++minute) {
        manager->RefreshMachines();
        if (minute == 90) {
            EXPECT_EQ(Agent("1").Of(CmdEndSession).size(), 1u) << "the PC is locked";
        }
        const auto polls = Polls("1");
        if (minute < 90) {
            ASSERT_EQ(polls.size(), 1u) << minute;
            EXPECT_EQ(polls[0].useMode, 2);
            reminders.push_back(polls[0].reminder);
        } else {
            EXPECT_TRUE(polls.empty()) << "checked out, not polled";
        }
        EXPECT_EQ(Polls("2").size(), 1u) << "the free machine is polled too";
        Minute();
    }
    for (int minute = 0; minute < 90; ++minute)
        EXPECT_EQ(reminders[minute], minute == 85 ? 3 : 0) << minute;
    EXPECT_EQ(frame.checkOuts, std::vector<std::string>{"0012"});
    EXPECT_FALSE(User("0012"));
    EXPECT_NEAR(Booked("0012", "ComputerConsume"), 90000, 1) << "90 minutes at 6.00 an hour";
    EXPECT_EQ(Booked("0012", "PaymentByCash"), Booked("0012", "ComputerConsume") - 90000);
}

TEST_F(RefreshCycleTest, WithoutAutoPayTheUsedUpTimeIsRemindedEveryMinute) {
    context->LestTime = 0;
    LogOnNormal("0012", "1", 1, 2, 9);
    std::vector<std::int32_t> reminders;
    for (int minute = 0; minute < 4; ++minute) {
        manager->RefreshMachines();
        reminders.push_back(Polls("1").at(0).reminder);
        Minute();
    }
    EXPECT_EQ(reminders, (std::vector<std::int32_t>{0, 0, 1, 1}));
    EXPECT_TRUE(frame.checkOuts.empty());
}

TEST_F(RefreshCycleTest, FixedPeriodAndUnchargedAccountsArePolledWithoutReminder) {
    LogOnNormal("0012", "1", 6, 120, 20);
    LogOnNormal("0013", "2", 3, 0, 0);
    manager->RefreshMachines();
    EXPECT_EQ(Polls("1").size(), 1u);
    EXPECT_EQ(Polls("2").at(0).reminder, 0);
}

TEST_F(RefreshCycleTest, MoneyRunningLowIsComputedAfreshInsideTheThreshold) {
    context->MemberLestMoney = CY{15000};  // 1.50
    const auto user = LogOnNormal("0012", "1", 2, 0, 3);
    struct Step {
        int minutes;       // since the start
        long long stored;  // the charge the desk's pass has stored
        bool polled;
        std::int32_t reminder;
        long long storedAfter;
    };
    const Step steps[] = {
        {0, 0, true, 0, 0},            // 3.00 left: far from the threshold
        {12, 16000, false, 0, 12000},  // stale 1.60: afresh 1.20 leaves 1.80, only stored
        {18, 18000, true, 2, 18000},   // afresh 1.80 leaves 1.20: money running low
        {40, 29000, false, 0, 40000},  // afresh 4.00 is more than prepaid: only stored
        {41, 40000, true, 1, 40000},   // used up, no AutoPay: reminded every minute
    };
    for (const Step& step : steps) {
        timekeeping::FixClock(StartTime() + step.minutes * 60, 0);
        user.PutCmptCharge(CY{step.stored});
        manager->RefreshMachines();
        const auto polls = Polls("1");
        EXPECT_EQ(polls.size(), step.polled ? 1u : 0u) << step.minutes;
        if (step.polled && !polls.empty()) {
            EXPECT_EQ(polls[0].reminder, step.reminder);
        }
        // The price standard's own rounding may add one ten-thousandth.
        EXPECT_NEAR(user.GetCmptCharge().int64, step.storedAfter, 1) << step.minutes;
    }
}

TEST_F(RefreshCycleTest, AMemberWhoseStoredValueRunsOutIsCappedAtThePrepayment) {
    context->MemberLestMoney = CY{10000};
    frame.keptPercent = 100;
    const auto user = LogOnMember("M001", "1", 2, 0, 500, 2000);
    // The desk's pass says 6.00, but afresh it is 3.00: still covered, nothing is booked.
    At(30);
    user.PutCmptCharge(CY{60000});
    manager->RefreshMachines();
    EXPECT_TRUE(Polls("1").empty());
    EXPECT_NEAR(user.GetCmptCharge().int64, 30000, 1);
    EXPECT_EQ(folder.CountRows("Business.mdb", "BusTab_User"), 0);
    // An hour: 6.00 against 5.00 prepaid; the charge is cut to the prepayment.
    At(60);
    user.PutCmptCharge(CY{60000});
    manager->RefreshMachines();
    EXPECT_FALSE(User("M001"));
    EXPECT_EQ(Booked("M001", "ComputerConsume"), 50000);
    EXPECT_EQ(Agent("1").Of(CmdEndSession).size(), 1u);
    ASSERT_EQ(frame.points.size(), 1u);
    EXPECT_EQ(frame.points[0].first, "M001");
    EXPECT_NEAR(frame.points[0].second, 60000, 1) << "points for the raw charge";
}

TEST_F(RefreshCycleTest, GoodsAboveThePrepaymentBookNoNegativeComputerCharge) {
    const auto user = LogOnMember("M002", "1", 2, 0, 500, 2000);
    Goods("M002", 700);
    At(10);
    user.PutCmptCharge(CY{10000});
    user.PutServiceCharge(CY{70000});
    manager->RefreshMachines();
    EXPECT_FALSE(User("M002"));
    EXPECT_EQ(Booked("M002", "ComputerConsume"), 0);
    EXPECT_EQ(Booked("M002", "ServiceConsume"), 70000);
}

TEST_F(RefreshCycleTest, AMemberWhoseTimeIsUpIsCheckedOutEvenWithoutAutoPay) {
    context->AutoPay = 0;
    frame.keptPercent = 50;  // the member's level halves the charge
    LogOnMember("M003", "1", 1, 30, 500, 2000);
    At(29);
    manager->RefreshMachines();
    EXPECT_TRUE(User("M003"));
    At(30);
    manager->RefreshMachines();
    EXPECT_FALSE(User("M003"));
    EXPECT_NEAR(Booked("M003", "ComputerConsume"), 15000, 1);
    ASSERT_EQ(frame.points.size(), 1u);
    EXPECT_NEAR(frame.points[0].second, 30000, 1);
}

TEST_F(RefreshCycleTest, OneCycleCommitsItsWritesOnce) {
    // Every account inside the money threshold is computed afresh; those on another machine
    // type store their open segment's end at each computation.
    context->MemberLestMoney = CY{1000000};
    for (const char* machine : {"1", "2", "3", "4"})
        LogOnNormal(std::string("00") + machine, machine, 2, 0, 50);
    At(10);
    CommitCounter commits(folder.PathOf("Database/Control.mdb"));
    RefreshMachines(*manager, frame);
    EXPECT_EQ(commits.Count(), 1);
    EXPECT_EQ(frame.secondPollTimers, 1);
    EXPECT_EQ(frame.panes[0], "正在刷新，请等待3秒钟...");
    for (const char* machine : {"1", "2", "3", "4"})
        EXPECT_EQ(Polls(machine).at(0).reminder, 2) << machine;
    // The end times are stored: a restart prices the open segments up to the last minute.
    EXPECT_EQ(Query("Control.mdb",
                    "SELECT count(*) FROM CurTab_UseHistory WHERE MachineID IN ('3', '4') AND "
                    "EndTm = (SELECT max(EndTm) FROM CurTab_UseHistory)"),
              2);

    RefreshUnansweredMachines(*manager, frame);
    EXPECT_EQ(frame.panes[0], "刷新结束！");
    EXPECT_LE(commits.Count(), 2) << "the second poll is a pass of its own";
}

TEST_F(RefreshCycleTest, AFrameSteppingTheMachinesItselfCommitsOncePerTurnOfTheLoop) {
    context->MemberLestMoney = CY{1000000};
    for (const char* machine : {"3", "4"})
        LogOnNormal(std::string("00") + machine, machine, 2, 0, 50);
    At(10);
    CommitCounter commits(folder.PathOf("Database/Control.mdb"));
    for (const char* machine : {"1", "2", "3", "4"}) manager->RefreshMachine(machine);
    EXPECT_EQ(commits.Count(), 0) << "held until the event loop runs";
    ASSERT_TRUE(RunUntil([&] { return commits.Count() > 0; }));
    Drain(20);
    EXPECT_EQ(commits.Count(), 1);
    EXPECT_EQ(Query("Control.mdb",
                    "SELECT count(*) FROM CurTab_UseHistory WHERE MachineID IN ('3', '4') AND "
                    "EndTm = (SELECT max(EndTm) FROM CurTab_UseHistory)"),
              2);
}

TEST_F(RefreshCycleTest, ASecondPollOnlyForMachinesThatDidNotAnswer) {
    manager->RefreshMachines();
    EXPECT_EQ(Polls("1").size(), 1u);
    EXPECT_EQ(Polls("2").size(), 1u);
    Agent("1").Report(Server(), 3, 500, 0);
    ASSERT_TRUE(RunUntil([&] { return Machine("1").GetState() == 2; }));
    manager->RefreshUnansweredMachines();
    for (const char* machine : {"3", "4"}) Polls(machine);
    EXPECT_TRUE(Polls("1").empty()) << "it answered";
    EXPECT_EQ(Polls("2").size(), 1u) << "it never answers: polled again";
    EXPECT_EQ(Machine("2").GetState(), 1);
}

}  // namespace
