// The net pub and its user table: order, replacement, lookups, the rows an opening writes and
// the rebuild at start.
#include <gtest/gtest.h>

#include "Tessaly.h"
#include "UserTestSupport.h"
#include "com/activation.h"
#include "com/variant.h"
#include "machines/MachineItem.h"
#include "profile/private_profile.h"

namespace {

using database::DatabaseKind;

std::string UserIDOf(const VARIANT& item) {
    com::ComPtr<Ibus_UserC> user;
    if (item.vt != VT_DISPATCH || !item.pdispVal) return "<none>";
    com::ComPtr<IDispatch>(item.pdispVal).As(user);
    com::Bstr userID;
    user->get_UserID(userID.Out());
    return userID.utf8();
}

class UserTable : public UsersTest {
protected:
    std::vector<std::string> Order() {
        LONG count = 0;
        EXPECT_EQ(users_->get_Count(&count), S_OK);
        std::vector<std::string> order;
        for (LONG i = 1; i <= count; ++i) {
            com::Variant item;
            EXPECT_EQ(users_->get_Item(i, item.Out()), S_OK);
            order.push_back(UserIDOf(item));
        }
        return order;
    }

    // A CurTab_UserProp row as a restarted server finds it.
    void InsertAccount(const char* userID, const char* userType, SHORT timerWord = 0,
                       const char* machineID = "") {
        com::ComPtr<Idb_UserPropC> rows;
        ASSERT_EQ(com::CreateInstance(CLSID_db_UserPropC, rows), S_OK);
        ASSERT_EQ(
            rows->Add(com::Bstr(userID), com::Bstr(userType), com::Bstr(""), TestDayDate(9), 30,
                      timerWord, Yuan(12.5), Yuan(0), 2, com::Bstr(machineID), 2, control_.get()),
            S_OK);
        Run(DatabaseKind::Control,
            "UPDATE CurTab_UserProp SET Pswd = NULL, UseModeChangedNum = 1, PriceChanged = 1 "
            "WHERE UserID = '" +
                std::string(userID) + "'");
    }
};

TEST_F(UserTable, OrdersUserNumbersByCodeUnits) {
    for (const char* userID : {"9", "10", "100"}) OpenNormal(userID);
    EXPECT_EQ(Order(), (std::vector<std::string>{"10", "100", "9"}));
}

TEST_F(UserTable, ItemOutsideTheTableIsRefused) {
    OpenNormal("8001");
    com::Variant item;
    EXPECT_EQ(users_->get_Item(0, item.Out()), E_INVALIDARG);
    EXPECT_EQ(users_->get_Item(2, item.Out()), E_INVALIDARG);
    EXPECT_EQ(users_->get_Item(1, nullptr), E_POINTER);
}

TEST_F(UserTable, OpeningANumberAgainReplacesTheAccountAndItsRow) {
    com::ComPtr<Ibus_UserC> first = OpenNormal("8001", 2, 10.0);
    com::ComPtr<Ibus_UserC> second = OpenNormal("8001", 2, 20.0);
    LONG count = 0;
    users_->get_Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(second.get(), User("8001").get());
    EXPECT_NE(first.get(), second.get());
    auto rows = Select(DatabaseKind::Control, "SELECT AdvPaymentCash FROM CurTab_UserProp");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["AdvPaymentCash"], "20");
}

TEST_F(UserTable, OpeningWritesTheRowAndTheFirstSegment) {
    struct Case {
        SHORT useMode;
        const char* rowStatus;
    };
    for (const Case& c : {Case{1, "0"}, Case{2, "1"}}) {
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001", c.useMode, 10.0, 0x0306);
        SHORT registered = 0, timerType = 0, cardType = 0;
        user->get_Registered(&registered);
        user->get_TimerType(&timerType);
        user->get_CardType(&cardType);
        EXPECT_EQ(registered, 1);
        EXPECT_EQ(timerType, 6);
        EXPECT_EQ(cardType, 3);
        auto rows = Select(DatabaseKind::Control,
                           "SELECT TimerType, Registered, Pswd, MachineID FROM CurTab_UserProp");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["TimerType"], "774");
        EXPECT_EQ(rows[0]["Registered"], c.rowStatus) << c.useMode;
        EXPECT_EQ(rows[0]["Pswd"], "");
        auto segments = Select(DatabaseKind::Control,
                               "SELECT BeginTm, MachineType, MachineID, IPAddr, EndTm "
                               "FROM CurTab_UseHistory");
        ASSERT_GE(segments.size(), 1u);
        EXPECT_EQ(segments.back()["BeginTm"], "2024/1/8 9:00:00");
        EXPECT_EQ(segments.back()["MachineType"], "-1");
        EXPECT_EQ(segments.back()["MachineID"], "");
        Run(DatabaseKind::Control, "DELETE FROM CurTab_UseHistory");
    }
}

TEST_F(UserTable, LookupsGiveANullDispatchWhenNothingMatches) {
    OpenNormal("8001");
    com::Variant byUser, byMachine, empty;
    EXPECT_EQ(users_->GetByUserID(com::Bstr("8002"), byUser.Out()), S_OK);
    EXPECT_EQ(byUser.vt, VT_DISPATCH);
    EXPECT_EQ(byUser.pdispVal, nullptr);
    EXPECT_EQ(users_->GetByMachineID(com::Bstr("M01"), byMachine.Out()), S_OK);
    EXPECT_EQ(byMachine.vt, VT_DISPATCH);
    EXPECT_EQ(byMachine.pdispVal, nullptr);
    // An account that has not logged on yet has no machine.
    EXPECT_EQ(users_->GetByMachineID(com::Bstr(""), empty.Out()), S_OK);
    EXPECT_EQ(UserIDOf(empty), "8001");
    EXPECT_EQ(users_->GetByUserID(com::Bstr("8001"), nullptr), E_POINTER);
}

TEST_F(UserTable, FindsTheAccountOfAMachineAfterLogon) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    OpenNormal("8002");
    Logon(user.get(), nullptr, Machine("M01", 1).get(), "");
    com::Variant found;
    EXPECT_EQ(users_->GetByMachineID(com::Bstr("M01"), found.Out()), S_OK);
    EXPECT_EQ(UserIDOf(found), "8001");
}

TEST_F(UserTable, RemoveForgetsOnlyTheNumberGiven) {
    OpenNormal("8001");
    OpenNormal("8002");
    EXPECT_EQ(users_->Remove(com::Bstr("9999")), S_OK);
    EXPECT_EQ(Order(), (std::vector<std::string>{"8001", "8002"}));
    EXPECT_EQ(users_->Remove(com::Bstr("8001")), S_OK);
    EXPECT_EQ(Order(), (std::vector<std::string>{"8002"}));
    // The rows stay: settling has dealt with them, not the table.
    EXPECT_EQ(Select(DatabaseKind::Control, "SELECT UserID FROM CurTab_UserProp").size(), 2u);
}

TEST_F(UserTable, InitRebuildsTheAccountsOfTheControlDatabase) {
    InsertAccount("8002", "普通用户", 0x0201, "M02");
    InsertAccount("8001", "普通用户");
    Run(DatabaseKind::Control, "UPDATE CurTab_UserProp SET BeginTm = NULL WHERE UserID = '8001'");
    InsertAccount("8003", "普通用户");
    ASSERT_EQ(users_->Init(control_.get(), member_.get()), S_OK);
    EXPECT_EQ(Order(), (std::vector<std::string>{"8002", "8003"}));

    com::ComPtr<Ibus_UserC> user = User("8002");
    ASSERT_TRUE(user);
    com::Bstr machineID, pswd;
    SHORT timerType = 0, cardType = 0, useModeChanged = 0, registered = 0;
    LONG timer = 0;
    CY adv{0};
    VARIANT_BOOL priceChanged = 0;
    user->get_MachineID(machineID.Out());
    user->get_Pswd(pswd.Out());
    user->get_TimerType(&timerType);
    user->get_CardType(&cardType);
    user->get_UseModeChangedNum(&useModeChanged);
    user->get_Registered(&registered);
    user->get_Timer(&timer);
    user->get_AdvPaymentCash(&adv);
    user->get_PriceChanged(&priceChanged);
    EXPECT_EQ(machineID.utf8(), "M02");
    EXPECT_EQ(pswd.utf8(), "");
    EXPECT_EQ(timerType, 1);
    EXPECT_EQ(cardType, 2);
    EXPECT_EQ(useModeChanged, 1);
    EXPECT_EQ(registered, 2);
    EXPECT_EQ(timer, 30);
    EXPECT_EQ(adv.int64, 125000);
    EXPECT_NE(priceChanged, 0);
}

TEST_F(UserTable, InitKeepsAccountsAlreadyInTheTable) {
    OpenNormal("7001");
    Run(DatabaseKind::Control, "DELETE FROM CurTab_UserProp");
    InsertAccount("8001", "普通用户");
    ASSERT_EQ(users_->Init(control_.get(), member_.get()), S_OK);
    EXPECT_EQ(Order(), (std::vector<std::string>{"7001", "8001"}));
}

TEST_F(UserTable, InitWithoutTheTableFails) {
    Run(DatabaseKind::Control, "DROP TABLE CurTab_UserProp");
    EXPECT_TRUE(FAILED(users_->Init(control_.get(), member_.get())));
}

TEST_F(UserTable, MachineTableLearnsItsUsersFromTheUserTable) {
    const std::string config = folder_.Path() + "/corvala.cfg";
    ASSERT_TRUE(WritePrivateProfileString("IPAddr", "Num", "2", config.c_str()));
    const char* numbers[] = {"M01", "M02"};
    for (int i = 0; i < 2; ++i) {
        MachineItem item;
        item.machineID = numbers[i];
        item.ipAddr = "192.168.0." + std::to_string(i + 1);
        unsigned char record[MachineItem::kSize];
        item.Encode(record);
        ASSERT_TRUE(WritePrivateProfileStruct("IPAddr", ("IP" + std::to_string(i)).c_str(), record,
                                              sizeof record, config.c_str()));
    }
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    Logon(user.get(), nullptr, Machine("M02", 1).get(), "");

    com::ComPtr<Ibus_NetPubC> netPub;
    ASSERT_EQ(netPub_.As(netPub), S_OK);
    com::Variant users, machines;
    netPub->get_Users(users.Out());
    netPub->get_Machines(machines.Out());
    com::ComPtr<Ibus_MachinesC> table;
    ASSERT_EQ(com::ComPtr<IDispatch>(machines.pdispVal).As(table), S_OK);
    ASSERT_EQ(table->Init(com::Bstr(config), users.pdispVal), S_OK);
    for (const auto& [machineID, usedBy] : {std::pair{"M01", ""}, std::pair{"M02", "8001"}}) {
        com::Variant found;
        ASSERT_EQ(table->GetByMachineID(com::Bstr(machineID), found.Out()), S_OK);
        com::ComPtr<Ibus_MachineC> machine;
        ASSERT_EQ(com::ComPtr<IDispatch>(found.pdispVal).As(machine), S_OK);
        com::Bstr user;
        machine->get_UsedBy(user.Out());
        EXPECT_EQ(user.utf8(), usedBy) << machineID;
    }
}

TEST_F(UserTable, NetPubKeepsOneUserTableAndOneMachineTable) {
    com::ComPtr<Ibus_NetPubC> netPub;
    ASSERT_EQ(netPub_.As(netPub), S_OK);
    com::Variant users, again, machines;
    ASSERT_EQ(netPub->get_Users(users.Out()), S_OK);
    ASSERT_EQ(netPub->get_Users(again.Out()), S_OK);
    ASSERT_EQ(netPub->get_Machines(machines.Out()), S_OK);
    EXPECT_EQ(users.pdispVal, again.pdispVal);
    com::ComPtr<Ibus_MachinesC> machineTable;
    EXPECT_EQ(com::ComPtr<IDispatch>(machines.pdispVal).As(machineTable), S_OK);
    SHORT view = -1, sort = 0;
    EXPECT_EQ(netPub->get_ActiveView(&view), S_OK);
    EXPECT_EQ(view, 0);
    netPub->put_ActiveView(3);
    netPub->get_ActiveView(&view);
    EXPECT_EQ(view, 3);
    users_->get_CurSortItem(&sort);
    EXPECT_EQ(sort, 5);
}

}  // namespace
