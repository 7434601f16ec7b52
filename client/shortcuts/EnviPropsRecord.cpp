#include "shortcuts/EnviPropsRecord.h"

#include <cstring>

#include "text/gbk.h"

namespace {

// Upper-cases ASCII letters only, skipping the trail byte of each double-byte character.
std::string FoldGbk(const std::string& gbk) {
    std::string out = gbk;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (text::IsGbkLeadByte(byte)) {
            ++i;
        } else if (byte >= 'a' && byte <= 'z') {
            out[i] = static_cast<char>(byte - 'a' + 'A');
        }
    }
    return out;
}

std::string Gbk(const std::string& utf8) { return text::TryGbkFromUtf8(utf8).value_or(utf8); }

}  // namespace

std::string ShortcutNameKey(const std::string& utf8) { return FoldGbk(Gbk(utf8)); }

bool SameShortcutName(const std::string& a, const std::string& b) {
    return ShortcutNameKey(a) == ShortcutNameKey(b);
}

bool EnviPropsRecord::NameIs(const std::string& utf8) const {
    return NameKeyIs(ShortcutNameKey(utf8));
}

bool EnviPropsRecord::NameKeyIs(const std::string& key) const {
    return FoldGbk(text::ReadSlot(reinterpret_cast<const char*>(bytes.data()), kNameSize)) == key;
}

std::string EnviPropsRecord::Text(std::size_t offset, std::size_t size) const {
    const std::string gbk =
        text::ReadSlot(reinterpret_cast<const char*>(bytes.data() + offset), size);
    return text::TryUtf8FromGbk(gbk).value_or(gbk);
}

void EnviPropsRecord::SetText(std::size_t offset, std::size_t size, const std::string& utf8) {
    // A path slot is 260 bytes of which 256 are written, the rest stays zero.
    const std::size_t slot = offset == kNameOffset ? kNameSize : kPathSize;
    std::memset(bytes.data() + offset, 0, slot);
    text::WriteSlot(reinterpret_cast<char*>(bytes.data() + offset), size, Gbk(utf8));
}

std::int32_t EnviPropsRecord::Int(std::size_t offset) const {
    const std::uint8_t* p = bytes.data() + offset;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void EnviPropsRecord::SetInt(std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
