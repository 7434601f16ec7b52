/*
 * Converts between GBK and Unicode by way of UTF-32 code points, and cuts GBK texts to fit fixed
 * slots. A text is split into runs: iconv converts the stretches between Private Use characters,
 * and a table built on first use supplies those characters themselves. Both directions keep their
 * output in input order by converting the pending run before adding a table character. Decoding
 * throws as soon as it meets a bad byte, while encoding hands back the index of the failing code
 * point, which each caller turns into an offset in its own input form.
 */
#include "text/gbk.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "conversion_support.h"
#include "text/utf.h"

namespace text {
namespace {

constexpr const char* kCodePage = "CP936";
// The byte order is named because iconv works directly on char32_t buffers; plain "UTF-32" could
// put a byte order mark into the output.
constexpr const char* kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

constexpr char32_t kPrivateUseFirst = 0xE000;
constexpr char32_t kPrivateUseLast = 0xE864;
constexpr std::size_t kPrivateUseCount = kPrivateUseLast - kPrivateUseFirst + 1;

// Double-byte codes: lead 81-FE, trail 40-FE (7F is no trail but keeps the index simple).
constexpr std::size_t kTrailCount = 0xFE - 0x40 + 1;
constexpr std::size_t kDoubleByteCount = (0xFE - 0x81 + 1) * kTrailCount;

// Codes outside the three user-defined areas that the code page also gives to the Private Use
// Area; they follow the areas in code order (A2AB is U+E766, FEA0 is U+E864).
struct CodeRange {
    std::uint16_t first, last;
};
// The ranges are inclusive and their order fixes the mapping. The three areas hold 564 + 658 + 672
// = 1894 codes, so the first code here gets U+E000 + 1894 = U+E766. FE50-FE7E and FE80-FEA0 are
// apart because 7F is no trail byte.
constexpr CodeRange kOtherPrivateUseCodes[] = {
    {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE},
    {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3},
    {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0}, {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC},
    {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B},
    {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE},
    {0xFE50, 0xFE7E}, {0xFE80, 0xFEA0},
};

// Holds only for lead 81-FE and trail 40-FE: a smaller byte could wrap the index and lead FF would
// run past the table, so DecodeGbk checks both bytes first. AAA1 gives 41 * 191 + 97 = 7928.
std::size_t DoubleByteIndex(unsigned lead, unsigned trail) {
    return (lead - 0x81) * kTrailCount + (trail - 0x40);
}

// The Private Use Area codes, which glibc's code page 936 does not know.
class PrivateUseTable {
public:
    PrivateUseTable() {
        // The order of these loops is the mapping itself, as Add hands out code points one after
        // another: AAA1-AFFE get U+E000-U+E233, F8A1-FEFE get U+E234-U+E4C5 and A140-A7A0 get
        // U+E4C6-U+E765.
        for (unsigned lead = 0xAA; lead <= 0xAF; ++lead)
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) Add(lead, trail);
        for (unsigned lead = 0xF8; lead <= 0xFE; ++lead)
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) Add(lead, trail);
        for (unsigned lead = 0xA1; lead <= 0xA7; ++lead)
            for (unsigned trail = 0x40; trail <= 0xA0; ++trail)
                if (trail != 0x7F) Add(lead, trail);
        for (const CodeRange& range : kOtherPrivateUseCodes)
            for (unsigned code = range.first; code <= range.last; ++code)
                Add(code >> 8, code & 0xFF);
        if (next_ != kPrivateUseLast + 1) throw std::logic_error("private use table is incomplete");
    }

    // 0 when the code is not one of them.
    char32_t FromGbk(unsigned lead, unsigned trail) const {
        return fromGbk_[DoubleByteIndex(lead, trail)];
    }
    // The index is not checked, so the caller must have tested the code point with IsPrivateUse.
    std::uint16_t ToGbk(char32_t cp) const { return toGbk_[cp - kPrivateUseFirst]; }

private:
    // Fills both directions at once, so that each code and its code point lead back to each other.
    void Add(unsigned lead, unsigned trail) {
        fromGbk_[DoubleByteIndex(lead, trail)] = static_cast<char16_t>(next_);
        toGbk_[next_ - kPrivateUseFirst] = static_cast<std::uint16_t>(lead << 8 | trail);
        ++next_;
    }

    // Zero-filled, since 0 is the mark for a code that is left to iconv.
    std::array<char16_t, kDoubleByteCount> fromGbk_{};
    std::array<std::uint16_t, kPrivateUseCount> toGbk_{};
    char32_t next_ = kPrivateUseFirst;
};

const PrivateUseTable& PrivateUse() {
    // Built once, on the first call from whichever thread comes first, and only read afterwards,
    // so the threads can share it without a lock.
    static const PrivateUseTable table;
    return table;
}

// Covers just the table's part of the Private Use Area; U+E865 and above go to iconv like other
// characters.
bool IsPrivateUse(char32_t cp) { return cp >= kPrivateUseFirst && cp <= kPrivateUseLast; }

// One conversion descriptor per thread and direction: descriptors are not thread-safe.
class IconvDescriptor {
public:
    // A failed iconv_open is not reported here but by Get, on each use.
    IconvDescriptor(const char* to, const char* from) : to_(to), from_(from) {
        descriptor_ = iconv_open(to, from);
    }
    ~IconvDescriptor() {
        if (descriptor_ != Invalid()) iconv_close(descriptor_);
    }
    // A copy would close the same descriptor a second time.
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;

    // Reset to the initial state, ready for a new text.
    iconv_t Get() {
        if (descriptor_ == Invalid())
            throw std::runtime_error(std::string("iconv cannot convert from ") + from_ + " to " +
                                     to_);
        // A descriptor keeps its state between calls, also after a conversion that stopped at an
        // error, so it is reset before each run.
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        return descriptor_;
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

    const char* to_;
    const char* from_;
    iconv_t descriptor_;
};

iconv_t Decoder() {
    thread_local IconvDescriptor descriptor(kUtf32, kCodePage);
    return descriptor.Get();
}

iconv_t Encoder() {
    thread_local IconvDescriptor descriptor(kCodePage, kUtf32);
    return descriptor.Get();
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Converts gbk[begin, end), which holds only well-formed characters outside the Private Use Area.
void DecodeRun(std::string_view gbk, std::size_t begin, std::size_t end, std::u32string& out) {
    if (begin == end) return;
    const std::size_t old = out.size();
    // Room for the worst case, one code point per byte; the surplus is dropped at the end.
    out.resize(old + (end - begin));
    // iconv takes a non-const pointer but does not write to the input.
    char* in = const_cast<char*>(gbk.data() + begin);
    std::size_t inLeft = end - begin;
    char* to = reinterpret_cast<char*>(out.data() + old);
    std::size_t toLeft = (end - begin) * sizeof(char32_t);
    // Only -1 is a failure. iconv then leaves the input pointer at the character it could not
    // convert, and measuring from the start of the whole text, not of the run, gives the offset
    // the caller expects.
    if (iconv(Decoder(), &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        const std::size_t at = static_cast<std::size_t>(in - gbk.data());
        throw EncodingError("GBK code 0x" + Hex(static_cast<unsigned char>(gbk[at]), 2) +
                                " at byte offset " + std::to_string(at) +
                                " has no Unicode character",
                            at);
    }
    // Three bytes holding "A" and one double-byte character reserve three code points and use two;
    // toLeft is then 4 bytes, so one is dropped.
    out.resize(old + (end - begin) - toLeft / sizeof(char32_t));
}

std::u32string DecodeGbk(std::string_view gbk) {
    const PrivateUseTable& privateUse = PrivateUse();
    std::u32string out;
    out.reserve(gbk.size());
    // Start of the bytes not yet converted. For "A", AAA1, "B" the run [0, 1) is converted at the
    // private character, U+E000 is added, and the run [3, 4) follows after the loop.
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead <= 0x80) {  // ASCII, and 0x80, the euro sign
            ++i;
            continue;
        }
        if (lead == 0xFF)
            throw EncodingError(
                "byte 0xFF at byte offset " + std::to_string(i) + " starts no GBK character", i);
        // Checked before the trail byte is read, which would lie past the end.
        if (i + 1 == gbk.size())
            throw EncodingError("truncated GBK character (lead byte 0x" + Hex(lead, 2) +
                                    ") at byte offset " + std::to_string(i),
                                i);
        const auto trail = static_cast<unsigned char>(gbk[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            throw EncodingError("invalid GBK sequence 0x" + Hex(lead << 8 | trail, 4) +
                                    " at byte offset " + std::to_string(i),
                                i);
        if (const char32_t cp = privateUse.FromGbk(lead, trail)) {
            // The run before this character has to be converted first, or the character would
            // overtake it in the output.
            DecodeRun(gbk, runStart, i, out);
            out += cp;
            runStart = i + 2;
        }
        i += 2;
    }
    DecodeRun(gbk, runStart, gbk.size(), out);
    return out;
}

// The largest size_t, which can never be an index into a text.
constexpr std::size_t kAllEncoded = static_cast<std::size_t>(-1);

// Converts cps[begin, end), none of them in the Private Use Area; gives the index of the first
// code point without a GBK code, or kAllEncoded.
std::size_t EncodeRun(std::u32string_view cps, std::size_t begin, std::size_t end,
                      std::string& out) {
    if (begin == end) return kAllEncoded;
    const std::size_t old = out.size();
    // No code page 936 character takes more than two bytes, so the output cannot run out of room.
    const std::size_t room = (end - begin) * 2;
    out.resize(old + room);
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(cps.data() + begin));
    std::size_t inLeft = (end - begin) * sizeof(char32_t);
    char* to = out.data() + old;
    std::size_t toLeft = room;
    if (iconv(Encoder(), &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        // The input pointer stands at the refused code point; its distance from the start of cps
        // is an index into the whole text, not into the run.
        const auto done = reinterpret_cast<const char32_t*>(in) - cps.data();
        out.resize(old);
        return static_cast<std::size_t>(done);
    }
    out.resize(old + room - toLeft);
    return kAllEncoded;
}

// On failure the text returned is only the part before the failing run, so a caller must look at
// failedIndex before using it. It is set on every path, also for an empty text.
std::string EncodeGbk(std::u32string_view cps, std::size_t* failedIndex) {
    const PrivateUseTable& privateUse = PrivateUse();
    std::string out;
    out.reserve(cps.size() * 2);
    std::size_t runStart = 0;
    for (std::size_t k = 0; k < cps.size(); ++k) {
        if (!IsPrivateUse(cps[k])) continue;
        if ((*failedIndex = EncodeRun(cps, runStart, k, out)) != kAllEncoded) return out;
        const std::uint16_t code = privateUse.ToGbk(cps[k]);
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        runStart = k + 1;
    }
    *failedIndex = EncodeRun(cps, runStart, cps.size(), out);
    return out;
}

// Byte offset of the code point with the given index in a valid UTF-8 text.
std::size_t Utf8OffsetOf(std::string_view utf8, std::size_t index) {
    std::size_t seen = 0;
    for (std::size_t offset = 0; offset < utf8.size(); ++offset) {
        // Continuation bytes (10xxxxxx) start no code point. In a text of a one-byte, a two-byte
        // and a three-byte character, index 2 gives offset 3.
        if ((static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80) continue;
        if (seen++ == index) return offset;
    }
    return utf8.size();
}

std::string CodePointName(char32_t cp) { return "U+" + Hex(static_cast<unsigned>(cp), 4); }

}  // namespace

std::string GbkFromUtf8(std::string_view utf8) {
    // ASCII bytes are the same in both encodings, so such a text needs neither the table nor
    // iconv.
    if (IsAscii(utf8)) return std::string(utf8);
    const std::u32string cps = CodePointsFromUtf8(utf8);
    std::size_t failed;
    std::string gbk = EncodeGbk(cps, &failed);
    if (failed == kAllEncoded) return gbk;
    const std::size_t offset = Utf8OffsetOf(utf8, failed);
    throw EncodingError(CodePointName(cps[failed]) + " at byte offset " + std::to_string(offset) +
                            " has no GBK code",
                        offset);
}

std::string GbkFromUtf16(std::u16string_view utf16) {
    const std::u32string cps = CodePointsFromUtf16(utf16);
    std::size_t failed;
    std::string gbk = EncodeGbk(cps, &failed);
    if (failed == kAllEncoded) return gbk;
    std::size_t offset = 0;
    // A code point from U+10000 up took two code units of the input, so the index alone would give
    // too small an offset.
    for (std::size_t k = 0; k < failed; ++k) offset += cps[k] >= 0x10000 ? 2 : 1;
    throw EncodingError(
        CodePointName(cps[failed]) + " at code unit " + std::to_string(offset) + " has no GBK code",
        offset);
}

std::string Utf8FromGbk(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    return Utf8FromCodePoints(DecodeGbk(gbk));
}

std::u16string Utf16FromGbk(std::string_view gbk) { return Utf16FromCodePoints(DecodeGbk(gbk)); }

// Only EncodingError turns into no value, here and in the three functions below; the runtime_error
// for a conversion iconv does not offer still reaches the caller.
std::optional<std::string> TryGbkFromUtf8(std::string_view utf8) {
    return TryConvert(GbkFromUtf8, utf8);
}

std::optional<std::string> TryUtf8FromGbk(std::string_view gbk) {
    return TryConvert(Utf8FromGbk, gbk);
}

std::optional<std::string> TryGbkFromUtf16(std::u16string_view utf16) {
    return TryConvert(GbkFromUtf16, utf16);
}

std::optional<std::u16string> TryUtf16FromGbk(std::string_view gbk) {
    return TryConvert(Utf16FromGbk, gbk);
}

// Walks from the start because a trail byte can look like a lead byte or like ASCII, so a boundary
// cannot be told from the bytes near the cut. B0 A1 B0 A1 cut to 3 bytes gives B0 A1. The text is
// not validated: a lead byte at the very end counts as a single byte.
std::string CutGbk(std::string_view gbk, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < gbk.size()) {
        const bool doubleByte =
            IsGbkLeadByte(static_cast<unsigned char>(gbk[end])) && end + 1 < gbk.size();
        const std::size_t length = doubleByte ? 2 : 1;
        if (end + length > maxBytes) break;
        end += length;
    }
    return std::string(gbk.substr(0, end));
}

void WriteSlot(char* slot, std::size_t size, std::string_view gbk) {
    // Without this, size - 1 would wrap to a huge limit.
    if (size == 0) return;
    const std::string cut = CutGbk(gbk, size - 1);
    std::memcpy(slot, cut.data(), cut.size());
    // The cut text is at most size - 1 bytes, so at least one NUL is written, and no earlier
    // content of the slot stays behind it.
    std::memset(slot + cut.size(), 0, size - cut.size());
}

std::string ReadSlot(const char* slot, std::size_t size) {
    // A search by single bytes is enough, as no GBK trail byte is 0.
    const void* nul = std::memchr(slot, 0, size);
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - slot) : size;
    return std::string(slot, length);
}

}  // namespace text
