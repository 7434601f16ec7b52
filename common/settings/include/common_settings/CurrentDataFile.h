// The two files the server keeps for the chain's online audit, which Sendril uploads and
// Ledgrane reads: the current-data snapshot CurrentData.dat (a 4-byte time_t, then one
// 169-byte record of ten texts per logged-on user) and the occupancy file UserCount.tmp (a
// 4-byte time_t, then 144 16-bit counts of ten minutes each), both in Intel order.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "common_fields/RecordFields.h"

struct CurrentDataRecord {
    static constexpr std::size_t kSize = 169;
    static constexpr std::size_t kHeaderSize = 4;
    static constexpr int kFieldCount = 10;

    // In record order: user number, user type, use mode, machine, identity registration,
    // start time, use time, prepayment, consumption, timer.
    std::array<std::string, kFieldCount> Texts;

    template <class Self, class Walk>
    static void Fields(Self& r, Walk& walk) {
        constexpr std::size_t kSlots[kFieldCount][2] = {{0, 10},   {10, 17}, {27, 8},  {35, 17},
                                                        {52, 20},  {72, 17}, {89, 20}, {109, 15},
                                                        {124, 15}, {139, 30}};
        for (int i = 0; i < kFieldCount; ++i) walk.Text(r.Texts[i], kSlots[i][0], kSlots[i][1]);
    }
};

namespace user_count_file {
inline constexpr std::size_t kSlots = 144;  // slot = hour × 6 + minute / 10
inline constexpr std::size_t kSize = 4 + 2 * kSlots;
}  // namespace user_count_file
