// The fixed-size records of corvala.cfg that only the server and the programs of its folder read.
// Each is described once (common/fields), little-endian; texts are UTF-8 here and GBK in their
// slots (cut to the slot less one byte). A record whose text slot is not GBK decodes to
// no value, so the reader takes the defaults, as for a bad checksum or a wrong length.
// ClientSetting, which the client agent shares, and ServerSetting and the user types, which the
// administrative programs read, live in common/settings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "com/types.h"
#include "common_fields/RecordFields.h"
#include "common_settings/AdvDuty.h"
#include "common_settings/ClientSetting.h"
#include "common_settings/MachineTypeItem.h"
#include "common_settings/ServerSetting.h"
#include "common_settings/UrlForbidRecord.h"

struct MemberOpenDefaultRecord {
    static constexpr std::size_t kSize = 8;
    using Bytes = std::array<unsigned char, kSize>;

    std::int16_t TimerType = 3;  // 0
    std::int32_t Timer = 0;      // 4: minutes (0-1440)

    // The defaults follow the ordinary users' defaults of ServerSetting.
    static MemberOpenDefaultRecord From(const ServerSettingRecord& server) {
        return {server.NormalTimerType, server.NormalTimer};
    }
    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.TimerType, 0);
        walk.Int32(r.Timer, 4);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<MemberOpenDefaultRecord> Decode(const Bytes& bytes) {
        return fields::TryRead<MemberOpenDefaultRecord>(bytes);
    }
    friend bool operator==(const MemberOpenDefaultRecord&,
                           const MemberOpenDefaultRecord&) = default;
};

// Limits of a fixed-period consumption; only the time of day of the four dates counts.
struct FixedTmLimitRecord {
    static constexpr std::size_t kSize = 56;
    using Bytes = std::array<unsigned char, kSize>;
    static constexpr DATE kLastSecond = 0.99998842592593;  // 23:59:59

    CY LeastPayment{0};                  // 0
    CY GreatestPayment{500 * 10000};     // 8
    std::int32_t GreatestPeriod = 1440;  // 16: minutes (0-5000)
    DATE StartFrom = 0.0;                // 24
    DATE StartTo = kLastSecond;          // 32
    DATE EndFrom = 0.0;                  // 40
    DATE EndTo = kLastSecond;            // 48

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Amount(r.LeastPayment, 0);
        walk.Amount(r.GreatestPayment, 8);
        walk.Int32(r.GreatestPeriod, 16);
        walk.Date(r.StartFrom, 24);
        walk.Date(r.StartTo, 32);
        walk.Date(r.EndFrom, 40);
        walk.Date(r.EndTo, 48);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<FixedTmLimitRecord> Decode(const Bytes& bytes) {
        return fields::TryRead<FixedTmLimitRecord>(bytes);
    }
    friend bool operator==(const FixedTmLimitRecord& a, const FixedTmLimitRecord& b) {
        return a.Encode() == b.Encode();
    }
};

// Real-time backup.
struct BackInfoRecord {
    static constexpr std::size_t kSize = 264;
    using Bytes = std::array<unsigned char, kSize>;

    std::string BackupFolder;       // 0, char[256]
    std::int32_t BackupPeriod = 2;  // 256: minutes
    std::int32_t Enabled = 0;       // 260

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.BackupFolder, 0, 256);
        walk.Int32(r.BackupPeriod, 256);
        walk.Int32(r.Enabled, 260);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<BackInfoRecord> Decode(const Bytes& bytes) {
        return fields::TryRead<BackInfoRecord>(bytes);
    }
    friend bool operator==(const BackInfoRecord&, const BackInfoRecord&) = default;
};

using settings::UrlForbidRecord;
