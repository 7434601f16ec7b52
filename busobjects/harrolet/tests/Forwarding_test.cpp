// Every member that hands its call on runs what the database member of its name runs, with the
// same parameter values, and hands back the same result; a failed database member's status
// reaches the caller.
#include <sstream>
#include <variant>

#include "DbModuleTest.h"
#include "HarroletTest.h"

namespace {

using dbtest::Text;
using testing_support::TenThousandths;

std::string Printed(_Recordset* rows) {
    if (!rows) return "<no recordset>";
    std::string text;
    for (const auto& row : dbtest::ReadRows(rows)) {
        for (const auto& [column, value] : row) text += column + "=" + value + ";";
        text += "\n";
    }
    return text;
}
std::string Printed(const CY& money) { return std::to_string(money.int64); }
std::string Printed(BSTR text) { return text ? com::Utf8FromBstr(text) : "<null>"; }
std::string Printed(double value) { return std::to_string(value); }
std::string Printed(LONG value) { return std::to_string(value); }

std::vector<std::string> Described(const testing_support::StatementLog& log) {
    std::vector<std::string> described;
    for (const auto& statement : log.Statements()) {
        described.push_back(statement.text);
        for (const auto& p : statement.parameters) {
            std::ostringstream value;
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        value << "<null>";
                    } else {
                        value << v;
                    }
                },
                p.value);
            described.push_back(p.name + ":" + std::to_string(p.type) + ":" +
                                std::to_string(p.size) + "=" + value.str());
        }
    }
    return described;
}

struct Outcome {
    HRESULT status;
    std::vector<std::string> statements;
    std::string result;
};

template <class Object, class... Params, class... Args>
Outcome Call(Object* object, HRESULT (Object::*member)(Params...), Args... args) {
    testing_support::StatementLog log;
    Outcome outcome{};
    if constexpr (sizeof...(Args) == sizeof...(Params)) {
        outcome.status = (object->*member)(args...);
    } else {
        using Out = std::tuple_element_t<sizeof...(Params) - 1, std::tuple<Params...>>;
        std::remove_pointer_t<Out> value{};
        outcome.status = (object->*member)(args..., &value);
        outcome.result = Printed(value);
        if constexpr (std::is_same_v<decltype(value), BSTR>) {
            SysFreeString(value);
        } else if constexpr (std::is_pointer_v<decltype(value)>) {
            if (value) value->Release();
        }
    }
    outcome.statements = Described(log);
    return outcome;
}

class ForwardingTest : public harrolet_test::HarroletTest {
protected:
    ForwardingTest() {
        Run("INSERT INTO MemTab_Member(MemberID, MemberType, Name, Pswd, OpenDate, RemainMoney, "
            "PubTitle) VALUES('M001', '会员', '张三', 'pw', 45292.5, 125000, '网吧')");
        Run("INSERT INTO MemTab_LimitTm(MemberID, BeginTm, EndTm, Flag) "
            "VALUES('M001', 45000, 45365, 7)");
        Run("INSERT INTO MemTab_History(MemberID, EventTm, Event, EventMoney, DutyID, DutyDate, "
            "PubTitle) VALUES('M001', 45292.5, 2, 100000, 17, 45292, '网吧')");
        Run("INSERT INTO MemTab_RsvSale(MemberID, EventTm, AddMoney, Event, DutyID, PubTitle, "
            "Settlement, Flag) VALUES('M001', 45292.5, 100000, 2, 17, '网吧', 0, 0)");
        Run("INSERT INTO MemTab_RsvConsume(MemberID, EventTm, AddMoney, DutyID, PubTitle, "
            "Settlement, Flag) VALUES('M001', 45292.6, 30000, 17, '网吧', 0, 0)");
    }

    template <class Bus, class Db, class... Params, class... Args>
    void ExpectSame(const char* name, REFCLSID busClass, HRESULT (Bus::*busMember)(Params...),
                    REFCLSID dbClass, HRESULT (Db::*dbMember)(Params...), Args... args) {
        Outcome direct = Call(Create<Db>(dbClass).get(), dbMember, args...);
        Outcome business = Call(Create<Bus>(busClass).get(), busMember, args...);
        EXPECT_EQ(business.status, direct.status) << name;
        EXPECT_EQ(business.statements, direct.statements) << name;
        EXPECT_EQ(business.result, direct.result) << name;
        EXPECT_FALSE(direct.statements.empty()) << name;
    }

    com::Bstr member_ = Text("M001");
    com::Bstr none_ = Text("");
    com::Bstr pub_ = Text("网吧");
};

#define EXPECT_SAME(stem, member, ...)                                                     \
    ExpectSame(#stem "." #member, CLSID_bus_##stem, &Ibus_##stem::member, CLSID_db_##stem, \
               &Idb_##stem::member, __VA_ARGS__)

TEST_F(ForwardingTest, MemberReadsRunTheirDatabaseMembers) {
    EXPECT_SAME(MemberM, ListByQuery, none_, Text("会员"), none_, none_, none_, none_, none_, pub_,
                c());
    EXPECT_SAME(MemberM, GetMoney, member_, c());
    EXPECT_SAME(MemberM, GetPswd, member_, c());
    EXPECT_SAME(MemberM, GetByMemberID, member_, c());
    EXPECT_SAME(MemberM, GetSumMoneyByQuery, none_, none_, none_, none_, none_, none_, none_, pub_,
                c());
    EXPECT_SAME(MemberM, GetMemberType, member_, c());
    EXPECT_SAME(MemberM, GetName, member_, c());
    // A read of a member without a row fails, and the failure comes back.
    EXPECT_SAME(MemberM, GetMoney, Text("M404"), c());
}

TEST_F(ForwardingTest, HistoryMembersRunTheirDatabaseMembers) {
    EXPECT_SAME(MemberHistoryM, ListByMemberID, member_, c());
    EXPECT_SAME(MemberHistoryM, ListByQuery, member_, 45292.0, 0.0, SHORT{2}, 0L, pub_, c());
    EXPECT_SAME(MemberHistoryM, CalcTotalMoneyByQuery, member_, 0.0, 45293.0, SHORT{0}, c());
    EXPECT_SAME(MemberHistoryM, Add, member_, 45292.7, SHORT{3}, TenThousandths(-5000), 17L,
                45292.0, pub_, c());
    EXPECT_SAME(MemberHistoryM, Remove, 99L, c());
}

TEST_F(ForwardingTest, StoredValueJournalMembersRunTheirDatabaseMembers) {
    EXPECT_SAME(MemberRsvSaleM, GetSumMoneyByQuery, member_, 0.0, 0.0, SHORT{2}, 17L, none_,
                SHORT{-1}, -1L, c());
    EXPECT_SAME(MemberRsvSaleM, ListByQuery, none_, 45292.0, 45293.0, SHORT{0}, 0L, pub_, SHORT{0},
                -1L, c());
    EXPECT_SAME(MemberRsvSaleM, ListByDutyID, 17L, c());
    EXPECT_SAME(MemberRsvSaleM, Add, member_, 45292.7, TenThousandths(20000), SHORT{2}, 17L, pub_,
                SHORT{0}, 0L, c());
    EXPECT_SAME(MemberRsvSaleM, SetSettlement, 1L, SHORT{1}, c());
    EXPECT_SAME(MemberRsvSaleM, Remove, 99L, c());

    EXPECT_SAME(MemberRsvConsumeM, GetSumMoneyByQuery, none_, 0.0, 0.0, 17L, pub_, SHORT{-1}, 0L,
                c());
    EXPECT_SAME(MemberRsvConsumeM, ListByQuery, member_, 0.0, 0.0, 0L, none_, SHORT{-1}, -1L, c());
    EXPECT_SAME(MemberRsvConsumeM, ListByDutyID, 17L, c());
    EXPECT_SAME(MemberRsvConsumeM, ListConsumeDESMember, 0.0, 0.0, 17L, none_, SHORT{-1}, -1L, c());
    EXPECT_SAME(MemberRsvConsumeM, Add, member_, 45292.7, TenThousandths(30000), 17L, pub_,
                SHORT{0}, 0L, c());
    EXPECT_SAME(MemberRsvConsumeM, SetSettlement, 1L, SHORT{1}, c());
    EXPECT_SAME(MemberRsvConsumeM, Remove, 99L, c());
}

TEST_F(ForwardingTest, TimeLimitReadsRunTheirDatabaseMembers) {
    EXPECT_SAME(MemberLimitTmM, GetValidRange, member_, c());
    EXPECT_SAME(MemberLimitTmM, GetMemberDot, member_, c());
    EXPECT_SAME(MemberLimitTmM, GetDotRt, member_, c());
    EXPECT_SAME(MemberLimitTmM, GetMemberDot, Text("M404"), c());
}

TEST_F(ForwardingTest, AFailedDatabaseStepReachesTheCaller) {
    auto members = Create<Ibus_MemberM>(CLSID_bus_MemberM);
    auto history = Create<Ibus_MemberHistoryM>(CLSID_bus_MemberHistoryM);
    auto sales = Create<Ibus_MemberRsvSaleM>(CLSID_bus_MemberRsvSaleM);
    auto consumption = Create<Ibus_MemberRsvConsumeM>(CLSID_bus_MemberRsvConsumeM);
    auto limits = Create<Ibus_MemberLimitTmM>(CLSID_bus_MemberLimitTmM);
    CloseConnection();
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> writes = {
        {"MemberM.Remove", [&] { return members->Remove(member_, c()); }},
        {"MemberM.SubMoney", [&] { return members->SubMoney(member_, TenThousandths(1), c()); }},
        {"MemberHistoryM.Add",
         [&] { return history->Add(member_, 1.0, 1, TenThousandths(1), 1, 1.0, pub_, c()); }},
        {"MemberRsvSaleM.Add",
         [&] { return sales->Add(member_, 1.0, TenThousandths(1), 1, 1, pub_, 0, 0, c()); }},
        {"MemberRsvConsumeM.Add",
         [&] { return consumption->Add(member_, 1.0, TenThousandths(1), 1, pub_, 0, 0, c()); }},
        {"MemberRsvConsumeM.SetSettlement", [&] { return consumption->SetSettlement(1, 1, c()); }},
        {"MemberLimitTmM.Remove", [&] { return limits->Remove(member_, c()); }},
        {"MemberLimitTmM.UpdateMemberDot",
         [&] { return limits->UpdateMemberDot(member_, 1, c()); }},
    };
    for (const auto& [name, call] : writes) EXPECT_TRUE(FAILED(call())) << name;

    // The lists that clear the caller's variable first hand back null.
    dbtest::ExpectFailedRecordsets({
        {"MemberM.ListByQuery",
         [&](_Recordset** rs) {
             return members->ListByQuery(none_, none_, none_, none_, none_, none_, none_, none_,
                                         c(), rs);
         },
         true},
        {"MemberM.GetByMemberID",
         [&](_Recordset** rs) { return members->GetByMemberID(member_, c(), rs); }, false},
        {"MemberHistoryM.ListByQuery",
         [&](_Recordset** rs) {
             return history->ListByQuery(none_, 0.0, 0.0, 0, 0, none_, c(), rs);
         },
         true},
        {"MemberRsvSaleM.ListByDutyID",
         [&](_Recordset** rs) { return sales->ListByDutyID(17, c(), rs); }, false},
        {"MemberRsvConsumeM.ListConsumeDESMember",
         [&](_Recordset** rs) {
             return consumption->ListConsumeDESMember(0.0, 0.0, 0, none_, -1, -1, c(), rs);
         },
         true},
    });
}

}  // namespace
