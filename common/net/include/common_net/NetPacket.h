// The one message of every socket exchange: 168 bytes, a command code and a 164-byte body.
//
// Rules every body keeps:
//  (1) A packet starts all zero; bytes no field covers stay zero, and readers rely on it.
//  (2) 16- and 32-bit integers are in network order, each converted on its own; CURRENCY and
//      DATE values and the few raw words a body names are copied in Intel order.
//  (3) Text is GBK in a fixed slot, cut at a character boundary to the slot less one byte so
//      the terminating zero always stays inside the slot.
// Offsets of the field accessors count from the start of the body; a field outside the body
// is a programming error and throws std::out_of_range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common_fields/RecordFields.h"

class NetPacket {
public:
    static constexpr std::size_t kSize = 168;
    static constexpr std::size_t kBodySize = 164;

    NetPacket();
    explicit NetPacket(std::uint32_t cmd);
    // Only a message of exactly kSize bytes is one; anything else gives no packet.
    static std::optional<NetPacket> FromBytes(const void* bytes, std::size_t length);

    std::uint32_t Cmd() const;
    void SetCmd(std::uint32_t cmd);

    const unsigned char* Bytes() const { return bytes_; }
    unsigned char* Bytes() { return bytes_; }
    const unsigned char* Body() const { return bytes_ + 4; }

    void SetNetInt16(std::size_t offset, std::int16_t value);
    std::int16_t NetInt16(std::size_t offset) const;
    void SetNetInt32(std::size_t offset, std::int32_t value);
    std::int32_t NetInt32(std::size_t offset) const;
    // A 32-bit word copied in Intel order (the raw words of commands 48, 65, 66 and 114).
    void SetIntelInt32(std::size_t offset, std::int32_t value);
    std::int32_t IntelInt32(std::size_t offset) const;
    // CURRENCY: the signed count of 1/10,000, copied in Intel order.
    void SetCurrency(std::size_t offset, std::int64_t units);
    std::int64_t Currency(std::size_t offset) const;
    // DATE: the OLE date's eight bytes, copied in Intel order.
    void SetDate(std::size_t offset, double date);
    double Date(std::size_t offset) const;

    // UTF-8 text stored as GBK; a character without a GBK code throws text::EncodingError.
    void SetText(std::size_t offset, std::size_t slot, std::string_view utf8);
    // The slot's text up to its zero (or the whole slot) as UTF-8; bytes that are no GBK text
    // throw text::EncodingError.
    std::string Text(std::size_t offset, std::size_t slot) const;
    void SetGbkText(std::size_t offset, std::size_t slot, std::string_view gbk);
    std::string GbkText(std::size_t offset, std::size_t slot) const;

    // A record copied as it is stored (its own fields already in their wire order).
    void SetBytes(std::size_t offset, const void* bytes, std::size_t length);
    void CopyBytes(std::size_t offset, void* bytes, std::size_t length) const;

    // A body described with common/fields (RequestBodies.h, CashierBodies.h), written whole in
    // network order (bytes no field covers are zero) and read back; Get throws
    // fields::RecordError for a text slot that is no GBK text.
    template <class Body>
    void Put(const Body& body) {
        fields::Write(body, std::span<unsigned char>(bytes_ + 4, kBodySize),
                      fields::ByteOrder::Network);
    }
    template <class Body>
    Body Get() const {
        Body body{};
        fields::Read(body, std::span<const unsigned char>(bytes_ + 4, kBodySize),
                     fields::ByteOrder::Network, fields::TextRule::SlotEnd, "packet body");
        return body;
    }

    bool operator==(const NetPacket& other) const;

private:
    unsigned char* Field(std::size_t offset, std::size_t size);
    const unsigned char* Field(std::size_t offset, std::size_t size) const;

    unsigned char bytes_[kSize];
};

// The packet of the code with the body: a request to send, or the reply to one.
template <class Body>
NetPacket PacketOf(std::uint32_t cmd, const Body& body) {
    NetPacket packet(cmd);
    packet.Put(body);
    return packet;
}
