// The fixed-layout records of the files, packets and card messages, each described once.
//
// A record names every field with its offset in one static member template
//
//     template <class Self, class Walk> static void Fields(Self& r, Walk& walk) {
//         walk.Text(r.Name, 0, 17);
//         walk.Int16(r.Code, 18);
//     }
//
// which the Reader, the Writer and the LayoutCheck walk; a field read at one offset and written
// at another cannot be written down.
//
// (1) Bytes no field covers are zero in a written record, and a record is always written whole.
// (2) 16- and 32-bit numbers follow the walk's byte order (Intel in files, network order in most
//     packets); an IntelInt32 stays in Intel order whatever the walk's order (the raw words some
//     bodies carry). DATE and money values are always the eight bytes in Intel order.
// (3) Texts are UTF-8 in the record and GBK in their slot, NUL-terminated and NUL-padded, cut at
//     a character boundary to the slot less one byte when written. Read, a slot without its NUL
//     ends at the slot's end (TextRule::SlotEnd), at what a writer could have put there
//     (TextRule::Writable) or refuses the record (TextRule::Terminated). A GbkText is the same
//     slot for a record that keeps its texts as GBK: its bytes are copied, never converted.
// (4) A slot that is no GBK text, or lacks a terminator it must have, throws RecordError (an
//     EncodingError, naming the record and the byte); a field beyond the record is a programming
//     error and throws std::out_of_range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "com/money.h"
#include "com/types.h"
#include "text/encoding_error.h"

namespace fields {

enum class ByteOrder { Intel, Network };
// SlotEnd, Writable and Terminated as rule (3) says; EmptyIfNotGbk reads like SlotEnd but gives
// a slot that is no GBK text as empty instead of refusing the record (records that must never
// be lost for one odd character).
enum class TextRule { SlotEnd, Writable, Terminated, EmptyIfNotGbk };

class RecordError : public text::EncodingError {
public:
    using text::EncodingError::EncodingError;
};

namespace detail {

[[noreturn]] void Beyond(std::size_t at, std::size_t size, std::size_t total);

inline void Check(std::size_t at, std::size_t size, std::size_t total) {
    if (at > total || size > total - at) Beyond(at, size, total);
}

template <class Unsigned>
inline void Put(unsigned char* to, Unsigned value, bool big) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        const std::size_t shift = 8 * (big ? sizeof(Unsigned) - 1 - i : i);
        to[i] = static_cast<unsigned char>(value >> shift);
    }
}

template <class Unsigned>
inline Unsigned Get(const unsigned char* from, bool big) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        const std::size_t shift = 8 * (big ? sizeof(Unsigned) - 1 - i : i);
        value = static_cast<Unsigned>(value | (Unsigned(from[i]) << shift));
    }
    return value;
}

}  // namespace detail

class Writer {
public:
    explicit Writer(std::span<unsigned char> bytes, ByteOrder order = ByteOrder::Intel)
        : bytes_(bytes), big_(order == ByteOrder::Network) {}

    // Throws text::EncodingError when the text has no GBK form.
    void Text(const std::string& field, std::size_t at, std::size_t size) const;
    void GbkText(const std::string& field, std::size_t at, std::size_t size) const;
    void Byte(const std::uint8_t& field, std::size_t at) const { bytes_[Place(at, 1)] = field; }
    void Int16(const std::int16_t& field, std::size_t at) const {
        detail::Put(bytes_.data() + Place(at, 2), static_cast<std::uint16_t>(field), big_);
    }
    void Int32(const std::int32_t& field, std::size_t at) const {
        detail::Put(bytes_.data() + Place(at, 4), static_cast<std::uint32_t>(field), big_);
    }
    void IntelInt32(const std::int32_t& field, std::size_t at) const {
        detail::Put(bytes_.data() + Place(at, 4), static_cast<std::uint32_t>(field), false);
    }
    void Date(const double& field, std::size_t at) const {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &field, sizeof bits);
        detail::Put(bytes_.data() + Place(at, 8), bits, false);
    }
    void Amount(const Money& field, std::size_t at) const { Units(field.Units(), at); }
    void Amount(const CY& field, std::size_t at) const { Units(field.int64, at); }
    template <std::size_t N>
    void Raw(const std::array<unsigned char, N>& field, std::size_t at) const {
        std::memcpy(bytes_.data() + Place(at, N), field.data(), N);
    }
    template <std::size_t N>
    void Raw(const unsigned char (&field)[N], std::size_t at) const {
        std::memcpy(bytes_.data() + Place(at, N), field, N);
    }

private:
    std::size_t Place(std::size_t at, std::size_t size) const {
        detail::Check(at, size, bytes_.size());
        return at;
    }
    void Units(std::int64_t units, std::size_t at) const {
        detail::Put(bytes_.data() + Place(at, 8), static_cast<std::uint64_t>(units), false);
    }

    std::span<unsigned char> bytes_;
    bool big_;
};

class Reader {
public:
    explicit Reader(std::span<const unsigned char> bytes, ByteOrder order = ByteOrder::Intel,
                    TextRule rule = TextRule::SlotEnd, const char* record = "record")
        : bytes_(bytes), big_(order == ByteOrder::Network), rule_(rule), record_(record) {}

    void Text(std::string& field, std::size_t at, std::size_t size) const;
    void GbkText(std::string& field, std::size_t at, std::size_t size) const;
    void Byte(std::uint8_t& field, std::size_t at) const { field = bytes_[Place(at, 1)]; }
    void Int16(std::int16_t& field, std::size_t at) const {
        field = static_cast<std::int16_t>(
            detail::Get<std::uint16_t>(bytes_.data() + Place(at, 2), big_));
    }
    void Int32(std::int32_t& field, std::size_t at) const {
        field = static_cast<std::int32_t>(
            detail::Get<std::uint32_t>(bytes_.data() + Place(at, 4), big_));
    }
    void IntelInt32(std::int32_t& field, std::size_t at) const {
        field = static_cast<std::int32_t>(
            detail::Get<std::uint32_t>(bytes_.data() + Place(at, 4), false));
    }
    void Date(double& field, std::size_t at) const {
        const auto bits = detail::Get<std::uint64_t>(bytes_.data() + Place(at, 8), false);
        std::memcpy(&field, &bits, sizeof field);
    }
    void Amount(Money& field, std::size_t at) const { field = Money::FromUnits(Units(at)); }
    void Amount(CY& field, std::size_t at) const { field.int64 = Units(at); }
    template <std::size_t N>
    void Raw(std::array<unsigned char, N>& field, std::size_t at) const {
        std::memcpy(field.data(), bytes_.data() + Place(at, N), N);
    }
    template <std::size_t N>
    void Raw(unsigned char (&field)[N], std::size_t at) const {
        std::memcpy(field, bytes_.data() + Place(at, N), N);
    }

private:
    std::size_t Place(std::size_t at, std::size_t size) const {
        detail::Check(at, size, bytes_.size());
        return at;
    }
    // The slot's GBK bytes as rule (3) ends them.
    std::string_view Slot(std::size_t at, std::size_t size) const;
    std::int64_t Units(std::size_t at) const {
        return static_cast<std::int64_t>(
            detail::Get<std::uint64_t>(bytes_.data() + Place(at, 8), false));
    }

    std::span<const unsigned char> bytes_;
    bool big_;
    TextRule rule_;
    const char* record_;
};

// Walks a description and says what is wrong with it: a field beyond the record, two fields
// over the same bytes, or one field named twice.
class LayoutCheck {
public:
    explicit LayoutCheck(std::size_t size) : size_(size) {}

    void Text(const std::string& field, std::size_t at, std::size_t size) {
        Note(&field, at, size);
    }
    void GbkText(const std::string& field, std::size_t at, std::size_t size) {
        Note(&field, at, size);
    }
    void Byte(const std::uint8_t& field, std::size_t at) { Note(&field, at, 1); }
    void Int16(const std::int16_t& field, std::size_t at) { Note(&field, at, 2); }
    void Int32(const std::int32_t& field, std::size_t at) { Note(&field, at, 4); }
    void IntelInt32(const std::int32_t& field, std::size_t at) { Note(&field, at, 4); }
    void Date(const double& field, std::size_t at) { Note(&field, at, 8); }
    void Amount(const Money& field, std::size_t at) { Note(&field, at, 8); }
    void Amount(const CY& field, std::size_t at) { Note(&field, at, 8); }
    template <std::size_t N>
    void Raw(const std::array<unsigned char, N>& field, std::size_t at) {
        Note(&field, at, N);
    }
    template <std::size_t N>
    void Raw(const unsigned char (&field)[N], std::size_t at) {
        Note(&field, at, N);
    }

    // The first fault found, empty when there is none.
    const std::string& Fault() const { return fault_; }

private:
    struct Extent {
        const void* field;
        std::size_t at, size;
    };
    void Note(const void* field, std::size_t at, std::size_t size);

    std::size_t size_;
    std::vector<Extent> extents_;
    std::string fault_;
};

// The record's fields written into bytes (all of them zeroed first, rule (1)).
template <class Record>
void Write(const Record& record, std::span<unsigned char> bytes,
           ByteOrder order = ByteOrder::Intel) {
    std::memset(bytes.data(), 0, bytes.size());
    const Writer writer(bytes, order);
    Record::Fields(record, writer);
}

template <class Record>
void Read(Record& record, std::span<const unsigned char> bytes, ByteOrder order = ByteOrder::Intel,
          TextRule rule = TextRule::SlotEnd, const char* name = "record") {
    const Reader reader(bytes, order, rule, name);
    Record::Fields(record, reader);
}

// No value, instead of RecordError, for a record with a slot that is no GBK text.
template <class Record>
std::optional<Record> TryRead(std::span<const unsigned char> bytes,
                              ByteOrder order = ByteOrder::Intel,
                              TextRule rule = TextRule::SlotEnd) {
    Record record;
    try {
        Read(record, bytes, order, rule);
    } catch (const RecordError&) {
        return std::nullopt;
    }
    return record;
}

// A record of Record::kSize bytes written whole.
template <class Record>
std::array<unsigned char, Record::kSize> Encode(const Record& record,
                                                ByteOrder order = ByteOrder::Intel) {
    std::array<unsigned char, Record::kSize> bytes;
    Write(record, bytes, order);
    return bytes;
}

// The fault of Record's description in a record of the given size; empty when it has none.
template <class Record>
std::string LayoutFault(std::size_t size) {
    const Record record{};
    LayoutCheck check(size);
    Record::Fields(record, check);
    return check.Fault();
}

}  // namespace fields
