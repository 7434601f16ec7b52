#include "common_settings/ClientSetting.h"

namespace settings {

ClientSetting ClientSetting::Defaults(std::int32_t changeTime, const std::string& pubTitle) {
    ClientSetting s;
    s.ChangeTime = changeTime;
    // The slot keeps 31 bytes and its NUL; the codec cuts, so the value here is already the
    // one that will round-trip.
    s.PubTitle = pubTitle;
    const auto cut = Decode(s.Encode());
    return cut ? *cut : s;
}

}  // namespace settings
