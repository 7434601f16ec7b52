#include "password/Des.h"

#include <algorithm>
#include <cstring>

namespace {

// The standard's tables; entries number bits from 1, the most significant first.
constexpr unsigned char kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
constexpr unsigned char kFinalPermutation[64] = {
    40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
    62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
    51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};
constexpr unsigned char kExpansion[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr unsigned char kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                            26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                            3,  9, 19, 13, 30, 6,  22, 11, 4,  25};
constexpr unsigned char kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr unsigned char kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr unsigned char kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr unsigned char kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Output bit i (from the most significant of count) is input bit table[i] of width bits.
std::uint64_t Permute(std::uint64_t input, int width, const unsigned char* table, int count) {
    std::uint64_t output = 0;
    for (int i = 0; i < count; ++i) output = (output << 1) | ((input >> (width - table[i])) & 1u);
    return output;
}

// Rule (1): the block's bytes 3, 2, 1, 0, 7, 6, 5, 4 as the standard's 64 bits.
std::uint64_t ReadBlock(const unsigned char* block) {
    std::uint64_t value = 0;
    for (int i : {3, 2, 1, 0, 7, 6, 5, 4}) value = (value << 8) | block[i];
    return value;
}

void WriteBlock(std::uint64_t value, unsigned char* block) {
    for (int i : {4, 5, 6, 7, 0, 1, 2, 3}) {
        block[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

std::uint32_t Rotate28(std::uint32_t half, int by) {
    return ((half << by) | (half >> (28 - by))) & 0x0FFFFFFFu;
}

// Passwords are at most 16 bytes; this keeps the hex text of any caller inside the buffer.
constexpr std::size_t kLongestClearText = 120;

std::size_t UsedLength(const unsigned char* buffer, std::size_t size) {
    std::size_t used = size;
    while (used > 0 && buffer[used - 1] == 0) --used;
    return used;
}

int HexValue(unsigned char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

}  // namespace

void CDes::EncryptText(std::string& result, const std::string& password, const std::string& key) {
    unsigned char buffer[kBufferSize] = {};
    const std::size_t length = std::min(password.size(), kBufferSize - 1);
    std::memcpy(buffer, password.data(), length);
    EncryptToHex(buffer, key, length);
    result.assign(reinterpret_cast<const char*>(buffer));
}

void CDes::DecryptText(std::string& result, const std::string& stored, const std::string& key) {
    unsigned char buffer[kBufferSize] = {};
    std::memcpy(buffer, stored.data(), std::min(stored.size(), kBufferSize - 1));
    DecryptFromHex(buffer, key);
    result.assign(reinterpret_cast<const char*>(buffer));
}

void CDes::EncryptToHex(unsigned char (&buffer)[kBufferSize], const std::string& key,
                        std::size_t length) {
    length = std::min(length, kLongestClearText);
    std::memset(buffer + length, 0, kBufferSize - length);
    EncryptBlocks(buffer, key, length);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    const std::size_t used = UsedLength(buffer, kBufferSize);
    for (std::size_t i = 0; i < used; ++i) {
        hex += kDigits[buffer[i] >> 4];
        hex += kDigits[buffer[i] & 0x0F];
    }
    std::memset(buffer, 0, kBufferSize);
    std::memcpy(buffer, hex.data(), hex.size());
}

void CDes::DecryptFromHex(unsigned char (&buffer)[kBufferSize], const std::string& key) {
    unsigned char bytes[kBufferSize] = {};
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < kBufferSize && count < kBufferSize / 2; i += 2) {
        const int high = HexValue(buffer[i]);
        const int low = HexValue(buffer[i + 1]);
        if (high < 0 || low < 0) break;  // the end of the text, or a damaged one
        bytes[count++] = static_cast<unsigned char>(high << 4 | low);
    }
    DecryptBlocks(bytes, key, UsedLength(bytes, count));
    std::memcpy(buffer, bytes, kBufferSize);
}

void CDes::EncryptBlocks(unsigned char* buffer, const std::string& key, std::size_t count) {
    MakeSubkeys(key);
    for (std::size_t start = 0; start < count; start += 8) ProcessBlock(buffer + start, false);
}

void CDes::DecryptBlocks(unsigned char* buffer, const std::string& key, std::size_t count) {
    MakeSubkeys(key);
    for (std::size_t start = 0; start < count; start += 8) ProcessBlock(buffer + start, true);
}

void CDes::ProcessBlock(unsigned char* block, bool decrypt) {
    const std::uint64_t permuted = Permute(ReadBlock(block), 64, kInitialPermutation, 64);
    std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(permuted);
    for (int round = 0; round < 16; ++round) {
        const std::uint32_t next = left ^ Round(right, decrypt ? 15 - round : round);
        left = right;
        right = next;
    }
    // The last round's halves are not swapped back.
    const std::uint64_t joined = (static_cast<std::uint64_t>(right) << 32) | left;
    WriteBlock(Permute(joined, 64, kFinalPermutation, 64), block);
}

std::uint32_t CDes::Round(std::uint32_t right, int subkey) const {
    const std::uint64_t expanded = Permute(right, 32, kExpansion, 48);
    const std::uint64_t mixed =
        expanded ^ ((static_cast<std::uint64_t>(subkeys_[subkey][0]) << 24) | subkeys_[subkey][1]);
    std::uint32_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        const unsigned six = static_cast<unsigned>((mixed >> (42 - 6 * box)) & 0x3F);
        const unsigned row = ((six & 0x20) >> 4) | (six & 1);
        const unsigned column = (six >> 1) & 0x0F;
        substituted = (substituted << 4) | kSBoxes[box][row * 16 + column];
    }
    return static_cast<std::uint32_t>(Permute(substituted, 32, kPermutation, 32));
}

void CDes::MakeSubkeys(const std::string& key) {
    unsigned char block[8] = {};
    std::memcpy(block, key.data(), std::min<std::size_t>(key.size(), 8));
    const std::uint64_t halves = Permute(ReadBlock(block), 64, kPermutedChoice1, 56);
    c_ = static_cast<std::uint32_t>(halves >> 28) & 0x0FFFFFFFu;
    d_ = static_cast<std::uint32_t>(halves) & 0x0FFFFFFFu;
    for (int round = 0; round < 16; ++round) NextSubkey(round);
}

void CDes::NextSubkey(int round) {
    c_ = Rotate28(c_, kShifts[round]);
    d_ = Rotate28(d_, kShifts[round]);
    const std::uint64_t joined = (static_cast<std::uint64_t>(c_) << 28) | d_;
    const std::uint64_t subkey = Permute(joined, 56, kPermutedChoice2, 48);
    subkeys_[round][0] = static_cast<std::uint32_t>(subkey >> 24) & 0xFFFFFFu;
    subkeys_[round][1] = static_cast<std::uint32_t>(subkey) & 0xFFFFFFu;
}
