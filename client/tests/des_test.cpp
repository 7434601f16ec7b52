// The stored form of the administrator password: the cipher through the block byte order, the
// zero padding and the hex rule.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstring>
#include <random>
#include <string>

#include "password/Des.h"

namespace {

const std::string kKey = "quillmoor2026ab";

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// The cafe's stored text computed with libcrypto: each block's 32-bit words are little-endian.
std::string OracleStoredText(const std::string& password, const std::string& key) {
    auto swapWords = [](const unsigned char* in, unsigned char* out) {
        for (int i = 0; i < 8; ++i) out[i] = in[(i / 4) * 4 + 3 - i % 4];
    };
    unsigned char keyBytes[8] = {};
    std::memcpy(keyBytes, key.data(), std::min<std::size_t>(8, key.size()));
    DES_cblock standardKey;
    swapWords(keyBytes, standardKey);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&standardKey, &schedule);
    unsigned char buffer[256] = {};
    std::memcpy(buffer, password.data(), password.size());
    for (std::size_t start = 0; start < password.size(); start += 8) {
        DES_cblock in, out;
        swapWords(buffer + start, in);
        DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
        swapWords(out, buffer + start);
    }
    std::size_t used = sizeof buffer;
    while (used > 0 && buffer[used - 1] == 0) --used;
    std::string hex;
    char pair[3];
    for (std::size_t i = 0; i < used; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", buffer[i]);
        hex += pair;
    }
    return hex;
}

TEST(Des, KnownAnswerOfTheStandardThroughTheBlockByteOrder) {
    // Key 133457799BBCDFF1, plain 0123456789ABCDEF, cipher 85E813540F0AB405, each word stored
    // little-endian.
    const std::string key = Bytes({0x79, 0x57, 0x34, 0x13, 0xF1, 0xDF, 0xBC, 0x9B});
    unsigned char block[8] = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89};
    CDes des;
    des.EncryptBlocks(block, key, 8);
    const unsigned char expected[8] = {0x54, 0x13, 0xE8, 0x85, 0x05, 0xB4, 0x0A, 0x0F};
    EXPECT_EQ(0, std::memcmp(block, expected, 8));
    des.DecryptBlocks(block, key, 8);
    const unsigned char plain[8] = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89};
    EXPECT_EQ(0, std::memcmp(block, plain, 8));
}

TEST(Des, StoredTextHasOneBlockUpToEightCharactersAndTwoUpToTen) {
    struct Case {
        std::string password;
        std::size_t longestHex;
    };
    const Case cases[] = {
        {"", 0}, {"a", 16}, {"12345678", 16}, {"123456789", 32}, {"abcdefghij", 32}};
    for (const auto& c : cases) {
        std::string stored;
        CDes().EncryptText(stored, c.password, kKey);
        EXPECT_LE(stored.size(), c.longestHex) << c.password;
        EXPECT_EQ(stored.size() % 2, 0u);
        EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos) << stored;
        if (!c.password.empty()) {
            EXPECT_GT(stored.size(), c.longestHex - 16) << c.password;
        }
    }
}

TEST(Des, MatchesLibcryptoForRandomPasswords) {
    std::mt19937 random(2026);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t length = random() % 11;
        std::string password;
        for (std::size_t i = 0; i < length; ++i)
            password += static_cast<char>(0x21 + random() % 94);
        std::string key;
        for (int i = 0; i < 15; ++i) key += static_cast<char>('a' + random() % 26);
        std::string stored;
        CDes().EncryptText(stored, password, key);
        ASSERT_EQ(stored, OracleStoredText(password, key)) << password << " / " << key;
    }
}

TEST(Des, EveryPasswordUpToTenCharactersComesBackIncludingCipherTextsEndingInZeros) {
    std::mt19937 random(7);
    int endingInZero = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::size_t length = trial % 11;
        std::string password;
        for (std::size_t i = 0; i < length; ++i)
            password += static_cast<char>(0x21 + random() % 94);
        std::string stored, back;
        CDes().EncryptText(stored, password, kKey);
        CDes().DecryptText(back, stored, kKey);
        ASSERT_EQ(back, password) << stored;
        if (length > 0 && stored.size() < ((length + 7) / 8) * 16) ++endingInZero;
    }
    // About one cipher text in 256 ends in a zero byte; the run must have met some.
    EXPECT_GT(endingInZero, 10);
}

TEST(Des, TheSameKeyTextGivesTheSameStoredTextOnEveryPc) {
    std::string first, second;
    CDes().EncryptText(first, "admin", kKey);
    CDes().EncryptText(second, "admin", kKey);
    EXPECT_EQ(first, second);
    std::string other;
    CDes().EncryptText(other, "admin", "otherkey1234xy");
    EXPECT_NE(first, other);
    std::string upper;
    CDes().EncryptText(upper, "ADMIN", kKey);
    EXPECT_NE(first, upper);  // passwords differ by case
}

TEST(Des, AStoredTextEditedByHandGivesSomeOtherTextNeverAFailure) {
    const std::string texts[] = {"zz", "ABC", "0", "41g2", std::string(300, 'F'), "abcdef12"};
    for (const auto& text : texts) {
        std::string back;
        CDes().DecryptText(back, text, kKey);
        EXPECT_LE(back.size(), 255u);
    }
    // Either case of hex digits reads the same.
    std::string stored, lower, fromLower;
    CDes().EncryptText(stored, "pass", kKey);
    for (char ch : stored) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    CDes().DecryptText(fromLower, lower, kKey);
    EXPECT_EQ(fromLower, "pass");
}

}  // namespace
