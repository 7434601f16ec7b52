#include "MachineRow.h"

#include <cstdlib>

#include "text/compare.h"
#include "text/utf.h"

namespace {

int CompareText(const std::string& first, const std::string& second) {
    return text::CompareUtf16Units(text::Utf16FromUtf8Replacing(first),
                                   text::Utf16FromUtf8Replacing(second));
}

// The leading integer of a machine number as the desk has always read it (optional blanks, a
// sign, digits); 0 when there is none. Out-of-range numbers saturate instead of overflowing.
long long LeadingInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

template <class Number>
int CompareNumbers(Number first, Number second) {
    return first < second ? -1 : (second < first ? 1 : 0);
}

}  // namespace

std::string GetMachineStateText(std::int16_t state) {
    if (state == 1) return "断开";
    if (state == 2) return "正常";
    return {};
}

std::string UsedByText(const std::string& usedBy) {
    return usedBy.empty() ? std::string("空闲") : usedBy + "正在使用";
}

std::string ProcessNumText(std::int16_t processNum) { return std::to_string(processNum); }

std::string FreeDskCText(std::int32_t freeDskC) { return std::to_string(freeDskC) + "MB"; }

int CompareMachineRows(const MachineRow& first, const MachineRow& second, int column) {
    switch (column) {
        case 0: {
            const long long a = LeadingInteger(first.MachineID);
            const long long b = LeadingInteger(second.MachineID);
            if (a != 0 && b != 0) return CompareNumbers(a, b);
            return CompareText(first.MachineID, second.MachineID);
        }
        case 1:
            return CompareText(first.IPAddr, second.IPAddr);
        case 2:
            return CompareNumbers(first.MachineType, second.MachineType);
        case 3:
            return CompareNumbers(first.State, second.State);
        case 4:
            return CompareText(first.UsedBy, second.UsedBy);
        case 5:
            return CompareNumbers(first.ProcessNum, second.ProcessNum);
        case 6:
            return CompareNumbers(first.FreeDskC, second.FreeDskC);
        default:
            return 0;
    }
}
