/*
 * Turns a raw record into one string of upper-case hexadecimal text and back. The text holds two
 * digits per byte in memory order, then two more for the low eight bits of the byte sum. Decoding
 * checks the length, the digits and the sum on a local copy, so the caller's record changes only
 * once everything has passed.
 */
#include "profile/profile_struct.h"

#include <cstring>
#include <vector>

namespace profile {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// -1 when either digit is not hexadecimal.
int HexByte(const char* digits) {
    const int high = HexValue(digits[0]);
    const int low = HexValue(digits[1]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

// byte must be below 256, because its upper part indexes the sixteen digits; the encoder masks the
// sum for that reason.
void AppendHexByte(std::string& out, unsigned byte) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

std::string EncodeProfileStruct(const void* record, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::string value;
    value.reserve(2 * size + 2);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        AppendHexByte(value, bytes[i]);
        sum += bytes[i];
    }
    AppendHexByte(value, sum & 0xFF);
    return value;
}

bool DecodeProfileStruct(std::string_view value, void* record, std::size_t size) {
    if (value.size() != 2 * size + 2) return false;
    std::vector<unsigned char> bytes(size);
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int byte = HexByte(value.data() + 2 * i);
        if (byte < 0) return false;
        bytes[i] = static_cast<unsigned char>(byte);
        sum += bytes[i];
    }
    const int checksum = HexByte(value.data() + 2 * size);
    if (checksum < 0 || static_cast<unsigned>(checksum) != (sum & 0xFF)) return false;
    // For an empty record data() may be null, which memcpy does not accept even for zero bytes.
    if (size > 0) std::memcpy(record, bytes.data(), size);
    return true;
}

}  // namespace profile
