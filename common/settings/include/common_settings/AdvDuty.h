// The duty passwords of corvala.cfg (ServerSetting, key AdvDuty): the hand-over's, the shift
// viewer's and the member manager's. Encoded as the other records of the file.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

// Duty passwords; all zero when unreadable.
struct AdvDutyRecord {
    static constexpr std::size_t kSize = 44;
    using Bytes = std::array<unsigned char, kSize>;

    std::string HandOverPswd;   // 4, char[11]
    std::string ViewDutyPswd;   // 15, char[11]
    std::string MemberMgrPswd;  // 26, char[11]

    Bytes Encode() const;
    static std::optional<AdvDutyRecord> Decode(const Bytes& bytes);
    friend bool operator==(const AdvDutyRecord&, const AdvDutyRecord&) = default;
};
