#include "common_settings/ServerSetting.h"

#include <algorithm>

#include "common_settings/RecordBytes.h"

using settings::RecordReader;
using settings::RecordWriter;

namespace {

void PutCurrency(RecordWriter& w, std::size_t offset, const RecordCurrency& value) {
    w.Int64(offset, value.Amount.int64);
    w.Int32(offset + 8, value.Status);
}

RecordCurrency GetCurrency(const RecordReader& r, std::size_t offset) {
    return {CY{r.Int64(offset)}, r.Int32(offset + 8)};
}

template <std::size_t N>
std::array<unsigned char, N> GetRaw(const RecordReader& r, std::size_t offset) {
    std::array<unsigned char, N> raw{};
    const auto bytes = r.Bytes(offset, N);
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    return raw;
}

}  // namespace

ServerSettingRecord::Bytes ServerSettingRecord::Encode() const {
    Bytes bytes{};
    RecordWriter w(bytes);
    w.Int16(0, MaxUseModeChanges);
    w.Int32(4, AllowChangeUseMode);
    w.Int16(8, MemberUseMode);
    w.Text(10, 34, PubTitle);
    PutCurrency(w, 44, NormalAdvPayment);
    PutCurrency(w, 56, MemberAdvPayment);
    w.Int16(68, NormalTimerType);
    w.Int32(72, NormalTimer);
    w.Bytes(76, Reserved76);
    w.Text(107, 11, AdminPswd);
    w.Text(118, 11, OwnerPswd);
    w.Text(129, 11, AttendantPswd);
    w.Int32(140, RsvMemberSelfLogon);
    w.Int32(144, LimitTmMemberSelfLogon);
    w.Int32(148, RsvMemberSelfCheckOut);
    w.Int32(152, LimitTmMemberSelfCheckOut);
    w.Int32(156, MemberAutoCheckOut);
    w.Bytes(160, Reserved160);
    w.Int32(180, MultiCashier);
    return bytes;
}

std::optional<ServerSettingRecord> ServerSettingRecord::Decode(const Bytes& bytes) {
    RecordReader r(bytes);
    auto pubTitle = r.Text(10, 34);
    auto admin = r.Text(107, 11);
    auto owner = r.Text(118, 11);
    auto attendant = r.Text(129, 11);
    if (!pubTitle || !admin || !owner || !attendant) return std::nullopt;
    ServerSettingRecord s;
    s.MaxUseModeChanges = r.Int16(0);
    s.AllowChangeUseMode = r.Int32(4);
    s.MemberUseMode = r.Int16(8);
    s.PubTitle = std::move(*pubTitle);
    s.NormalAdvPayment = GetCurrency(r, 44);
    s.MemberAdvPayment = GetCurrency(r, 56);
    s.NormalTimerType = r.Int16(68);
    s.NormalTimer = r.Int32(72);
    s.Reserved76 = GetRaw<31>(r, 76);
    s.AdminPswd = std::move(*admin);
    s.OwnerPswd = std::move(*owner);
    s.AttendantPswd = std::move(*attendant);
    s.RsvMemberSelfLogon = r.Int32(140);
    s.LimitTmMemberSelfLogon = r.Int32(144);
    s.RsvMemberSelfCheckOut = r.Int32(148);
    s.LimitTmMemberSelfCheckOut = r.Int32(152);
    s.MemberAutoCheckOut = r.Int32(156);
    s.Reserved160 = GetRaw<20>(r, 160);
    s.MultiCashier = r.Int32(180);
    return s;
}

UserTypeItem::Bytes UserTypeItem::Encode() const {
    Bytes bytes{};
    RecordWriter(bytes).Text(0, 17, Name);
    return bytes;
}

std::optional<UserTypeItem> UserTypeItem::Decode(const Bytes& bytes) {
    auto name = RecordReader(bytes).Text(0, 17);
    if (!name) return std::nullopt;
    return UserTypeItem{std::move(*name)};
}
