#include "desk/DeskAmounts.h"

#include <cmath>

#include "clock/clock.h"

namespace desk {

std::int32_t MinutesBetween(DATE from, DATE to) {
    // Computed in double on purpose: the dates are OLE dates.
    return static_cast<std::int32_t>(std::trunc((to - from) * 1440 + 0.000005787037037037037));
}

std::int32_t MinutesUntil(DATE to) { return MinutesBetween(timekeeping::NowDate(), to); }

std::int32_t MinutesSince(DATE from) { return MinutesBetween(from, timekeeping::NowDate()); }

std::string AmountText(const Ibus_CurrencyCPtr& currency, CY amount) {
    return "￥" + currency.GetCYString(amount).utf8();
}

ShownAmount PayOrChange(CY signedAmount) {
    if (signedAmount.int64 >= 0) return {false, signedAmount, kPayColour};
    return {true, CY{-signedAmount.int64}, kChangeColour};
}

}  // namespace desk
