// The amounts and minutes every desk dialog shows the same way.
#pragma once

#include <cstdint>
#include <string>

#include "SappetaPtr.h"
#include "com/types.h"
#include "ui/win_types.h"

namespace desk {

// Amounts the customer pays, amounts handed back, and the caption banners.
inline constexpr COLORREF kPayColour = RGB(0, 0, 255);
inline constexpr COLORREF kChangeColour = RGB(225, 65, 65);
inline constexpr COLORREF kBannerColour = RGB(0, 0, 155);

// The whole minutes from `from` to `to`: the day difference times 1440 plus a fifth of a
// millisecond's worth of minutes, so that a span the date arithmetic leaves at 59.999997 still
// counts as 60; truncated toward zero.
std::int32_t MinutesBetween(DATE from, DATE to);
// From now (the platform clock) to `to`, and from `from` to now.
std::int32_t MinutesUntil(DATE to);
std::int32_t MinutesSince(DATE from);

// "￥%s" with the two-decimal text of the currency object.
std::string AmountText(const Ibus_CurrencyCPtr& currency, CY amount);

// How a signed amount is shown: to pay (not negative) in blue, or given back in red without its
// sign.
struct ShownAmount {
    bool change;
    CY amount;
    COLORREF colour;
};
ShownAmount PayOrChange(CY signedAmount);

}  // namespace desk
