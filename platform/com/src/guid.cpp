/*
 * Converts a GUID to and from its braced text form, 38 characters long. Parsing checks the whole
 * text against a fixed pattern before it writes anything, so a rejected text leaves the output
 * GUID unchanged.
 */
#include <cctype>
#include <cstdio>

#include "com/activation.h"

namespace com {

std::string GuidToString(const GUID& g) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

bool GuidFromString(const std::string& text, GUID* guid) {
    // Exactly the braced form, hex digits of either case.
    static constexpr char kShape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (!guid || text.size() != sizeof(kShape) - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] == 'X' ? !std::isxdigit(static_cast<unsigned char>(text[i]))
                             : text[i] != kShape[i])
            return false;
    }
    // The pattern check has already proved that these positions hold hex digits, so no error path
    // is needed. "1F" gives 1 * 16 + 15 = 31.
    auto hex = [&](std::size_t at, int digits) {
        unsigned long long v = 0;
        for (int i = 0; i < digits; ++i) {
            char c = text[at + i];
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
        }
        return v;
    };
    guid->Data1 = static_cast<std::uint32_t>(hex(1, 8));
    guid->Data2 = static_cast<std::uint16_t>(hex(10, 4));
    guid->Data3 = static_cast<std::uint16_t>(hex(15, 4));
    guid->Data4[0] = static_cast<std::uint8_t>(hex(20, 2));
    guid->Data4[1] = static_cast<std::uint8_t>(hex(22, 2));
    // The last twelve digits start at position 25, after the fourth dash, and each pair fills one
    // byte.
    for (int i = 0; i < 6; ++i) guid->Data4[2 + i] = static_cast<std::uint8_t>(hex(25 + 2 * i, 2));
    return true;
}

}  // namespace com
