// Every member that only hands its call on runs exactly what its database member runs, with
// the same arguments in the same order, and hands back the same result.
#include "YarrickTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

// Every argument of a call differs from the others of its type, so a swap shows; the
// queries are called once with every filter given and once with none.
constexpr DATE kBegin = kDay - 1, kEnd = kDay + 1, kDutyBegin = kDay - 2, kDutyEnd = kDay + 2;

class YarrickForwardingTest : public YarrickTest {
protected:
    YarrickForwardingTest() {
        // Rows for the reads to find: a closed and an open duty, and one row of each journal.
        // Money is written as its count of 1/10,000.
        Run("INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
            "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, "
            "CurCashAdvPayment, CurRsvAdvPayment, Principal, FactCashOnHand) VALUES(17, "
            "'网吧一号', "
            "45292, '早班', 50000, 10000, 0, 0, 0, 0, '张三', 50000)");
        Run("INSERT INTO BusTab_Duty(DutyID, PubTitle, DutyDate, DutyName, CashOnHand, "
            "CashRemainToNextDuty, RemainedCashAdvPayment, RemainedRsvAdvPayment, "
            "CurCashAdvPayment, CurRsvAdvPayment, Principal, FactCashOnHand) VALUES(18, "
            "'网吧一号', "
            "45292.5, '晚班', 0, 10000, 0, 0, 0, 0, '李四', -10000)");
        Run("INSERT INTO BusTab_CashIncome(PubTitle, Tm, DutyDate, DutyID, IncomeType, UserID, "
            "UserType, ResultMoney, FactMoney) VALUES('网吧一号', 45292.4, 45292, 17, 1, 'A0001', "
            "'普通用户', 50000, 40000)");
        Run("INSERT INTO BusTab_RsvIncome(PubTitle, Tm, DutyDate, DutyID, UserID, UserType, "
            "SubMoney) VALUES('网吧一号', 45292.4, 45292, 17, 'M0001', '会员', 30000)");
        Run("INSERT INTO BusTab_User(CheckOutID, PubTitle, DutyID, DutyDate, UserID, Name, "
            "PaymentByCash, FactPaymentByCash, PaymentTm) VALUES(1704096000, '网吧一号', 17, "
            "45292, 'A0001', '王五', 20000, 20000, 45292.4)");
        Run("INSERT INTO BusTab_UseHistory(CheckOutID, BeginTm, EndTm, UseMode, MachineID, "
            "MachineType, IPAddr) VALUES(1704096000, 45292.3, 45292.4, 2, '01', 1, "
            "'127.0.0.2')");
        Run("INSERT INTO BusTab_StafferUse(PubTitle, DutyDate, DutyID, UserID, BeginTm, EndTm) "
            "VALUES('网吧一号', 45292, 17, 'S01', 45292.3, 45292.4)");
        Run("INSERT INTO BusTab_Event(PubTitle, DutyDate, DutyID, Tm, Principal, EventName, "
            "Remark, EventLevel) VALUES('网吧一号', 45292, 17, 45292.35, '张三', '启动服务版', '', "
            "3)");
        Run("INSERT INTO BusTab_BadDebts(PubTitle, DutyDate, DutyID, UserID, UserType, BeginTm, "
            "EndTm, ComputerConsume, ServiceConsume, Reason) VALUES('网吧一号', 45292, 17, "
            "'A0002', '普通用户', 45292.3, 45292.4, 60000, 10000, '逃单')");
    }

    _Connection* c() { return connection_.get(); }

    com::Bstr pub_ = Text("网吧一号");
    com::Bstr empty_ = Text("");
    com::Bstr user_ = Text("A0001");
    com::Bstr type_ = Text("普通用户");
};

TEST_F(YarrickForwardingTest, CashIncomeMembersRunTheirDatabaseMembers) {
    EXPECT_SAME_AS_DATABASE(CashIncomeB, Add, pub_, kDay + 9 * kHour, kDay, 17L, SHORT{6}, user_,
                            type_, TenThousandths(30000), TenThousandths(20000), c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, ListByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, CalcTotalMoneyByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, ListByQuery, pub_, kBegin, kEnd, kDutyBegin, kDutyEnd,
                            SHORT{1}, user_, type_, SHORT{1}, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, ListByQuery, empty_, 0.0, 0.0, 0.0, 0.0, SHORT{0}, empty_,
                            empty_, SHORT{2}, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, CalcTotalMoneyByQuery, pub_, kBegin, kEnd, kDutyBegin,
                            kDutyEnd, SHORT{6}, user_, type_, SHORT{0}, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, CalcTotalMoneyByQuery, empty_, 0.0, 0.0, 0.0, 0.0,
                            SHORT{0}, empty_, empty_, SHORT{2}, c());
    EXPECT_SAME_AS_DATABASE(CashIncomeB, CalcTotalMoneyByType, 17L, SHORT{1}, c());
}

TEST_F(YarrickForwardingTest, StoredValueIncomeMembersRunTheirDatabaseMembers) {
    com::Bstr member = Text("M0001");
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, Add, pub_, kDay + 9 * kHour, kDay, 17L, member,
                            Text("会员"), TenThousandths(15000), c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, ListByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, CalcTotalMoneyByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, ListByQuery, pub_, kBegin, kEnd, kDutyBegin, kDutyEnd,
                            member, Text("会员"), c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, ListByQuery, empty_, 0.0, 0.0, 0.0, 0.0, empty_, empty_,
                            c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, CalcTotalMoneyByQuery, pub_, kBegin, kEnd, kDutyBegin,
                            kDutyEnd, member, Text("会员"), c());
    EXPECT_SAME_AS_DATABASE(RsvIncomeB, CalcTotalMoneyByQuery, empty_, 0.0, 0.0, 0.0, 0.0, empty_,
                            empty_, c());
}

TEST_F(YarrickForwardingTest, StaffUseMembersRunTheirDatabaseMembers) {
    com::Bstr staff = Text("S01");
    EXPECT_SAME_AS_DATABASE(StafferUseHistoryB, Add, pub_, kDay, 17L, staff, kDay + 9 * kHour,
                            kDay + 10 * kHour, c());
    EXPECT_SAME_AS_DATABASE(StafferUseHistoryB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(StafferUseHistoryB, ListByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(StafferUseHistoryB, ListByQuery, pub_, kBegin, kEnd, kDutyBegin,
                            kDutyEnd, staff, c());
    EXPECT_SAME_AS_DATABASE(StafferUseHistoryB, ListByQuery, empty_, 0.0, 0.0, 0.0, 0.0, empty_,
                            c());
}

TEST_F(YarrickForwardingTest, UserInfoMembersOtherThanAddRunTheirDatabaseMembers) {
    EXPECT_SAME_AS_DATABASE(UserInfoB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(UserInfoB, ListByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(UserInfoB, ListByQuery, pub_, kBegin, kEnd, kDutyBegin, kDutyEnd, user_,
                            type_, Text("王五"), Text("11"), Text("110101199001011234"),
                            Text("某公司"), Text("中国"), SHORT{0}, c());
    EXPECT_SAME_AS_DATABASE(UserInfoB, ListByQuery, empty_, 0.0, 0.0, 0.0, 0.0, empty_, empty_,
                            empty_, empty_, empty_, empty_, empty_, SHORT{2}, c());
    EXPECT_SAME_AS_DATABASE(UserInfoB, CheckIDExist, 1704096000L, c());
    EXPECT_SAME_AS_DATABASE(UserInfoB, CheckIDExist, 1704096001L, c());
}

TEST_F(YarrickForwardingTest, UseHistoryMembersRunTheirDatabaseMembers) {
    EXPECT_SAME_AS_DATABASE(UseHistoryB, Add, 1704096000L, kDay + 9 * kHour, kDay + 10 * kHour,
                            SHORT{1}, Text("02"), SHORT{2}, Text("127.0.0.3"), c());
    EXPECT_SAME_AS_DATABASE(UseHistoryB, ListByCheckID, 1704096000L, c());
}

TEST_F(YarrickForwardingTest, DutyMembersOtherThanAddRunTheirDatabaseMembers) {
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, ListByDutyDate, kDay, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, ListByQuery, pub_, kDutyBegin, kDutyEnd, Text("早班"),
                            Text("张三"), SHORT{0}, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, ListByQuery, empty_, 0.0, 0.0, empty_, empty_, SHORT{2},
                            c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, ListMonths, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, ListDays, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, GetCurrent, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, ListByDutyID, 18L, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, UpdateDutyName, Text("中班"), c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, UpdatePrincipal, Text("赵六"), c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, FinishCurDuty, TenThousandths(70000),
                            TenThousandths(10000), TenThousandths(20000), TenThousandths(30000),
                            TenThousandths(69000), c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(ExchangeDutyB, RemoveByDate, kDay + 1, kDay + 2, c());
}

TEST_F(YarrickForwardingTest, EventMembersRunTheirDatabaseMembers) {
    com::Bstr principal = Text("张三");
    EXPECT_SAME_AS_DATABASE(EventB, Add, pub_, kDay, 17L, kDay + 9 * kHour, principal,
                            Text("进入系统设置"), Text("备注"), SHORT{2}, c());
    EXPECT_SAME_AS_DATABASE(EventB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(EventB, ListByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(EventB, ListByQuery, empty_, 0.0, 0.0, 0.0, 0.0, empty_, empty_,
                            SHORT{0}, c());
    EXPECT_SAME_AS_DATABASE(EventB, ListByQuery, pub_, kBegin, kEnd, kDutyBegin, kDutyEnd,
                            principal, Text("启动服务版"), SHORT{3}, c());
}

TEST_F(YarrickForwardingTest, BadDebtMembersRunTheirDatabaseMembers) {
    com::Bstr user = Text("A0002");
    EXPECT_SAME_AS_DATABASE(BadDebtsB, Add, pub_, kDay, 17L, user, type_, kDay + 9 * kHour,
                            kDay + 10 * kHour, TenThousandths(60000), TenThousandths(10000),
                            Text("逃单"), c());
    EXPECT_SAME_AS_DATABASE(BadDebtsB, Remove, 987654L, c());
    EXPECT_SAME_AS_DATABASE(BadDebtsB, ListByDutyID, 17L, c());
    EXPECT_SAME_AS_DATABASE(BadDebtsB, ListByQuery, empty_, 0.0, 0.0, 0.0, 0.0, empty_, empty_,
                            empty_, c());
    EXPECT_SAME_AS_DATABASE(BadDebtsB, ListByQuery, pub_, kBegin, kEnd, kDutyBegin, kDutyEnd, user,
                            type_, Text("逃单"), c());
}

// The forwarding check proves nothing if a read finds nothing: the seeded rows are found.
TEST_F(YarrickForwardingTest, ReadsThroughTheBusinessObjectsFindTheRows) {
    auto duty = Create<Ibus_ExchangeDutyB>(CLSID_bus_ExchangeDutyB);
    auto current = Call(duty.get(), &Ibus_ExchangeDutyB::GetCurrent, c());
    EXPECT_EQ(current.status, S_OK);
    EXPECT_NE(current.result.find("DutyID=18;"), std::string::npos) << current.result;
    auto users = Create<Ibus_UserInfoB>(CLSID_bus_UserInfoB);
    auto exists = Call(users.get(), &Ibus_UserInfoB::CheckIDExist, 1704096000L, c());
    EXPECT_EQ(exists.result, "1");
    auto rsv = Create<Ibus_RsvIncomeB>(CLSID_bus_RsvIncomeB);
    auto total = Call(rsv.get(), &Ibus_RsvIncomeB::CalcTotalMoneyByDutyID, 17L, c());
    EXPECT_EQ(total.result, "30000");
}

}  // namespace
