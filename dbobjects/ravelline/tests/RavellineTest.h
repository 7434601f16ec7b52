// A program folder with a Business database and Ravelline registered, and the table runner of
// the query builders: each case gives the arguments, the text expected after the base
// statement and the parameters expected, in order.
#pragma once

#include <string>
#include <vector>

#include "DbObjectTest.h"
#include "Ravelline.h"

class RavellineTest : public dbtest::DbObjectTest {
protected:
    RavellineTest() : DbObjectTest("Ravelline.so", database::DatabaseKind::Business) {}
};

// Dates of the journals: a duty opened at 2024/1/1 08:00:00 and moments of that day.
inline constexpr DATE kDay = 45292.0;
inline constexpr DATE kHour = 1.0 / 24;
// The first moment after the "not given" date.
inline constexpr DATE kJustAfterZero = 1.0 / 86400;

template <class Args>
struct QueryCase {
    const char* name;
    Args args;
    std::string tail;  // after the base statement
    std::vector<std::string> parameters;
};

template <class Args, class Call>
void ExpectStatements(const std::string& base, const std::vector<QueryCase<Args>>& cases,
                      Call call) {
    for (const auto& c : cases) {
        testing_support::StatementLog log;
        EXPECT_EQ(call(c.args), S_OK) << c.name;
        ASSERT_EQ(log.Statements().size(), 1u) << c.name;
        EXPECT_EQ(log.Last().text, base + c.tail) << c.name;
        EXPECT_EQ(dbtest::ParametersOf(log.Last()), c.parameters) << c.name;
    }
}
