#include "common_net/RequestBodies.h"

#include "common_settings/UrlForbidRecord.h"

namespace requestbody {

namespace {

constexpr std::size_t kPatchSlot = 120;
constexpr std::size_t kUserIDSlot = 18;
constexpr std::size_t kPubTitleSlot = 32;
constexpr std::size_t kPointsSlot = 96;

}  // namespace

Logon ReadLogon(const NetPacket& request) {
    return {request.Text(0, kNumberSlot), request.Text(kNumberSlot, kPasswordSlot)};
}

void WriteLogonReply(NetPacket& reply, std::int16_t result, std::int32_t startTime) {
    reply.SetNetInt16(0, result);
    reply.SetNetInt32(4, startTime);
}

RegisterClient ReadRegisterClient(const NetPacket& request) {
    return {request.NetInt16(0), request.NetInt32(4)};
}

void WriteRegisterClientReply(NetPacket& reply, const RegisterClientReply& fields) {
    reply.SetNetInt16(0, fields.State);
    reply.SetText(2, kUserIDSlot, fields.UserID);
    reply.SetNetInt32(20, fields.StartTime);
    reply.SetNetInt32(24, fields.ServerClock);
    reply.SetText(28, kPubTitleSlot, fields.PubTitle);
}

std::int16_t ReadUseMode(const NetPacket& request) { return request.NetInt16(0); }

void WritePatchReply(NetPacket& reply, std::int32_t status, const std::string& command,
                     std::int32_t version) {
    reply.SetNetInt32(0, status);
    reply.SetText(4, kPatchSlot, command);
    reply.SetNetInt32(4 + kPatchSlot, version);
}

void WriteClientSettingReply(NetPacket& reply, const settings::ClientSetting& setting) {
    const auto bytes = setting.Encode(settings::ByteOrder::Network);
    reply.SetBytes(0, bytes.data(), bytes.size());
}

void WriteUrlForbidReply(NetPacket& reply, const settings::UrlForbidRecord& record) {
    const auto bytes = record.Encode(settings::ByteOrder::Network);
    reply.SetBytes(0, bytes.data(), bytes.size());
}

RegisterInfoClient ReadRegisterInfoClient(const NetPacket& request) {
    return {request.Text(0, 31),  request.Text(31, 3),  request.Text(34, 19),
            request.Text(53, 31), request.Text(84, 11), request.Text(95, 29)};
}

MemberPasswords ReadMemberPasswords(const NetPacket& request) {
    return {request.Text(0, kPasswordSlot), request.Text(kPasswordSlot, kPasswordSlot)};
}

void WriteConsumeInfoReply(NetPacket& reply, const ConsumeInfo& info) {
    reply.SetNetInt16(0, info.Status);
    reply.SetDate(8, info.BeginTm);
    reply.SetCurrency(16, info.UsageFee);
    reply.SetCurrency(24, info.RsvLeft);
    reply.SetCurrency(32, info.CashDue);
    reply.SetText(40, kPointsSlot, info.Points);
}

ConsumeInfo ReadConsumeInfoReply(const NetPacket& reply) {
    return {reply.NetInt16(0),  reply.Date(8),      reply.Currency(16),
            reply.Currency(24), reply.Currency(32), reply.Text(40, kPointsSlot)};
}

void WriteShortReply(NetPacket& reply, std::int16_t value) { reply.SetNetInt16(0, value); }

std::int16_t ReadShortReply(const NetPacket& reply) { return reply.NetInt16(0); }

}  // namespace requestbody
