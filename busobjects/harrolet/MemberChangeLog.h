// The member change log, Database/MemberInfo.log below the folder of the running program's
// executable (not of this module): every program of the installation runs from one folder, so
// all of them append to the one file, which the member program replays to rebuild the Member
// database.
//
// (1) Each append opens the file, writes the 272 bytes in one write at its end and closes it;
//     the file is created readable and writable by its owner only, and a link or anything but
//     a plain file in its place is refused (durable/durable_file.h).
// (2) An append takes a shared flock on the file and gives up at once when it cannot have it:
//     the replay holds an exclusive flock while it reads, so that the changes it replays through
//     these same objects are not logged a second time. flock, not fcntl, because the replay and
//     its appends run in one process, where fcntl locks do not exclude each other.
// (3) A record that cannot be written (folder missing, file held, disk full) is dropped; the
//     member call's status does not change. A partly written record is cut off again, so the
//     file stays a whole number of records.
#pragma once

#include <string>

#include "MemberLogRecord.h"

namespace harrolet {

std::string MemberLogPath();

// False when the record was dropped.
bool AppendToMemberLog(const MemberLogRecord& record);

// Appends the record after the member's database steps, whether or not the database took the
// change (the log holds what was asked for, so that a replay asks again), and hands their
// status back: a dropped record never changes what the caller is told.
inline HRESULT LoggedAfter(HRESULT status, const MemberLogRecord& record) {
    AppendToMemberLog(record);
    return status;
}

}  // namespace harrolet
