/*
 * Moves texts between UTF-8 strings and the fixed GBK slots of a binary record, and checks a
 * record's layout for slots that collide or overrun. Writer cuts a text at a character boundary
 * and zeroes the rest of the slot, so a slot it fills ends in a NUL. Reader first finds where the
 * text ends and then converts it; its text rule decides what a missing NUL or bytes that are not
 * GBK mean. LayoutCheck moves no data: it gathers field extents and keeps the first fault.
 */
#include "common_fields/RecordFields.h"

#include <algorithm>
#include <string_view>

#include "text/gbk.h"

namespace fields {

namespace detail {

void Beyond(std::size_t at, std::size_t size, std::size_t total) {
    throw std::out_of_range("field at " + std::to_string(at) + " of " + std::to_string(size) +
                            " bytes lies beyond a record of " + std::to_string(total));
}

}  // namespace detail

namespace {

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The length of the longest prefix of at most maxBytes that splits no double-byte character.
std::size_t CutLength(std::string_view gbk, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < gbk.size()) {
        // A lead byte at the very end of the text has no partner and counts as a single byte, so
        // the length never runs past the text.
        const bool doubleByte =
            text::IsGbkLeadByte(static_cast<unsigned char>(gbk[end])) && end + 1 < gbk.size();
        const std::size_t length = doubleByte ? 2 : 1;
        if (end + length > maxBytes) break;
        end += length;
    }
    return end;
}

// Needs a size of at least 1, since size - 1 would wrap at 0; both callers skip empty slots. The
// last byte is kept for the NUL: 8 bytes of double-byte text in a slot of 7 are cut to 6, and byte
// 6 is zeroed.
void FillSlot(unsigned char* slot, std::size_t size, std::string_view gbk) {
    const std::size_t length = CutLength(gbk, size - 1);
    std::memcpy(slot, gbk.data(), length);
    std::memset(slot + length, 0, size - length);
}

}  // namespace

// ASCII is its own GBK: it is copied without a conversion or a copy of the text.
void Writer::Text(const std::string& field, std::size_t at, std::size_t size) const {
    unsigned char* slot = bytes_.data() + Place(at, size);
    if (size == 0) return;
    if (IsAscii(field))
        FillSlot(slot, size, field);
    else
        FillSlot(slot, size, text::GbkFromUtf8(field));
}

void Writer::GbkText(const std::string& field, std::size_t at, std::size_t size) const {
    unsigned char* slot = bytes_.data() + Place(at, size);
    if (size != 0) FillSlot(slot, size, field);
}

// The view points into the record's own bytes, so it must not outlive them.
std::string_view Reader::Slot(std::size_t at, std::size_t size) const {
    const char* slot = reinterpret_cast<const char*>(bytes_.data() + Place(at, size));
    if (const void* nul = std::memchr(slot, '\0', size))
        return {slot, static_cast<std::size_t>(static_cast<const char*>(nul) - slot)};
    if (rule_ == TextRule::Terminated)
        throw RecordError(std::string(record_) + ": the text at byte " + std::to_string(at) +
                              " has no terminator",
                          at);
    const std::string_view whole(slot, size);
    // Gives only what FillSlot could write back: seven letters filling a slot of 7 read as six.
    if (rule_ == TextRule::Writable && size != 0)
        return whole.substr(0, CutLength(whole, size - 1));
    return whole;
}

void Reader::GbkText(std::string& field, std::size_t at, std::size_t size) const {
    field.assign(Slot(at, size));
}

void Reader::Text(std::string& field, std::size_t at, std::size_t size) const {
    const std::string_view gbk = Slot(at, size);
    if (IsAscii(gbk)) {
        field.assign(gbk);
        return;
    }
    auto utf8 = text::TryUtf8FromGbk(gbk);
    if (!utf8 && rule_ == TextRule::EmptyIfNotGbk) {
        field.clear();
        return;
    }
    // The field is assigned only after a successful conversion, so this throw leaves its old
    // value.
    if (!utf8)
        throw RecordError(
            std::string(record_) + ": the text at byte " + std::to_string(at) + " is not GBK", at);
    field = std::move(*utf8);
}

void LayoutCheck::Note(const void* field, std::size_t at, std::size_t size) {
    if (!fault_.empty()) return;
    const std::string where = "the field at " + std::to_string(at);
    // Subtracting only once at is known to lie within size_ keeps the unsigned difference from
    // wrapping. In 47 bytes, 3 bytes at 45 fail because 3 > 2.
    if (at > size_ || size > size_ - at) {
        fault_ = where + " ends beyond the record's " + std::to_string(size_) + " bytes";
        return;
    }
    for (const Extent& other : extents_) {
        // The address identifies the field. Testing it before the overlap reports a field walked
        // twice as a repeat even when both offsets are equal.
        if (other.field == field) {
            fault_ = where + " is the field already at " + std::to_string(other.at);
            return;
        }
        // The ranges are half-open: a slot covering 0 to 6 and one starting at 7 only touch, and
        // pass.
        if (at < other.at + other.size && other.at < at + size) {
            fault_ = where + " lies over the field at " + std::to_string(other.at);
            return;
        }
    }
    extents_.push_back({field, at, size});
}

}  // namespace fields
