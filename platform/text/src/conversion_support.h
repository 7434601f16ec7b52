// What the conversions share: their non-throwing forms and the hex digits of their messages.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "text/encoding_error.h"

namespace text {

inline std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

template <typename Convert, typename Input>
auto TryConvert(Convert convert, Input input) -> std::optional<decltype(convert(input))> {
    try {
        return convert(input);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

}  // namespace text
