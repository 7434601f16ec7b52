// UTF-8 <-> UTF-16, strict (malformed input is an error) or, where a text must always arrive
// (a BSTR of any content), replacing what is malformed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding_error.h"

namespace text {

// Throw EncodingError on overlong forms, surrogates in UTF-8, unpaired surrogates in UTF-16,
// truncated sequences and code points above U+10FFFF.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// Each malformed part becomes one U+FFFD: a byte that starts no sequence, the longest start of
// a sequence that is broken or cut short, an unpaired surrogate.
std::u16string Utf16FromUtf8Replacing(std::string_view utf8);
std::string Utf8FromUtf16Replacing(std::u16string_view utf16);

std::optional<std::u16string> TryUtf16FromUtf8(std::string_view utf8);
std::optional<std::string> TryUtf8FromUtf16(std::u16string_view utf16);

// Code points of a UTF-8 text; throws like Utf16FromUtf8.
std::u32string CodePointsFromUtf8(std::string_view utf8);
std::u32string CodePointsFromUtf16(std::u16string_view utf16);
// The code points must be valid scalar values (as the decoders above give).
std::string Utf8FromCodePoints(std::u32string_view codePoints);
std::u16string Utf16FromCodePoints(std::u32string_view codePoints);

}  // namespace text
