#include "common_net/CashierBodies.h"

namespace requestbody {

namespace {

constexpr std::size_t kResultAt = 0;
constexpr std::size_t kQueryNumberSlot = 12;
constexpr std::size_t kNumber11 = 11;
constexpr std::size_t kNumber16 = 16;

}  // namespace

void WriteResultReply(NetPacket& reply, std::int16_t result) {
    reply.SetNetInt16(kResultAt, result);
    reply.SetNetInt32(4, 0);
}

std::int16_t ReadResultReply(const NetPacket& reply) { return reply.NetInt16(kResultAt); }

QueryUser ReadQueryUser(const NetPacket& request) {
    return {request.Text(0, kQueryNumberSlot), request.NetInt16(12), request.Date(16)};
}

void WriteQueryUser(NetPacket& request, const QueryUser& fields) {
    request.SetText(0, kQueryNumberSlot, fields.Number);
    request.SetNetInt16(12, fields.CardKind);
    request.SetDate(16, fields.CardValidity);
}

void WriteQueryUserReply(NetPacket& reply, const QueryUserReply& f) {
    reply.SetNetInt16(0, f.AccountState);
    reply.SetNetInt16(2, f.Refusal);
    reply.SetText(4, 17, f.UserType);
    const unsigned char hasPassword = f.HasPassword ? 1 : 0;
    reply.SetBytes(21, &hasPassword, 1);
    reply.SetCurrency(32, f.RemainMoney);
    reply.SetCurrency(40, f.RemainMoney);
    reply.SetCurrency(48, f.AdvCash);
    reply.SetNetInt16(56, f.UseMode);
    reply.SetNetInt16(58, f.TimerType);
    reply.SetNetInt32(60, f.Timer);
    reply.SetCurrency(64, f.CashIncome);
    reply.SetCurrency(72, f.Charge);
    reply.SetCurrency(80, f.Service);
    reply.SetCurrency(88, f.CashPay);
    reply.SetDate(96, f.BeginTm);
    reply.SetNetInt16(104, f.ChangeFactPay);
    reply.SetCurrency(112, f.RsvIncome);
    reply.SetCurrency(120, f.StoredValue);
    reply.SetCurrency(128, f.RsvPay);
    reply.SetDate(136, f.LimitTmEnd);
}

QueryUserReply ReadQueryUserReply(const NetPacket& reply) {
    QueryUserReply f;
    f.AccountState = reply.NetInt16(0);
    f.Refusal = reply.NetInt16(2);
    f.UserType = reply.Text(4, 17);
    f.HasPassword = reply.Body()[21] != 0;
    f.RemainMoney = reply.Currency(32);
    f.AdvCash = reply.Currency(48);
    f.UseMode = reply.NetInt16(56);
    f.TimerType = reply.NetInt16(58);
    f.Timer = reply.NetInt32(60);
    f.CashIncome = reply.Currency(64);
    f.Charge = reply.Currency(72);
    f.Service = reply.Currency(80);
    f.CashPay = reply.Currency(88);
    f.BeginTm = reply.Date(96);
    f.ChangeFactPay = reply.NetInt16(104);
    f.RsvIncome = reply.Currency(112);
    f.StoredValue = reply.Currency(120);
    f.RsvPay = reply.Currency(128);
    f.LimitTmEnd = reply.Date(136);
    return f;
}

OpenAccount ReadOpenAccount(const NetPacket& request) {
    OpenAccount f;
    f.CardKind = request.NetInt16(0);
    f.Password = request.Text(2, 11);
    f.UserID = request.Text(13, 11);
    f.UserType = request.Text(24, 24);
    f.AdvRsv = request.Currency(48);
    f.AdvCash = request.Currency(56);
    f.UseMode = request.NetInt16(64);
    f.TimerType = request.NetInt16(66);
    f.Timer = request.NetInt32(68);
    f.LimitTmEnd = request.Date(72);
    return f;
}

void WriteOpenAccount(NetPacket& request, const OpenAccount& f) {
    request.SetNetInt16(0, f.CardKind);
    request.SetText(2, 11, f.Password);
    request.SetText(13, 11, f.UserID);
    request.SetText(24, 24, f.UserType);
    request.SetCurrency(48, f.AdvRsv);
    request.SetCurrency(56, f.AdvCash);
    request.SetNetInt16(64, f.UseMode);
    request.SetNetInt16(66, f.TimerType);
    request.SetNetInt32(68, f.Timer);
    request.SetDate(72, f.LimitTmEnd);
}

CheckOut ReadCheckOut(const NetPacket& request) {
    CheckOut f;
    f.UserID = request.Text(0, kNumber16);
    f.CashIncome = request.Currency(16);
    f.Computer = request.Currency(24);
    f.Service = request.Currency(32);
    f.CashPay = request.Currency(40);
    f.FactCash = request.Currency(48);
    f.RsvIncome = request.Currency(56);
    f.RsvRemain = request.Currency(64);
    f.RsvChange = request.Currency(72);
    f.DotAmount = request.Currency(80);
    return f;
}

void WriteCheckOut(NetPacket& request, const CheckOut& f) {
    request.SetText(0, kNumber16, f.UserID);
    request.SetCurrency(16, f.CashIncome);
    request.SetCurrency(24, f.Computer);
    request.SetCurrency(32, f.Service);
    request.SetCurrency(40, f.CashPay);
    request.SetCurrency(48, f.FactCash);
    request.SetCurrency(56, f.RsvIncome);
    request.SetCurrency(64, f.RsvRemain);
    request.SetCurrency(72, f.RsvChange);
    request.SetCurrency(80, f.DotAmount);
}

RegisterInfoDesk ReadRegisterInfoDesk(const NetPacket& request) {
    return {request.Text(0, 11),  request.Text(11, 3),  request.Text(14, 19), request.Text(33, 31),
            request.Text(64, 31), request.Text(95, 31), request.Text(126, 30)};
}

void WriteRegisterInfoDesk(NetPacket& request, const RegisterInfoDesk& f) {
    request.SetText(0, 11, f.UserID);
    request.SetText(11, 3, f.CertificateType);
    request.SetText(14, 19, f.CertificateID);
    request.SetText(33, 31, f.Name);
    request.SetText(64, 31, f.Company);
    request.SetText(95, 31, f.Country);
    request.SetText(126, 30, f.Detail);
}

void WriteMachineCountReply(NetPacket& reply, std::int32_t count) { reply.SetNetInt32(0, count); }

std::int32_t ReadMachineCountReply(const NetPacket& reply) { return reply.NetInt32(0); }

std::int32_t ReadMachinePosition(const NetPacket& request) { return request.NetInt32(0); }

void WriteMachinePosition(NetPacket& request, std::int32_t position) {
    request.SetNetInt32(0, position);
}

std::string ReadAdminPswd(const NetPacket& request) { return request.Text(0, 11); }

void WriteAdminPswd(NetPacket& request, const std::string& password) {
    request.SetText(0, 11, password);
}

void WriteAdminPswdReply(NetPacket& reply, std::int16_t result) { reply.SetNetInt16(12, result); }

std::int16_t ReadAdminPswdReply(const NetPacket& reply) { return reply.NetInt16(12); }

std::string ReadNumber(const NetPacket& request) { return request.Text(0, kNumber11); }

void WriteNumber(NetPacket& request, const std::string& number) {
    request.SetText(0, kNumber11, number);
}

void WriteAdvPaymentReply(NetPacket& reply, const AdvPaymentReply& f) {
    reply.SetText(0, kNumber16, f.UserID);
    reply.SetCurrency(16, f.Cash);
    reply.SetCurrency(24, f.Rsv);
    reply.SetNetInt16(32, f.TimerType);
    reply.SetIntelInt32(40, f.Status);
}

AdvPaymentReply ReadAdvPaymentReply(const NetPacket& reply) {
    return {reply.Text(0, kNumber16), reply.Currency(16), reply.Currency(24), reply.NetInt16(32),
            reply.IntelInt32(40)};
}

AddAdvPayment ReadAddAdvPayment(const NetPacket& request) {
    return {request.Text(0, kNumber16), request.Currency(16), request.Currency(24),
            request.NetInt16(32), request.NetInt32(36)};
}

void WriteAddAdvPayment(NetPacket& request, const AddAdvPayment& f) {
    request.SetText(0, kNumber16, f.UserID);
    request.SetCurrency(16, f.Cash);
    request.SetCurrency(24, f.Rsv);
    request.SetNetInt16(32, f.TimerType);
    request.SetNetInt32(36, f.Minutes);
}

MemberInfoRecord ReadMemberInfoRecord(const NetPacket& packet) {
    MemberInfoRecord r;
    r.MemberID = packet.Text(0, 13);
    r.MemberType = packet.Text(13, 17);
    r.Name = packet.Text(30, 11);
    r.CertificateType = packet.Text(41, 3);
    r.CertificateID = packet.Text(44, 19);
    r.Company = packet.Text(63, 15);
    r.Country = packet.Text(78, 11);
    r.Detail = packet.Text(89, 15);
    r.OpenDate = packet.Date(104);
    r.RemainMoney = packet.Currency(112);
    r.Remark = packet.Text(120, 16);
    r.EndTm = packet.Date(136);
    r.MemberDot = packet.NetInt32(144);
    return r;
}

void WriteMemberInfoRecord(NetPacket& packet, const MemberInfoRecord& r) {
    packet.SetText(0, 13, r.MemberID);
    packet.SetText(13, 17, r.MemberType);
    packet.SetText(30, 11, r.Name);
    packet.SetText(41, 3, r.CertificateType);
    packet.SetText(44, 19, r.CertificateID);
    packet.SetText(63, 15, r.Company);
    packet.SetText(78, 11, r.Country);
    packet.SetText(89, 15, r.Detail);
    packet.SetDate(104, r.OpenDate);
    packet.SetCurrency(112, r.RemainMoney);
    packet.SetText(120, 16, r.Remark);
    packet.SetDate(136, r.EndTm);
    packet.SetNetInt32(144, r.MemberDot);
}

MemberAmount ReadMemberAmount(const NetPacket& request) {
    return {request.Text(0, kNumber16), request.Currency(16), 0.0};
}

MemberAmount ReadMemberExtension(const NetPacket& request) {
    return {request.Text(0, kNumber16), request.Currency(16), request.Date(24)};
}

void WriteMemberAmount(NetPacket& request, const MemberAmount& f) {
    request.SetText(0, kNumber16, f.MemberID);
    request.SetCurrency(16, f.Amount);
}

void WriteMemberExtension(NetPacket& request, const MemberAmount& f) {
    WriteMemberAmount(request, f);
    request.SetDate(24, f.NewEnd);
}

MemberPswdChange ReadMemberPswdChange(const NetPacket& request) {
    return {request.Text(0, 13), request.Text(13, 11), request.Text(24, 11)};
}

void WriteMemberPswdChange(NetPacket& request, const MemberPswdChange& f) {
    request.SetText(0, 13, f.MemberID);
    request.SetText(13, 11, f.Old);
    request.SetText(24, 11, f.New);
}

void WriteMemberForRsvReply(NetPacket& reply, const MemberQueryReply& f) {
    reply.SetText(0, 32, f.Name);
    reply.SetCurrency(32, f.StoredValue);
    reply.SetNetInt16(40, f.Result);
}

MemberQueryReply ReadMemberForRsvReply(const NetPacket& reply) {
    return {reply.Text(0, 32), reply.Currency(32), reply.NetInt16(40)};
}

void WriteMemberForPswdReply(NetPacket& reply, const MemberQueryReply& f) {
    reply.SetText(0, 31, f.Name);
    reply.SetNetInt16(42, f.Result);
}

MemberQueryReply ReadMemberForPswdReply(const NetPacket& reply) {
    return {reply.Text(0, 31), 0, reply.NetInt16(42)};
}

void WriteMemberForCashReply(NetPacket& reply, const MemberQueryReply& f) {
    reply.SetText(0, 31, f.Name);
    reply.SetCurrency(48, f.StoredValue);
    reply.SetNetInt16(56, f.Result);
}

MemberQueryReply ReadMemberForCashReply(const NetPacket& reply) {
    return {reply.Text(0, 31), reply.Currency(48), reply.NetInt16(56)};
}

MemberPswd ReadMemberPswd(const NetPacket& request) {
    return {request.Text(0, 11), request.Text(11, 11)};
}

void WriteMemberPswd(NetPacket& request, const MemberPswd& f) {
    request.SetText(0, 11, f.MemberID);
    request.SetText(11, 11, f.Password);
}

void WriteMemberTypesReply(NetPacket& reply, const MemberTypesReply& f) {
    reply.SetText(0, 31, f.PubTitle);
    for (std::size_t i = 0; i < kMemberTypeEntries; ++i)
        reply.SetText(31 + 21 * i, 17, f.Types[i]);  // its 4 reserved bytes stay zero
}

MemberTypesReply ReadMemberTypesReply(const NetPacket& reply) {
    MemberTypesReply f;
    f.PubTitle = reply.Text(0, 31);
    for (std::size_t i = 0; i < kMemberTypeEntries; ++i) f.Types[i] = reply.Text(31 + 21 * i, 17);
    return f;
}

}  // namespace requestbody
