// The member change log read back and replayed through the member objects, so that a Member
// database restored from an older backup, or lost, is brought forward again.
//
// (1) The log is held under flock(LOCK_EX) from before the first read to after the last call:
//     the member objects' own appends take a shared lock without waiting and are dropped
//     meanwhile, so the replay logs nothing and the log is the same after it as before. A record
//     another program appends during the replay is dropped as well.
// (2) The log is a run of 272-byte records with no header; an incomplete last record is not
//     read. A record whose text has no terminator in its slot, or is not GBK, is not replayed
//     and counts as failed, as does a record whose call the member objects refuse.
// (3) Each record's calls commit as they always do, so the server goes on writing between
//     them, while the syncs of those commits are held back and made once at the end: a replay
//     costs no disk sync per record. A program killed half-way has replayed a first part of the
//     log, which a second replay replays again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ADODB.h"
#include "com/types.h"

inline constexpr std::size_t kMemberLogRecordSize = 272;

// The fields of one record the replay uses, texts in UTF-8.
struct MemberLogEntry {
    std::int32_t RecordType = 0;
    std::string MemberID, MemberType, Name, CertificateType, CertificateID, Company, Country,
        Detail, Pswd, PubTitle, Remark;
    DATE OpenDate = 0.0;
    CY Money{0};
    std::int32_t MemberDot = 0;
    DATE EndTm = 0.0;
};

// (2) One record from its 272 bytes; none when a text is unterminated or not GBK.
std::optional<MemberLogEntry> ReadMemberLogRecord(std::string_view bytes);

struct MemberLogReplay {
    bool opened = false;  // false: no log, or it is held by another replay
    int records = 0;
    int failed = 0;
};

// (1), (3) Replays the log at path on the connection; the result says what became of it.
MemberLogReplay ReplayMemberLog(const std::string& path, _Connection* member);
