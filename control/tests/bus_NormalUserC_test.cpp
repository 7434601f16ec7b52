// The normal user between opening and check-out: log-on, use mode, prepayment, charges,
// registration and card type, with the rows and events each call leaves.
#include <gtest/gtest.h>

#include "Tessaly.h"
#include "UserTestSupport.h"
#include "ado/commit_kill.h"
#include "com/activation.h"
#include "com/variant.h"

namespace {

using database::DatabaseKind;
using Events = std::vector<std::string>;

std::string PswdOf(Ibus_UserC* user) {
    com::Bstr pswd;
    user->get_Pswd(pswd.Out());
    return pswd.utf8();
}

SHORT ShortOf(Ibus_UserC* user, HRESULT (STDMETHODCALLTYPE Ibus_UserC::*get)(SHORT*)) {
    SHORT value = -99;
    EXPECT_EQ((user->*get)(&value), S_OK);
    return value;
}

std::string UsedBy(IDispatch* machine) {
    com::ComPtr<Ibus_MachineC> pc;
    com::ComPtr<IDispatch>(machine).As(pc);
    com::Bstr usedBy;
    pc->get_UsedBy(usedBy.Out());
    return usedBy.utf8();
}

// Tells which charge the account asked for, and with what.
class PriceDouble final
    : public Ibus_PriceStandardC_Stub<CountedDouble<PriceDouble, Ibus_PriceStandardC>> {
public:
    HRESULT STDMETHODCALLTYPE CalcComputerConsumeInMem(BSTR UserType, SHORT MachineType,
                                                       SHORT UseMode, DATE BeginTm, DATE EndTm,
                                                       CY* Charge) override {
        call = "InMem(" + com::Utf8FromBstr(UserType) + ", " + std::to_string(MachineType) + ", " +
               std::to_string(UseMode) + ", " + std::to_string(BeginTm) + ", " +
               std::to_string(EndTm) + ")";
        *Charge = Yuan(1.5);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CalcComputerConsumeInDB(BSTR UserID, _Connection*,
                                                      CY* Charge) override {
        call = "InDB(" + com::Utf8FromBstr(UserID) + ")";
        *Charge = Yuan(2.5);
        return S_OK;
    }

    std::string call;
};

class NormalUser : public UsersTest {
protected:
    std::vector<dbtest::Row> Segments() {
        return Select(DatabaseKind::Control,
                      "SELECT BeginTm, EndTm, UseMode, MachineID, MachineType, IPAddr, CurFlag "
                      "FROM CurTab_UseHistory");
    }
    dbtest::Row Account() {
        auto rows = Select(DatabaseKind::Control, "SELECT * FROM CurTab_UserProp");
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? dbtest::Row{} : rows[0];
    }
};

TEST_F(NormalUser, PasswordRulesAtLogon) {
    struct Case {
        const char* first;   // the first log-on's password
        const char* second;  // a later log-on's
        SHORT secondResult;
        const char* stored;  // the stored password after both
    };
    const Case cases[] = {
        {"", "", 2, "qmtrvlqmtr"}, {"", "anything", 2, "qmtrvlqmtr"},
        {"Abc", "Abc", 2, "Abc"},  {"Abc", "abc", 3, "Abc"},
        {"Abc", "", 3, "Abc"},
    };
    for (const Case& c : cases) {
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 2);
        user->put_Registered(2);
        com::ComPtr<IDispatch> pc = Machine("M01", 1);
        EXPECT_EQ(Logon(user.get(), nullptr, pc.get(), c.first), 2) << c.first;
        EXPECT_EQ(Account()["Pswd"], PswdOf(user.get()));
        const std::size_t segments = Segments().size();
        Listening sink(user.get());
        EXPECT_EQ(Logon(user.get(), pc.get(), pc.get(), c.second), c.secondResult)
            << c.first << " then " << c.second;
        EXPECT_EQ(PswdOf(user.get()), c.stored);
        EXPECT_EQ(Account()["Pswd"], c.stored);
        if (c.secondResult == 3) {
            EXPECT_EQ(sink.Events(), Events{});
            EXPECT_EQ(Segments().size(), segments);
        }
        Run(DatabaseKind::Control, "DELETE FROM CurTab_UseHistory");
    }
}

TEST_F(NormalUser, TheOpenPasswordCannotBeChosen) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    Listening sink(user.get());
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    EXPECT_EQ(Logon(user.get(), nullptr, pc.get(), "qmtrvlqmtr"), 3);
    EXPECT_EQ(PswdOf(user.get()), "");
    EXPECT_EQ(UsedBy(pc.get()), "");
    EXPECT_EQ(sink.Events(), Events{});
}

TEST_F(NormalUser, LogonElsewhereFreesAndLocksTheOldMachine) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1);
    com::ComPtr<IDispatch> first = Machine("M01", 1, "192.168.0.1");
    com::ComPtr<IDispatch> second = Machine("M02", 1, "192.168.0.2");
    EXPECT_EQ(Logon(user.get(), nullptr, first.get(), "pw"), 1);
    timekeeping::AdvanceClock(600);
    Listening sink(user.get());
    EXPECT_EQ(Logon(user.get(), first.get(), second.get(), "pw"), 1);
    EXPECT_EQ(sink.Events(), (Events{"UpdateMachineOfUser(8001, M02)", "UpdateUserOfMachine(M01, )",
                                     "LockMachine(M01)", "UpdateUserOfMachine(M02, 8001)"}));
    EXPECT_EQ(UsedBy(first.get()), "");
    EXPECT_EQ(UsedBy(second.get()), "8001");
    auto segments = Segments();
    ASSERT_EQ(segments.size(), 3u);
    // The desk's segment took the first machine's type; each log-on began one.
    EXPECT_EQ(segments[0]["MachineType"], "1");
    EXPECT_EQ(segments[0]["EndTm"], "2024/1/8 10:00:00");
    EXPECT_EQ(segments[1]["MachineID"], "M01");
    EXPECT_EQ(segments[1]["EndTm"], "2024/1/8 10:10:00");
    EXPECT_EQ(segments[2]["MachineID"], "M02");
    EXPECT_EQ(segments[2]["IPAddr"], "192.168.0.2");
    EXPECT_EQ(segments[2]["BeginTm"], "2024/1/8 10:10:00");
    EXPECT_EQ(Account()["MachineID"], "M02");
}

TEST_F(NormalUser, LogonOntoTheSameMachineDoesNotLockIt) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1);
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    Logon(user.get(), nullptr, pc.get(), "");
    Listening sink(user.get());
    Logon(user.get(), pc.get(), pc.get(), "");
    EXPECT_EQ(sink.Events(), (Events{"UpdateMachineOfUser(8001, M01)", "UpdateUserOfMachine(M01, )",
                                     "UpdateUserOfMachine(M01, 8001)"}));
    EXPECT_EQ(UsedBy(pc.get()), "8001");
    EXPECT_EQ(Segments().size(), 3u);
}

TEST_F(NormalUser, PriceBasisChangesWithTheMachineType) {
    struct Case {
        SHORT oldType;  // -1: no old machine
        SHORT newType;
        SHORT mark;
    };
    for (const Case& c : {Case{-1, 0, 0}, Case{-1, 2, 1}, Case{1, 1, 0}, Case{1, 2, 1}}) {
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1);
        com::ComPtr<IDispatch> old = c.oldType >= 0 ? Machine("M01", c.oldType) : nullptr;
        Logon(user.get(), old.get(), Machine("M02", c.newType).get(), "");
        VARIANT_BOOL mark = -1;
        user->get_PriceChanged(&mark);
        EXPECT_EQ(mark, c.mark) << c.oldType << " -> " << c.newType;
        EXPECT_EQ(Account()["PriceChanged"], c.mark ? "-1" : "0") << c.oldType;
    }
}

TEST_F(NormalUser, InternetLogonAsksForTheRegistration) {
    struct Case {
        SHORT useMode, registered, result, after;
    };
    const Case cases[] = {{2, 1, 4, 4}, {2, 4, 4, 4}, {2, 2, 2, 2}, {2, 3, 2, 3}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001", c.useMode);
        user->put_Registered(c.registered);
        Listening sink(user.get());
        EXPECT_EQ(Logon(user.get(), nullptr, Machine("M01", 1).get(), ""), c.result)
            << c.registered;
        EXPECT_EQ(ShortOf(user.get(), &Ibus_UserC::get_Registered), c.after);
        const bool asked = c.result == 4;
        EXPECT_EQ(sink.Events().back(),
                  asked ? "UpdateRegisterInfo(8001, 4)" : "UpdateUserOfMachine(M01, 8001)");
        if (asked) {
            EXPECT_EQ(Account()["Registered"], "4");
        }
    }
}

TEST_F(NormalUser, ChangeUseModeRaisesItsEventsInOrder) {
    struct Case {
        SHORT mode, registered, iFrom, result;
        Events events;
    };
    const Case cases[] = {
        {2,
         1,
         2,
         5,
         {"UpdateUseMode(8001, 2)", "UseMode(M01, 2)", "ToRegister(M01)",
          "UpdateRegisterInfo(8001, 4)"}},
        {2, 1, 1, 5, {"UpdateUseMode(8001, 2)", "UpdateRegisterInfo(8001, 4)"}},
        {2, 2, 2, 4, {"UpdateUseMode(8001, 2)", "UseMode(M01, 2)"}},
        {2, 3, 1, 4, {"UpdateUseMode(8001, 2)"}},
        {1, 1, 2, 4, {"UpdateUseMode(8001, 1)", "UseMode(M01, 1)"}},
    };
    for (const Case& c : cases) {
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1);
        com::ComPtr<IDispatch> pc = Machine("M01", 3, "192.168.0.3");
        Logon(user.get(), nullptr, pc.get(), "");
        user->put_Registered(c.registered);
        timekeeping::AdvanceClock(60);
        Listening sink(user.get());
        SHORT result = 0;
        EXPECT_EQ(user->ChangeUseMode(c.mode, pc.get(), c.iFrom, control_.get(), &result), S_OK);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sink.Events(), c.events) << c.mode << "/" << c.registered << "/" << c.iFrom;
        EXPECT_EQ(ShortOf(user.get(), &Ibus_UserC::get_UseModeChangedNum), 1);
        dbtest::Row account = Account();
        EXPECT_EQ(account["UseMode"], std::to_string(c.mode));
        EXPECT_EQ(account["UseModeChangedNum"], "1");
        auto segments = Segments();
        EXPECT_EQ(segments.back()["UseMode"], std::to_string(c.mode));
        EXPECT_EQ(segments.back()["MachineType"], "3");
        Run(DatabaseKind::Control, "DELETE FROM CurTab_UseHistory");
    }
}

TEST_F(NormalUser, ChangeUseModeWithoutMachineBeginsASegmentWithNoType) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1);
    SHORT result = 0;
    EXPECT_EQ(user->ChangeUseMode(1, nullptr, 1, control_.get(), &result), S_OK);
    auto segments = Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1]["MachineType"], "-1");
    EXPECT_EQ(segments[1]["IPAddr"], "");
}

TEST_F(NormalUser, PrepaymentGrowsAndTheTimerWordKeepsTheCardType) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1, 5.0, 0x0201);
    Listening sink(user.get());
    EXPECT_EQ(user->AddAdvPayment(-1, -1, Yuan(10), Yuan(99), control_.get()), S_OK);
    CY adv{0};
    user->get_AdvPaymentCash(&adv);
    EXPECT_EQ(adv.int64, Yuan(15).int64);
    EXPECT_EQ(ShortOf(user.get(), &Ibus_UserC::get_TimerType), 1);
    EXPECT_EQ(Account()["TimerType"], "513");
    EXPECT_EQ(Account()["AdvPaymentRsv"], "0");
    EXPECT_EQ(sink.Events(), Events{"UpdateAdvPayment(8001)"});

    EXPECT_EQ(user->AddAdvPayment(120, 6, Yuan(1), Yuan(0), control_.get()), S_OK);
    LONG timer = 0;
    user->get_Timer(&timer);
    EXPECT_EQ(timer, 120);
    dbtest::Row account = Account();
    EXPECT_EQ(account["Timer"], "120");
    EXPECT_EQ(account["TimerType"], "518");
    EXPECT_EQ(account["AdvPaymentCash"], "16");
}

TEST_F(NormalUser, ComputerChargeFollowsThePriceBasis) {
    com::ComPtr<PriceDouble> price(new PriceDouble());
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 2, 10.0);
    CY charge{0};
    EXPECT_EQ(user->CalcComputerConsume(price.get(), 4, TestDayDate(11), control_.get(), &charge),
              S_OK);
    EXPECT_EQ(charge.int64, Yuan(1.5).int64);
    EXPECT_EQ(price->call, "InMem(普通用户, 4, 2, " + std::to_string(TestDayDate(9)) + ", " +
                               std::to_string(TestDayDate(11)) + ")");

    // Once the basis changed, the open segment ends now in the database and is priced there.
    Logon(user.get(), nullptr, Machine("M01", 2).get(), "");
    timekeeping::AdvanceClock(900);
    EXPECT_EQ(user->CalcComputerConsume(price.get(), 4, TestDayDate(11), control_.get(), &charge),
              S_OK);
    EXPECT_EQ(charge.int64, Yuan(2.5).int64);
    EXPECT_EQ(price->call, "InDB(8001)");
    EXPECT_EQ(Segments().back()["EndTm"], "2024/1/8 10:15:00");

    // A fixed-time package costs its prepayment, whatever the time.
    user->put_TimerType(6);
    price->call.clear();
    EXPECT_EQ(user->CalcComputerConsume(nullptr, 4, TestDayDate(23), control_.get(), &charge),
              S_OK);
    EXPECT_EQ(charge.int64, Yuan(10).int64);
    EXPECT_EQ(price->call, "");
}

TEST_F(NormalUser, ServiceChargeSumsTheGoodsBooked) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    com::ComPtr<Idb_ServiceConsumeC> goods;
    ASSERT_EQ(com::CreateInstance(CLSID_db_ServiceConsumeC, goods), S_OK);
    goods->Add(com::Bstr("8001"), com::Bstr("Cola"), Yuan(2.5), 2, VARIANT_TRUE, control_.get());
    goods->Add(com::Bstr("8001"), com::Bstr("Tea"), Yuan(1), 3, VARIANT_FALSE, control_.get());
    goods->Add(com::Bstr("8002"), com::Bstr("Tea"), Yuan(1), 9, VARIANT_FALSE, control_.get());
    CY charge{0};
    EXPECT_EQ(user->CalcServiceConsume(control_.get(), &charge), S_OK);
    EXPECT_EQ(charge.int64, Yuan(8).int64);
    CY stored{1};
    user->get_ServiceCharge(&stored);
    EXPECT_EQ(stored.int64, 0);
}

TEST_F(NormalUser, RegistrationIsAddedThenUpdatedThenFrozen) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    auto registerAs = [&](const char* name, SHORT status) {
        return user->UpdateRegisterInfo(com::Bstr("8001"), com::Bstr(name), com::Bstr("1"),
                                        com::Bstr("110101"), com::Bstr("Co"), com::Bstr("CN"),
                                        com::Bstr("d"), status, control_.get());
    };
    {
        Listening sink(user.get());
        EXPECT_EQ(registerAs("Li", 3), S_OK);
        EXPECT_EQ(sink.Events(), Events{"UpdateRegisterInfo(8001, 3)"});
    }
    EXPECT_EQ(registerAs("Wang", 2), S_OK);
    auto rows = Select(DatabaseKind::Control, "SELECT Name, RegisterTm FROM CurTab_Registry");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Name"], "Wang");
    EXPECT_EQ(rows[0]["RegisterTm"], "2024/1/8 10:00:00");
    EXPECT_EQ(Account()["Registered"], "2");

    Listening sink(user.get());
    EXPECT_EQ(registerAs("Zhao", 3), S_OK);
    EXPECT_EQ(sink.Events(), Events{});
    EXPECT_EQ(ShortOf(user.get(), &Ibus_UserC::get_Registered), 2);
    EXPECT_EQ(Select(DatabaseKind::Control, "SELECT Name FROM CurTab_Registry")[0]["Name"], "Wang");

    com::ComPtr<_Recordset> info;
    EXPECT_EQ(user->GetRegisterInfo(com::Bstr("8001"), control_.get(), info.Out()), S_OK);
    EXPECT_EQ(dbtest::ReadRows(info.get()).size(), 1u);
}

TEST_F(NormalUser, SecondRegistrationRowMeansANewOne) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    Run(DatabaseKind::Control, "INSERT INTO CurTab_Registry(UserID, Name) VALUES('8001', 'A')");
    Run(DatabaseKind::Control, "INSERT INTO CurTab_Registry(UserID, Name) VALUES('8001', 'B')");
    EXPECT_EQ(
        user->UpdateRegisterInfo(com::Bstr("8001"), com::Bstr("C"), com::Bstr(""), com::Bstr(""),
                                 com::Bstr(""), com::Bstr(""), com::Bstr(""), 3, control_.get()),
        S_OK);
    EXPECT_EQ(Select(DatabaseKind::Control, "SELECT Name FROM CurTab_Registry").size(), 3u);
}

TEST_F(NormalUser, CardTypeIsStoredInTheTimerWord) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1, 10.0, 6);
    user->put_CardType(9);  // no effect
    EXPECT_EQ(ShortOf(user.get(), &Ibus_UserC::get_CardType), 0);
    EXPECT_EQ(user->UpdateCardType(3, control_.get()), S_OK);
    EXPECT_EQ(ShortOf(user.get(), &Ibus_UserC::get_CardType), 3);
    EXPECT_EQ(Account()["TimerType"], "774");
}

TEST_F(NormalUser, MembersThatANormalUserLacks) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    CY rsv{5};
    DATE valid = 0;
    LONG dot = 7;
    EXPECT_EQ(user->get_AdvPaymentRsv(&rsv), S_OK);
    EXPECT_EQ(rsv.int64, 0);
    EXPECT_EQ(user->put_AdvPaymentRsv(Yuan(1)), E_NOTIMPL);
    EXPECT_EQ(user->get_ValidDateRange(&valid), E_NOTIMPL);
    EXPECT_EQ(user->put_ValidDateRange(1.0), E_NOTIMPL);
    EXPECT_EQ(user->put_MemberDot(9), S_OK);
    EXPECT_EQ(user->get_MemberDot(&dot), S_OK);
    EXPECT_EQ(dot, 0);
    // Puts change memory only.
    user->put_AdvPaymentCash(Yuan(99));
    EXPECT_EQ(Account()["AdvPaymentCash"], "10");
}

// A log-on's rows (the segments, the log-on row, the registration status) commit together, as
// one transaction; a write the database refuses leaves the account, its PCs and its rows as
// they were, and the log-on fails. Charged (normal) and uncharged (staff) accounts alike.
TEST_F(NormalUser, ALogonCommitsOnceOrLeavesEverythingAsItWas) {
    struct Case {
        const char* userID;
        bool staff;
    };
    for (const Case& c : {Case{"8001", false}, Case{"S1", true}}) {
        if (c.staff) {
            ASSERT_EQ(users_->AddStafferUser(com::Bstr(c.userID), com::Bstr("工作人员"),
                                             TestDayDate(9), control_.get()),
                      S_OK);
        } else {
            OpenNormal(c.userID, 2);  // internet use, not registered: asks for it
        }
        com::ComPtr<Ibus_UserC> user = User(c.userID);
        com::ComPtr<IDispatch> first = Machine("M01", 0), second = Machine("M02", 2);
        const std::string where = " WHERE UserID = '" + std::string(c.userID) + "'";
        const auto rows = [&] {
            auto all = Select(DatabaseKind::Control, "SELECT * FROM CurTab_UseHistory" + where);
            auto account = Select(DatabaseKind::Control, "SELECT * FROM CurTab_UserProp" + where);
            all.insert(all.end(), account.begin(), account.end());
            return all;
        };

        const long commits = ado::CommitCount();
        EXPECT_GE(Logon(user.get(), nullptr, first.get(), "pw"), 1) << c.userID;
        EXPECT_EQ(ado::CommitCount() - commits, 1) << c.userID;

        const auto before = rows();
        VARIANT_BOOL priceChanged = -1, priceChangedAfter = -1;
        user->get_PriceChanged(&priceChanged);
        Run(DatabaseKind::Control,
            "CREATE TRIGGER refuse BEFORE UPDATE ON CurTab_UserProp "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        timekeeping::AdvanceClock(600);
        Listening sink(user.get());
        SHORT result = -1;
        EXPECT_TRUE(FAILED(
            user->Logon(first.get(), second.get(), com::Bstr("pw"), control_.get(), &result)));
        EXPECT_EQ(rows(), before) << c.userID << ": the segment written first went back too";
        com::Bstr machineID;
        user->get_MachineID(machineID.Out());
        EXPECT_EQ(machineID.utf8(), "M01");
        user->get_PriceChanged(&priceChangedAfter);
        EXPECT_EQ(priceChangedAfter, priceChanged) << c.userID;
        EXPECT_EQ(UsedBy(first.get()), c.userID);
        EXPECT_EQ(UsedBy(second.get()), "");
        EXPECT_EQ(sink.Events(), Events{});
        Run(DatabaseKind::Control, "DROP TRIGGER refuse");
    }
}

TEST_F(NormalUser, AnswersOnlyTheUserEventPoint) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(user.As(container), S_OK);
    com::ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDutyEvent, point.Out()), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(container->FindConnectionPoint(IID_IUserEvent, point.Out()), S_OK);
    com::ComPtr<IUnknown> outer;
    ASSERT_EQ(user.As(outer), S_OK);
    com::ComPtr<IUnknown> aggregated;
    EXPECT_EQ(CoCreateInstance(CLSID_bus_NormalUserC, outer.get(), CLSCTX_INPROC_SERVER,
                               IID_IUnknown, aggregated.OutVoid()),
              CLASS_E_NOAGGREGATION);
}

}  // namespace
