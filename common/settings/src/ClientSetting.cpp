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

ClientSetting::Bytes ClientSetting::Encode(ByteOrder order) const {
    Bytes bytes{};
    RecordWriter w(bytes, order);
    w.Text(0, 17, AdminPswd);
    w.Text(17, 17, ServerIPAddr);
    w.Text(34, 31, ArchivePath);
    w.Text(65, 17, ArchivePswd);
    w.Int16(82, ArchiveDiskSize);
    w.Int32(84, AllowChangeUseMode);
    w.Int16(88, MaxUseModeChanges);
    w.Int16(90, LogonPswdRule);
    w.Int16(92, RegisterRule);
    w.Int16(94, LogonFailAction);
    w.Int16(96, ResponseTimeOut);
    w.Int16(98, RetryCount);
    w.Int16(100, TimeUpAction);
    w.Int16(102, CheckOutAction);
    w.Int16(104, MaxProcessNum);
    w.Int32(108, ChangeTime);
    w.Int32(112, ForbidShell);
    w.Text(116, 32, PubTitle);
    return bytes;
}

std::optional<ClientSetting> ClientSetting::Decode(const Bytes& bytes, ByteOrder order) {
    RecordReader r(bytes, order);
    ClientSetting s;
    auto adminPswd = r.Text(0, 17);
    auto serverIP = r.Text(17, 17);
    auto archivePath = r.Text(34, 31);
    auto archivePswd = r.Text(65, 17);
    auto pubTitle = r.Text(116, 32);
    if (!adminPswd || !serverIP || !archivePath || !archivePswd || !pubTitle) return std::nullopt;
    s.AdminPswd = std::move(*adminPswd);
    s.ServerIPAddr = std::move(*serverIP);
    s.ArchivePath = std::move(*archivePath);
    s.ArchivePswd = std::move(*archivePswd);
    s.ArchiveDiskSize = r.Int16(82);
    s.AllowChangeUseMode = r.Int32(84);
    s.MaxUseModeChanges = r.Int16(88);
    s.LogonPswdRule = r.Int16(90);
    s.RegisterRule = r.Int16(92);
    s.LogonFailAction = r.Int16(94);
    s.ResponseTimeOut = r.Int16(96);
    s.RetryCount = r.Int16(98);
    s.TimeUpAction = r.Int16(100);
    s.CheckOutAction = r.Int16(102);
    s.MaxProcessNum = r.Int16(104);
    s.ChangeTime = r.Int32(108);
    s.ForbidShell = r.Int32(112);
    s.PubTitle = std::move(*pubTitle);
    return s;
}

}  // namespace settings
