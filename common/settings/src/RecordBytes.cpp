#include "common_settings/RecordBytes.h"

#include <cstring>
#include <stdexcept>

#include "text/gbk.h"

namespace settings {
namespace {

void Check(std::size_t offset, std::size_t size, std::size_t total) {
    if (offset > total || size > total - offset)
        throw std::out_of_range("record field beyond the record");
}

void PutLittle(unsigned char* at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutBig(unsigned char* at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        at[size - 1 - i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLittle(const unsigned char* at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t(at[i]) << (8 * i);
    return value;
}

std::uint64_t GetBig(const unsigned char* at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | at[i];
    return value;
}

}  // namespace

void RecordWriter::Int16(std::size_t offset, std::int16_t value) {
    Check(offset, 2, bytes_.size());
    if (order_ == ByteOrder::Network)
        PutBig(bytes_.data() + offset, static_cast<std::uint16_t>(value), 2);
    else
        PutLittle(bytes_.data() + offset, static_cast<std::uint16_t>(value), 2);
}

void RecordWriter::Int32(std::size_t offset, std::int32_t value) {
    Check(offset, 4, bytes_.size());
    if (order_ == ByteOrder::Network)
        PutBig(bytes_.data() + offset, static_cast<std::uint32_t>(value), 4);
    else
        PutLittle(bytes_.data() + offset, static_cast<std::uint32_t>(value), 4);
}

void RecordWriter::Int64(std::size_t offset, std::int64_t value) {
    Check(offset, 8, bytes_.size());
    PutLittle(bytes_.data() + offset, static_cast<std::uint64_t>(value), 8);
}

void RecordWriter::Double(std::size_t offset, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Int64(offset, static_cast<std::int64_t>(bits));
}

void RecordWriter::Text(std::size_t offset, std::size_t size, std::string_view utf8) {
    Check(offset, size, bytes_.size());
    text::WriteSlot(reinterpret_cast<char*>(bytes_.data() + offset), size, text::GbkFromUtf8(utf8));
}

void RecordWriter::Bytes(std::size_t offset, std::span<const unsigned char> raw) {
    Check(offset, raw.size(), bytes_.size());
    if (!raw.empty()) std::memcpy(bytes_.data() + offset, raw.data(), raw.size());
}

std::int16_t RecordReader::Int16(std::size_t offset) const {
    Check(offset, 2, bytes_.size());
    const auto v = order_ == ByteOrder::Network ? GetBig(bytes_.data() + offset, 2)
                                                : GetLittle(bytes_.data() + offset, 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

std::int32_t RecordReader::Int32(std::size_t offset) const {
    Check(offset, 4, bytes_.size());
    const auto v = order_ == ByteOrder::Network ? GetBig(bytes_.data() + offset, 4)
                                                : GetLittle(bytes_.data() + offset, 4);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int64_t RecordReader::Int64(std::size_t offset) const {
    Check(offset, 8, bytes_.size());
    return static_cast<std::int64_t>(GetLittle(bytes_.data() + offset, 8));
}

double RecordReader::Double(std::size_t offset) const {
    const auto bits = static_cast<std::uint64_t>(Int64(offset));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<std::string> RecordReader::Text(std::size_t offset, std::size_t size) const {
    Check(offset, size, bytes_.size());
    return text::TryUtf8FromGbk(
        text::ReadSlot(reinterpret_cast<const char*>(bytes_.data() + offset), size));
}

std::span<const unsigned char> RecordReader::Bytes(std::size_t offset, std::size_t size) const {
    Check(offset, size, bytes_.size());
    return bytes_.subspan(offset, size);
}

}  // namespace settings
