#include "common_net/NetPacket.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "text/gbk.h"

namespace {

void PutBigEndian(unsigned char* at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
    }
}

std::uint64_t GetBigEndian(const unsigned char* at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | at[i];
    }
    return value;
}

void PutLittleEndian(unsigned char* at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint64_t GetLittleEndian(const unsigned char* at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i > 0; --i) {
        value = (value << 8) | at[i - 1];
    }
    return value;
}

}  // namespace

NetPacket::NetPacket() { std::memset(bytes_, 0, sizeof bytes_); }

NetPacket::NetPacket(std::uint32_t cmd) : NetPacket() { SetCmd(cmd); }

std::optional<NetPacket> NetPacket::FromBytes(const void* bytes, std::size_t length) {
    if (bytes == nullptr || length != kSize) {
        return std::nullopt;
    }
    NetPacket packet;
    std::memcpy(packet.bytes_, bytes, kSize);
    return packet;
}

std::uint32_t NetPacket::Cmd() const { return static_cast<std::uint32_t>(GetBigEndian(bytes_, 4)); }

void NetPacket::SetCmd(std::uint32_t cmd) { PutBigEndian(bytes_, cmd, 4); }

void NetPacket::SetNetInt16(std::size_t offset, std::int16_t value) {
    PutBigEndian(Field(offset, 2), static_cast<std::uint16_t>(value), 2);
}

std::int16_t NetPacket::NetInt16(std::size_t offset) const {
    return static_cast<std::int16_t>(GetBigEndian(Field(offset, 2), 2));
}

void NetPacket::SetNetInt32(std::size_t offset, std::int32_t value) {
    PutBigEndian(Field(offset, 4), static_cast<std::uint32_t>(value), 4);
}

std::int32_t NetPacket::NetInt32(std::size_t offset) const {
    return static_cast<std::int32_t>(GetBigEndian(Field(offset, 4), 4));
}

void NetPacket::SetIntelInt32(std::size_t offset, std::int32_t value) {
    PutLittleEndian(Field(offset, 4), static_cast<std::uint32_t>(value), 4);
}

std::int32_t NetPacket::IntelInt32(std::size_t offset) const {
    return static_cast<std::int32_t>(GetLittleEndian(Field(offset, 4), 4));
}

void NetPacket::SetCurrency(std::size_t offset, std::int64_t units) {
    PutLittleEndian(Field(offset, 8), static_cast<std::uint64_t>(units), 8);
}

std::int64_t NetPacket::Currency(std::size_t offset) const {
    return static_cast<std::int64_t>(GetLittleEndian(Field(offset, 8), 8));
}

void NetPacket::SetDate(std::size_t offset, double date) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &date, sizeof bits);
    PutLittleEndian(Field(offset, 8), bits, 8);
}

double NetPacket::Date(std::size_t offset) const {
    std::uint64_t bits = GetLittleEndian(Field(offset, 8), 8);
    double date = 0;
    std::memcpy(&date, &bits, sizeof date);
    return date;
}

void NetPacket::SetText(std::size_t offset, std::size_t slot, std::string_view utf8) {
    SetGbkText(offset, slot, text::GbkFromUtf8(utf8));
}

std::string NetPacket::Text(std::size_t offset, std::size_t slot) const {
    return text::Utf8FromGbk(GbkText(offset, slot));
}

void NetPacket::SetGbkText(std::size_t offset, std::size_t slot, std::string_view gbk) {
    if (slot == 0) {
        throw std::out_of_range("NetPacket: empty text slot");
    }
    text::WriteSlot(reinterpret_cast<char*>(Field(offset, slot)), slot, gbk);
}

std::string NetPacket::GbkText(std::size_t offset, std::size_t slot) const {
    return text::ReadSlot(reinterpret_cast<const char*>(Field(offset, slot)), slot);
}

void NetPacket::SetBytes(std::size_t offset, const void* bytes, std::size_t length) {
    std::memcpy(Field(offset, length), bytes, length);
}

void NetPacket::CopyBytes(std::size_t offset, void* bytes, std::size_t length) const {
    std::memcpy(bytes, Field(offset, length), length);
}

bool NetPacket::operator==(const NetPacket& other) const {
    return std::memcmp(bytes_, other.bytes_, kSize) == 0;
}

unsigned char* NetPacket::Field(std::size_t offset, std::size_t size) {
    return const_cast<unsigned char*>(std::as_const(*this).Field(offset, size));
}

const unsigned char* NetPacket::Field(std::size_t offset, std::size_t size) const {
    if (offset > kBodySize || size > kBodySize - offset) {
        throw std::out_of_range("NetPacket: field at " + std::to_string(offset) + " of " +
                                std::to_string(size) + " bytes lies outside the body");
    }
    return bytes_ + 4 + offset;
}
