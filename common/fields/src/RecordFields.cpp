#include "common_fields/RecordFields.h"

#include <algorithm>

#include "text/gbk.h"

namespace fields {

namespace detail {

void Beyond(std::size_t at, std::size_t size, std::size_t total) {
    throw std::out_of_range("field at " + std::to_string(at) + " of " + std::to_string(size) +
                            " bytes lies beyond a record of " + std::to_string(total));
}

}  // namespace detail

void Writer::Text(const std::string& field, std::size_t at, std::size_t size) const {
    text::WriteSlot(reinterpret_cast<char*>(bytes_.data() + Place(at, size)), size,
                    text::GbkFromUtf8(field));
}

void Reader::Text(std::string& field, std::size_t at, std::size_t size) const {
    const char* slot = reinterpret_cast<const char*>(bytes_.data() + Place(at, size));
    if (rule_ == TextRule::Terminated && std::memchr(slot, '\0', size) == nullptr)
        throw RecordError(std::string(record_) + ": the text at byte " + std::to_string(at) +
                              " has no terminator",
                          at);
    auto utf8 = text::TryUtf8FromGbk(text::ReadSlot(slot, size));
    if (!utf8 && rule_ == TextRule::EmptyIfNotGbk) {
        field.clear();
        return;
    }
    if (!utf8)
        throw RecordError(
            std::string(record_) + ": the text at byte " + std::to_string(at) + " is not GBK", at);
    field = std::move(*utf8);
}

void LayoutCheck::Note(const void* field, std::size_t at, std::size_t size) {
    if (!fault_.empty()) return;
    const std::string where = "the field at " + std::to_string(at);
    if (at > size_ || size > size_ - at) {
        fault_ = where + " ends beyond the record's " + std::to_string(size_) + " bytes";
        return;
    }
    for (const Extent& other : extents_) {
        if (other.field == field) {
            fault_ = where + " is the field already at " + std::to_string(other.at);
            return;
        }
        if (at < other.at + other.size && other.at < at + size) {
            fault_ = where + " lies over the field at " + std::to_string(other.at);
            return;
        }
    }
    extents_.push_back({field, at, size});
}

}  // namespace fields
