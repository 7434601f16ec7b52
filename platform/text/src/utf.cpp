#include "text/utf.h"

#include "conversion_support.h"

namespace text {
namespace {

[[noreturn]] void ThrowUtf8(const char* what, std::string_view utf8, std::size_t offset) {
    throw EncodingError(std::string("invalid UTF-8 (") + what + ", byte 0x" +
                            Hex(static_cast<unsigned char>(utf8[offset]), 2) + ") at byte offset " +
                            std::to_string(offset),
                        offset);
}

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
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

}  // namespace

std::u32string CodePointsFromUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        std::size_t length;
        char32_t cp;
        char32_t least;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07, least = 0x10000;
        } else {
            ThrowUtf8("no sequence starts with this byte", utf8, i);
        }
        if (i + length > utf8.size()) ThrowUtf8("truncated sequence", utf8, i);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) ThrowUtf8("missing continuation byte", utf8, i + k);
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < least) ThrowUtf8("overlong form", utf8, i);
        if (cp >= 0xD800 && cp <= 0xDFFF) ThrowUtf8("surrogate code point", utf8, i);
        if (cp > 0x10FFFF) ThrowUtf8("code point above U+10FFFF", utf8, i);
        out += cp;
        i += length;
    }
    return out;
}

std::u32string CodePointsFromUtf16(std::u16string_view utf16) {
    std::u32string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit < 0xD800 || unit > 0xDFFF) {
            out += unit;
            continue;
        }
        if (unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            out += 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
            continue;
        }
        throw EncodingError("invalid UTF-16 (unpaired surrogate 0x" + Hex(unit, 4) +
                                ") at code unit " + std::to_string(i),
                            i);
    }
    return out;
}

std::string Utf8FromCodePoints(std::u32string_view codePoints) {
    std::string out;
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

std::u16string Utf16FromUtf8(std::string_view utf8) {
    return Utf16FromCodePoints(CodePointsFromUtf8(utf8));
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    return Utf8FromCodePoints(CodePointsFromUtf16(utf16));
}

std::optional<std::u16string> TryUtf16FromUtf8(std::string_view utf8) {
    return TryConvert(Utf16FromUtf8, utf8);
}

std::optional<std::string> TryUtf8FromUtf16(std::u16string_view utf16) {
    return TryConvert(Utf8FromUtf16, utf16);
}

}  // namespace text
