#include "common_settings/UrlForbidRecord.h"

#include <utility>

namespace settings {

UrlForbidRecord::Bytes UrlForbidRecord::Encode(ByteOrder order) const {
    Bytes bytes{};
    RecordWriter w(bytes, order);
    w.Int32(0, RecordUrl);
    w.Text(4, 32, RecordText);
    w.Int32(36, LimitUrl);
    return bytes;
}

std::optional<UrlForbidRecord> UrlForbidRecord::Decode(const Bytes& bytes, ByteOrder order) {
    RecordReader r(bytes, order);
    auto text = r.Text(4, 32);
    if (!text) return std::nullopt;
    return UrlForbidRecord{r.Int32(0), std::move(*text), r.Int32(36)};
}

}  // namespace settings
