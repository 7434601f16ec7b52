// The bodies of the client agents' requests on TCP 18020 and of their replies, one codec
// function per body. Integers are in network order, DATE and CURRENCY in Intel order, texts
// GBK in fixed slots (cut at a character boundary to the slot less one byte on writing; on
// reading, a slot without its zero ends at the slot's end).
//
// A reader throws text::EncodingError for a text slot that is no GBK text; the request is
// then refused like any other malformed one.
#pragma once

#include <cstdint>
#include <string>

#include "common_net/NetPacket.h"
#include "common_settings/ClientSetting.h"

namespace settings {
struct UrlForbidRecord;
}

namespace requestbody {

inline constexpr std::size_t kNumberSlot = 17;
inline constexpr std::size_t kPasswordSlot = 17;

// 22: card or user number at 0, password at 17.
struct Logon {
    std::string Number;
    std::string Password;
};
Logon ReadLogon(const NetPacket& request);
void WriteLogonReply(NetPacket& reply, std::int16_t result, std::int32_t startTime);

// 20: window count at 0, free megabytes on C: at 4.
struct RegisterClient {
    std::int16_t ProcessNum = 0;
    std::int32_t FreeDskC = 0;
};
RegisterClient ReadRegisterClient(const NetPacket& request);
struct RegisterClientReply {
    std::int16_t State = 5;
    std::string UserID;
    std::int32_t StartTime = 0;
    std::int32_t ServerClock = 0;
    std::string PubTitle;
};
void WriteRegisterClientReply(NetPacket& reply, const RegisterClientReply& fields);

// 23: the requested use mode at 0.
std::int16_t ReadUseMode(const NetPacket& request);

// 18: status, the patch command (119 characters at most), the patch version.
void WritePatchReply(NetPacket& reply, std::int32_t status, const std::string& command,
                     std::int32_t version);
void WriteClientSettingReply(NetPacket& reply, const settings::ClientSetting& setting);
void WriteUrlForbidReply(NetPacket& reply, const settings::UrlForbidRecord& record);

// 24: the customer's identity registration, 126 bytes (the status word at 124 is the agent's
// own and not read).
struct RegisterInfoClient {
    std::string Name;
    std::string CertificateType;
    std::string CertificateID;
    std::string Company;
    std::string Country;
    std::string Detail;
};
RegisterInfoClient ReadRegisterInfoClient(const NetPacket& request);

// 36: old password at 0, new password at 17.
struct MemberPasswords {
    std::string Old;
    std::string New;
};
MemberPasswords ReadMemberPasswords(const NetPacket& request);

// 37: status, start, usage fee, stored value left, cash due (Intel order), the points text
// (95 bytes at most).
struct ConsumeInfo {
    std::int16_t Status = 0;
    double BeginTm = 0.0;
    std::int64_t UsageFee = 0;
    std::int64_t RsvLeft = 0;
    std::int64_t CashDue = 0;
    std::string Points;
};
void WriteConsumeInfoReply(NetPacket& reply, const ConsumeInfo& info);
ConsumeInfo ReadConsumeInfoReply(const NetPacket& reply);

// The replies that carry one 16-bit number at 0 (results of 23, 35, 36; minutes of 144).
void WriteShortReply(NetPacket& reply, std::int16_t value);
std::int16_t ReadShortReply(const NetPacket& reply);

}  // namespace requestbody
