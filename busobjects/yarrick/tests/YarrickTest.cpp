/*
 * Turns results and logged statements into text, so that two calls can be compared as strings and
 * a difference can be read in the test output. A null recordset and an empty one print
 * differently, and money prints as its integer of ten-thousandths.
 */
#include "YarrickTest.h"

#include <variant>

std::string Printed(_Recordset* rows) {
    if (!rows) return "<no recordset>";
    std::string text;
    for (const auto& row : dbtest::ReadRows(rows)) {
        for (const auto& [column, value] : row) text += column + "=" + value + ";";
        text += "\n";
    }
    return text.empty() ? "<no rows>" : text;
}

std::string Printed(const CY& money) { return std::to_string(money.int64); }

std::string Printed(SHORT value) { return std::to_string(value); }

std::vector<std::string> Described(const testing_support::StatementLog& log) {
    std::vector<std::string> described;
    for (const auto& statement : log.Statements()) {
        described.push_back(statement.text);
        for (const auto& p : statement.parameters) {
            // The lambda names its return type because std::visit needs the same one from each
            // branch. Text is quoted, which keeps the string <null> apart from a real null.
            std::string value = std::visit(
                [](const auto& v) -> std::string {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::monostate>) {
                        return "<null>";
                    } else if constexpr (std::is_same_v<V, std::string>) {
                        return "'" + v + "'";
                    } else {
                        return std::to_string(v);
                    }
                },
                p.value);
            described.push_back(p.name + ":" + std::to_string(p.type) + ":" +
                                std::to_string(p.size) + "=" + value);
        }
    }
    return described;
}
