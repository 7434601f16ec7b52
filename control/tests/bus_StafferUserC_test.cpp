// The staff account: opened without money, logged on without registration, settled with one
// staff-use record; what it writes in each database and the events, in order.
#include <gtest/gtest.h>

#include <algorithm>

#include "AccountProperties.h"
#include "Tessaly.h"
#include "UserTestSupport.h"
#include "com/activation.h"

namespace {

using database::DatabaseKind;
using Events = std::vector<std::string>;

constexpr char kStaff[] = "工作人员";

class StafferUser : public UsersTest {
protected:
    com::ComPtr<Ibus_UserC> OpenStaff(const char* userID) {
        EXPECT_EQ(users_->AddStafferUser(com::Bstr(userID), com::Bstr(kStaff), TestDayDate(9),
                                         control_.get()),
                  S_OK);
        return User(userID);
    }
    HRESULT Pay(Ibus_UserC* user) {
        return user->Payment(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                             member_.get(), Yuan(5), Yuan(1), Yuan(2), Yuan(3), Yuan(4), Yuan(1),
                             Yuan(6), Yuan(7));
    }
    std::vector<dbtest::Row> Rows(DatabaseKind kind, const std::string& table,
                                  const std::string& userID) {
        return Select(kind, "SELECT * FROM " + table + " WHERE UserID = '" + userID + "'");
    }
    void Goods(const char* userID) {
        com::ComPtr<Idb_ServiceConsumeC> goods;
        ASSERT_EQ(com::CreateInstance(CLSID_db_ServiceConsumeC, goods), S_OK);
        ASSERT_EQ(goods->Add(com::Bstr(userID), com::Bstr("Cola"), Yuan(2.5), 1, VARIANT_FALSE,
                             control_.get()),
                  S_OK);
    }
    std::string UsedBy(IDispatch* machine) {
        com::ComPtr<Ibus_MachineC> pc;
        com::ComPtr<IDispatch>(machine).As(pc);
        com::Bstr usedBy;
        pc->get_UsedBy(usedBy.Out());
        return usedBy.utf8();
    }
};

TEST_F(StafferUser, OpeningWritesAMoneylessRowAndNoSegment) {
    OpenStaff("S1");
    auto row = Rows(DatabaseKind::Control, "CurTab_UserProp", "S1");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["UserType"], kStaff);
    EXPECT_EQ(row[0]["Pswd"], "");
    EXPECT_EQ(row[0]["BeginTm"], "2024/1/8 9:00:00");
    EXPECT_EQ(row[0]["Timer"], "0");
    EXPECT_EQ(row[0]["TimerType"], "0");
    EXPECT_EQ(row[0]["AdvPaymentCash"], "0");
    EXPECT_EQ(row[0]["AdvPaymentRsv"], "0");
    EXPECT_EQ(row[0]["UseMode"], "2");
    EXPECT_EQ(row[0]["Registered"], "1");
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_UseHistory", "S1").size(), 0u);
}

TEST_F(StafferUser, PropertiesItDoesNotKeepAnswerFixedValues) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    const std::vector<long long> fixed = {0, 3, 0, 0, 2, 0, 2, 0, 0, 1, 0, 5};
    EXPECT_EQ(PropertyValues(user.get()), fixed);
    // The puts of what it has not are refused; those of the charges and marks are ignored.
    const auto puts = PutEveryProperty(user.get());
    const std::vector<std::string> refused = {"Timer",         "TimerType",        "AdvPaymentCash",
                                              "AdvPaymentRsv", "UseMode",          "PriceChanged",
                                              "Registered",    "UseModeChangedNum"};
    for (const auto& [name, status] : puts) {
        const bool isRefused =
            std::find(refused.begin(), refused.end(), std::string(name)) != refused.end();
        EXPECT_EQ(status, isRefused ? E_NOTIMPL : S_OK) << name;
    }
    EXPECT_EQ(PropertyValues(user.get()), fixed);
    SHORT changed = 0, result = 0;
    DATE valid = 0;
    EXPECT_EQ(user->get_UseModeChangedNum(&changed), E_NOTIMPL);
    EXPECT_EQ(user->get_ValidDateRange(&valid), E_NOTIMPL);
    EXPECT_EQ(user->put_ValidDateRange(1), E_NOTIMPL);
    EXPECT_EQ(user->ChangeUseMode(1, nullptr, 1, control_.get(), &result), E_NOTIMPL);
    EXPECT_EQ(user->AddAdvPayment(10, 1, Yuan(5), Yuan(0), control_.get()), E_NOTIMPL);
}

TEST_F(StafferUser, NothingIsEverCharged) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    Goods("S1");
    CY service{1}, computer{1};
    EXPECT_EQ(user->CalcServiceConsume(control_.get(), &service), S_OK);
    EXPECT_EQ(user->CalcComputerConsume(nullptr, 1, TestDayDate(12), control_.get(), &computer),
              S_OK);
    EXPECT_EQ(service.int64, 0);
    EXPECT_EQ(computer.int64, 0);

    com::ComPtr<IDispatch> data;
    ASSERT_EQ(user->CalcPayment(0, Yuan(30), Yuan(4), Yuan(9), data.Out()), S_OK);
    com::ComPtr<Iret_PaymentDataC> payment;
    ASSERT_EQ(data.As(payment), S_OK);
    CY sums[4] = {{1}, {1}, {1}, {1}};
    payment->get_RsvPay(&sums[0]);
    payment->get_CashPay(&sums[1]);
    payment->get_RsvIncome(&sums[2]);
    payment->get_CashIncome(&sums[3]);
    for (const CY& sum : sums) EXPECT_EQ(sum.int64, 0);

    LONG rt = -1;
    EXPECT_EQ(user->ToFixedTm(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                              member_.get(), Yuan(1), Yuan(0), Yuan(0), Yuan(1), Yuan(0), Yuan(0),
                              Yuan(0), Yuan(0), Yuan(5), Yuan(0), 60, 0, &rt),
              S_OK);
    EXPECT_EQ(rt, 0);
    EXPECT_EQ(user->BadDebtsPay(duty_.get(), Yuan(1), Yuan(1), TestDayDate(11), com::Bstr("left"),
                                control_.get(), business_.get(), commodity_.get()),
              S_OK);
    EXPECT_EQ(user->UpdateCardType(2, control_.get()), S_OK);
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_UserProp", "S1")[0]["TimerType"], "0");
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_BadDebts").size(), 0u);
}

struct LogonCase {
    const char* name;
    const char* stored;  // set by a first log-on; nullptr for none
    const char* given;
    SHORT result;
    const char* pswdAfter;
};

TEST_F(StafferUser, PasswordRules) {
    const LogonCase cases[] = {
        {"first log-on chooses the password", nullptr, "abc", 2, "abc"},
        {"first log-on without one stores the sentinel", nullptr, "", 2, "qmtrvlqmtr"},
        {"the sentinel cannot be chosen", nullptr, "qmtrvlqmtr", 3, ""},
        {"the sentinel admits any password", "", "xyz", 2, "qmtrvlqmtr"},
        {"a stored password must be matched", "abc", "ABC", 3, "abc"},
        {"the stored password admits itself", "abc", "abc", 2, "abc"},
    };
    int n = 0;
    for (const LogonCase& c : cases) {
        const std::string id = "S" + std::to_string(++n);
        com::ComPtr<Ibus_UserC> user = OpenStaff(id.c_str());
        com::ComPtr<IDispatch> pc = Machine("M01", 1);
        if (c.stored) {
            ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), c.stored), 2) << c.name;
        }
        EXPECT_EQ(Logon(user.get(), pc.get(), pc.get(), c.given), c.result) << c.name;
        com::Bstr pswd;
        user->get_Pswd(pswd.Out());
        EXPECT_EQ(pswd.utf8(), c.pswdAfter) << c.name;
        EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_UserProp", id)[0]["Pswd"], c.pswdAfter)
            << c.name;
    }
}

TEST_F(StafferUser, LogonOnTheSamePcFreesAndTakesItWithoutLocking) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    Listening sink(user.get());
    EXPECT_EQ(Logon(user.get(), pc.get(), pc.get(), "pw"), 2);
    EXPECT_EQ(sink.Events(), (Events{"UpdateMachineOfUser(S1, M01)", "UpdateUserOfMachine(M01, )",
                                     "UpdateUserOfMachine(M01, S1)"}));
    EXPECT_EQ(UsedBy(pc.get()), "S1");
}

TEST_F(StafferUser, LogonAtAnotherPcLocksTheOldOneAndLogsNoSegment) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    // A registration status of 1 at an Internet PC asks for nothing.
    com::ComPtr<IDispatch> first = Machine("M01", 1), second = Machine("M02", 2);
    ASSERT_EQ(Logon(user.get(), nullptr, first.get(), "pw"), 2);
    Listening sink(user.get());
    EXPECT_EQ(Logon(user.get(), first.get(), second.get(), "pw"), 2);
    EXPECT_EQ(sink.Events(), (Events{"UpdateMachineOfUser(S1, M02)", "UpdateUserOfMachine(M01, )",
                                     "LockMachine(M01)", "UpdateUserOfMachine(M02, S1)"}));
    EXPECT_EQ(UsedBy(first.get()), "");
    EXPECT_EQ(UsedBy(second.get()), "S1");
    auto row = Rows(DatabaseKind::Control, "CurTab_UserProp", "S1");
    EXPECT_EQ(row[0]["MachineID"], "M02");
    EXPECT_EQ(row[0]["PriceChanged"], "-1");  // the mark is set
    EXPECT_EQ(row[0]["Registered"], "1");
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_UseHistory", "S1").size(), 0u);
}

TEST_F(StafferUser, RegistrationStatusIsKeptButAlwaysReadsRegistered) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    Listening sink(user.get());
    ASSERT_EQ(user->UpdateRegisterInfo(com::Bstr("S1"), com::Bstr("Wang"), com::Bstr("1"),
                                       com::Bstr("110"), com::Bstr("Co"), com::Bstr("CN"),
                                       com::Bstr("x"), 3, control_.get()),
              S_OK);
    SHORT registered = 0;
    user->get_Registered(&registered);
    EXPECT_EQ(registered, 2);
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_UserProp", "S1")[0]["Registered"], "3");
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_Registry", "S1")[0]["Name"], "Wang");
    EXPECT_EQ(sink.Events(), Events{"UpdateRegisterInfo(S1, 3)"});
}

TEST_F(StafferUser, PaymentBooksOneStaffUseRecordAndEmptiesTheAccount) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    com::ComPtr<IDispatch> pc = Machine("M01", 1);
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    Goods("S1");
    timekeeping::AdvanceClock(5400);
    Listening sink(user.get());
    ASSERT_EQ(Pay(user.get()), S_OK);
    EXPECT_EQ(sink.Events(),
              (Events{"LockMachine(M01)", "DeleteUser(S1)", "UpdateUserOfMachine(M01, )"}));

    auto uses = Select(DatabaseKind::Business, "SELECT * FROM BusTab_StafferUse");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0]["UserID"], "S1");
    EXPECT_EQ(uses[0]["BeginTm"], "2024/1/8 9:00:00");
    EXPECT_EQ(uses[0]["EndTm"], "2024/1/8 11:30:00");
    EXPECT_EQ(uses[0]["DutyID"], std::to_string(DutyDouble::kDutyID));
    EXPECT_EQ(uses[0]["PubTitle"], "Nestiva One");
    for (const char* table : {"BusTab_CashIncome", "BusTab_User", "BusTab_UseHistory"})
        EXPECT_EQ(Select(DatabaseKind::Business, std::string("SELECT * FROM ") + table).size(), 0u)
            << table;
    EXPECT_EQ(Select(DatabaseKind::Commodity, "SELECT * FROM ComTab_Sell").size(), 0u);
    for (const char* table : {"CurTab_UserProp", "CurTab_UseHistory", "CurTab_Commodity"})
        EXPECT_EQ(Rows(DatabaseKind::Control, table, "S1").size(), 0u) << table;
}

TEST_F(StafferUser, ARefusedStaffUseRecordLeavesTheAccountIntact) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    Goods("S1");
    {
        com::ComPtr<_Connection> holder = dbtest::HoldWriteLock(folder_, DatabaseKind::Business);
        Listening sink(user.get());
        EXPECT_TRUE(FAILED(Pay(user.get())));
        EXPECT_EQ(sink.Events(), Events{});
        holder->RollbackTrans();
    }
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_UserProp", "S1").size(), 1u);
    EXPECT_EQ(Rows(DatabaseKind::Control, "CurTab_Commodity", "S1").size(), 1u);
    ASSERT_EQ(Pay(user.get()), S_OK);
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_StafferUse").size(), 1u);
}

TEST_F(StafferUser, RebuiltAtStartFromItsRow) {
    com::ComPtr<Ibus_UserC> user = OpenStaff("S1");
    com::ComPtr<IDispatch> pc = Machine("M03", 1);
    ASSERT_EQ(Logon(user.get(), nullptr, pc.get(), "pw"), 2);
    ASSERT_EQ(
        user->UpdateRegisterInfo(com::Bstr("S1"), com::Bstr("W"), com::Bstr(""), com::Bstr(""),
                                 com::Bstr(""), com::Bstr(""), com::Bstr(""), 3, control_.get()),
        S_OK);
    user = nullptr;
    users_->Remove(com::Bstr("S1"));
    ASSERT_EQ(users_->Init(control_.get(), member_.get()), S_OK);
    user = User("S1");
    ASSERT_TRUE(user);
    com::Bstr type, pswd, machine;
    DATE begin = 0;
    user->get_UserType(type.Out());
    user->get_Pswd(pswd.Out());
    user->get_MachineID(machine.Out());
    user->get_BeginTm(&begin);
    EXPECT_EQ(type.utf8(), kStaff);
    EXPECT_EQ(pswd.utf8(), "pw");
    EXPECT_EQ(machine.utf8(), "M03");
    EXPECT_EQ(begin, TestDayDate(9));
    // The status starts afresh at 1: a registration changes it again, and the event says so.
    Listening sink(user.get());
    ASSERT_EQ(
        user->UpdateRegisterInfo(com::Bstr("S1"), com::Bstr("W"), com::Bstr(""), com::Bstr(""),
                                 com::Bstr(""), com::Bstr(""), com::Bstr(""), 2, control_.get()),
        S_OK);
    EXPECT_EQ(sink.Events(), Events{"UpdateRegisterInfo(S1, 2)"});
}

}  // namespace
