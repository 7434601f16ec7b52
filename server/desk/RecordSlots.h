// Reading and writing the fixed records the card programs and the desk pass around: texts GBK
// in NUL-terminated slots (cut at a character boundary when written), single bytes, and the
// 8-byte DATE and money values in the machine's order. A record names every field once in a
// table (Fields(record, visitor)) that both visitors walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "com/types.h"
#include "text/gbk.h"

namespace record_slots {

struct Reader {
    const char* data;
    const char* record;  // named in the error of a text that is not GBK

    void Text(std::string& field, std::size_t at, std::size_t size) const {
        auto utf8 = text::TryUtf8FromGbk(text::ReadSlot(data + at, size));
        if (!utf8)
            throw std::invalid_argument(std::string(record) + ": the text at byte " +
                                        std::to_string(at) + " is not GBK");
        field = *utf8;
    }
    void Byte(std::uint8_t& field, std::size_t at) const {
        field = static_cast<std::uint8_t>(data[at]);
    }
    void Date(DATE& field, std::size_t at) const { std::memcpy(&field, data + at, sizeof field); }
    void Money(CY& field, std::size_t at) const {
        std::memcpy(&field.int64, data + at, sizeof field.int64);
    }
};

struct Writer {
    char* data;

    void Text(const std::string& field, std::size_t at, std::size_t size) const {
        text::WriteSlot(data + at, size, text::GbkFromUtf8(field));
    }
    void Byte(const std::uint8_t& field, std::size_t at) const {
        data[at] = static_cast<char>(field);
    }
    void Date(const DATE& field, std::size_t at) const {
        std::memcpy(data + at, &field, sizeof field);
    }
    void Money(const CY& field, std::size_t at) const {
        std::memcpy(data + at, &field.int64, sizeof field.int64);
    }
};

}  // namespace record_slots
