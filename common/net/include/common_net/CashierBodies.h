// The bodies of the remote cashier's and the layout map's requests on TCP 18020 and of their
// replies, one codec function per body, under the rules of RequestBodies.h: integers in network
// order, DATE and CURRENCY in Intel order (the status word of 114's reply too), texts GBK in
// fixed slots.
//
// The readers of replies and the writers of requests are the cashier's side of the same
// layouts; the tests speak through them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common_net/NetPacket.h"

namespace requestbody {

// The replies that carry only a result: s16 at 0, s32 0 at 4.
void WriteResultReply(NetPacket& reply, std::int16_t result);
std::int16_t ReadResultReply(const NetPacket& reply);

// 39: the user or card number, the card kind, the validity of a one-card card.
struct QueryUser {
    std::string Number;  // char[12]
    std::int16_t CardKind = 0;
    double CardValidity = 0.0;
};
QueryUser ReadQueryUser(const NetPacket& request);
void WriteQueryUser(NetPacket& request, const QueryUser& fields);

// 39's reply, 152 bytes. Money in 1/10,000.
struct QueryUserReply {
    std::int16_t AccountState = 0;  // 1 none open, 2 open
    std::int16_t Refusal = 0;
    std::string UserType;      // char[17]
    bool HasPassword = false;  // byte 21: a member whose stored password is not empty
    std::int64_t RemainMoney = 0;
    std::int64_t AdvCash = 0;
    std::int16_t UseMode = 0;
    std::int16_t TimerType = 0;
    std::int32_t Timer = 0;
    std::int64_t CashIncome = 0;
    std::int64_t Charge = 0;
    std::int64_t Service = 0;
    std::int64_t CashPay = 0;
    double BeginTm = 0.0;
    std::int16_t ChangeFactPay = 0;  // 104: the money taken may differ from the amount due
    std::int64_t RsvIncome = 0;
    std::int64_t StoredValue = 0;
    std::int64_t RsvPay = 0;
    double LimitTmEnd = 0.0;
};
void WriteQueryUserReply(NetPacket& reply, const QueryUserReply& fields);
QueryUserReply ReadQueryUserReply(const NetPacket& reply);

// 40: an account to open, 80 bytes.
struct OpenAccount {
    std::int16_t CardKind = 0;
    std::string Password;  // char[11]
    std::string UserID;    // char[11]
    std::string UserType;  // char[24]
    std::int64_t AdvRsv = 0;
    std::int64_t AdvCash = 0;
    std::int16_t UseMode = 0;
    std::int16_t TimerType = 0;
    std::int32_t Timer = 0;
    double LimitTmEnd = 0.0;
};
OpenAccount ReadOpenAccount(const NetPacket& request);
void WriteOpenAccount(NetPacket& request, const OpenAccount& fields);

// 41: the check-out as the cashier confirmed it, 88 bytes.
struct CheckOut {
    std::string UserID;  // char[16]
    std::int64_t CashIncome = 0;
    std::int64_t Computer = 0;
    std::int64_t Service = 0;
    std::int64_t CashPay = 0;
    std::int64_t FactCash = 0;
    std::int64_t RsvIncome = 0;
    std::int64_t RsvRemain = 0;
    std::int64_t RsvChange = 0;  // taken from the member's stored value
    std::int64_t DotAmount = 0;  // earns member points
};
CheckOut ReadCheckOut(const NetPacket& request);
void WriteCheckOut(NetPacket& request, const CheckOut& fields);

// 42: RegisterInfoDesk, 157 bytes; the status byte at 156 is the cashier's own and not read.
struct RegisterInfoDesk {
    std::string UserID;           // char[11]
    std::string CertificateType;  // char[3]
    std::string CertificateID;    // char[19]
    std::string Name;             // char[31]
    std::string Company;          // char[31]
    std::string Country;          // char[31]
    std::string Detail;           // char[30]
};
RegisterInfoDesk ReadRegisterInfoDesk(const NetPacket& request);
void WriteRegisterInfoDesk(NetPacket& request, const RegisterInfoDesk& fields);

// 64's reply: the number of machines. 65: the position asked for (its reply is
// MachineStateRec with the state in network order).
void WriteMachineCountReply(NetPacket& reply, std::int32_t count);
std::int32_t ReadMachineCountReply(const NetPacket& reply);
std::int32_t ReadMachinePosition(const NetPacket& request);
void WriteMachinePosition(NetPacket& request, std::int32_t position);

// 81: the administrator password as typed (char[11]); the reply's result at 12.
std::string ReadAdminPswd(const NetPacket& request);
void WriteAdminPswd(NetPacket& request, const std::string& password);
void WriteAdminPswdReply(NetPacket& reply, std::int16_t result);
std::int16_t ReadAdminPswdReply(const NetPacket& reply);

// A user or member number alone at 0 (114: char[11]; 101, 102, 112: char[11]).
std::string ReadNumber(const NetPacket& request);
void WriteNumber(NetPacket& request, const std::string& number);

// 114's reply, 48 bytes.
struct AdvPaymentReply {
    std::string UserID;  // char[16]
    std::int64_t Cash = 0;
    std::int64_t Rsv = 0;
    std::int16_t TimerType = 0;
    std::int32_t Status = 0;  // Intel order
};
void WriteAdvPaymentReply(NetPacket& reply, const AdvPaymentReply& fields);
AdvPaymentReply ReadAdvPaymentReply(const NetPacket& reply);

// 115: more prepayment for an open account, 48 bytes.
struct AddAdvPayment {
    std::string UserID;  // char[16]
    std::int64_t Cash = 0;
    std::int64_t Rsv = 0;
    std::int16_t TimerType = 0;
    std::int32_t Minutes = 0;
};
AddAdvPayment ReadAddAdvPayment(const NetPacket& request);
void WriteAddAdvPayment(NetPacket& request, const AddAdvPayment& fields);

// MemberInfoRecord, 152 bytes: the body of 96 and the reply to 102.
struct MemberInfoRecord {
    std::string MemberID;         // char[13]
    std::string MemberType;       // char[17]
    std::string Name;             // char[11]
    std::string CertificateType;  // char[3]
    std::string CertificateID;    // char[19]
    std::string Company;          // char[15]
    std::string Country;          // char[11]
    std::string Detail;           // char[15]
    double OpenDate = 0.0;
    std::int64_t RemainMoney = 0;
    std::string Remark;  // char[16]
    double EndTm = 0.0;
    std::int32_t MemberDot = 0;
};
MemberInfoRecord ReadMemberInfoRecord(const NetPacket& packet);
void WriteMemberInfoRecord(NetPacket& packet, const MemberInfoRecord& record);

// 98 and 103: a member number (char[16]) and an amount; 99 also the new end of the package.
struct MemberAmount {
    std::string MemberID;
    std::int64_t Amount = 0;
    double NewEnd = 0.0;  // 99 only
};
MemberAmount ReadMemberAmount(const NetPacket& request);
MemberAmount ReadMemberExtension(const NetPacket& request);
void WriteMemberAmount(NetPacket& request, const MemberAmount& fields);
void WriteMemberExtension(NetPacket& request, const MemberAmount& fields);

// 100: member number (char[13]), old and new password (char[11] each).
struct MemberPswdChange {
    std::string MemberID;
    std::string Old;
    std::string New;
};
MemberPswdChange ReadMemberPswdChange(const NetPacket& request);
void WriteMemberPswdChange(NetPacket& request, const MemberPswdChange& fields);

// The replies of the member queries: a name, maybe the stored value, the result, each at the
// offsets of its code (101: name char[32], value at 32, result at 40; 105: name char[31],
// result at 42; 112: name char[31], value at 48, result at 56).
struct MemberQueryReply {
    std::string Name;
    std::int64_t StoredValue = 0;
    std::int16_t Result = 0;
};
void WriteMemberForRsvReply(NetPacket& reply, const MemberQueryReply& fields);
MemberQueryReply ReadMemberForRsvReply(const NetPacket& reply);
void WriteMemberForPswdReply(NetPacket& reply, const MemberQueryReply& fields);
MemberQueryReply ReadMemberForPswdReply(const NetPacket& reply);
void WriteMemberForCashReply(NetPacket& reply, const MemberQueryReply& fields);
MemberQueryReply ReadMemberForCashReply(const NetPacket& reply);

// 105: member number and the typed password (char[11] each).
struct MemberPswd {
    std::string MemberID;
    std::string Password;
};
MemberPswd ReadMemberPswd(const NetPacket& request);
void WriteMemberPswd(NetPacket& request, const MemberPswd& fields);

// 104's reply: the pub title (char[31]) and five 21-byte user-type entries from 31 (the name's
// 17 bytes, then 4 reserved bytes).
inline constexpr std::size_t kMemberTypeEntries = 5;
struct MemberTypesReply {
    std::string PubTitle;
    std::array<std::string, kMemberTypeEntries> Types;
};
void WriteMemberTypesReply(NetPacket& reply, const MemberTypesReply& fields);
MemberTypesReply ReadMemberTypesReply(const NetPacket& reply);

}  // namespace requestbody
