#include "SettingsRecords.h"

#include <algorithm>

using settings::ByteOrder;
using settings::RecordReader;
using settings::RecordWriter;

MemberOpenDefaultRecord::Bytes MemberOpenDefaultRecord::Encode() const {
    Bytes bytes{};
    RecordWriter w(bytes);
    w.Int16(0, TimerType);
    w.Int32(4, Timer);
    return bytes;
}

std::optional<MemberOpenDefaultRecord> MemberOpenDefaultRecord::Decode(const Bytes& bytes) {
    RecordReader r(bytes);
    return MemberOpenDefaultRecord{r.Int16(0), r.Int32(4)};
}

FixedTmLimitRecord::Bytes FixedTmLimitRecord::Encode() const {
    Bytes bytes{};
    RecordWriter w(bytes);
    w.Int64(0, LeastPayment.int64);
    w.Int64(8, GreatestPayment.int64);
    w.Int32(16, GreatestPeriod);
    w.Double(24, StartFrom);
    w.Double(32, StartTo);
    w.Double(40, EndFrom);
    w.Double(48, EndTo);
    return bytes;
}

std::optional<FixedTmLimitRecord> FixedTmLimitRecord::Decode(const Bytes& bytes) {
    RecordReader r(bytes);
    FixedTmLimitRecord f;
    f.LeastPayment = CY{r.Int64(0)};
    f.GreatestPayment = CY{r.Int64(8)};
    f.GreatestPeriod = r.Int32(16);
    f.StartFrom = r.Double(24);
    f.StartTo = r.Double(32);
    f.EndFrom = r.Double(40);
    f.EndTo = r.Double(48);
    return f;
}

BackInfoRecord::Bytes BackInfoRecord::Encode() const {
    Bytes bytes{};
    RecordWriter w(bytes);
    w.Text(0, 256, BackupFolder);
    w.Int32(256, BackupPeriod);
    w.Int32(260, Enabled);
    return bytes;
}

std::optional<BackInfoRecord> BackInfoRecord::Decode(const Bytes& bytes) {
    RecordReader r(bytes);
    auto folder = r.Text(0, 256);
    if (!folder) return std::nullopt;
    return BackInfoRecord{std::move(*folder), r.Int32(256), r.Int32(260)};
}
