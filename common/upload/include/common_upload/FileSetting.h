// The upload account's password as corvala.cfg keeps it: the 136-byte FileSetting record,
// written as a profile structure under section and key "FileSetting". Ledgrane and Sendril
// read and write it with the same two constants.
//
//   0   4  length word: the password's GBK length + kFileSettingOffset (little-endian)
//   4 128  the password's GBK bytes, kFileSettingFiller and a NUL; zero after it
// 132   4  a pseudo-random tail, new on every write; readers ignore it
//
// The record keeps the password recoverable: the login needs it in the clear.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::int32_t kFileSettingOffset = 14940;
inline constexpr char kFileSettingFiller[] = "NestivaUploadAccountPassword-04";
inline constexpr std::size_t kUploadPasswordBytes = 10;

struct FileSetting {
    static constexpr std::size_t kSize = 136;
    using Bytes = std::array<char, kSize>;

    // passwordGbk holds at most kUploadPasswordBytes.
    static Bytes Make(const std::string& passwordGbk, std::uint32_t tail);
    // The password's GBK bytes; none when the length word less the offset is not 0 to 10.
    static std::optional<std::string> PasswordOf(const Bytes& record);
};

// The password (UTF-8) of corvala.cfg at cfgPath; none when the record is missing, of another
// size, fails its checksum, or its length is out of bounds.
std::optional<std::string> ReadUploadPassword(const std::string& cfgPath);
// Writes a new record with a fresh tail, keeping every other key and the file owner-only.
// False when the password is longer than 10 GBK bytes, is no GBK text or cannot be written.
bool WriteUploadPassword(const std::string& cfgPath, const std::string& password);
