// Settling a normal user: what the check-out books in the Business and Commodity databases,
// the journal record, what leaves the Control database, and the events, in order; and the
// settlements that must not half happen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Feldspin.h"
#include "ProcessTag.h"
#include "Tessaly.h"
#include "UserTestSupport.h"
#include "com/activation.h"
#include "users/PayJournal.h"

namespace {

using database::DatabaseKind;
using Events = std::vector<std::string>;
using Record = std::array<unsigned char, kPayDataRecordSize>;

template <class T>
T At(const Record& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class Settlement : public UsersTest {
protected:
    // Numbers of this process alone: the journal of the test programs' folder is shared.
    std::string Number(int suffix) const { return ProcessTag() + "-" + std::to_string(suffix); }

    void Goods(const std::string& userID, const char* name, double price, SHORT quantity,
               bool stockKept) {
        com::ComPtr<Idb_ServiceConsumeC> goods;
        ASSERT_EQ(com::CreateInstance(CLSID_db_ServiceConsumeC, goods), S_OK);
        ASSERT_EQ(goods->Add(com::Bstr(userID), com::Bstr(name), Yuan(price), quantity,
                             stockKept ? VARIANT_TRUE : VARIANT_FALSE, control_.get()),
                  S_OK);
    }
    void Stock(const char* name, SHORT quantity) {
        com::ComPtr<Ibus_StorageO> storage;
        ASSERT_EQ(com::CreateInstance(CLSID_bus_StorageO, storage), S_OK);
        ASSERT_EQ(storage->Add(com::Bstr(name), quantity, commodity_.get()), S_OK);
    }
    std::string StockOf(const char* name) {
        auto rows = Select(DatabaseKind::Commodity,
                           "SELECT Quantity FROM ComTab_Storage WHERE CommodityName = '" +
                               std::string(name) + "'");
        return rows.empty() ? "<none>" : rows[0]["Quantity"];
    }

    HRESULT Pay(Ibus_UserC* user, double cashIncome, double computer, double service,
                double paymentByCash, double factPaymentByCash) {
        return user->Payment(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                             member_.get(), Yuan(cashIncome), Yuan(0), Yuan(0), Yuan(computer),
                             Yuan(service), Yuan(0), Yuan(paymentByCash), Yuan(factPaymentByCash));
    }
    LONG FixTime(Ibus_UserC* user, double cashCharge, LONG timer) {
        LONG rt = 0;
        EXPECT_EQ(
            user->ToFixedTm(duty_.get(), control_.get(), business_.get(), commodity_.get(),
                            member_.get(), Yuan(2), Yuan(0), Yuan(0), Yuan(2), Yuan(0), Yuan(0),
                            Yuan(0), Yuan(0), Yuan(cashCharge), Yuan(0), timer, 0, &rt),
            S_OK);
        return rt;
    }

    std::size_t Count(DatabaseKind kind, const std::string& table) {
        return Select(kind, "SELECT * FROM " + table).size();
    }
    // What the Control database still holds of the account: its row, segments and goods.
    std::vector<std::size_t> ControlRows(const std::string& userID) {
        const std::string where = " WHERE UserID = '" + userID + "'";
        return {Select(DatabaseKind::Control, "SELECT * FROM CurTab_UserProp" + where).size(),
                Select(DatabaseKind::Control, "SELECT * FROM CurTab_UseHistory" + where).size(),
                Select(DatabaseKind::Control, "SELECT * FROM CurTab_Commodity" + where).size()};
    }
    std::vector<Record> Journal(const std::string& userID) {
        std::ifstream file(PayDataPath(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), {});
        std::vector<Record> found;
        for (std::size_t at = 0; at + kPayDataRecordSize <= content.size();
             at += kPayDataRecordSize) {
            if (std::strncmp(content.data() + at, userID.c_str(), 24) != 0) continue;
            Record record;
            std::memcpy(record.data(), content.data() + at, kPayDataRecordSize);
            found.push_back(record);
        }
        return found;
    }
};

TEST_F(Settlement, CalcPaymentGivesTheChangeBack) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001", 1, 10.0);
    com::ComPtr<IDispatch> data;
    ASSERT_EQ(user->CalcPayment(1, Yuan(7.5), Yuan(1), Yuan(3), data.Out()), S_OK);
    com::ComPtr<Iret_PaymentDataC> payment;
    ASSERT_EQ(data.As(payment), S_OK);
    CY rsvPay{1}, cashPay{0}, rsvIncome{1}, cashIncome{0};
    payment->get_RsvPay(&rsvPay);
    payment->get_CashPay(&cashPay);
    payment->get_RsvIncome(&rsvIncome);
    payment->get_CashIncome(&cashIncome);
    EXPECT_EQ(rsvPay.int64, 0);
    EXPECT_EQ(cashPay.int64, Yuan(-1.5).int64);
    EXPECT_EQ(rsvIncome.int64, 0);
    EXPECT_EQ(cashIncome.int64, Yuan(8.5).int64);
}

TEST_F(Settlement, PaymentBooksEveryRecordAndEmptiesTheAccount) {
    const std::string id = Number(1);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str(), 2, 10.0);
    ASSERT_EQ(user->UpdateRegisterInfo(com::Bstr(id), com::Bstr("Li Lei"), com::Bstr("1"),
                                       com::Bstr("110101"), com::Bstr("Co"), com::Bstr("CN"),
                                       com::Bstr("desk"), 2, control_.get()),
              S_OK);
    com::ComPtr<IDispatch> first = Machine("M01", 1, "192.168.0.1");
    com::ComPtr<IDispatch> second = Machine("M02", 2, "192.168.0.2");
    Logon(user.get(), nullptr, first.get(), "");
    timekeeping::AdvanceClock(1800);
    Logon(user.get(), first.get(), second.get(), "");
    Stock("Cola", 10);
    Stock("Tea", 10);
    Goods(id, "Cola", 2.5, 2, true);
    Goods(id, "Tea", 1, 1, false);
    timekeeping::AdvanceClock(1800);

    Listening sink(user.get());
    ASSERT_EQ(Pay(user.get(), 9.5, 3.5, 6, -0.5, 0), S_OK);
    EXPECT_EQ(sink.Events(),
              (Events{"LockMachine(M02)", "DeleteUser(" + id + ")", "UpdateUserOfMachine(M02, )"}));

    const std::string checkOut = std::to_string(TestDaySecond(11));
    auto income = Select(DatabaseKind::Business, "SELECT * FROM BusTab_CashIncome");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0]["ResultMoney"], "9.5");
    EXPECT_EQ(income[0]["FactMoney"], "10");  // the change was left behind
    EXPECT_EQ(income[0]["IncomeType"], "1");
    EXPECT_EQ(income[0]["UserType"], "普通用户");
    EXPECT_EQ(income[0]["Tm"], "2024/1/8 11:00:00");
    EXPECT_EQ(income[0]["DutyID"], std::to_string(DutyDouble::kDutyID));
    EXPECT_EQ(income[0]["PubTitle"], "Nestiva One");

    auto info = Select(DatabaseKind::Business, "SELECT * FROM BusTab_User");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0]["CheckOutID"], checkOut);
    EXPECT_EQ(info[0]["Name"], "Li Lei");
    EXPECT_EQ(info[0]["Detail"], "desk");
    EXPECT_EQ(info[0]["AdvPaymentCash"], "10");
    EXPECT_EQ(info[0]["AdvPaymentRsv"], "0");
    EXPECT_EQ(info[0]["ComputerConsume"], "3.5");
    EXPECT_EQ(info[0]["ServiceConsume"], "6");
    EXPECT_EQ(info[0]["PaymentByCash"], "-0.5");
    EXPECT_EQ(info[0]["FactPaymentByCash"], "0");
    EXPECT_EQ(info[0]["PaymentTm"], "2024/1/8 11:00:00");

    auto segments = Select(DatabaseKind::Business,
                           "SELECT * FROM BusTab_UseHistory WHERE CheckOutID = " + checkOut);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0]["BeginTm"], "2024/1/8 9:00:00");
    EXPECT_EQ(segments[0]["EndTm"], "2024/1/8 10:00:00");
    EXPECT_EQ(segments[0]["MachineType"], "1");
    EXPECT_EQ(segments[1]["MachineID"], "M01");
    EXPECT_EQ(segments[1]["EndTm"], "2024/1/8 10:30:00");
    EXPECT_EQ(segments[2]["MachineID"], "M02");
    EXPECT_EQ(segments[2]["IPAddr"], "192.168.0.2");
    EXPECT_EQ(segments[2]["EndTm"], "2024/1/8 11:00:00");

    auto sales = Select(DatabaseKind::Commodity, "SELECT * FROM ComTab_Sell");
    ASSERT_EQ(sales.size(), 2u);
    for (auto& sale : sales) {
        EXPECT_EQ(sale["CheckOutID"], checkOut);
        EXPECT_EQ(sale["PaymentMode"], "3");
        EXPECT_EQ(sale["Remark"], "");
        EXPECT_EQ(sale["DealTm"], "2024/1/8 11:00:00");
    }
    EXPECT_EQ(sales[0]["UnitPriceAfterDiscount"], "2.5");
    EXPECT_EQ(StockOf("Cola"), "8");
    EXPECT_EQ(StockOf("Tea"), "10");

    EXPECT_EQ(ControlRows(id), (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(Count(DatabaseKind::Control, "CurTab_Registry"), 1u);  // kept for the next one

    auto journal = Journal(id);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(At<DATE>(journal[0], 24), TestDayDate(9));
    EXPECT_EQ(At<DATE>(journal[0], 32), TestDayDate(11));
    EXPECT_EQ(At<std::int64_t>(journal[0], 40), Yuan(3.5).int64);
    EXPECT_EQ(At<std::int64_t>(journal[0], 48), Yuan(6).int64);
    EXPECT_EQ(At<std::int64_t>(journal[0], 56), Yuan(-0.5).int64);
    EXPECT_EQ(At<std::int64_t>(journal[0], 64), 0);
    for (std::size_t i = id.size(); i < 24; ++i) EXPECT_EQ(journal[0][i], 0) << i;
}

TEST_F(Settlement, TwoSettlementsInOneSecondKeepBothRecords) {
    com::ComPtr<Ibus_UserC> first = OpenNormal("8001");
    com::ComPtr<Ibus_UserC> second = OpenNormal("8002");
    ASSERT_EQ(Pay(first.get(), 1, 1, 0, -9, -9), S_OK);
    ASSERT_EQ(Pay(second.get(), 2, 2, 0, -8, -8), S_OK);
    auto info = Select(DatabaseKind::Business, "SELECT CheckOutID, UserID FROM BusTab_User");
    ASSERT_EQ(info.size(), 2u);
    const LONG now = static_cast<LONG>(TestDaySecond(10));
    EXPECT_EQ(info[0]["CheckOutID"], std::to_string(now));
    EXPECT_EQ(info[1]["CheckOutID"], std::to_string(now + 1));
    EXPECT_EQ(info[1]["UserID"], "8002");
    EXPECT_EQ(Select(DatabaseKind::Business, "SELECT * FROM BusTab_UseHistory WHERE CheckOutID = " +
                                                 std::to_string(now + 1))
                  .size(),
              1u);
}

TEST_F(Settlement, ARefusedCashIncomeLeavesTheAccountIntact) {
    const std::string id = Number(2);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str());
    Goods(id, "Tea", 1, 1, false);
    {
        com::ComPtr<_Connection> holder = dbtest::HoldWriteLock(folder_, DatabaseKind::Business);
        Listening sink(user.get());
        EXPECT_TRUE(FAILED(Pay(user.get(), 5, 4, 1, -5, -5)));
        EXPECT_EQ(sink.Events(), Events{});
        holder->RollbackTrans();
    }
    EXPECT_EQ(ControlRows(id), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_CashIncome"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Commodity, "ComTab_Sell"), 0u);
    EXPECT_EQ(Journal(id).size(), 0u);

    // Settled again once the database takes writes.
    EXPECT_EQ(Pay(user.get(), 5, 4, 1, -5, -5), S_OK);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 1u);
    EXPECT_EQ(ControlRows(id), (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(Journal(id).size(), 1u);
}

TEST_F(Settlement, AFailedGoodsSaleUndoesTheMoneyRecords) {
    const std::string id = Number(7);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str());
    Goods(id, "Tea", 1, 1, false);
    Run(DatabaseKind::Commodity, "DROP TABLE ComTab_Sell");
    Listening sink(user.get());
    EXPECT_TRUE(FAILED(Pay(user.get(), 5, 4, 1, -5, -5)));
    EXPECT_EQ(sink.Events(), Events{});
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_CashIncome"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_UseHistory"), 0u);
    EXPECT_EQ(ControlRows(id), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(Journal(id).size(), 0u);
}

TEST_F(Settlement, UnreadableGoodsRowStopsBeforeAnyRecord) {
    const std::string id = Number(3);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str());
    Goods(id, "Tea", 1, 1, false);
    Run(DatabaseKind::Control, "UPDATE CurTab_Commodity SET Quantity = NULL");
    Listening sink(user.get());
    EXPECT_TRUE(FAILED(Pay(user.get(), 5, 4, 1, -5, -5)));
    EXPECT_EQ(sink.Events(), Events{});
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_CashIncome"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 0u);
    EXPECT_EQ(ControlRows(id), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(Journal(id).size(), 0u);
}

TEST_F(Settlement, WithoutADutyNothingIsBooked) {
    com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
    EXPECT_EQ(
        user->Payment(nullptr, control_.get(), business_.get(), commodity_.get(), member_.get(),
                      Yuan(1), Yuan(0), Yuan(0), Yuan(1), Yuan(0), Yuan(0), Yuan(0), Yuan(0)),
        E_POINTER);
    EXPECT_EQ(ControlRows("8001"), (std::vector<std::size_t>{1, 1, 0}));
}

TEST_F(Settlement, CashIncomeOnlyWhenMoneyMoved) {
    struct Case {
        double cashIncome, paymentByCash, fact;
        std::size_t records;
        const char* factMoney;
    };
    const Case cases[] = {
        {0, 0, 0, 0, ""}, {0, -2, -2, 0, ""}, {0, 0, 1, 1, "1"}, {8.5, -1.5, 0, 1, "10"}};
    for (const Case& c : cases) {
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
        ASSERT_EQ(Pay(user.get(), c.cashIncome, c.cashIncome, 0, c.paymentByCash, c.fact), S_OK);
        auto income = Select(DatabaseKind::Business, "SELECT FactMoney FROM BusTab_CashIncome");
        ASSERT_EQ(income.size(), c.records) << c.cashIncome << "/" << c.fact;
        if (c.records) {
            EXPECT_EQ(income[0]["FactMoney"], c.factMoney);
        }
        Run(DatabaseKind::Business, "DELETE FROM BusTab_CashIncome");
        timekeeping::AdvanceClock(1);
    }
}

TEST_F(Settlement, RegistrationTextsOnlyFromASingleRow) {
    struct Case {
        int rows;
        const char* name;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "A"}, Case{2, ""}}) {
        Run(DatabaseKind::Control, "DELETE FROM CurTab_Registry");
        for (int i = 0; i < c.rows; ++i)
            Run(DatabaseKind::Control,
                "INSERT INTO CurTab_Registry(UserID, Name) VALUES('8001', 'A')");
        com::ComPtr<Ibus_UserC> user = OpenNormal("8001");
        ASSERT_EQ(Pay(user.get(), 1, 1, 0, 0, 0), S_OK);
        auto info = Select(DatabaseKind::Business, "SELECT * FROM BusTab_User");
        ASSERT_EQ(info.size(), 1u);
        EXPECT_EQ(info[0]["Name"], c.name) << c.rows;
        EXPECT_EQ(info[0]["Company"], "") << c.rows;
        Run(DatabaseKind::Business, "DELETE FROM BusTab_User");
    }
}

TEST_F(Settlement, SegmentsAreBookedAsTheyStand) {
    const std::string id = Number(4);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str());
    com::ComPtr<Idb_UseHistoryC> history;
    ASSERT_EQ(com::CreateInstance(CLSID_db_UseHistoryC, history), S_OK);
    Run(DatabaseKind::Control, "DELETE FROM CurTab_UseHistory");
    for (DATE begin : {TestDayDate(10, 5), TestDayDate(9, 58), TestDayDate(10, 30)})
        history->Add(com::Bstr(id), com::Bstr("普通用户"), begin, 1, com::Bstr("M01"), 1,
                     com::Bstr("192.168.0.1"), control_.get());
    Run(DatabaseKind::Control, "UPDATE CurTab_UseHistory SET MachineType = NULL, IPAddr = NULL");
    timekeeping::AdvanceClock(3600);
    ASSERT_EQ(Pay(user.get(), 1, 1, 0, 0, 0), S_OK);
    auto segments = Select(DatabaseKind::Business, "SELECT * FROM BusTab_UseHistory");
    ASSERT_EQ(segments.size(), 3u);
    for (auto& segment : segments) {
        EXPECT_EQ(segment["MachineType"], "0");
        EXPECT_EQ(segment["IPAddr"], "");
    }
    auto journal = Journal(id);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(At<DATE>(journal[0], 24), TestDayDate(9, 58));
}

TEST_F(Settlement, FixedTimeBooksTheUseSoFarAndKeepsTheAccount) {
    const std::string id = Number(5);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str(), 1, 10.0, 0x0200);
    Logon(user.get(), nullptr, Machine("M01", 3, "192.168.0.3").get(), "");
    Goods(id, "Tea", 1, 1, false);
    timekeeping::AdvanceClock(1800);
    {
        Listening sink(user.get());
        EXPECT_EQ(FixTime(user.get(), 5, 120), 1);
        EXPECT_EQ(sink.Events(), Events{});
    }
    auto account = Select(DatabaseKind::Control, "SELECT * FROM CurTab_UserProp");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0]["TimerType"], "518");  // card type 2 kept
    EXPECT_EQ(account[0]["AdvPaymentCash"], "5");
    EXPECT_EQ(account[0]["Timer"], "120");
    EXPECT_EQ(account[0]["BeginTm"], "2024/1/8 10:30:00");
    auto segments = Select(DatabaseKind::Control, "SELECT * FROM CurTab_UseHistory");
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]["BeginTm"], "2024/1/8 10:30:00");
    EXPECT_EQ(segments[0]["MachineType"], "3");
    EXPECT_EQ(segments[0]["IPAddr"], "192.168.0.3");
    EXPECT_EQ(Count(DatabaseKind::Control, "CurTab_Commodity"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Commodity, "ComTab_Sell"), 1u);
    CY charge{0};
    user->CalcComputerConsume(nullptr, 1, TestDayDate(23), control_.get(), &charge);
    EXPECT_EQ(charge.int64, Yuan(5).int64);
    SHORT cardType = 0;
    user->get_CardType(&cardType);
    EXPECT_EQ(cardType, 2);

    timekeeping::AdvanceClock(600);
    EXPECT_EQ(FixTime(user.get(), 5, 120), 1);
    const std::string second = std::to_string(TestDaySecond(10, 40));
    auto booked = Select(DatabaseKind::Business,
                         "SELECT * FROM BusTab_UseHistory WHERE CheckOutID = " + second);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0]["BeginTm"], "2024/1/8 10:30:00");
    auto journal = Journal(id);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(At<DATE>(journal[1], 24), TestDayDate(10, 30));
}

TEST_F(Settlement, BadDebtTakesTheGoodsOutOfStockAndClosesTheAccount) {
    const std::string id = Number(6);
    com::ComPtr<Ibus_UserC> user = OpenNormal(id.c_str());
    Logon(user.get(), nullptr, Machine("M01", 1).get(), "");
    Stock("Cola", 10);
    Stock("Tea", 10);
    Goods(id, "Cola", 2.5, 2, true);
    Goods(id, "Tea", 1, 3, false);
    Listening sink(user.get());
    ASSERT_EQ(
        user->BadDebtsPay(duty_.get(), Yuan(4), Yuan(8), TestDayDate(10, 45), com::Bstr("ran away"),
                          control_.get(), business_.get(), commodity_.get()),
        S_OK);
    EXPECT_EQ(sink.Events(),
              (Events{"LockMachine(M01)", "DeleteUser(" + id + ")", "UpdateUserOfMachine(M01, )"}));
    auto debts = Select(DatabaseKind::Business, "SELECT * FROM BusTab_BadDebts");
    ASSERT_EQ(debts.size(), 1u);
    EXPECT_EQ(debts[0]["BeginTm"], "2024/1/8 9:00:00");
    EXPECT_EQ(debts[0]["EndTm"], "2024/1/8 10:45:00");
    EXPECT_EQ(debts[0]["ServiceConsume"], "8");
    EXPECT_EQ(debts[0]["Reason"], "ran away");
    EXPECT_EQ(StockOf("Cola"), "8");
    EXPECT_EQ(StockOf("Tea"), "10");
    EXPECT_EQ(ControlRows(id), (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_User"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Business, "BusTab_CashIncome"), 0u);
    EXPECT_EQ(Count(DatabaseKind::Commodity, "ComTab_Sell"), 0u);
    EXPECT_EQ(Journal(id).size(), 0u);
}

}  // namespace
