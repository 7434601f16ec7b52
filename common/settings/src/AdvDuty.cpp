#include "common_settings/AdvDuty.h"

#include "common_settings/RecordBytes.h"

using settings::RecordReader;
using settings::RecordWriter;

AdvDutyRecord::Bytes AdvDutyRecord::Encode() const {
    Bytes bytes{};
    RecordWriter w(bytes);
    w.Text(4, 11, HandOverPswd);
    w.Text(15, 11, ViewDutyPswd);
    w.Text(26, 11, MemberMgrPswd);
    return bytes;
}

std::optional<AdvDutyRecord> AdvDutyRecord::Decode(const Bytes& bytes) {
    RecordReader r(bytes);
    auto handOver = r.Text(4, 11);
    auto viewDuty = r.Text(15, 11);
    auto memberMgr = r.Text(26, 11);
    if (!handOver || !viewDuty || !memberMgr) return std::nullopt;
    return AdvDutyRecord{std::move(*handOver), std::move(*viewDuty), std::move(*memberMgr)};
}
