// One occupancy file read: the customers of each ten-minute slot of a cafe's day, its least,
// greatest and current number, and the top of the chart's scale.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "common_settings/CurrentDataFile.h"

class CUserCountData {
public:
    virtual ~CUserCountData() = default;

    // 1 read, 0 when the file is not 292 bytes long (the fields stay as constructed). A file
    // that cannot be opened reads as 292 zero bytes.
    short Load(const std::string& path);

    std::uint16_t m_Counts[user_count_file::kSlots] = {};
    std::int32_t m_Time = 0;  // the file's time_t
    std::int32_t m_nCurrent = 0;
    std::int32_t m_nMax = 0;
    std::int32_t m_nMin = 99999;
    std::int32_t m_nTop = 0;  // the multiple of 12 just above the greatest count
};
