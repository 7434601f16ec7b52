#include "AdmissionRule.h"

#include "Pellorin.h"

namespace pellorin {

bool IsHoliday(const std::tm& local) {
    if (local.tm_wday == 0 || local.tm_wday == 6) return true;
    const int month = local.tm_mon + 1;
    const int day = local.tm_mday;
    switch (month) {
        case 1:
            return day <= 3;
        case 5:
        case 10:
            return day <= 7;
        case 6:
            return day == 1;
        default:
            return false;
    }
}

bool IsCardAllowed(short cardType, long usedMinutes, short holidaySwitch, const std::tm& local) {
    const bool holiday = holidaySwitch != 0 || IsHoliday(local);
    const int hour = local.tm_hour;
    switch (cardType) {
        case GCardStudent:
            return holiday || (hour >= 6 && hour <= 22);
        case GCardPupil:
            return holiday && hour >= 8 && hour <= 19 && usedMinutes < kPupilMinutesPerDay;
        default:
            return true;
    }
}

}  // namespace pellorin
