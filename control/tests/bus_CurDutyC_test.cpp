// The current duty on a real Business database: finding or opening the open duty, the cash the
// till should hold, and the hand-over to the next attendant with its event.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "CountedDouble.h"
#include "DbObjectTest.h"
#include "Sappeta.h"
#include "Yarrick.h"
#include "clock/clock.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

namespace {

using database::DatabaseKind;
using dbtest::Text;
using testing_support::TenThousandths;

// Only a moment that ParseClockSetting accepts may be passed, such as "2024-01-08 10:00:00",
// because its result is dereferenced at once.
std::time_t Local(const char* moment) { return timekeeping::ParseClockSetting(moment)->start; }
DATE DateOf(const char* moment) {
    const std::time_t seconds = Local(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    return timekeeping::OleDateFromLocal(local);
}

// The cash advances of the normal accounts of a user table (they hold no stored value).
using Advances = std::vector<std::int64_t>;

// Records every UpdateUI as "attendant/principal"; answers with the status it is given.
class DutySink final : public CountedDouble<DutySink, IDutyEvent> {
public:
    explicit DutySink(HRESULT answer = S_OK) : answer_(answer) {}
    // Records the call before it answers, so a sink that reports a failure still shows that it was
    // reached.
    HRESULT STDMETHODCALLTYPE UpdateUI(BSTR DutyName, BSTR Waitress) override {
        calls.push_back(com::Utf8FromBstr(DutyName) + "/" + com::Utf8FromBstr(Waitress));
        return answer_;
    }
    std::vector<std::string> calls;

private:
    HRESULT answer_;
};

// Shared ground of the duty tests: connection_ leads to the Business database, control_ to a
// Control database needed for the user tables, and the clock starts at 10:00, two hours after the
// duty that DutyRow opens.
class CurDutyTest : public dbtest::DbObjectTest {
protected:
    CurDutyTest() : DbObjectTest("Ravelline.so", DatabaseKind::Business) {
        for (const char* module : {"Tessaly.so", "Yarrick.so", "Sappeta.so"})
            folder_.Register(module);
        folder_.CreateDatabase(DatabaseKind::Control);
        control_ = folder_.Open(DatabaseKind::Control);
    }

    com::ComPtr<Ibus_CurDutyC> NewDuty() { return Create<Ibus_CurDutyC>(CLSID_bus_CurDutyC); }
    // The expected status tells the two good outcomes of Load apart: S_OK when an open duty was
    // found, S_FALSE when there was none and a new one was opened. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    com::ComPtr<Ibus_CurDutyC> Loaded(HRESULT expected = S_OK) {
        auto duty = NewDuty();
        EXPECT_EQ(duty->Load(Text("星空网吧"), connection_.get()), expected);
        return duty;
    }

    // A duty row as the hand-over writes it; open unless a cash count is given.
    void DutyRow(const char* dutyName, const char* principal, LONG dutyID = kOpenID,
                 std::int64_t factCashOnHand = -10000) {
        // Money is passed in ten-thousandths: 1500000 is the 150 left for this duty, 200000 and
        // 30000 are the 20 and 3 of cash and stored-value advances taken over. The default count
        // of -10000 is the -1 that marks a duty as open.
        auto duties = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
        ASSERT_EQ(duties->Add(dutyID, Text("星空网吧"), kOpenDate, Text(dutyName),
                              TenThousandths(0), TenThousandths(1500000), TenThousandths(200000),
                              TenThousandths(30000), TenThousandths(0), TenThousandths(0),
                              Text(principal), TenThousandths(factCashOnHand), connection_.get()),
                  S_OK);
    }
    void CashIncome(LONG dutyID, std::int64_t factMoney) {
        auto income = Create<Ibus_CashIncomeB>(CLSID_bus_CashIncomeB);
        ASSERT_EQ(income->Add(Text("星空网吧"), kOpenDate, kOpenDate, dutyID, 1, Text("A0001"),
                              Text("普通用户"), TenThousandths(factMoney),
                              TenThousandths(factMoney), connection_.get()),
                  S_OK);
    }

    // A user table with one normal account per advance.
    com::ComPtr<IDispatch> Users(const Advances& advances) {
        // Each call builds a new table but numbers its accounts from 101 again in the same Control
        // database, so two filled tables in one test would share user IDs.
        auto users = Create<Ibus_UsersC>(CLSID_bus_UsersC);
        int number = 100;
        for (std::int64_t cash : advances) {
            const com::Bstr userID(std::to_string(++number));
            EXPECT_EQ(users->AddNormalUser(userID, Text("普通用户"), kOpenDate, 0, 0,
                                           TenThousandths(cash), 2, control_.get()),
                      S_OK);
        }
        return com::ComPtr<IDispatch>(users.get());
    }

    // Sorted by DutyID, which grows with time, so the last row is the newest duty.
    std::vector<dbtest::Row> Duties() {
        return Select("SELECT * FROM BusTab_Duty ORDER BY DutyID");
    }

    // The number is midnight UTC, so it names the same moment as kOpenDate where local time is
    // eight hours ahead of UTC.
    static constexpr LONG kOpenID = 1704672000;  // 2024/1/8 08:00:00
    const DATE kOpenDate = DateOf("2024-01-08 08:00:00");
    timekeeping::ClockGuard clock_{Local("2024-01-08 10:00:00")};
    com::ComPtr<_Connection> control_;
};

// What Read collects from the getters, as one comparable value. Tests fill it by position, so a
// change in the member order could silently swap texts or sums of the same type.
struct Snapshot {
    LONG dutyID = 0;
    DATE dutyDate = 0;
    std::string pubTitle, dutyName, principal;
    LONGLONG remainedCash = 0, remainedAdvPaymentCash = 0, remainedAdvPaymentRsv = 0;
    bool operator==(const Snapshot&) const = default;
};

// One text and one money variable serve several getters in turn, so each result is copied into the
// snapshot before the next call overwrites it.
Snapshot Read(Ibus_CurDutyC* duty) {
    Snapshot s;
    com::Bstr text;
    CY money{0};
    EXPECT_EQ(duty->get_DutyID(&s.dutyID), S_OK);
    EXPECT_EQ(duty->get_DutyDate(&s.dutyDate), S_OK);
    EXPECT_EQ(duty->get_PubTitle(text.Out()), S_OK);
    s.pubTitle = text.utf8();
    EXPECT_EQ(duty->get_DutyName(text.Out()), S_OK);
    s.dutyName = text.utf8();
    EXPECT_EQ(duty->get_Principal(text.Out()), S_OK);
    s.principal = text.utf8();
    EXPECT_EQ(duty->get_RemainedCash(&money), S_OK);
    s.remainedCash = money.int64;
    EXPECT_EQ(duty->get_RemainedAdvPaymentCash(&money), S_OK);
    s.remainedAdvPaymentCash = money.int64;
    EXPECT_EQ(duty->get_RemainedAdvPaymentRsv(&money), S_OK);
    s.remainedAdvPaymentRsv = money.int64;
    return s;
}

// Ties a sink's subscription to a scope: the constructor advises, the destructor unadvises with
// the cookie it was given. What the sink has recorded can still be checked after the scope has
// ended.
class Listening {
public:
    Listening(Ibus_CurDutyC* duty, DutySink* sink) {
        com::ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(com::ComPtr<Ibus_CurDutyC>(duty).As(container), S_OK);
        EXPECT_EQ(container->FindConnectionPoint(IID_IDutyEvent, point_.Out()), S_OK);
        EXPECT_EQ(point_->Advise(sink, &cookie_), S_OK);
    }
    ~Listening() { point_->Unadvise(cookie_); }

private:
    com::ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

// The closed row carries 150, 20 and 3 for a successor, yet the duty that Load opens starts with
// zeros and empty names: nothing is inherited without a hand-over. Its DutyID is the current time
// in seconds.
TEST_F(CurDutyTest, LoadWithoutOpenDutyOpensOneThatTheNextLoadFinds) {
    DutyRow("夜班", "王五", kOpenID - 3600, -50000);
    auto first = Loaded(S_FALSE);
    const Snapshot opened = Read(first.get());
    EXPECT_EQ(opened, (Snapshot{static_cast<LONG>(Local("2024-01-08 10:00:00")),
                                timekeeping::NowDate(), "星空网吧", "", "", 0, 0, 0}));

    auto rows = Duties();
    ASSERT_EQ(rows.size(), 2u);  // a closed duty counted as -5 is not the open one
    EXPECT_EQ(rows[1]["DutyID"], std::to_string(opened.dutyID));
    EXPECT_EQ(rows[1]["DutyDate"], "2024/1/8 10:00:00");
    EXPECT_EQ(rows[1]["FactCashOnHand"], "-1");
    for (const char* zero : {"CashOnHand", "CashRemainToNextDuty", "RemainedCashAdvPayment",
                             "RemainedRsvAdvPayment", "CurCashAdvPayment", "CurRsvAdvPayment"})
        EXPECT_EQ(rows[1][zero], "0") << zero;

    // An hour later, a duty opened by mistake would get another ID and date. The different title
    // must not matter either: the title in the stored row wins over the argument.
    timekeeping::AdvanceClock(3600);
    auto second = NewDuty();
    EXPECT_EQ(second->Load(Text("另一个名字"), connection_.get()), S_OK);
    EXPECT_EQ(Read(second.get()), opened);
    EXPECT_EQ(Duties().size(), 2u);
}

// Missing names are tolerated, and the sums 150, 20 and 3 still arrive. Missing money is not, as
// the next test shows with an emptied money column.
TEST_F(CurDutyTest, LoadTakesTheOpenDutyWithMissingNamesAsEmpty) {
    DutyRow("早班", "张三");
    Run("UPDATE BusTab_Duty SET DutyName = NULL, Principal = NULL");
    auto duty = Loaded();
    EXPECT_EQ(Read(duty.get()),
              (Snapshot{kOpenID, kOpenDate, "星空网吧", "", "", 1500000, 200000, 30000}));
}

// An unreadable open duty must not pass for a missing one, or Load would open a second duty beside
// it. The object also stays at its initial values, with nothing half loaded.
TEST_F(CurDutyTest, LoadThatCannotReadTheOpenDutyFailsAndOpensNoOther) {
    DutyRow("早班", "张三");
    Run("UPDATE BusTab_Duty SET CashRemainToNextDuty = NULL");
    auto duty = NewDuty();
    EXPECT_TRUE(FAILED(duty->Load(Text("星空网吧"), connection_.get())));
    EXPECT_EQ(Read(duty.get()), (Snapshot{0, 0, "", "", "", 0, 0, 0}));
    EXPECT_EQ(Duties().size(), 1u);

    CloseConnection();
    EXPECT_TRUE(FAILED(duty->Load(Text("星空网吧"), connection_.get())));
    EXPECT_EQ(Read(duty.get()), (Snapshot{0, 0, "", "", "", 0, 0, 0}));
}

// The setters write no row; a hand-over gets the names of the next duty as arguments of Exchange
// instead.
TEST_F(CurDutyTest, PutsChangeOnlyTheCopyInMemory) {
    DutyRow("早班", "张三");
    auto duty = Loaded();
    EXPECT_EQ(duty->put_DutyName(Text("中班")), S_OK);
    EXPECT_EQ(duty->put_Principal(Text("李四")), S_OK);
    EXPECT_EQ(Read(duty.get()).dutyName + "/" + Read(duty.get()).principal, "中班/李四");
    EXPECT_EQ(Duties()[0]["DutyName"] + "/" + Duties()[0]["Principal"], "早班/张三");
}

// The sum is the cash left, plus this duty's income, plus the cash advances held now, minus those
// taken over. The third case gives 150 + 10 + 8 - 20 = 148. The 3 taken over as stored-value
// advance play no part.
TEST_F(CurDutyTest, CashOnHandAddsTheDutysIncomeAndCashAdvancesToWhatWasLeft) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> income;  // FactMoney of this duty's rows
        Advances users;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        // left 150, taken over 20 in cash advances
        {"nothing booked", {}, {}, 1500000 - 200000},
        {"income", {100000, 25500}, {}, 1500000 + 125500 - 200000},
        {"income and advances", {100000}, {50000, 30000}, 1500000 + 100000 + 80000 - 200000},
    };
    DutyRow("早班", "张三");
    CashIncome(kOpenID + 1, 990000);  // another duty's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the income of the case before but keeps the 99 of the other duty, which must
        // stay out of each result.
        Run("DELETE FROM BusTab_CashIncome WHERE DutyID = " + std::to_string(kOpenID));
        for (std::int64_t money : c.income) CashIncome(kOpenID, money);
        auto duty = Loaded();
        CY onHand{-1};
        EXPECT_EQ(duty->CalcCashOnHand(connection_.get(), Users(c.users).get(), &onHand), S_OK);
        EXPECT_EQ(onHand.int64, c.expected);
    }
}

// A null user table is no error by itself, as the next test shows, so the failure comes from the
// closed connection. The result keeps its 77: on failure the out value is not written.
TEST_F(CurDutyTest, CashOnHandFailsWhenTheTotalCannotBeRead) {
    DutyRow("早班", "张三");
    auto duty = Loaded();
    CloseConnection();
    CY onHand{77};
    EXPECT_TRUE(FAILED(duty->CalcCashOnHand(connection_.get(), nullptr, &onHand)));
    EXPECT_EQ(onHand.int64, 77);
}

TEST_F(CurDutyTest, AdvancesSumOverTheUserTableAndAnythingElseHasNone) {
    auto duty = NewDuty();
    auto users = Users({50000, 30000, 0});
    CY sum{-1};
    EXPECT_EQ(duty->CalcAdvPaymentCash(users.get(), &sum), S_OK);
    EXPECT_EQ(sum.int64, 80000);
    EXPECT_EQ(duty->CalcAdvPaymentRsv(users.get(), &sum), S_OK);
    EXPECT_EQ(sum.int64, 0);  // normal accounts pay in cash only

    // A machine is an IDispatch too, but no user table. Like a null pointer it counts as a table
    // without advances, not as an error.
    auto machine = Create<Ibus_MachineC>(CLSID_bus_MachineC);
    for (IDispatch* notUsers :
         {static_cast<IDispatch*>(nullptr), static_cast<IDispatch*>(machine.get())}) {
        // Set to -1 before each call, so that a 0 afterwards proves that the call wrote it.
        sum.int64 = -1;
        EXPECT_EQ(duty->CalcAdvPaymentCash(notUsers, &sum), S_OK);
        EXPECT_EQ(sum.int64, 0);
        sum.int64 = -1;
        EXPECT_EQ(duty->CalcAdvPaymentRsv(notUsers, &sum), S_OK);
        EXPECT_EQ(sum.int64, 0);
    }
}

// The sums given to Exchange are, in order, 180 on hand, 100 left for the next duty, 6 and 4 of
// cash and stored-value advances, and 179 counted. The 100, 6 and 4 return as the opening sums of
// the next duty.
TEST_F(CurDutyTest, ExchangeClosesTheDutyOpensTheNextAndTellsEverySink) {
    DutyRow("早班", "张三");
    auto duty = Loaded();
    timekeeping::AdvanceClock(2 * 3600);
    com::ComPtr<DutySink> failing(new DutySink(E_FAIL));
    com::ComPtr<DutySink> sink(new DutySink());
    {
        // The failing sink is advised first, so the call recorded by the second one shows that
        // E_FAIL from one sink neither ends the round nor fails the hand-over.
        Listening first(duty.get(), failing.get());
        Listening second(duty.get(), sink.get());
        EXPECT_EQ(
            duty->Exchange(TenThousandths(1800000), TenThousandths(1000000), TenThousandths(60000),
                           TenThousandths(40000), TenThousandths(1790000), Text("中班"),
                           Text("李四"), Text("/nowhere"), connection_.get()),
            S_OK);
    }
    EXPECT_EQ(failing->calls, std::vector<std::string>{"中班/李四"});
    EXPECT_EQ(sink->calls, std::vector<std::string>{"中班/李四"});

    const LONG nextID = static_cast<LONG>(Local("2024-01-08 12:00:00"));
    const Snapshot next{nextID, timekeeping::NowDate(), "星空网吧", "中班", "李四", 1000000, 60000,
                        40000};
    EXPECT_EQ(Read(duty.get()), next);

    auto rows = Duties();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["DutyID"], std::to_string(kOpenID));
    EXPECT_EQ(rows[0]["CashOnHand"] + " " + rows[0]["CashRemainToNextDuty"] + " " +
                  rows[0]["CurCashAdvPayment"] + " " + rows[0]["CurRsvAdvPayment"] + " " +
                  rows[0]["FactCashOnHand"],
              "180 100 6 4 179");
    EXPECT_EQ(rows[1]["DutyID"], std::to_string(nextID));
    EXPECT_EQ(rows[1]["DutyDate"], "2024/1/8 12:00:00");
    // The new row takes over 100, 6 and 4, its own sums start at 0, and -1 marks it as the open
    // duty.
    EXPECT_EQ(rows[1]["CashOnHand"] + " " + rows[1]["CashRemainToNextDuty"] + " " +
                  rows[1]["RemainedCashAdvPayment"] + " " + rows[1]["RemainedRsvAdvPayment"] + " " +
                  rows[1]["CurCashAdvPayment"] + " " + rows[1]["CurRsvAdvPayment"] + " " +
                  rows[1]["FactCashOnHand"],
              "0 100 6 4 0 0 -1");
    EXPECT_EQ(Read(Loaded().get()), next);
}

// A DutyID is a time in seconds, so duties opened within one second would collide. Exchange then
// counts on from the last ID: with the clock still at 10:00:00 they run opened, opened + 1, opened
// + 2.
TEST_F(CurDutyTest, ExchangeInTheSecondTheDutyOpenedKeepsTheClosedDuty) {
    auto duty = Loaded(S_FALSE);
    const LONG opened = Read(duty.get()).dutyID;
    for (int handOver = 1; handOver <= 2; ++handOver) {
        EXPECT_EQ(duty->Exchange(TenThousandths(0), TenThousandths(0), TenThousandths(0),
                                 TenThousandths(0), TenThousandths(0), Text("中班"), Text("李四"),
                                 Text(""), connection_.get()),
                  S_OK);
        EXPECT_EQ(Read(duty.get()).dutyID, opened + handOver);
    }
    auto rows = Duties();
    ASSERT_EQ(rows.size(), 3u);
    // both closed duties kept, counted as 0; the last one open
    EXPECT_EQ((std::vector<std::string>{rows[0]["FactCashOnHand"], rows[1]["FactCashOnHand"],
                                        rows[2]["FactCashOnHand"]}),
              (std::vector<std::string>{"0", "0", "-1"}));
}

// Closing and opening form one unit. In the second case the old row has already been closed when
// the new one is refused, so that change has to be rolled back: CashOnHand must read 0 again, not
// 1, and FactCashOnHand -1.
TEST_F(CurDutyTest, FailedExchangeKeepsTheOldDutyOpenAndRaisesNothing) {
    struct Case {
        const char* name;
        const char* nextDutyName;
        bool lockHeld;
        HRESULT expected;
    };
    const Case cases[] = {
        {"the database is locked: nothing is closed", "中班", true, STG_E_LOCKVIOLATION},
        // DutyName holds 16 characters: the duty was closed when the next one is refused
        {"the next duty is refused", "xxxxxxxxxxxxxxxxx", false, DB_E_DATAOVERFLOW},
    };
    DutyRow("早班", "张三");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto duty = Loaded();
        const Snapshot before = Read(duty.get());
        timekeeping::AdvanceClock(3600);
        com::ComPtr<DutySink> sink(new DutySink());
        {
            Listening listening(duty.get(), sink.get());
            com::ComPtr<_Connection> other;
            // Declared inside the block, so the second connection is released before the rows are
            // read and a new transaction is tried below.
            if (c.lockHeld) other = dbtest::HoldWriteLock(folder_, DatabaseKind::Business);
            EXPECT_EQ(
                duty->Exchange(TenThousandths(10000), TenThousandths(10000), TenThousandths(0),
                               TenThousandths(0), TenThousandths(10000), Text(c.nextDutyName),
                               Text("李四"), Text(""), connection_.get()),
                c.expected);
        }
        EXPECT_TRUE(sink->calls.empty());
        EXPECT_EQ(Read(duty.get()), before);
        auto rows = Duties();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["CashOnHand"] + " " + rows[0]["FactCashOnHand"], "0 -1");
        LONG level = 0;
        EXPECT_EQ(connection_->BeginTrans(&level), S_OK);  // no transaction was left behind
        EXPECT_EQ(connection_->RollbackTrans(), S_OK);
    }
}

TEST_F(CurDutyTest, OnlyTheDutyEventHasAConnectionPoint) {
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(NewDuty().As(container), S_OK);
    com::ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IUserEvent, point.Out()), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(container->FindConnectionPoint(IID_IDutyEvent, point.Out()), S_OK);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(iid == IID_IDutyEvent);
}

}  // namespace
