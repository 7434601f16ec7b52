// The records of corvala.cfg that the server and the administrative programs of its folder both
// read: the server's own settings (its passwords among them) and the user types. Encoded field by
// field at their byte offsets, little-endian, texts GBK in their slots; a text slot that is not
// GBK decodes to no value, so the reader takes the defaults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "com/types.h"
#include "common_fields/RecordFields.h"

// A COleCurrency as it sits in a record: the 8-byte amount, then its 4-byte status (0 valid).
struct RecordCurrency {
    CY Amount{0};
    std::int32_t Status = 0;
    friend bool operator==(const RecordCurrency& a, const RecordCurrency& b) {
        return a.Amount.int64 == b.Amount.int64 && a.Status == b.Status;
    }
};

struct ServerSettingRecord {
    static constexpr std::size_t kSize = 184;
    using Bytes = std::array<unsigned char, kSize>;

    std::int16_t MaxUseModeChanges = 10;          // 0 (0-20)
    std::int32_t AllowChangeUseMode = 1;          // 4
    std::int16_t MemberUseMode = 2;               // 8: default use mode of members
    std::string PubTitle;                         // 10, char[34]
    RecordCurrency NormalAdvPayment;              // 44: default advance cash of ordinary users
    RecordCurrency MemberAdvPayment;              // 56: default advance cash of members
    std::int16_t NormalTimerType = 3;             // 68
    std::int32_t NormalTimer = 0;                 // 72: minutes (0-1440)
    std::array<unsigned char, 31> Reserved76{};   // 76: carried back unchanged
    std::string AdminPswd;                        // 107, char[11]
    std::string OwnerPswd;                        // 118, char[11]
    std::string AttendantPswd;                    // 129, char[11]
    std::int32_t RsvMemberSelfLogon = 1;          // 140
    std::int32_t LimitTmMemberSelfLogon = 1;      // 144
    std::int32_t RsvMemberSelfCheckOut = 1;       // 148
    std::int32_t LimitTmMemberSelfCheckOut = 1;   // 152
    std::int32_t MemberAutoCheckOut = 1;          // 156
    std::array<unsigned char, 20> Reserved160{};  // 160: carried back unchanged
    std::int32_t MultiCashier = 0;                // 180

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Int16(r.MaxUseModeChanges, 0);
        walk.Int32(r.AllowChangeUseMode, 4);
        walk.Int16(r.MemberUseMode, 8);
        walk.Text(r.PubTitle, 10, 34);
        walk.Amount(r.NormalAdvPayment.Amount, 44);
        walk.Int32(r.NormalAdvPayment.Status, 52);
        walk.Amount(r.MemberAdvPayment.Amount, 56);
        walk.Int32(r.MemberAdvPayment.Status, 64);
        walk.Int16(r.NormalTimerType, 68);
        walk.Int32(r.NormalTimer, 72);
        walk.Raw(r.Reserved76, 76);
        walk.Text(r.AdminPswd, 107, 11);
        walk.Text(r.OwnerPswd, 118, 11);
        walk.Text(r.AttendantPswd, 129, 11);
        walk.Int32(r.RsvMemberSelfLogon, 140);
        walk.Int32(r.LimitTmMemberSelfLogon, 144);
        walk.Int32(r.RsvMemberSelfCheckOut, 148);
        walk.Int32(r.LimitTmMemberSelfCheckOut, 152);
        walk.Int32(r.MemberAutoCheckOut, 156);
        walk.Raw(r.Reserved160, 160);
        walk.Int32(r.MultiCashier, 180);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<ServerSettingRecord> Decode(const Bytes& bytes) {
        return fields::TryRead<ServerSettingRecord>(bytes);
    }
    friend bool operator==(const ServerSettingRecord&, const ServerSettingRecord&) = default;
};

// One item of [UserType], key UserType%d.
struct UserTypeItem {
    static constexpr std::size_t kSize = 21;
    using Bytes = std::array<unsigned char, kSize>;

    std::string Name;  // 0, char[17]

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 17);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<UserTypeItem> Decode(const Bytes& bytes) {
        return fields::TryRead<UserTypeItem>(bytes);
    }
};
