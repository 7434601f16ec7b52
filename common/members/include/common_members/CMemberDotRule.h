// The member-points rule of corvala.cfg [MemberDot]: how much money earns one point, when points
// are earned (mode 1 at a top-up, 2 after a settled consumption), whether a top-up starts the
// count afresh, and the member levels with their discount and free points.
//
// (1) Levels keep the order in which they were read or added; the first match wins.
// (2) The points themselves live in the Member database; AddDot and SubDot read and write them
//     there, and AddDot also updates a logged-on member when asked.
// (3) CalcDot divides in double on purpose, as the member program and the settings page do, so
//     0.30 at 0.10 a point earns 2 points.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "SappetaPtr.h"
#include "com/types.h"
#include "common_fields/RecordFields.h"

// One member level, 80 bytes in the file.
struct MemberDotRate {
    static constexpr std::size_t kSize = 80;
    using Bytes = std::array<unsigned char, kSize>;

    std::string Name;        // 0, char[31]
    std::string MemberType;  // 31, char[33]
    std::int32_t FirstDot = 0;
    std::int32_t LastDot = 0;     // inclusive
    std::int16_t Discount = 100;  // percent of the charge that is kept
    std::array<unsigned char, 2> Reserved{};
    std::int32_t FreeDot = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Text(r.Name, 0, 31);
        walk.Text(r.MemberType, 31, 33);
        walk.Int32(r.FirstDot, 64);
        walk.Int32(r.LastDot, 68);
        walk.Int16(r.Discount, 72);
        walk.Raw(r.Reserved, 74);
        walk.Int32(r.FreeDot, 76);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<MemberDotRate> Decode(const Bytes& bytes) {
        return fields::TryRead<MemberDotRate>(bytes);
    }
    bool operator==(const MemberDotRate&) const = default;
};

// The general values, 24 bytes in the file.
struct MemberDotGeneral {
    static constexpr std::size_t kSize = 24;
    using Bytes = std::array<unsigned char, kSize>;

    CY AmountPerDot{0};
    std::int16_t Mode = 2;
    std::int32_t RecomputeFlag = 0;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        walk.Amount(r.AmountPerDot, 0);
        walk.Int16(r.Mode, 8);
        walk.Int32(r.RecomputeFlag, 12);
    }

    Bytes Encode() const { return fields::Encode(*this); }
    static std::optional<MemberDotGeneral> Decode(const Bytes& bytes) {
        return fields::TryRead<MemberDotGeneral>(bytes);
    }
};

class CMemberDotRule {
public:
    static constexpr std::int16_t kModeAtTopUp = 1;
    static constexpr std::int16_t kModeAfterConsumption = 2;

    // The settings file of the running program's folder unless another is given.
    explicit CMemberDotRule(std::string cfgPath = {});

    // The Member database and the net pub whose user table AddDot updates; given once the
    // server context has loaded. Without them AddDot and SubDot write nothing.
    void Attach(_Connection* memberConnection, Ibus_NetPubCPtr netPub);

    void Load();
    void Save() const;

    void AddRate(const MemberDotRate& rate) { rates_.push_back(rate); }
    void RemoveRate(const std::string& name);
    const MemberDotRate* GetRate(const std::string& name) const;
    const MemberDotRate* FindRate(const std::string& memberType, std::int32_t points) const;
    const std::vector<MemberDotRate>& Rates() const { return rates_; }

    std::int32_t CalcDot(CY amount) const;
    // 1 when points were written, 0 when the points system is off.
    std::int16_t AddDot(const std::string& memberID, CY amount, std::int32_t updateLoggedOnUser,
                        std::int16_t kind);
    std::int16_t SubDot(const std::string& memberID, CY amount);
    // The points AddDot would leave, written nowhere (a check-out books them with its
    // settlement); none when the points system is off.
    std::optional<std::int32_t> DotAfter(const std::string& memberID, CY amount,
                                         std::int16_t kind) const;
    // The member program's own count, exact in 1/10,000: a started point counts whole, so
    // 10.01 at 10.00 a point earns 2 and 2.10 at 0.30 earns 7; nothing below or at 0.
    std::int32_t CalcMemberDot(CY amount) const;
    // A top-up and a withdrawal of the member program: 1 when the points were written, 0 when
    // no points are given. A member without a validity row counts 0 points.
    std::int16_t AddMemberDot(const std::string& memberID, CY amount);
    std::int16_t SubMemberDot(const std::string& memberID, CY amount);

    // The computer charge after the member's level: free points (mode 2 only), then the
    // discount, never below zero.
    CY CalcCharge(std::int32_t currentPoints, const std::string& memberType, CY charge) const;

    // Read and set directly by the settings page.
    CY AmountPerDot{0};
    std::int16_t Mode = kModeAfterConsumption;
    std::int32_t RecomputeFlag = 0;

private:
    std::int32_t CurrentMemberDot(const std::string& memberID) const;

    std::string cfgPath_;
    _ConnectionPtr memberConnection_;
    Ibus_NetPubCPtr netPub_;
    std::vector<MemberDotRate> rates_;
};
