// One record of the member change log: 272 bytes, little-endian, every byte a record type does
// not fill is 0. Texts are GBK, NUL-terminated and cut at a character boundary to their slot,
// which is what the member program reads back when it replays the log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/types.h"

namespace harrolet {

enum class MemberLogType : std::int32_t {
    MemberAdded = 1,
    MoneyAdded = 2,
    MoneyTaken = 3,
    MemberRemoved = 4,
    MemberUpdated = 5,
    PasswordChanged = 6,
    PointsSet = 7,
    ValidityChanged = 8,
    TimeLimitAdded = 9,
};

struct MemberLogRecord {
    char MemberID[13];
    char MemberType[17];
    char Name[31];
    char CertificateType[3];
    char CertificateID[19];
    char Company[31];
    char Country[11];
    char Detail[31];
    char Pswd[11];
    char padding0[1];
    double OpenDate;
    std::int64_t RemainMoney;  // CURRENCY; the amount itself in the two money records
    char PubTitle[31];
    char Remark[31];
    char padding1[2];
    std::int32_t MemberDot;
    char padding2[4];
    double EndTm;
    std::int32_t RecordType;
    char padding3[4];
};

static_assert(sizeof(MemberLogRecord) == 272);
static_assert(offsetof(MemberLogRecord, Pswd) == 156);
static_assert(offsetof(MemberLogRecord, OpenDate) == 168);
static_assert(offsetof(MemberLogRecord, PubTitle) == 184);
static_assert(offsetof(MemberLogRecord, MemberDot) == 248);
static_assert(offsetof(MemberLogRecord, EndTm) == 256);
static_assert(offsetof(MemberLogRecord, RecordType) == 264);

// A record of the type for the member, every other byte 0.
MemberLogRecord NewMemberLogRecord(MemberLogType type, BSTR memberId);

// The text in GBK in its slot. A character GBK cannot hold becomes "?", as the desk's own
// conversion to the code page does, so the rest of the text is kept.
void WriteLogText(char* slot, std::size_t size, BSTR text);

template <std::size_t N>
void SetLogText(char (&slot)[N], BSTR text) {
    WriteLogText(slot, N, text);
}

}  // namespace harrolet
