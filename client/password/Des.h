// The administrator password's stored form: DES in electronic-codebook mode under the cafe's key
// text, written as upper-case hex.
//
// (1) An 8-byte block is read as two little-endian 32-bit words; the cipher's bit 1 is the most
//     significant bit of the first word. So the cipher sees the bytes in the order 3, 2, 1, 0,
//     7, 6, 5, 4, and its result is stored back the same way. The key is read the same way from
//     the first 8 bytes of the key text; parity bits are ignored.
// (2) Every call works in a 256-byte buffer that is zero-filled first: the last block of a
//     password is padded with zeros, and the stored text ends at the last non-zero byte, so
//     ciphertext zeros at the end are not written and come back as the buffer's zeros.
// (3) Texts are bytes as they are stored (GBK); the callers convert at their edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CDes {
public:
    static constexpr std::size_t kBufferSize = 256;

    CDes() = default;
    virtual ~CDes() = default;

    // The stored form of the password (2); always succeeds.
    virtual void EncryptText(std::string& result, const std::string& password,
                             const std::string& key);
    // The password of a stored text; a text that was never made by EncryptText gives some other
    // text, never a failure.
    virtual void DecryptText(std::string& result, const std::string& stored,
                             const std::string& key);

    // Encrypts the blocks below length and replaces the buffer's content by the hex text.
    virtual void EncryptToHex(unsigned char (&buffer)[kBufferSize], const std::string& key,
                              std::size_t length);
    // Parses the hex text the buffer holds and decrypts it; the buffer then holds the password.
    virtual void DecryptFromHex(unsigned char (&buffer)[kBufferSize], const std::string& key);

    // The key schedule, then every 8-byte block that starts below count, in place.
    virtual void EncryptBlocks(unsigned char* buffer, const std::string& key, std::size_t count);
    virtual void DecryptBlocks(unsigned char* buffer, const std::string& key, std::size_t count);

    // One block operation with the subkeys already made.
    virtual void ProcessBlock(unsigned char* block, bool decrypt);

protected:
    // The cipher function of one round: the right half under one subkey.
    virtual std::uint32_t Round(std::uint32_t right, int subkey) const;
    // The subkeys of the key text's first 8 bytes (1).
    virtual void MakeSubkeys(const std::string& key);
    // Shifts the key halves for round and keeps that round's subkey.
    virtual void NextSubkey(int round);

private:
    // Each subkey's 48 bits as two words of 24 bits: the first six and the last six S-box
    // inputs.
    std::uint32_t subkeys_[16][2] = {};
    std::uint32_t c_ = 0;  // the key schedule's halves, 28 bits each
    std::uint32_t d_ = 0;
};
