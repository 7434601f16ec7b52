/*
 * Decodes an occupancy file's time and little-endian slot counts, then derives the day's range,
 * current number and chart top.
 */
#include "CUserCountData.h"

#include <fstream>
#include <iterator>

short CUserCountData::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (file) {
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        if (bytes.size() != user_count_file::kSize) return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        m_Time = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                                           static_cast<std::uint32_t>(b[3]) << 24);
        for (std::size_t slot = 0; slot < user_count_file::kSlots; ++slot)
            m_Counts[slot] = static_cast<std::uint16_t>(b[4 + 2 * slot] | b[5 + 2 * slot] << 8);
    }
    m_nMax = 0;
    m_nMin = 99999;
    for (const std::uint16_t count : m_Counts) {
        if (count > m_nMax) m_nMax = count;
        if (count < m_nMin) m_nMin = count;
    }
    if (m_nMin == 99999) m_nMin = 0;
    const std::time_t stamp = m_Time;
    std::tm local{};
    localtime_r(&stamp, &local);
    // The slot comes from the file's own time, not the clock: 13:25 local is 13 * 6 + 25 / 10 =
    // 80.
    m_nCurrent = m_Counts[local.tm_hour * 6 + local.tm_min / 10];
    // Both 24 and 30 give 36, so the curve stays below the top.
    m_nTop = m_nMax / 12 * 12 + 12;
    return 1;
}
