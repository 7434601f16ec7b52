/*
 * Compares two texts unit by unit as unsigned numbers; the two public functions differ only in the
 * unit type they hand to the shared template.
 */
#include "text/compare.h"

#include <algorithm>

namespace text {
namespace {

template <typename Unit, typename Char>
int CompareUnits(std::basic_string_view<Char> left, std::basic_string_view<Char> right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Where char is signed, byte 0x81 would be -127 without the cast and sort before "A".
        const auto a = static_cast<Unit>(left[i]);
        const auto b = static_cast<Unit>(right[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    if (left.size() == right.size()) return 0;
    return left.size() < right.size() ? -1 : 1;
}

}  // namespace

int CompareUtf16Units(std::u16string_view left, std::u16string_view right) {
    return CompareUnits<char16_t>(left, right);
}

int CompareBytes(std::string_view left, std::string_view right) {
    return CompareUnits<unsigned char>(left, right);
}

}  // namespace text
