// Fields of the fixed-size records of the settings files and packets, read and written one by
// one at their byte offsets (never by copying a C++ struct, whose padding and alignment differ).
//
// (1) Numbers are little-endian in files; a record that travels in a packet converts its 16- and
//     32-bit numbers to network order, as the packet's owner says (ByteOrder).
// (2) Text slots hold GBK, NUL-terminated and NUL-padded; a text is cut to the slot less one byte
//     at a character boundary. Inside the programs the text is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace settings {

enum class ByteOrder { Intel, Network };

class RecordWriter {
public:
    RecordWriter(std::span<unsigned char> bytes, ByteOrder order = ByteOrder::Intel)
        : bytes_(bytes), order_(order) {}

    void Int16(std::size_t offset, std::int16_t value);
    void Int32(std::size_t offset, std::int32_t value);
    // 64-bit values (CURRENCY) and doubles (DATE) always stay in Intel order.
    void Int64(std::size_t offset, std::int64_t value);
    void Double(std::size_t offset, double value);
    // Throws text::EncodingError when the text has no GBK form.
    void Text(std::size_t offset, std::size_t size, std::string_view utf8);
    void Bytes(std::size_t offset, std::span<const unsigned char> raw);

private:
    std::span<unsigned char> bytes_;
    ByteOrder order_;
};

class RecordReader {
public:
    RecordReader(std::span<const unsigned char> bytes, ByteOrder order = ByteOrder::Intel)
        : bytes_(bytes), order_(order) {}

    std::int16_t Int16(std::size_t offset) const;
    std::int32_t Int32(std::size_t offset) const;
    std::int64_t Int64(std::size_t offset) const;
    double Double(std::size_t offset) const;
    // No value when the slot does not hold GBK text.
    std::optional<std::string> Text(std::size_t offset, std::size_t size) const;
    std::span<const unsigned char> Bytes(std::size_t offset, std::size_t size) const;

private:
    std::span<const unsigned char> bytes_;
    ByteOrder order_;
};

}  // namespace settings
