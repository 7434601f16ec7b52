// The time-package account: opened from the member's row, logged on with the member's password,
// settled with its use booked and nothing charged; what it writes in each database and the
// events, in order.
#include <gtest/gtest.h>

#include "AccountProperties.h"
#include "MemberTestSupport.h"

namespace {

using database::DatabaseKind;
using Events = std::vector<std::string>;

constexpr char kPackage[] = "包时间会员";

// Packages are opened as of 9:00 while the clock starts at 10:00, so a time found in a row shows
// whether it came from the argument or from the clock.
class LimitTmUser : public MembersTest {
protected:
    HRESULT Open(const char* memberID, DATE validRange = TestDayDate(23)) {
        return users_->AddLimitTmUser(com::Bstr(memberID), com::Bstr(kPackage), TestDayDate(9),
                                      validRange, control_.get(), member_.get());
    }
    // The member has to be added first, since an account for an unknown member is refused.
    com::ComPtr<Ibus_UserC> OpenPackage(const char* memberID, const char* pswd = "pw") {
        AddMember(memberID, pswd, 50, TestDayDate(23));
        EXPECT_EQ(Open(memberID), S_OK);
        return User(memberID);
    }
    // The eight sums all differ and none is zero, so a row shows which argument each column took.
    // It also gives weight to empty income tables: the incomes of 5 and 6 were passed in and still
    // not booked.
    HRESULT Pay(Ibus_UserC* user) {
        return user->Payment(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                             member_.get(), Yuan(5), Yuan(6), Yuan(40), Yuan(3), Yuan(2), Yuan(1),
                             Yuan(4), Yuan(4.5));
    }
    std::vector<dbtest::Row> Control(const char* table, const std::string& userID) {
        return Rows(DatabaseKind::Control, table, "UserID", userID);
    }
};

// The refusal has to leave no trace: neither an account in the user table nor a row in the three
// Control tables that an opening fills.
TEST_F(LimitTmUser, AnUnknownMemberOpensNothing) {
    EXPECT_EQ(Open("L404"), E_INVALIDARG);
    LONG count = -1;
    users_->get_Count(&count);
    EXPECT_EQ(count, 0);
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Registry"})
        EXPECT_EQ(Select(DatabaseKind::Control, std::string("SELECT * FROM ") + table).size(), 0u)
            << table;
}

// Password and identity are copied from the member's row. BeginTm and RegisterTm are the 9:00
// passed in, not the clock's 10:00, and the first segment has MachineType -1 because no PC is in
// use yet.
TEST_F(LimitTmUser, OpeningWritesTheRowTheSegmentAndTheMembersIdentity) {
    com::ComPtr<Ibus_UserC> user = OpenPackage("L1", "Secret");
    ASSERT_TRUE(user);
    auto row = Control("CurTab_UserProp", "L1");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["UserType"], kPackage);
    EXPECT_EQ(row[0]["Pswd"], "Secret");
    EXPECT_EQ(row[0]["Timer"], "0");
    EXPECT_EQ(row[0]["TimerType"], "3");
    EXPECT_EQ(row[0]["AdvPaymentCash"], "0");
    EXPECT_EQ(row[0]["AdvPaymentRsv"], "0");
    EXPECT_EQ(row[0]["UseMode"], "2");
    EXPECT_EQ(row[0]["MachineID"], "");
    EXPECT_EQ(row[0]["Registered"], "2");
    auto segment = Control("CurTab_UseHistory", "L1");
    ASSERT_EQ(segment.size(), 1u);
    EXPECT_EQ(segment[0]["BeginTm"], "2024/1/8 9:00:00");
    EXPECT_EQ(segment[0]["UseMode"], "2");
    EXPECT_EQ(segment[0]["MachineType"], "-1");
    auto registry = Control("CurTab_Registry", "L1");
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0]["Name"], "Han Mei");
    EXPECT_EQ(registry[0]["CertificateID"], "110102");
    EXPECT_EQ(registry[0]["Detail"], "regular");
    EXPECT_EQ(registry[0]["RegisterTm"], "2024/1/8 9:00:00");
    DATE valid = 0;
    ASSERT_EQ(user->get_ValidDateRange(&valid), S_OK);
    EXPECT_EQ(valid, TestDayDate(23));
}

// Opening again overwrites the registration from the member's row instead of adding a second one,
// so a name changed in Control alone is lost.
TEST_F(LimitTmUser, ReopeningUpdatesTheRegistrationOnFile) {
    OpenPackage("L1");
    Run(DatabaseKind::Control, "UPDATE CurTab_Registry SET Name = 'Old' WHERE UserID = 'L1'");
    ASSERT_EQ(Open("L1"), S_OK);
    auto registry = Control("CurTab_Registry", "L1");
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0]["Name"], "Han Mei");
}

// Setters answer S_OK and change nothing, hence the fixed list of values. ChangeUseMode and
// AddAdvPayment answer E_NOTIMPL, while ToFixedTm and BadDebtsPay answer S_OK without doing
// anything. A caller of ToFixedTm therefore has to look at rt: 0 here, 1 after a real conversion
// of a member account.
TEST_F(LimitTmUser, PropertiesItDoesNotKeepAnswerFixedValuesAndIgnorePuts) {
    com::ComPtr<Ibus_UserC> user = OpenPackage("L1");
    for (const auto& [name, status] : PutEveryProperty(user.get())) EXPECT_EQ(status, S_OK) << name;
    EXPECT_EQ(PropertyValues(user.get()),
              std::vector<long long>({0, 3, 0, 0, 2, 0, 2, 0, 0, 1, 0, 0}));
    SHORT changed = -1;
    EXPECT_EQ(user->get_UseModeChangedNum(&changed), S_OK);
    EXPECT_EQ(changed, 0);
    Goods("L1", 3);
    // Both values start at something other than 0, so the zeros below show that the calls wrote
    // them, although goods are booked and the time asked for is hours ahead.
    CY charge{1}, goods{1};
    EXPECT_EQ(user->CalcComputerConsume(nullptr, 1, TestDayDate(22), control_.get(), &charge),
              S_OK);
    EXPECT_EQ(user->CalcServiceConsume(control_.get(), &goods), S_OK);
    EXPECT_EQ(charge.int64, 0);
    EXPECT_EQ(goods.int64, 0);

    SHORT result = 0;
    LONG rt = -1;
    EXPECT_EQ(user->ChangeUseMode(1, nullptr, 1, control_.get(), &result), E_NOTIMPL);
    EXPECT_EQ(user->AddAdvPayment(10, 1, Yuan(5), Yuan(0), control_.get()), E_NOTIMPL);
    EXPECT_EQ(user->ToFixedTm(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                              member_.get(), Yuan(1), Yuan(0), Yuan(0), Yuan(1), Yuan(0), Yuan(0),
                              Yuan(0), Yuan(0), Yuan(5), Yuan(0), 60, 0, &rt),
              S_OK);
    EXPECT_EQ(rt, 0);
    EXPECT_EQ(user->BadDebtsPay(duty_.get(), Yuan(1), Yuan(1), TestDayDate(11), com::Bstr("left"),
                                control_.get(), business_.get(), commodity_.get()),
              S_OK);
    // The account is still in Control and has no record in Business, so neither of the two S_OK
    // answers above settled it.
    EXPECT_EQ(Control("CurTab_UserProp", "L1").size(), 1u);
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_User").size(), 0u);
}

// Result 2 is an accepted log-on, 3 a refused one. The comparison is exact, case included, and an
// empty stored password is matched by an empty one. A refused log-on raises no event, and neither
// outcome changes the password in the object or in the row.
TEST_F(LimitTmUser, LogonNeedsTheMembersPasswordExactly) {
    struct Case {
        const char* stored;
        const char* given;
        SHORT result;
    } cases[] = {
        {"Secret", "Secret", 2}, {"Secret", "secret", 3}, {"Secret", "", 3}, {"", "", 2},
        {"", "qmtrvlqmtr", 3},  // no sentinel for a member
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a member of its own, because the account takes its password from the
        // member's row when it is opened.
        const std::string id = "L" + std::to_string(++n);
        com::ComPtr<Ibus_UserC> user = OpenPackage(id.c_str(), c.stored);
        com::ComPtr<IDispatch> pc = Machine("M01", 1);
        Listening sink(user.get());
        EXPECT_EQ(Logon(user.get(), nullptr, pc.get(), c.given), c.result) << c.given;
        EXPECT_EQ(sink.Events().empty(), c.result == 3) << c.given;
        com::Bstr pswd;
        user->get_Pswd(pswd.Out());
        EXPECT_EQ(pswd.utf8(), c.stored);
        EXPECT_EQ(Control("CurTab_UserProp", id)[0]["Pswd"], c.stored);
    }
}

// Old and new PC are the same here. The package account frees the PC and then takes it again; in
// the other order the PC would end up without a user. No LockMachine is raised.
TEST_F(LimitTmUser, LogonTwiceOnOnePcBeginsANewSegmentWithoutLocking) {
    com::ComPtr<Ibus_UserC> user = OpenPackage("L1");
    com::ComPtr<IDispatch> pc = Machine("M01", 4, "192.168.0.4");
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    timekeeping::AdvanceClock(600);
    // Attached after the first log-on, so the list holds the events of the second one alone.
    Listening sink(user.get());
    ASSERT_EQ(Logon(user.get(), pc.get(), pc.get(), "pw"), 2);
    EXPECT_EQ(sink.Events(), (Events{"UpdateMachineOfUser(L1, M01)", "UpdateUserOfMachine(M01, )",
                                     "UpdateUserOfMachine(M01, L1)"}));
    EXPECT_EQ(UsedBy(pc.get()), "L1");
    auto segments = Select(DatabaseKind::Control,
                           "SELECT * FROM CurTab_UseHistory WHERE UserID = 'L1' ORDER BY BeginTm");
    // The three segments begin at 9:00 with the opening, at 10:00 with the first log-on and at
    // 10:10 with the second. A log-on ends the running segment and begins the next at the same
    // moment, so no time falls between them.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1]["EndTm"], "2024/1/8 10:10:00");
    EXPECT_EQ(segments[2]["BeginTm"], "2024/1/8 10:10:00");
    EXPECT_EQ(segments[2]["MachineID"], "M01");
    EXPECT_EQ(segments[2]["MachineType"], "4");
    EXPECT_EQ(segments[2]["IPAddr"], "192.168.0.4");
    EXPECT_EQ(segments[2]["UseMode"], "2");
    auto row = Control("CurTab_UserProp", "L1");
    EXPECT_EQ(row[0]["MachineID"], "M01");
    EXPECT_EQ(row[0]["PriceChanged"], "0");
}

// The account is opened at 9:00, uses M01 from 10:00 and M02 from 10:30, and is settled at 11:00.
// BusTab_User records the sums as they were passed, but no income, sale or consumption row follows
// from them.
TEST_F(LimitTmUser, PaymentBooksTheUseAndAnEventOfNothing) {
    com::ComPtr<Ibus_UserC> user = OpenPackage("L1");
    com::ComPtr<IDispatch> first = Machine("M01", 1, "192.168.0.1");
    com::ComPtr<IDispatch> second = Machine("M02", 2, "192.168.0.2");
    ASSERT_EQ(Logon(user.get(), nullptr, first.get(), "pw"), 2);
    timekeeping::AdvanceClock(1800);
    ASSERT_EQ(Logon(user.get(), first.get(), second.get(), "pw"), 2);
    Goods("L1", 2.5);
    timekeeping::AdvanceClock(1800);
    Listening sink(user.get());
    ASSERT_EQ(Pay(user.get()), S_OK);
    EXPECT_EQ(sink.Events(),
              (Events{"LockMachine(M02)", "DeleteUser(L1)", "UpdateUserOfMachine(M02, )"}));

    // The check-out ID is the second of the settlement, and it links the user row to the segments
    // copied to Business.
    const std::string checkOut = std::to_string(TestDaySecond(11));
    auto info = Select(DatabaseKind::Business, "SELECT * FROM BusTab_User");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0]["CheckOutID"], checkOut);
    EXPECT_EQ(info[0]["UserType"], kPackage);
    EXPECT_EQ(info[0]["Name"], "Han Mei");
    // This is the time of the check-out; the registration in Control was written with 9:00.
    EXPECT_EQ(info[0]["RegisterTm"], "2024/1/8 11:00:00");
    EXPECT_EQ(info[0]["AdvPaymentCash"], "0");
    EXPECT_EQ(info[0]["AdvPaymentRsv"], "0");
    EXPECT_EQ(info[0]["RemainRsvMoney"], "40");
    EXPECT_EQ(info[0]["ComputerConsume"], "3");
    EXPECT_EQ(info[0]["ServiceConsume"], "2");
    EXPECT_EQ(info[0]["ChangeOfRsv"], "1");
    EXPECT_EQ(info[0]["PaymentByCash"], "4");
    EXPECT_EQ(info[0]["FactPaymentByCash"], "4.5");
    auto segments = Select(
        DatabaseKind::Business,
        "SELECT * FROM BusTab_UseHistory WHERE CheckOutID = " + checkOut + " ORDER BY BeginTm");
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0]["EndTm"], "2024/1/8 10:00:00");
    EXPECT_EQ(segments[1]["MachineID"], "M01");
    EXPECT_EQ(segments[2]["MachineID"], "M02");
    EXPECT_EQ(segments[2]["EndTm"], "2024/1/8 11:00:00");

    // The member's history gets its event even though nothing was charged, with a sum of 0.
    auto history = Rows(DatabaseKind::Member, "MemTab_History", "MemberID", "L1");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["Event"], "3");
    EXPECT_EQ(history[0]["EventMoney"], "0");
    EXPECT_EQ(history[0]["EventTm"], "2024/1/8 11:00:00");
    EXPECT_EQ(history[0]["DutyID"], std::to_string(DutyDouble::kDutyID));

    for (const char* table : {"BusTab_CashIncome", "BusTab_RsvIncome", "BusTab_StafferUse"})
        EXPECT_EQ(Select(DatabaseKind::Business, std::string("SELECT * FROM ") + table).size(), 0u)
            << table;
    // The goods leave Control with the account, but they do not become a sale.
    EXPECT_EQ(Select(DatabaseKind::Commodity, "SELECT * FROM ComTab_Sell").size(), 0u);
    EXPECT_EQ(Select(DatabaseKind::Member, "SELECT * FROM MemTab_RsvConsume").size(), 0u);
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Commodity"})
        EXPECT_EQ(Control(table, "L1").size(), 0u) << table;
}

// With the Member database locked the history event cannot be written, so the whole settlement has
// to fail: no Business rows, the Control rows kept, and no event that would tell listeners the
// user is gone. The same object must then settle normally, which shows that the failure left no
// mark on it.
TEST_F(LimitTmUser, ARefusedMemberEventLeavesTheAccountIntact) {
    com::ComPtr<Ibus_UserC> user = OpenPackage("L1");
    {
        com::ComPtr<_Connection> holder = dbtest::HoldWriteLock(folder_, DatabaseKind::Member);
        Listening sink(user.get());
        EXPECT_TRUE(FAILED(Pay(user.get())));
        EXPECT_EQ(sink.Events(), Events{});
        // Ends the write lock, which the second Payment below depends on.
        holder->RollbackTrans();
    }
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_User").size(), 0u);
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_UseHistory").size(), 0u);
    EXPECT_EQ(Control("CurTab_UserProp", "L1").size(), 1u);
    EXPECT_EQ(Control("CurTab_UseHistory", "L1").size(), 1u);
    ASSERT_EQ(Pay(user.get()), S_OK);
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_User").size(), 1u);
}

// The status 4 given with the registration is not taken over: Registered stays 2 in the object and
// in the row.
TEST_F(LimitTmUser, RegistrationAndCardTypeTouchOnlyTheirRows) {
    com::ComPtr<Ibus_UserC> user = OpenPackage("L1");
    Listening sink(user.get());
    ASSERT_EQ(user->UpdateRegisterInfo(com::Bstr("L1"), com::Bstr("Han Meimei"), com::Bstr("1"),
                                       com::Bstr("110102"), com::Bstr("Co"), com::Bstr("CN"),
                                       com::Bstr("moved"), 4, control_.get()),
              S_OK);
    ASSERT_EQ(user->UpdateCardType(2, control_.get()), S_OK);
    EXPECT_EQ(sink.Events(), Events{});
    auto registry = Control("CurTab_Registry", "L1");
    ASSERT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry[0]["Name"], "Han Meimei");
    EXPECT_EQ(registry[0]["Detail"], "moved");
    auto row = Control("CurTab_UserProp", "L1");
    EXPECT_EQ(row[0]["Registered"], "2");
    // The card type sits in the high byte above the timer type: 2 * 256 + 3 = 515.
    EXPECT_EQ(row[0]["TimerType"], "515");
    SHORT registered = 0, card = 0;
    user->get_Registered(&registered);
    user->get_CardType(&card);
    EXPECT_EQ(registered, 2);
    EXPECT_EQ(card, 2);
}

// Init builds the accounts from the Control rows, which stay in place when Remove takes an account
// out of the table. The validity is read afresh from the Member database.
TEST_F(LimitTmUser, RebuiltAtStartWithTheMembersValidity) {
    OpenPackage("L1");
    com::ComPtr<Ibus_UserC> user = OpenPackage("L2");
    com::ComPtr<IDispatch> pc = Machine("M05", 1);
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    ASSERT_EQ(user->UpdateCardType(2, control_.get()), S_OK);
    user = nullptr;
    com::ComPtr<Ibus_MemberLimitTmM> limits;
    ASSERT_EQ(com::CreateInstance(CLSID_bus_MemberLimitTmM, limits), S_OK);
    // After this L1 comes back with validity 0 rather than being left out, while L2 shows the
    // changed 21:00 instead of the 23:00 it was opened with.
    ASSERT_EQ(limits->Remove(com::Bstr("L1"), member_.get()), S_OK);
    ASSERT_EQ(limits->UpdateValidDate(com::Bstr("L2"), TestDayDate(21), member_.get()), S_OK);
    users_->Remove(com::Bstr("L1"));
    users_->Remove(com::Bstr("L2"));

    ASSERT_EQ(users_->Init(control_.get(), member_.get()), S_OK);
    struct Case {
        const char* id;
        DATE valid;
        const char* machine;
    } cases[] = {{"L1", 0, ""}, {"L2", TestDayDate(21), "M05"}};
    for (const Case& c : cases) {
        user = User(c.id);
        ASSERT_TRUE(user) << c.id;
        DATE valid = -1;
        SHORT card = -1;
        com::Bstr pswd, machine;
        user->get_ValidDateRange(&valid);
        user->get_CardType(&card);
        user->get_Pswd(pswd.Out());
        user->get_MachineID(machine.Out());
        EXPECT_EQ(valid, c.valid) << c.id;
        // L2 was given card type 2 above and still comes back with 0: a package account does not
        // carry its card type over a restart.
        EXPECT_EQ(card, 0) << c.id;
        EXPECT_EQ(pswd.utf8(), "pw") << c.id;
        EXPECT_EQ(machine.utf8(), c.machine) << c.id;
    }
}

}  // namespace
