/*
 * Holds a query result as one flat array of cells, row after row, with the text of all cells
 * packed into a single string. Append adds the next cell, so values must arrive left to right and
 * row by row for View's index arithmetic to find them. At copies what View finds into a value that
 * owns its text.
 */
#include "ado/result_set.h"

#include <limits>
#include <stdexcept>

namespace ado {

ValueView ResultSet::View(std::size_t row, std::size_t column) const {
    const Cell& cell = cells_[row * columns.size() + column];
    switch (cell.kind) {
        case 1:
            return cell.integer;
        case 2:
            return cell.real;
        case 3:
            // The view refers to text_, so an Append that follows may invalidate it.
            return std::string_view(text_).substr(cell.text.offset, cell.text.length);
        default:
            return std::monostate{};
    }
}

Value ResultSet::At(std::size_t row, std::size_t column) const {
    return std::visit(
        [](const auto& value) -> Value {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(value);
            } else {
                return value;
            }
        },
        View(row, column));
}

void ResultSet::Append(const ValueView& value) {
    Cell cell{};
    // The variant index doubles as the kind, so View's cases must follow the order of ValueView's
    // alternatives.
    cell.kind = static_cast<std::uint8_t>(value.index());
    if (auto* integer = std::get_if<std::int64_t>(&value)) cell.integer = *integer;
    if (auto* real = std::get_if<double>(&value)) cell.real = *real;
    if (auto* text = std::get_if<std::string_view>(&value)) {
        // Checked before narrowing to 32 bits and before anything is stored.
        if (text_.size() + text->size() > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("the result holds more than 4 GB of text");
        cell.text.offset = static_cast<std::uint32_t>(text_.size());
        cell.text.length = static_cast<std::uint32_t>(text->size());
        text_.append(*text);
    }
    cells_.push_back(cell);
}

}  // namespace ado
