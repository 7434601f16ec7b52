// The backup and the restore of an administrative program's database, as its two commands run
// them: the whole database copied while the program's connection stays open, and the database
// replaced by a chosen backup.
//
// (1) A backup is the database as every reader sees it, what its log holds included, and opens
//     with the installation's password. A target that is the database itself (or a file beside
//     it that belongs to it) is refused, as is one another program holds.
// (2) The connection is closed only once a file was chosen, and opened again on every way out:
//     on the backup when it replaced the database, on the unchanged database otherwise.
// (3) A chosen file replaces the database only when it opens with the installation's password
//     and holds the tables of this kind of database; while another program (the server above
//     all) has the database open, nothing is replaced.
#pragma once

#include <string>
#include <vector>

#include "ADODBPtr.h"

class CWnd;

namespace admin {

// What differs between the programs.
struct DatabaseBackupTexts {
    std::string filter;               // of both choosers
    std::string proposedName;         // the backup's name the chooser proposes
    std::string backedUp;             // told under the program's title
    std::string backupFailed;         // "错误"
    std::string restoreRefused;       // "错误": another program has the database open
    std::vector<std::string> tables;  // that a backup of this database holds
};

// (1) The chooser starts in programFolder's BackUp folder and asks before it replaces a file.
// True when the backup was written.
bool BackUpDatabase(CWnd* owner, _Connection* connection, const std::string& programFolder,
                    const DatabaseBackupTexts& texts);

enum class RestoreOutcome {
    Cancelled,  // the operator said No or chose no file: nothing changed
    Refused,    // told why; the database is as it was and open again
    Restored,   // the backup is the database now, open
    Closed,     // the connection could not be opened again: the program has no database
};

// (2), (3) The warning, the chooser (starting in BackUp), the replacement and what it said.
RestoreOutcome RestoreDatabase(CWnd* owner, _Connection* connection,
                               const std::string& programFolder, const DatabaseBackupTexts& texts);

}  // namespace admin
