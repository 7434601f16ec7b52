// The duty passwords of corvala.cfg (ServerSetting, key AdvDuty): the hand-over's, the shift
// viewer's and the member manager's. Encoded as the other records of the file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "common_fields/RecordFields.h"

// Duty passwords; all zero when unreadable.
struct AdvDutyRecord {
    static constexpr std::size_t kSize = 44;
    using Bytes = std::array<unsigned char, kSize>;

    std::string HandOverPswd;   // 4, char[11]
    std::string ViewDutyPswd;   // 15, char[11]
    std::string MemberMgrPswd;  // 26, char[11]

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.HandOverPswd, 4, 11);
        walk.Text(r.ViewDutyPswd, 15, 11);
        walk.Text(r.MemberMgrPswd, 26, 11);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<AdvDutyRecord> Decode(const Bytes& bytes) {
        return fields::TryRead<AdvDutyRecord>(bytes);
    }
    friend bool operator==(const AdvDutyRecord&, const AdvDutyRecord&) = default;
};
