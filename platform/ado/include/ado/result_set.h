// A fully read result: column names and Jet types, and every row, held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ado/value.h"

namespace ado {

struct Column {
    std::string name;
    FieldType type = FieldType::Empty;
};

// A value read in place: text refers into the result set and lives as long as it does.
using ValueView = std::variant<std::monostate, std::int64_t, double, std::string_view>;

class ResultSet {
public:
    // False for a statement that returns no rows at all (INSERT, UPDATE, DELETE).
    bool returnsRows = false;
    std::vector<Column> columns;
    // Rows inserted, changed or deleted by a statement that returns none.
    long rowsAffected = 0;

    std::size_t RowCount() const { return columns.empty() ? 0 : cells_.size() / columns.size(); }
    ValueView View(std::size_t row, std::size_t column) const;
    Value At(std::size_t row, std::size_t column) const;

    // Row after row, columns.size() values each. Throws std::length_error past 4 GB of text.
    void Append(const ValueView& value);

private:
    // 16 bytes a value; texts are kept one after another in text_, so that a large shift's
    // rows cost little more than their bytes.
    struct Cell {
        union {
            std::int64_t integer;
            double real;
            struct {
                std::uint32_t offset;
                std::uint32_t length;
            } text;
        };
        std::uint8_t kind;  // the index of the ValueView alternative
    };
    std::vector<Cell> cells_;
    std::string text_;
};

}  // namespace ado
