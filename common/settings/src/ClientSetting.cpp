#include "settings/ClientSetting.h"

#include <cstring>

#include "text/gbk.h"

namespace settings {
namespace {

void PutText(unsigned char* at, std::size_t size, const std::string& gbk) {
    text::WriteSlot(reinterpret_cast<char*>(at), size, gbk);
}

std::string GetText(const unsigned char* at, std::size_t size) {
    return text::ReadSlot(reinterpret_cast<const char*>(at), size);
}

}  // namespace

void PutInt16(unsigned char* at, std::int16_t value, ByteOrder order) {
    const auto bits = static_cast<std::uint16_t>(value);
    const unsigned char low = bits & 0xFF, high = bits >> 8;
    at[0] = order == ByteOrder::Little ? low : high;
    at[1] = order == ByteOrder::Little ? high : low;
}

void PutInt32(unsigned char* at, std::int32_t value, ByteOrder order) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        const int shift = order == ByteOrder::Little ? 8 * i : 8 * (3 - i);
        at[i] = static_cast<unsigned char>(bits >> shift);
    }
}

std::int16_t GetInt16(const unsigned char* at, ByteOrder order) {
    const std::uint16_t bits =
        order == ByteOrder::Little ? (at[0] | at[1] << 8) : (at[1] | at[0] << 8);
    return static_cast<std::int16_t>(bits);
}

std::int32_t GetInt32(const unsigned char* at, ByteOrder order) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = order == ByteOrder::Little ? 8 * i : 8 * (3 - i);
        bits |= static_cast<std::uint32_t>(at[i]) << shift;
    }
    return static_cast<std::int32_t>(bits);
}

void ClientSetting::Encode(unsigned char (&bytes)[kSize], ByteOrder order) const {
    std::memset(bytes, 0, kSize);
    PutText(bytes + 0, 17, AdminPswdGbk);
    PutText(bytes + 17, 17, ServerIPGbk);
    PutText(bytes + 34, 31, SharePathGbk);
    PutText(bytes + 65, 17, SharePswdGbk);
    PutInt16(bytes + 82, DiskSpace, order);
    PutInt32(bytes + 84, AllowChangeMode, order);
    PutInt16(bytes + 88, MaxModeChanges, order);
    PutInt16(bytes + 90, LogonPswd, order);
    PutInt16(bytes + 92, Registration, order);
    PutInt16(bytes + 94, LogonFailure, order);
    PutInt16(bytes + 96, ResponseTimeout, order);
    PutInt16(bytes + 98, Retries, order);
    PutInt16(bytes + 100, TimeUpAction, order);
    PutInt16(bytes + 102, CheckoutAction, order);
    PutInt16(bytes + 104, MaxProcesses, order);
    PutInt32(bytes + 108, Stamp, order);
    PutInt32(bytes + 112, ShellForbidden, order);
    PutText(bytes + 116, 32, PubTitleGbk);
}

ClientSetting ClientSetting::Decode(const unsigned char (&bytes)[kSize], ByteOrder order) {
    ClientSetting s;
    s.AdminPswdGbk = GetText(bytes + 0, 17);
    s.ServerIPGbk = GetText(bytes + 17, 17);
    s.SharePathGbk = GetText(bytes + 34, 31);
    s.SharePswdGbk = GetText(bytes + 65, 17);
    s.DiskSpace = GetInt16(bytes + 82, order);
    s.AllowChangeMode = GetInt32(bytes + 84, order);
    s.MaxModeChanges = GetInt16(bytes + 88, order);
    s.LogonPswd = GetInt16(bytes + 90, order);
    s.Registration = GetInt16(bytes + 92, order);
    s.LogonFailure = GetInt16(bytes + 94, order);
    s.ResponseTimeout = GetInt16(bytes + 96, order);
    s.Retries = GetInt16(bytes + 98, order);
    s.TimeUpAction = GetInt16(bytes + 100, order);
    s.CheckoutAction = GetInt16(bytes + 102, order);
    s.MaxProcesses = GetInt16(bytes + 104, order);
    s.Stamp = GetInt32(bytes + 108, order);
    s.ShellForbidden = GetInt32(bytes + 112, order);
    s.PubTitleGbk = GetText(bytes + 116, 32);
    return s;
}

}  // namespace settings
