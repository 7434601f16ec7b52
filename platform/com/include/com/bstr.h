// BSTR: length-prefixed UTF-16 text owned by whoever the component rules say, plus an owning
// wrapper.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "com/types.h"

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);

namespace com {

// UTF-8 <-> UTF-16; malformed input becomes U+FFFD, never an error.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// A null BSTR is an empty text.
std::u16string_view View(BSTR text);
std::string Utf8FromBstr(BSTR text);
BSTR BstrFromUtf8(std::string_view utf8);
BSTR BstrFromUtf16(std::u16string_view utf16);

// Owns one BSTR; frees it when it goes.
class Bstr {
public:
    Bstr() = default;
    Bstr(const char* utf8) : text_(BstrFromUtf8(utf8 ? utf8 : "")) {}
    Bstr(const std::string& utf8) : text_(BstrFromUtf8(utf8)) {}
    Bstr(std::string_view utf8) : text_(BstrFromUtf8(utf8)) {}
    Bstr(std::u16string_view utf16) : text_(BstrFromUtf16(utf16)) {}
    Bstr(const char16_t* utf16) : text_(utf16 ? SysAllocString(utf16) : nullptr) {}
    Bstr(const Bstr& other) : text_(other.text_ ? BstrFromUtf16(other.view()) : nullptr) {}
    Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    Bstr& operator=(Bstr other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~Bstr() { SysFreeString(text_); }

    // Takes over a BSTR the callee allocated.
    static Bstr Attach(BSTR text) {
        Bstr b;
        b.text_ = text;
        return b;
    }
    BSTR Detach() { return std::exchange(text_, nullptr); }
    // For an [out] argument: frees what was held and lends the slot.
    BSTR* Out() {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }
    BSTR Copy() const { return text_ ? BstrFromUtf16(view()) : nullptr; }

    BSTR get() const { return text_; }
    operator BSTR() const { return text_; }
    std::u16string_view view() const { return View(text_); }
    std::string utf8() const { return Utf8FromBstr(text_); }
    UINT length() const { return SysStringLen(text_); }
    bool empty() const { return length() == 0; }

    friend bool operator==(const Bstr& a, const Bstr& b) { return a.view() == b.view(); }

private:
    BSTR text_ = nullptr;
};

}  // namespace com
