#include "com/bstr.h"

#include <cstdlib>
#include <cstring>

#include "text/utf.h"

namespace {

// A BSTR points just past a 32-bit byte count and is followed by a NUL code unit.
struct Header {
    std::uint32_t bytes;
};
constexpr std::size_t kPrefix = sizeof(Header) > 4 ? sizeof(Header) : 4;

Header* HeaderOf(BSTR text) {
    return reinterpret_cast<Header*>(reinterpret_cast<char*>(text) - kPrefix);
}

BSTR AllocateBytes(const void* data, std::size_t bytes) {
    if (bytes > 0x7FFFFFF0u) return nullptr;
    // Room for an odd byte count plus a whole NUL code unit.
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR) + 1));
    if (!block) return nullptr;
    reinterpret_cast<Header*>(block)->bytes = static_cast<std::uint32_t>(bytes);
    char* text = block + kPrefix;
    if (data) {
        std::memcpy(text, data, bytes);
    } else {
        std::memset(text, 0, bytes);
    }
    std::memset(text + bytes, 0, sizeof(OLECHAR) + 1);
    return reinterpret_cast<BSTR>(text);
}

std::size_t LengthOf(const OLECHAR* text) {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(LengthOf(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    return AllocateBytes(text, std::size_t(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return AllocateBytes(bytes, length); }

void SysFreeString(BSTR text) {
    if (text) std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) { return text ? HeaderOf(text)->bytes / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR text) { return text ? HeaderOf(text)->bytes : 0; }

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
    if (!target) return 0;
    return SysReAllocStringLen(target, text, text ? static_cast<UINT>(LengthOf(text)) : 0);
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
    if (!target) return 0;
    BSTR fresh = SysAllocStringLen(text, length);
    if (!fresh) return 0;
    SysFreeString(*target);
    *target = fresh;
    return 1;
}

namespace com {

// Lenient, unlike text's own: a BSTR of any content must arrive.
std::u16string Utf16FromUtf8(std::string_view utf8) { return text::Utf16FromUtf8Replacing(utf8); }

std::string Utf8FromUtf16(std::u16string_view utf16) { return text::Utf8FromUtf16Replacing(utf16); }

std::u16string_view View(BSTR text) {
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

std::string Utf8FromBstr(BSTR text) { return Utf8FromUtf16(View(text)); }

BSTR BstrFromUtf8(std::string_view utf8) { return BstrFromUtf16(Utf16FromUtf8(utf8)); }

BSTR BstrFromUtf16(std::u16string_view utf16) {
    return SysAllocStringLen(utf16.data(), static_cast<UINT>(utf16.size()));
}

}  // namespace com
