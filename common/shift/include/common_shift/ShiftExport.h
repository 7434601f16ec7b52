// Writing one duty of the live databases into a shift-data file, and the file's own handling:
// the fresh template copy, the removal of a failed file, the connection, and the guard that
// keeps a chosen target off the databases it is read from.
#pragma once

#include <string>
#include <vector>

#include "ADODBPtr.h"
#include "com/types.h"

namespace shift {

// The recordset a list member gave; none is a failure on the database, raised.
_RecordsetPtr Required(_RecordsetPtr rows);

// True when both paths name one file: the same path in any letter case, or the same file
// reached another way (a link, "..").
bool IsSameFile(const std::string& chosen, const std::string& other);
// True when the chosen path is one of the protected files.
bool IsAnyOf(const std::string& chosen, const std::vector<std::string>& protectedFiles);

// A fresh copy of DBTemplet/TL_Trans.mdb at the path; a stale log beside an old file there goes
// first, since the engine would replay it into the copy. False when the copy failed.
bool CopyTemplate(const std::string& programFolder, const std::string& path);
// The file with its -wal, -shm and -journal, so a failed export leaves nothing behind.
void RemoveFile(const std::string& path);
// A shift-data file opened with the installation's database password and a client cursor,
// every commit synced. Errors are raised as com::ComError.
_ConnectionPtr OpenWithPassword(const std::string& path, const std::string& programFolder);
// The same for a file written whole before anyone reads it: its writes synced at the close
// rather than at every row.
_ConnectionPtr OpenFile(const std::string& path, const std::string& programFolder);

// Where a duty's records are read: the business tables, the goods sales, the member tables.
struct DutySources {
    _Connection* business;
    _Connection* commodity;
    _Connection* member;
};

// Every record of the duty but its duty row, in the file's order: its check-outs, each
// check-out's machine use, then the eight further tables. A failing machine-use copy does not
// stop the other check-outs but leaves the duty incomplete; any other failing writer stops.
// False when incomplete; database errors are raised as com::ComError.
bool WriteDutyRecords(LONG dutyID, const DutySources& sources, _Connection* file);

// The duty row and WriteDutyRecords. False when the duty has no row or the copy is incomplete.
bool WriteDuty(LONG dutyID, const DutySources& sources, _Connection* file);

}  // namespace shift
