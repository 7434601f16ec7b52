// A program folder with a Business database, Ravelline and Yarrick registered, and the check
// that a business member does what its database member does: the same status, the same
// statements with the same parameter values, and the same result.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "DbObjectTest.h"
#include "Ravelline.h"
#include "Yarrick.h"
#include "com/activation.h"

// A duty opened at 2024/1/1 08:00:00 and moments of that day.
inline constexpr DATE kDay = 45292.0;
inline constexpr DATE kHour = 1.0 / 24;

class YarrickTest : public dbtest::DbObjectTest {
protected:
    YarrickTest() : DbObjectTest("Ravelline.so", database::DatabaseKind::Business) {
        folder_.Register("Yarrick.so");
    }
};

// What one call did.
struct CallOutcome {
    HRESULT status = S_OK;
    std::vector<std::string> statements;  // text, then "name:type:size=value" per parameter
    std::string result;                   // the out-argument, printed
};

std::string Printed(_Recordset* rows);
std::string Printed(const CY& money);
std::string Printed(SHORT value);
std::vector<std::string> Described(const testing_support::StatementLog& log);

// Calls a member with the inputs given; a member with an out-argument gets a variable of the
// caller's, initially empty.
template <class Object, class... Params, class... Args>
CallOutcome Call(Object* object, HRESULT (Object::*member)(Params...), Args... args) {
    testing_support::StatementLog log;
    CallOutcome outcome;
    if constexpr (sizeof...(Args) == sizeof...(Params)) {
        outcome.status = (object->*member)(args...);
    } else {
        using OutPointer = std::tuple_element_t<sizeof...(Params) - 1, std::tuple<Params...>>;
        std::remove_pointer_t<OutPointer> value{};
        outcome.status = (object->*member)(args..., &value);
        outcome.result = Printed(value);
        if constexpr (std::is_pointer_v<decltype(value)>) {
            if (value) value->Release();
        }
    }
    outcome.statements = Described(log);
    return outcome;
}

// The business member against the database member of the same name, called alike.
template <class Bus, class Db, class... Params, class... Args>
void ExpectSameAsDatabase(const std::string& name, Bus* bus, HRESULT (Bus::*busMember)(Params...),
                          Db* db, HRESULT (Db::*dbMember)(Params...), Args... args) {
    CallOutcome direct = Call(db, dbMember, args...);
    CallOutcome business = Call(bus, busMember, args...);
    EXPECT_EQ(business.status, direct.status) << name;
    EXPECT_EQ(business.statements, direct.statements) << name;
    EXPECT_EQ(business.result, direct.result) << name;
}

// Stem and member name the pair: EXPECT_SAME_AS_DATABASE(CashIncomeB, Add, args...).
#define EXPECT_SAME_AS_DATABASE(stem, member, ...)                                        \
    ExpectSameAsDatabase(#stem "." #member, Create<Ibus_##stem>(CLSID_bus_##stem).get(),  \
                         &Ibus_##stem::member, Create<Idb_##stem>(CLSID_db_##stem).get(), \
                         &Idb_##stem::member, __VA_ARGS__)
