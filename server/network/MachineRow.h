// One row of the machine view and the rules for its texts and its order.
#pragma once

#include <cstdint>
#include <string>

struct MachineRow {
    std::string MachineID;  // column 0
    std::string IPAddr;     // column 1, dotted text
    std::int16_t MachineType = 0;
    std::int16_t State = 1;  // 1 not answering, 2 answering; the row image is State - 1
    std::string UsedBy;      // empty when free
    std::int16_t ProcessNum = 0;
    std::int32_t FreeDskC = 0;  // megabytes
};

// "断开" for 1, "正常" for 2, empty for anything else.
std::string GetMachineStateText(std::int16_t state);
// Column 4: "<user>正在使用", or "空闲" when nobody uses the machine.
std::string UsedByText(const std::string& usedBy);
std::string ProcessNumText(std::int16_t processNum);
std::string FreeDskCText(std::int32_t freeDskC);

// Ascending by one column (0 to 6): negative, 0 or positive. Rows with equal keys compare
// equal, so a sort of them is a strict weak ordering and keeps their order.
//  - column 0: numbers when both machine numbers read as non-zero integers, else text;
//  - columns 1 and 4: text, UTF-16 unit by unit, a proper prefix first;
//  - columns 2, 3, 5, 6: the numbers.
int CompareMachineRows(const MachineRow& first, const MachineRow& second, int column);
