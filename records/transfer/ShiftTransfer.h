// Ledgrane's shift-data transfers, without windows: the export of archived duties into a
// shift-data file and the import of such a file into the archive. The browser's commands and
// the online audit's import both run these, so a file comes in alike whichever way it came.
//
// (1) An import changes the archive wholly or not at all: the removal of the duties it replaces
//     and the eleven copies run in one transaction on the archive connection; a failing writer,
//     any database error and the operator's No roll it back.
// (2) Renumbering never merges records. A duty the archive holds for another cafe gets the
//     first number above its own that no archived duty and no other duty of the file carries;
//     a check-out whose number the archive holds gets the first number at or above its own
//     that is free in the archive, in the file and among the numbers given in this import.
// (3) The renumbering is written into the chosen file on its own connection and stays, also
//     when the import is rolled back: a second import of that file then finds its duties under
//     the numbers they were archived with. The file's triggers carry a new number to its rows.
// (4) Neither the export nor the import ever writes the archive's own file as the chosen one:
//     the same path in any letter case, or the same file reached another way, is refused.
#pragma once

#include <functional>
#include <string>

#include "ADODBPtr.h"
#include "com/types.h"

class CDatabaseHolder;

namespace ledgrane {

// (4) True when the chosen path is the program folder's Database/Stat.mdb.
bool IsArchiveFile(const std::string& chosen, const std::string& programFolder);

// The shift-data file's own handling (the template copy, its removal, its connection) is
// common/shift's (ShiftExport.h).

// Writes the listed duties and every record of theirs from the archive into the open file: all
// duty rows first, then duty by duty its users with their machine use and the eight further
// tables. False when a writer failed; database errors are raised as com::ComError.
bool WriteShiftData(const _RecordsetPtr& duties, _Connection* archive, _Connection* file);

enum class ImportResult {
    Imported,   // everything is in the archive
    Declined,   // the operator kept the archived duties: the archive is unchanged
    BadFormat,  // the file has no readable BusTab_Duty
    NoData,     // its BusTab_Duty is empty
    Failed,     // a writer or the database failed: the archive is unchanged (1)
};

// Asked once, at the first duty of the file the archive already holds for the same cafe, with
// its number; true replaces that duty and every later one of the kind.
using ReplaceQuestion = std::function<bool(LONG dutyID)>;

// The import's two passes on their own: the duty pass (false when the operator kept the
// archived duties) and the check-out pass (2, 3). ImportShiftData runs them inside its
// transaction; database errors are raised as com::ComError.
bool RenumberDuties(_Connection* file, const CDatabaseHolder& holder,
                    const ReplaceQuestion& replace);
void RenumberCheckOuts(_Connection* file, const CDatabaseHolder& holder);

// The import of an open shift-data file into the holder's archive: the duty pass, the
// check-out pass (2, 3) and the eleven copies in one transaction (1).
ImportResult ImportShiftData(_Connection* file, const CDatabaseHolder& holder,
                             const ReplaceQuestion& replace);

}  // namespace ledgrane
