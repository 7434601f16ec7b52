// A program folder with a Business database and Ravelline registered, and the table runner of
// the query builders: each case gives the arguments, the text expected after the base
// statement and the parameters expected, in order. The tables hold the journals' own columns
// and order; which values are "not given" is the frame's convention, tested in its own table.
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
struct StatementCase {
    const char* name;
    Args args;
    std::string tail;  // after the base statement
    std::vector<std::string> parameters;
};

// The cases as the shared runner's, each call made with its arguments.
template <class Args, class Call>
void ExpectStatements(const std::string& base, const std::vector<StatementCase<Args>>& cases,
                      Call call) {
    std::vector<dbtest::QueryCase> queries;
    for (const auto& c : cases)
        queries.push_back(
            {c.name, [&call, &c] { return call(c.args); }, base + c.tail, c.parameters});
    dbtest::ExpectQueries(queries);
}
