// The member account: opened on the member's stored value, logged on with the member's password,
// settled from the stored value and in cash; what it writes in each database and the journal,
// the events in order, and the settlements that must not half happen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "MemberTestSupport.h"
#include "ProcessTag.h"
#include "users/PayJournal.h"

namespace {

using database::DatabaseKind;
using Events = std::vector<std::string>;

constexpr char kMemberType[] = "金卡";

// Accounts are opened with 5 prepaid in cash and 10 from the stored value unless a test says
// otherwise. With the usual balance of 60 an opening leaves 50, and the expected sums of the tests
// build on these numbers.
class MemberUser : public MembersTest {
protected:
    // Numbers of this process alone: the journal of the test programs' folder is shared.
    std::string Number(int suffix) const { return ProcessTag() + "-" + std::to_string(suffix); }
    // The timer word packs two values: the low byte is the timer type, the high byte the card
    // type, so 0x0201 means timer type 1 and card type 2.
    HRESULT Open(const std::string& id, double cash = 5, double rsv = 10, SHORT timerWord = 0) {
        return users_->AddMemberUser(com::Bstr(id), com::Bstr(kMemberType), TestDayDate(9), 0,
                                     timerWord, Yuan(cash), Yuan(rsv), 2, duty_.get(),
                                     control_.get(), member_.get());
    }
    com::ComPtr<Ibus_UserC> OpenMember(const std::string& id, const char* pswd = "pw",
                                       double balance = 60, LONG points = 7) {
        AddMember(id.c_str(), pswd, balance, 0, points);
        EXPECT_EQ(Open(id), S_OK);
        return User(id.c_str());
    }
    // The two incomes are totals that include the prepayments, while changeOfRsv and byCash are
    // what is still to be paid. An rsvIncome of 20, for example, is the 10 prepaid plus a
    // changeOfRsv of 10.
    HRESULT Pay(Ibus_UserC* user, double cashIncome, double rsvIncome, double rsvRemain,
                double computer, double service, double changeOfRsv, double byCash,
                double factByCash) {
        return user->Payment(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                             member_.get(), Yuan(cashIncome), Yuan(rsvIncome), Yuan(rsvRemain),
                             Yuan(computer), Yuan(service), Yuan(changeOfRsv), Yuan(byCash),
                             Yuan(factByCash));
    }
    std::vector<dbtest::Row> Control(const char* table, const std::string& userID) {
        return Rows(DatabaseKind::Control, table, "UserID", userID);
    }
    std::string Balance(const std::string& id) {
        auto rows = Rows(DatabaseKind::Member, "MemTab_Member", "MemberID", id);
        return rows.empty() ? "<none>" : rows[0]["RemainMoney"];
    }
    std::size_t Count(DatabaseKind kind, const std::string& table) {
        return Select(kind, "SELECT * FROM " + table).size();
    }
    // Walks the file in steps of one record and ignores an incomplete one at the end; a missing
    // file counts as 0. The comparison includes the zero byte that ends a shorter ID, so an ID
    // ending in -3 does not match one ending in -30. Records outlive a test, so tests that count
    // them need numbers of their own.
    std::size_t JournalRecords(const std::string& userID) {
        std::ifstream file(PayDataPath(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), {});
        std::size_t found = 0;
        for (std::size_t at = 0; at + kPayDataRecordSize <= content.size();
             at += kPayDataRecordSize)
            if (std::strncmp(content.data() + at, userID.c_str(), 24) == 0) ++found;
        return found;
    }
};

// No member means no deduction either, so the member history has to stay empty along with the
// Control tables.
TEST_F(MemberUser, AnUnknownMemberOpensNothing) {
    EXPECT_EQ(Open("404"), E_INVALIDARG);
    LONG count = -1;
    users_->get_Count(&count);
    EXPECT_EQ(count, 0);
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Registry"})
        EXPECT_EQ(Count(DatabaseKind::Control, table), 0u) << table;
    EXPECT_EQ(Count(DatabaseKind::Member, "MemTab_History"), 0u);
}

// Opening moves the prepayment of 10 out of the stored value, 60 - 10 = 50, and writes a history
// event over the same 10. The 5 prepaid in cash leave the balance alone.
TEST_F(MemberUser, OpeningTakesThePrepaymentFromTheStoredValue) {
    const std::string id = Number(1);
    AddMember(id.c_str(), "Secret", 60, 0, 7);
    ASSERT_EQ(Open(id, 5, 10, 0x0201), S_OK);
    com::ComPtr<Ibus_UserC> user = User(id.c_str());
    ASSERT_TRUE(user);
    EXPECT_EQ(Balance(id), "50");

    auto row = Control("CurTab_UserProp", id);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["UserType"], kMemberType);
    EXPECT_EQ(row[0]["Pswd"], "Secret");
    // 0x0201 is 513. The row keeps the word whole, while the getters below split it into timer
    // type 1 and card type 2.
    EXPECT_EQ(row[0]["TimerType"], "513");
    EXPECT_EQ(row[0]["AdvPaymentCash"], "5");
    EXPECT_EQ(row[0]["AdvPaymentRsv"], "10");
    EXPECT_EQ(row[0]["UseMode"], "2");
    EXPECT_EQ(row[0]["Registered"], "2");
    auto segment = Control("CurTab_UseHistory", id);
    ASSERT_EQ(segment.size(), 1u);
    EXPECT_EQ(segment[0]["MachineType"], "-1");
    auto events = Rows(DatabaseKind::Member, "MemTab_History", "MemberID", id);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["Event"], "5");
    EXPECT_EQ(events[0]["EventMoney"], "10");
    // The event carries the opening time that was passed in, not the 10:00 of the clock.
    EXPECT_EQ(events[0]["EventTm"], "2024/1/8 9:00:00");
    EXPECT_EQ(events[0]["DutyID"], std::to_string(DutyDouble::kDutyID));
    EXPECT_EQ(events[0]["PubTitle"], "Nestiva One");
    auto registry = Control("CurTab_Registry", id);
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0]["Name"], "Han Mei");
    EXPECT_EQ(registry[0]["RegisterTm"], "2024/1/8 9:00:00");

    CY rsv{0};
    LONG points = 0;
    SHORT timerType = 0, card = 0, registered = 0;
    user->get_AdvPaymentRsv(&rsv);
    user->get_MemberDot(&points);
    user->get_TimerType(&timerType);
    user->get_CardType(&card);
    user->get_Registered(&registered);
    EXPECT_EQ(rsv.int64, Yuan(10).int64);
    EXPECT_EQ(points, 7);
    EXPECT_EQ(timerType, 1);
    EXPECT_EQ(card, 2);
    EXPECT_EQ(registered, 2);
}

// No account may exist without its deduction. The failure is reported as E_INVALIDARG, the same
// status as for an unknown member, so a caller cannot tell the two apart by it.
TEST_F(MemberUser, AFailedDeductionOpensNothing) {
    const std::string id = Number(2);
    AddMember(id.c_str(), "pw", 60);
    {
        com::ComPtr<_Connection> holder = dbtest::HoldWriteLock(folder_, DatabaseKind::Member);
        EXPECT_EQ(Open(id), E_INVALIDARG);
        holder->RollbackTrans();
    }
    EXPECT_FALSE(User(id.c_str()));
    EXPECT_EQ(Balance(id), "60");
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Registry"})
        EXPECT_EQ(Control(table, id).size(), 0u) << table;
}

// Result 2 is an accepted log-on, 3 a refused one; the comparison is exact, and an empty stored
// password is matched by an empty one. A refused log-on leaves the single segment of the opening,
// an accepted one adds a second.
TEST_F(MemberUser, LogonNeedsTheMembersPasswordExactly) {
    struct Case {
        const char* stored;
        const char* given;
        SHORT result;
    } cases[] = {
        {"Secret", "Secret", 2}, {"Secret", "secret", 3},
        {"Secret", "", 3},       {"", "", 2},
        {"", "qmtrvlqmtr", 3},   {"", "x", 3},
    };
    // The cases use the numbers 11 to 16, which no other test here uses.
    int n = 10;
    for (const Case& c : cases) {
        const std::string id = Number(++n);
        com::ComPtr<Ibus_UserC> user = OpenMember(id, c.stored);
        com::ComPtr<IDispatch> pc = Machine("M01", 1);
        EXPECT_EQ(Logon(user.get(), nullptr, pc.get(), c.given), c.result) << c.given;
        EXPECT_EQ(Control("CurTab_UserProp", id)[0]["Pswd"], c.stored);
        EXPECT_EQ(Control("CurTab_UseHistory", id).size(), c.result == 3 ? 1u : 2u);
    }
}

// A member differs here from a package account, which frees the PC and takes it again: with the
// same old and new PC, no event with an empty user is raised.
TEST_F(MemberUser, LogonOnTheSamePcNeitherLocksNorFreesIt) {
    const std::string id = Number(3);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    Listening sink(user.get());
    ASSERT_EQ(Logon(user.get(), pc.get(), pc.get(), "pw"), 2);
    EXPECT_EQ(sink.Events(), (Events{"UpdateMachineOfUser(" + id + ", M01)",
                                     "UpdateUserOfMachine(M01, " + id + ")"}));
    EXPECT_EQ(UsedBy(pc.get()), id);
}

// The order of events matters to a listener: the user's new PC is announced, the old PC is locked
// and then freed, and the new PC gets its user last.
TEST_F(MemberUser, LogonAtAnotherPcLocksThenFreesTheOldOne) {
    const std::string id = Number(4);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    com::ComPtr<IDispatch> first = Machine("M01", 1), second = Machine("M02", 2);
    // The first log-on comes from no PC: a machine type other than 0 changes the price basis.
    ASSERT_EQ(Logon(user.get(), nullptr, first.get(), "pw"), 2);
    Listening sink(user.get());
    ASSERT_EQ(Logon(user.get(), first.get(), second.get(), "pw"), 2);
    EXPECT_EQ(sink.Events(),
              (Events{"UpdateMachineOfUser(" + id + ", M02)", "LockMachine(M01)",
                      "UpdateUserOfMachine(M01, )", "UpdateUserOfMachine(M02, " + id + ")"}));
    EXPECT_EQ(UsedBy(first.get()), "");
    EXPECT_EQ(UsedBy(second.get()), id);
    auto row = Control("CurTab_UserProp", id);
    EXPECT_EQ(row[0]["MachineID"], "M02");
    // The PC type goes from 1 to 2, and the changed price basis is kept as -1, the Automation
    // value for true.
    EXPECT_EQ(row[0]["PriceChanged"], "-1");
}

// A member counts as registered from the start. The status 4 given to UpdateRegisterInfo and to
// put_Registered is accepted with S_OK and not taken over, so Registered stays 2, while the
// registration texts do change. Listeners hear of the two use-mode changes and nothing else.
TEST_F(MemberUser, UseModeAndRegistrationNeverAskForARegistration) {
    const std::string id = Number(5);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    Listening sink(user.get());
    SHORT result = 0;
    ASSERT_EQ(user->ChangeUseMode(1, pc.get(), 2, control_.get(), &result), S_OK);
    EXPECT_EQ(result, 4);
    ASSERT_EQ(user->ChangeUseMode(2, pc.get(), 2, control_.get(), &result), S_OK);
    EXPECT_EQ(result, 4);
    ASSERT_EQ(user->UpdateRegisterInfo(com::Bstr(id), com::Bstr("Han Meimei"), com::Bstr("1"),
                                       com::Bstr("110102"), com::Bstr("Co"), com::Bstr("CN"),
                                       com::Bstr("moved"), 4, control_.get()),
              S_OK);
    EXPECT_EQ(user->put_Registered(4), S_OK);
    EXPECT_EQ(sink.Events(), (Events{"UpdateUseMode(" + id + ", 1)", "UseMode(, 1)",
                                     "UpdateUseMode(" + id + ", 2)", "UseMode(, 2)"}));
    SHORT registered = 0;
    user->get_Registered(&registered);
    EXPECT_EQ(registered, 2);
    EXPECT_EQ(Control("CurTab_UserProp", id)[0]["Registered"], "2");
    auto registry = Control("CurTab_Registry", id);
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0]["Detail"], "moved");
}

// The cash sum comes before the stored-value sum in the call: 5 + 2 = 7 and 10 + 3.5 = 13.5. One
// event covers both, and the object and its row have to agree afterwards.
TEST_F(MemberUser, TopUpGrowsBothPrepayments) {
    const std::string id = Number(6);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    Listening sink(user.get());
    ASSERT_EQ(user->AddAdvPayment(-1, -1, Yuan(2), Yuan(3.5), control_.get()), S_OK);
    EXPECT_EQ(sink.Events(), Events{"UpdateAdvPayment(" + id + ")"});
    CY rsv{0}, cash{0};
    user->get_AdvPaymentRsv(&rsv);
    user->get_AdvPaymentCash(&cash);
    EXPECT_EQ(rsv.int64, Yuan(13.5).int64);
    EXPECT_EQ(cash.int64, Yuan(7).int64);
    auto row = Control("CurTab_UserProp", id);
    EXPECT_EQ(row[0]["AdvPaymentRsv"], "13.5");
    EXPECT_EQ(row[0]["AdvPaymentCash"], "7");
}

// The bill is 25 + 5 = 30. By cash, the prepaid 10 and 5 leave 15 to pay. Otherwise the stored
// value pays 30 - 10 = 20 as far as the balance reaches, and cash covers the rest: with a balance
// of 10 that is 30 - 10 - 10 - 5 = 5.
TEST_F(MemberUser, CalcPaymentSplitsBetweenStoredValueAndCash) {
    com::ComPtr<Ibus_UserC> user = OpenMember(Number(7));  // V 10, K 5
    struct Case {
        const char* name;
        SHORT byCash;
        double rsvRemain;
        double rsvPay, cashPay, rsvIncome, cashIncome;
    } cases[] = {
        {"by cash", 1, 50, 0, 15, 10, 20},
        {"stored value covers the rest", 0, 50, 20, -5, 30, 0},
        {"stored value runs out", 0, 10, 10, 5, 20, 10},
        {"stored value exactly covers it", 0, 20, 20, -5, 30, 0},
    };
    for (const Case& c : cases) {
        com::ComPtr<IDispatch> data;
        ASSERT_EQ(user->CalcPayment(c.byCash, Yuan(25), Yuan(5), Yuan(c.rsvRemain), data.Out()),
                  S_OK);
        com::ComPtr<Iret_PaymentDataC> payment;
        ASSERT_EQ(data.As(payment), S_OK);
        CY sums[4] = {};
        payment->get_RsvPay(&sums[0]);
        payment->get_CashPay(&sums[1]);
        payment->get_RsvIncome(&sums[2]);
        payment->get_CashIncome(&sums[3]);
        // In each case an income is the prepayment plus the payment, 10 + RsvPay and 5 + CashPay,
        // and the two incomes add up to the bill of 30. A CashPay of -5 means that the prepaid
        // cash is handed back.
        EXPECT_EQ(
            std::vector<long long>({sums[0].int64, sums[1].int64, sums[2].int64, sums[3].int64}),
            std::vector<long long>({Yuan(c.rsvPay).int64, Yuan(c.cashPay).int64,
                                    Yuan(c.rsvIncome).int64, Yuan(c.cashIncome).int64}))
            << c.name;
    }
}

TEST_F(MemberUser, PaymentPartlyFromTheStoredValueBooksEveryRecord) {
    const std::string id = Number(8);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    com::ComPtr<IDispatch> pc = Machine("M01", 1, "192.168.0.1");
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    Goods(id.c_str(), 2.5);
    timekeeping::AdvanceClock(3600);
    // T 30 = 25 + 5, V 10, K 5, RsvRemain 10: 10 more from the stored value, 5 in cash.
    Listening sink(user.get());
    ASSERT_EQ(Pay(user.get(), 10, 20, 10, 25, 5, 10, 5, 6), S_OK);
    // The PC is locked while it still has its user, and it is reported as free after the account
    // has gone.
    EXPECT_EQ(sink.Events(),
              (Events{"LockMachine(M01)", "DeleteUser(" + id + ")", "UpdateUserOfMachine(M01, )"}));

    const std::string checkOut = std::to_string(TestDaySecond(11));
    auto income = Select(DatabaseKind::Business, "SELECT * FROM BusTab_CashIncome");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0]["IncomeType"], "2");
    EXPECT_EQ(income[0]["ResultMoney"], "10");
    // ResultMoney is the 5 prepaid plus the 5 due, FactMoney the 5 prepaid plus the 6 really
    // handed over.
    EXPECT_EQ(income[0]["FactMoney"], "11");
    auto rsvIncome = Select(DatabaseKind::Business, "SELECT * FROM BusTab_RsvIncome");
    ASSERT_EQ(rsvIncome.size(), 1u);
    EXPECT_EQ(rsvIncome[0]["SubMoney"], "20");
    EXPECT_EQ(rsvIncome[0]["UserID"], id);
    EXPECT_EQ(rsvIncome[0]["UserType"], kMemberType);
    EXPECT_EQ(rsvIncome[0]["Tm"], "2024/1/8 11:00:00");
    auto info = Select(DatabaseKind::Business, "SELECT * FROM BusTab_User");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0]["CheckOutID"], checkOut);
    EXPECT_EQ(info[0]["Name"], "Han Mei");
    EXPECT_EQ(info[0]["AdvPaymentCash"], "5");
    EXPECT_EQ(info[0]["AdvPaymentRsv"], "10");
    EXPECT_EQ(info[0]["RemainRsvMoney"], "10");
    EXPECT_EQ(info[0]["ChangeOfRsv"], "10");
    EXPECT_EQ(info[0]["PaymentByCash"], "5");
    EXPECT_EQ(info[0]["FactPaymentByCash"], "6");
    // One segment comes from the opening and one from the log-on; both are found by the check-out
    // ID.
    EXPECT_EQ(Select(DatabaseKind::Business,
                     "SELECT * FROM BusTab_UseHistory WHERE CheckOutID = " + checkOut)
                  .size(),
              2u);
    auto sales = Select(DatabaseKind::Commodity, "SELECT * FROM ComTab_Sell");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0]["CheckOutID"], checkOut);

    auto events = Select(DatabaseKind::Member,
                         "SELECT * FROM MemTab_History WHERE MemberID = '" + id + "' ORDER BY ID");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["Event"], "3");
    // This is the 10 taken at the settlement. The 10 of the opening has an event of its own, and
    // together they make the 20 in MemTab_RsvConsume.
    EXPECT_EQ(events[1]["EventMoney"], "10");
    EXPECT_EQ(events[1]["EventTm"], "2024/1/8 11:00:00");
    auto consumed = Rows(DatabaseKind::Member, "MemTab_RsvConsume", "MemberID", id);
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0]["AddMoney"], "20");
    EXPECT_EQ(consumed[0]["Settlement"], "0");
    EXPECT_EQ(consumed[0]["Flag"], "0");
    // The change of stored value leaves the balance with the records that show it.
    EXPECT_EQ(Balance(id), "40");
    EXPECT_EQ(JournalRecords(id), 1u);
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Commodity"})
        EXPECT_EQ(Control(table, id).size(), 0u) << table;
}

// Check-out IDs are times in seconds, so the second settlement within 10:00:00 takes the next
// number. With a shared ID the segments and sales of the two users could not be told apart.
TEST_F(MemberUser, TwoCheckOutsInOneSecondKeepApart) {
    const std::string a = Number(20), b = Number(21);
    com::ComPtr<Ibus_UserC> first = OpenMember(a), second = OpenMember(b);
    ASSERT_EQ(Pay(first.get(), 0, 10, 50, 10, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(Pay(second.get(), 0, 10, 50, 10, 0, 0, 0, 0), S_OK);
    auto info = Select(DatabaseKind::Business, "SELECT * FROM BusTab_User ORDER BY CheckOutID");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0]["CheckOutID"], std::to_string(TestDaySecond(10)));
    EXPECT_EQ(info[1]["CheckOutID"], std::to_string(TestDaySecond(10) + 1));
    EXPECT_EQ(info[0]["UserID"], a);
    EXPECT_EQ(info[1]["UserID"], b);
}

// With the Business database locked nothing may be kept anywhere: no Business rows, no
// consumption, no journal record, and in the member's history just the event of the opening. The
// account and its goods stay in Control, so the same settlement can be repeated once the lock is
// gone.
TEST_F(MemberUser, ARefusedCashIncomeLeavesTheAccountIntact) {
    const std::string id = Number(9);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    Goods(id.c_str(), 2.5);
    {
        com::ComPtr<_Connection> holder = dbtest::HoldWriteLock(folder_, DatabaseKind::Business);
        Listening sink(user.get());
        EXPECT_TRUE(FAILED(Pay(user.get(), 10, 20, 10, 25, 5, 10, 5, 6)));
        EXPECT_EQ(sink.Events(), Events{});
        // Ends the write lock, without which the repeated Payment below could not succeed.
        holder->RollbackTrans();
    }
    for (const char* table : {"BusTab_CashIncome", "BusTab_RsvIncome", "BusTab_User"})
        EXPECT_EQ(Count(DatabaseKind::Business, table), 0u) << table;
    EXPECT_EQ(Count(DatabaseKind::Member, "MemTab_RsvConsume"), 0u);
    EXPECT_EQ(Rows(DatabaseKind::Member, "MemTab_History", "MemberID", id).size(), 1u);
    EXPECT_EQ(JournalRecords(id), 0u);
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Commodity"})
        EXPECT_EQ(Control(table, id).size(), 1u) << table;
    ASSERT_EQ(Pay(user.get(), 10, 20, 10, 25, 5, 10, 5, 6), S_OK);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 1u);
}

// A registration that is gone must not block the settlement: the user row is still written, with
// empty texts in place of name and detail.
TEST_F(MemberUser, AMissingRegistrationReadsAsEmptyTexts) {
    const std::string id = Number(10);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    Run(DatabaseKind::Control, "DELETE FROM CurTab_Registry");
    ASSERT_EQ(Pay(user.get(), 0, 10, 50, 10, 0, 0, 0, 0), S_OK);
    auto info = Select(DatabaseKind::Business, "SELECT * FROM BusTab_User");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0]["Name"], "");
    EXPECT_EQ(info[0]["Detail"], "");
}

// ToFixedTm settles the use so far and goes on with a package in the same account. The old use
// costs 12, the 10 prepaid plus 2 more from the balance. The new prepayments of 4 in cash and 8 in
// stored value replace the former 5 and 10 instead of being added to them.
TEST_F(MemberUser, ToFixedTmBooksTheUseAndTakesThePackageFromTheBalance) {
    const std::string id = Number(30);
    AddMember(id.c_str(), "pw", 60);
    ASSERT_EQ(Open(id, 5, 10, 0x0301), S_OK);  // card type 3
    com::ComPtr<Ibus_UserC> user = User(id.c_str());
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    timekeeping::AdvanceClock(1800);
    Listening sink(user.get());
    LONG rt = 0;
    ASSERT_EQ(user->ToFixedTm(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                              member_.get(), Yuan(0), Yuan(12), Yuan(50), Yuan(12), Yuan(0),
                              Yuan(2), Yuan(0), Yuan(0), Yuan(4), Yuan(8), 120, 0, &rt),
              S_OK);
    EXPECT_EQ(rt, 1);
    // The account goes on and its user stays at the PC, so listeners have nothing to update,
    // unlike after a Payment.
    EXPECT_EQ(sink.Events(), Events{});
    EXPECT_EQ(Balance(id), "40");  // 50 - (2 + 8)
    auto row = Control("CurTab_UserProp", id);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["AdvPaymentRsv"], "8");
    EXPECT_EQ(row[0]["AdvPaymentCash"], "4");
    EXPECT_EQ(row[0]["Timer"], "120");
    // 774: the card type 3 in the high byte survives the conversion, while the timer type in the
    // low byte goes from 1 to 6.
    EXPECT_EQ(row[0]["TimerType"], std::to_string(3 * 256 + 6));
    EXPECT_EQ(row[0]["BeginTm"], "2024/1/8 10:30:00");
    auto segments = Control("CurTab_UseHistory", id);
    // The earlier segments have left Control; the one that remains begins at the conversion, so
    // the package does not include the time already settled.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]["BeginTm"], "2024/1/8 10:30:00");
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 1u);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_RsvIncome"), 1u);
    EXPECT_EQ(Rows(DatabaseKind::Member, "MemTab_RsvConsume", "MemberID", id).size(), 1u);
    EXPECT_EQ(JournalRecords(id), 1u);

    CY charge{0}, rsv{0};
    SHORT timerType = 0;
    // The charge is the price of the package, 4 + 8 = 12, although the time asked for is 23:00,
    // far beyond its 120 minutes.
    ASSERT_EQ(user->CalcComputerConsume(nullptr, 1, TestDayDate(23), control_.get(), &charge),
              S_OK);
    user->get_AdvPaymentRsv(&rsv);
    user->get_TimerType(&timerType);
    EXPECT_EQ(charge.int64, Yuan(12).int64);
    EXPECT_EQ(rsv.int64, Yuan(8).int64);
    EXPECT_EQ(timerType, 6);
}

TEST_F(MemberUser, ARefusedBalanceChangeUndoesTheFixedTimeRecords) {
    const std::string id = Number(31);
    com::ComPtr<Ibus_UserC> user = OpenMember(id);
    // The table is dropped after the opening, which still needs it. From here on a balance change
    // must fail, and the conversion has to take back its records in Business, Member and Control
    // and leave no journal record.
    Run(DatabaseKind::Member, "DROP TABLE MemTab_Member");
    LONG rt = 0;
    EXPECT_TRUE(
        FAILED(user->ToFixedTm(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                               member_.get(), Yuan(0), Yuan(12), Yuan(50), Yuan(12), Yuan(0),
                               Yuan(2), Yuan(0), Yuan(0), Yuan(4), Yuan(8), 120, 0, &rt)));
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Member, "MemTab_RsvConsume"), 0u);
    EXPECT_EQ(Control("CurTab_UserProp", id)[0]["TimerType"], "0");
    EXPECT_EQ(JournalRecords(id), 0u);
}

// A second user table plays the restarted server: it starts without the accounts and has to
// rebuild each of the four kinds from the rows that the first table wrote.
TEST_F(MemberUser, ATableOfAllFourKindsIsRebuiltAfterARestart) {
    const std::string member = Number(40);
    AddMember(member.c_str(), "pw", 60, 0, 9);
    ASSERT_EQ(Open(member, 5, 10, 0x0201), S_OK);
    AddMember("L1", "lp", 0, TestDayDate(22));
    ASSERT_EQ(users_->AddLimitTmUser(com::Bstr("L1"), com::Bstr("包时间会员"), TestDayDate(9),
                                     TestDayDate(22), control_.get(), member_.get()),
              S_OK);
    ASSERT_EQ(users_->AddStafferUser(com::Bstr("S1"), com::Bstr("工作人员"), TestDayDate(9),
                                     control_.get()),
              S_OK);
    OpenNormal("N1");
    // The points change while the server is down.
    com::ComPtr<Ibus_MemberLimitTmM> limits;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_MemberLimitTmM, limits), S_OK);
    // The points go from 9 to 12 without the running account being told. The rebuilt one must show
    // 12, so they have to come from the Member database and not from a copy made at the opening.
    ASSERT_EQ(limits->UpdateMemberDot(com::Bstr(member), 12, member_.get()), S_OK);

    com::ComPtr<Ibus_NetPubC> netPub;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_NetPubC, netPub), S_OK);
    com::Variant table;
    ASSERT_EQ(netPub->get_Users(table.Out()), S_OK);
    com::ComPtr<Ibus_UsersC> restarted;
    ASSERT_EQ(com::ComPtr<IDispatch>(table.pdispVal).As(restarted), S_OK);
    // The comparison below proves something only for a different table: the old one still holds
    // the four accounts.
    ASSERT_NE(restarted.get(), users_.get());
    ASSERT_EQ(restarted->Init(control_.get(), member_.get()), S_OK);
    LONG count = 0;
    restarted->get_Count(&count);
    EXPECT_EQ(count, 4);

    struct Case {
        std::string id;
        SHORT timerType, cardType, registered;
        long long rsv;
        LONG points;
        DATE valid;
        // The status tells the package from the other kinds: L1 answers with its date, the others
        // with E_NOTIMPL.
        HRESULT validStatus;
    } cases[] = {
        {member, 1, 2, 2, Yuan(10).int64, 12, 0, E_NOTIMPL},
        {"L1", 3, 0, 2, 0, 0, TestDayDate(22), S_OK},
        {"S1", 3, 5, 2, 0, 0, 0, E_NOTIMPL},
        {"N1", 0, 0, 1, 0, 0, 0, E_NOTIMPL},
    };
    for (const Case& c : cases) {
        com::Variant found;
        ASSERT_EQ(restarted->GetByUserID(com::Bstr(c.id), found.Out()), S_OK);
        com::ComPtr<Ibus_UserC> user;
        ASSERT_EQ(com::ComPtr<IDispatch>(found.pdispVal).As(user), S_OK) << c.id;
        // Starting at -1 keeps a getter that writes nothing from passing where 0 is expected.
        SHORT timerType = -1, card = -1, registered = -1;
        CY rsv{-1};
        LONG points = -1;
        DATE valid = 0;
        user->get_TimerType(&timerType);
        user->get_CardType(&card);
        user->get_Registered(&registered);
        user->get_AdvPaymentRsv(&rsv);
        user->get_MemberDot(&points);
        EXPECT_EQ(user->get_ValidDateRange(&valid), c.validStatus) << c.id;
        EXPECT_EQ(std::vector<long long>({timerType, card, registered, rsv.int64, points}),
                  std::vector<long long>({c.timerType, c.cardType, c.registered, c.rsv, c.points}))
            << c.id;
        // A date is compared just where the getter is expected to succeed.
        if (SUCCEEDED(c.validStatus)) {
            EXPECT_EQ(valid, c.valid) << c.id;
        }
    }
}

// An object that joins an aggregate hands its reference counting and interface queries to the
// outer object, except on its own IUnknown. Both member kinds must allow this and still offer
// their user interface and connection points, and Registered reads 2 even before an account is
// opened.
TEST_F(MemberUser, TheMemberKindsJoinAnAggregate) {
    com::ComPtr<Ibus_UtilitiesC> outer;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_UtilitiesC, outer), S_OK);
    for (const CLSID* clsid : {&CLSID_bus_MemberUserC, &CLSID_bus_LimitTmUserC}) {
        IUnknown* own = nullptr;
        // With an outer object given, COM lets a caller ask for IID_IUnknown alone; the result is
        // the inner object's own IUnknown.
        ASSERT_EQ(CoCreateInstance(*clsid, outer.get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&own)),
                  S_OK);
        // Attach takes over the reference that CoCreateInstance returned and does not add another.
        com::ComPtr<IUnknown> inner = com::ComPtr<IUnknown>::Attach(own);
        // Declared after inner and therefore released before it. In an aggregate this interface
        // counts its references on the outer object, so it would not keep the inner one alive.
        com::ComPtr<Ibus_UserC> user;
        ASSERT_EQ(inner.As(user), S_OK);
        SHORT registered = 0;
        EXPECT_EQ(user->get_Registered(&registered), S_OK);
        EXPECT_EQ(registered, 2);
        com::ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(inner.As(container), S_OK);
    }
    // The staff user stands alone.
    IUnknown* own = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_bus_StafferUserC, outer.get(), CLSCTX_INPROC_SERVER,
                               IID_IUnknown, reinterpret_cast<void**>(&own)),
              CLASS_E_NOAGGREGATION);
}

}  // namespace
