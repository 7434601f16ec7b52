/*
 * Converts between the bytes of a settings file and the GBK text the document works on. Decoding
 * picks the form from the byte-order mark and returns it with the text, so that encoding can write
 * the file back in the same form.
 */
#include "profile_encoding.h"

#include "profile/profile_error.h"
#include "text/encoding_error.h"
#include "text/gbk.h"

namespace profile {

DecodedProfile DecodeProfileBytes(const std::string& bytes, const std::string& path) {
    DecodedProfile decoded;
    const bool little = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    // Without a UTF-16 mark the bytes pass through unchecked as GBK.
    if (!little && !big) {
        decoded.gbk = bytes;
        return decoded;
    }
    decoded.encoding =
        little ? ProfileEncoding::Utf16LittleEndian : ProfileEncoding::Utf16BigEndian;
    // The mark itself takes two bytes, so a whole number of units means an even size.
    if (bytes.size() % 2 != 0)
        throw ProfileError("a UTF-16 settings file cut in the middle of a character: " + path);
    std::u16string units;
    // One unit less for the mark: 10 bytes hold 4 units.
    units.reserve(bytes.size() / 2 - 1);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes were made unsigned above so that values from 0x80 up do not turn negative. The
        // bytes 2D 4E in little-endian order give 0x4E2D.
        units.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    try {
        decoded.gbk = text::GbkFromUtf16(units);
    } catch (const text::EncodingError& e) {
        throw ProfileError("a UTF-16 settings file that cannot be read as GBK text (" +
                           std::string(e.what()) + "): " + path);
    }
    return decoded;
}

std::string EncodeProfileBytes(const std::string& gbk, ProfileEncoding encoding,
                               const std::string& path) {
    if (encoding == ProfileEncoding::Gbk) return gbk;
    std::u16string units;
    try {
        units = text::Utf16FromGbk(gbk);
    } catch (const text::EncodingError& e) {
        throw ProfileError("cannot write a UTF-16 settings file (" + std::string(e.what()) +
                           "): " + path);
    }
    const bool little = encoding == ProfileEncoding::Utf16LittleEndian;
    // The mark comes first even when the text is empty, so an emptied file is still recognised as
    // UTF-16.
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes.push_back(little ? low : high);
        bytes.push_back(little ? high : low);
    }
    return bytes;
}

}  // namespace profile
