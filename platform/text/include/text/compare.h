// Text orderings that never depend on the locale.
#pragma once

#include <string_view>

namespace text {

// By unsigned UTF-16 code units; a prefix sorts first. -1, 0 or 1.
int CompareUtf16Units(std::u16string_view left, std::u16string_view right);

// By unsigned bytes (GBK texts compared as the desk programs compare them); a prefix sorts
// first. -1, 0 or 1.
int CompareBytes(std::string_view left, std::string_view right);

}  // namespace text
