// The protocol between the agent and the privileged helper, version 1, over a Unix-domain
// stream socket.
//
// (1) A frame is a 12-byte little-endian head (length of the rest u32, version u16, verb u16,
//     sequence u32) and a body of at most 64 KiB. Body fields are little-endian; a text is a
//     u16 byte count and UTF-8; a list is a u16 count and its items.
// (2) An answer repeats version and sequence, sets bit 15 of the verb and starts its body with
//     an i32 status: 0 or an errno value.
// (3) The helper answers an unknown version "unsupported" (EPROTONOSUPPORT) and closes; an
//     unknown verb "unsupported" (EOPNOTSUPP) and keeps the connection; a frame whose length
//     is over the limit, or whose body does not read as its verb says, closes it.
// (4) One request at a time per connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/ip_helper.h"

namespace pcsystem::helper {

inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeadSize = 12;
inline constexpr std::size_t kMaxBody = 64 * 1024;
inline constexpr std::uint16_t kAnswerBit = 0x8000;

enum class Verb : std::uint16_t {
    NoOp = 0,
    ReadRoutes = 1,   // -> list of route rows
    DeleteRoute = 2,  // route row
    AddRoute = 3,     // route row
    SetClock = 4,     // u32 low, u32 high half of the calendar second
    PowerOff = 5,     // answered before it is carried out
    Reboot = 6,
    TerminateProcess = 7,  // u32 process id: the customer's, with its process group
    Launch = 8,            // list of texts (arguments), text (folder) -> u32 process id
    EmptyFolder = 9,       // u16 kind -> u32 removed, u32 failed
    DiskGuard = 10,
    BrowserPolicy = 11,
    AutoStart = 12,
};

struct Head {
    std::uint32_t length = 0;  // bytes after the head
    std::uint16_t version = kVersion;
    std::uint16_t verb = 0;
    std::uint32_t sequence = 0;
};

struct Frame {
    Head head;
    std::vector<std::uint8_t> body;
};

std::vector<std::uint8_t> EncodeFrame(std::uint16_t verb, std::uint32_t sequence,
                                      const std::vector<std::uint8_t>& body,
                                      std::uint16_t version = kVersion);
Head DecodeHead(const std::uint8_t* bytes);  // kHeadSize bytes

// Cuts frames out of a byte stream. Once Oversized it stays so: the connection must close.
class FrameDecoder {
public:
    enum class State { NeedMore, Ready, Oversized };

    void Feed(const std::uint8_t* bytes, std::size_t size);
    State Next(Frame& frame);
    // Bytes held of a frame not yet complete: a stream that ends here was truncated.
    std::size_t Pending() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool oversized_ = false;
};

class BodyWriter {
public:
    BodyWriter& U16(std::uint16_t value);
    BodyWriter& U32(std::uint32_t value);
    BodyWriter& I32(std::int32_t value);
    BodyWriter& Text(std::string_view text);  // at most 65,535 bytes
    BodyWriter& Texts(const std::vector<std::string>& texts);
    BodyWriter& Route(const MIB_IPFORWARDROW& row);
    BodyWriter& Routes(const std::vector<MIB_IPFORWARDROW>& rows);
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Every read fails, and keeps failing, once the body is too short for it.
class BodyReader {
public:
    BodyReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    explicit BodyReader(const std::vector<std::uint8_t>& body)
        : BodyReader(body.data(), body.size()) {}

    bool U16(std::uint16_t& value);
    bool U32(std::uint32_t& value);
    bool I32(std::int32_t& value);
    bool Text(std::string& text);
    bool Texts(std::vector<std::string>& texts);
    bool Route(MIB_IPFORWARDROW& row);
    bool Routes(std::vector<MIB_IPFORWARDROW>& rows);
    bool AtEnd() const { return ok_ && offset_ == size_; }
    bool Ok() const { return ok_; }

private:
    bool Take(void* out, std::size_t size);

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace pcsystem::helper
