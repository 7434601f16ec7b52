// GBK (code page 936), the text of every file, record and packet, and the fixed slots it fills.
//
// The user-defined areas of the code page (AAA1-AFFE, F8A1-FEFE, A140-A7A0) and the 255 other
// codes the code page leaves to the Private Use Area map to U+E000-U+E864 in the order Windows
// uses, so a name typed with a cafe's own characters on a Windows desk survives a round trip.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/encoding_error.h"

namespace text {

// Strict conversions: a character without a GBK code, a byte that starts no GBK character, a
// truncated double-byte character or malformed UTF input throws EncodingError.
std::string GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(std::string_view gbk);
std::string GbkFromUtf16(std::u16string_view utf16);
std::u16string Utf16FromGbk(std::string_view gbk);

// The same, giving no value instead of throwing.
std::optional<std::string> TryGbkFromUtf8(std::string_view utf8);
std::optional<std::string> TryUtf8FromGbk(std::string_view gbk);
std::optional<std::string> TryGbkFromUtf16(std::u16string_view utf16);
std::optional<std::u16string> TryUtf16FromGbk(std::string_view gbk);

// True for a byte that begins a double-byte GBK character.
inline bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The longest prefix of at most maxBytes bytes that does not split a double-byte character.
std::string CutGbk(std::string_view gbk, std::size_t maxBytes);

// A fixed NUL-terminated slot of a record: the text is cut to size - 1 bytes at a character
// boundary and the rest of the slot is NUL-filled.
void WriteSlot(char* slot, std::size_t size, std::string_view gbk);
// Up to the first NUL, or the whole slot when it holds none.
std::string ReadSlot(const char* slot, std::size_t size);

}  // namespace text
