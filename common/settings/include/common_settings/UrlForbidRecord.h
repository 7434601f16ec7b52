// The URL recording and limits the server keeps in corvala.cfg [ClientSetting] UrlForbid (Intel
// order) and sends to the client PCs as the reply to their request for them (the two 32-bit
// fields in network order there).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common_fields/RecordFields.h"

namespace settings {

struct UrlForbidRecord {
    static constexpr std::size_t kSize = 152;
    using Bytes = std::array<unsigned char, kSize>;

    std::int32_t RecordUrl = 0;  // 0
    std::string RecordText;      // 4, char[32]
    std::int32_t LimitUrl = 0;   // 36

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int32(r.RecordUrl, 0);
        walk.Text(r.RecordText, 4, 32);
        walk.Int32(r.LimitUrl, 36);
    }

    Bytes Encode(fields::ByteOrder order = fields::ByteOrder::Intel) const {
        return fields::Encode(*this, order);
    }
    // No value when the text slot does not hold GBK text.
    static std::optional<UrlForbidRecord> Decode(
        const Bytes& bytes, fields::ByteOrder order = fields::ByteOrder::Intel) {
        return fields::TryRead<UrlForbidRecord>(bytes, order);
    }
    friend bool operator==(const UrlForbidRecord&, const UrlForbidRecord&) = default;
};

}  // namespace settings
