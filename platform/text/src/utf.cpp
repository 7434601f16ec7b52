/*
 * Converts text between UTF-8, UTF-16 and code points. DecodeUtf8 and DecodeUtf16 walk the input
 * and hand each code point to a callback, which appends it to the output, through AppendUtf8 or
 * AppendUtf16 when the target is an encoded form. The public functions choose the decoder, the
 * target and whether malformed input throws an EncodingError or becomes U+FFFD. The Try forms hand
 * the throwing functions to TryConvert. Conversions that start from code points use the two Append
 * functions directly.
 */
#include "text/utf.h"

#include "conversion_support.h"

namespace text {
namespace {

// The offset must index an existing byte, because the message quotes that byte.
[[noreturn]] void ThrowUtf8(const char* what, std::string_view utf8, std::size_t offset) {
    throw EncodingError(std::string("invalid UTF-8 (") + what + ", byte 0x" +
                            Hex(static_cast<unsigned char>(utf8[offset]), 2) + ") at byte offset " +
                            std::to_string(offset),
                        offset);
}

// The first range that fits gives the shortest form. U+666E takes three bytes: E6, 99, AE.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The subtraction leaves 20 bits, ten for each half: U+1F600 gives 0xF600, split into
        // 0xD83D and 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// One decoder for both forms: strict throws at the first malformed part; replacing puts one
// U+FFFD for each malformed part, a broken or truncated sequence counted as the longest start
// of a valid one (so "\xE6\x99" at the end is one U+FFFD, and "\xE6A" keeps its "A").
enum class Malformed { Throw, Replace };

// The second-byte ranges keep surrogates and values past U+10FFFF from ever reaching emit.
template <class Emit>
void DecodeUtf8(std::string_view utf8, Malformed malformed, Emit emit) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            emit(char32_t(lead));
            ++i;
            continue;
        }
        // The sequence's length and the range its second byte must fall in.
        std::size_t length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // below: overlong
            if (lead == 0xED) high = 0x9F;  // above: a surrogate
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // below: overlong
            if (lead == 0xF4) high = 0x8F;  // above: past U+10FFFF
        }
        // Length is still 0 for a stray continuation byte, for C0 and C1, which could only start
        // overlong forms, and for F5 and above.
        if (length == 0) {
            if (malformed == Malformed::Throw)
                ThrowUtf8("no sequence starts with this byte", utf8, i);
            emit(char32_t(0xFFFD));
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: for length 3 the mask is 0x0F, so E6 leaves 6.
        char32_t cp = lead & (0xFF >> (length + 1));
        std::size_t k = 1;
        // Afterwards k counts the accepted bytes, lead included. It stays below length when the
        // input ends or a byte is out of range.
        for (; k < length && i + k < utf8.size(); ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (k == length) {
            emit(cp);
            i += length;
            continue;
        }
        if (malformed == Malformed::Throw) {
            // Must come before the read below: once the whole sequence fits, k < length keeps i +
            // k inside the input.
            if (i + length > utf8.size()) ThrowUtf8("truncated sequence", utf8, i);
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            // A continuation byte refused in second place can only have missed a narrowed range,
            // so the lead tells the reason. E0 and F0 are the leads left for the overlong case.
            if (k == 1 && (next & 0xC0) == 0x80) {
                if (lead == 0xED) ThrowUtf8("surrogate code point", utf8, i);
                if (lead == 0xF4) ThrowUtf8("code point above U+10FFFF", utf8, i);
                ThrowUtf8("overlong form", utf8, i);
            }
            ThrowUtf8("missing continuation byte", utf8, i + k);
        }
        emit(char32_t(0xFFFD));
        // Skips only the accepted bytes, so the byte that broke the sequence is decoded afresh. k
        // is at least 1, so the loop always advances.
        i += k;
    }
}

template <class Emit>
void DecodeUtf16(std::u16string_view utf16, Malformed malformed, Emit emit) {
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit < 0xD800 || unit > 0xDFFF) {
            emit(char32_t(unit));
            continue;
        }
        // A high half needs a low half right behind it. A low half met here has no partner and
        // falls through as malformed.
        if (unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            emit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        if (malformed == Malformed::Throw)
            throw EncodingError("invalid UTF-16 (unpaired surrogate 0x" + Hex(unit, 4) +
                                    ") at code unit " + std::to_string(i),
                                i);
        emit(char32_t(0xFFFD));
    }
}

std::u16string ToUtf16(std::string_view utf8, Malformed malformed) {
    std::u16string out;
    // Enough for any input: a sequence never yields more units than it has bytes, four bytes
    // giving two units.
    out.reserve(utf8.size());
    DecodeUtf8(utf8, malformed, [&](char32_t cp) { AppendUtf16(out, cp); });
    return out;
}

std::string ToUtf8(std::u16string_view utf16, Malformed malformed) {
    std::string out;
    // One unit needs at most three bytes, and a surrogate pair needs four for its two units.
    out.reserve(utf16.size() * 3);
    DecodeUtf16(utf16, malformed, [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

}  // namespace

std::u32string CodePointsFromUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    DecodeUtf8(utf8, Malformed::Throw, [&](char32_t cp) { out += cp; });
    return out;
}

std::u32string CodePointsFromUtf16(std::u16string_view utf16) {
    std::u32string out;
    out.reserve(utf16.size());
    DecodeUtf16(utf16, Malformed::Throw, [&](char32_t cp) { out += cp; });
    return out;
}

std::string Utf8FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    // Only an estimate: a code point above U+FFFF takes four bytes, and the string then grows as
    // needed.
    out.reserve(codePoints.size() * 3);
    for (char32_t cp : codePoints) AppendUtf8(out, cp);
    return out;
}

std::u16string Utf16FromCodePoints(std::u32string_view codePoints) {
    std::u16string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) AppendUtf16(out, cp);
    return out;
}

std::u16string Utf16FromUtf8(std::string_view utf8) { return ToUtf16(utf8, Malformed::Throw); }

std::string Utf8FromUtf16(std::u16string_view utf16) { return ToUtf8(utf16, Malformed::Throw); }

std::u16string Utf16FromUtf8Replacing(std::string_view utf8) {
    return ToUtf16(utf8, Malformed::Replace);
}

std::string Utf8FromUtf16Replacing(std::u16string_view utf16) {
    return ToUtf8(utf16, Malformed::Replace);
}

std::optional<std::u16string> TryUtf16FromUtf8(std::string_view utf8) {
    return TryConvert(Utf16FromUtf8, utf8);
}

std::optional<std::string> TryUtf8FromUtf16(std::u16string_view utf16) {
    return TryConvert(Utf8FromUtf16, utf16);
}

}  // namespace text
