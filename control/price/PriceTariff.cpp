#include "PriceTariff.h"

bool PriceSchemeData::IsMatch(std::int16_t useMode, std::string_view userType,
                              std::int16_t machineType) const {
    // An account that has not logged on to a PC yet is priced as machine type 0.
    const std::int16_t machineKey = machineType == -1 ? 0 : machineType;
    for (const PriceMatchItem& item : MatchItems) {
        if (item.MachineType == machineKey && item.UseMode == useMode && item.UserType == userType)
            return true;
    }
    return false;
}
